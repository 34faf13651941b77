#pragma once
// The Cadstar link's module-level state. One is made where the program is wired together and handed to every
// operation that talks to Cadstar.

#include "cadstar/automation.h"

#include <QObject>
#include <QString>
#include <functional>

namespace hexlet {

class CadstarState : public QObject {
    Q_OBJECT
public:
    explicit CadstarState(QObject* parent = nullptr);

    cadstar::Application CadstarApp;  // the application of the last successful attach
    cadstar::Design CadstarDesign;    // the design of the last GetCurrentDesign; kept between operations
    bool CadstarConnected = false;    // the server answered and its version passed
    qint16 CadstarMajorVersion = 0;
    QString DesignPath;               // the design's full path after the last successful connection

    // Attaches to the running Cadstar: its socket in the program, a design model in-process in tests. Gives no
    // object when there is nothing to attach to.
    std::function<cadstar::Application()> Attach;
    // Sets the caption of the design load's button back to "Load Design data" when no Cadstar answers (the
    // design load shows "Stop" on it while it connects). Set by the subsystem that owns the button; empty, it
    // does nothing.
    std::function<void()> ResetLoadDesignCaption;
};

}  // namespace hexlet
