#pragma once
// The connection to the running Cadstar, with the state every Cadstar operation shares, and "Add to design".

#include "cadstar/automation.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace hexlet {

class Selector;

// Where a new component is placed; its X is also the mark it is found again by.
inline constexpr qint32 kNewComponentX = 2543210;
inline constexpr qint32 kNewComponentY = 2540000;

struct CadstarVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;
};
// Character 1 the major version, character 3 the minor (both must be digits), the number the text from
// character 5 on starts with the patch (0 when it starts with none).
std::optional<CadstarVersion> parseCadstarVersion(const QString& text);
// 3.0.1 or later.
bool isSupportedCadstarVersion(const CadstarVersion& v);

// The Cadstar link's module-level state, kept with the main window (cadstarState).
class CadstarState : public QObject {
    Q_OBJECT
public:
    explicit CadstarState(QObject* parent);

    cadstar::Application CadstarApp;  // the application of the last successful attach
    cadstar::Design CadstarDesign;    // the design of the last GetCurrentDesign; kept between operations
    bool CadstarConnected = false;    // the server answered and its version passed
    qint16 CadstarMajorVersion = 0;
    QString DesignPath;               // the design's full path after the last successful connection

    // Attaches to the running Cadstar: its socket in the program, a design model in-process in tests. Gives no
    // object when there is nothing to attach to.
    std::function<cadstar::Application()> Attach;
};

CadstarState& cadstarState(Selector& s);

void ConnectToCadstar(Selector& s);
void AddPartToDesign(Selector& s);
// "Add to design": reads the selected part and places it when one was read.
void AddPart_Click(Selector& s);
// Connects the Cadstar controls of the Selector panel.
void wireCadstarControls(Selector& s);

}  // namespace hexlet
