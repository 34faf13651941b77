#pragma once
// The whole program on a temporary program folder, with scripted dialogs and recorded launches.

#include "app/program.h"
#include "cadstar/cadstarstate.h"
#include "shell/controlfile.h"
#include "testservices.h"

#include <QStringList>
#include <memory>
#include <optional>

namespace hexlet::test {

struct TestProgram : TestServices {
    explicit TestProgram(bool otherInstance = false) : TestServices(otherInstance) {}

    // Builds the main window (without starting it).
    Selector& window()
    {
        if (!selector) {
            selector = std::make_unique<Selector>(state, services());
            parts.emplace(wireSelector(*selector));
        }
        return *selector;
    }
    // The Cadstar state the wiring handed to the window's Cadstar operations.
    CadstarState& cadstar()
    {
        window();
        return parts->cadstar;
    }
    // Builds the main window and runs its Load handler.
    Selector& start()
    {
        window().Load();
        return *selector;
    }
    QStringList controlLines() const
    {
        return QString::fromUtf8(dir.read(QString::fromLatin1(kControlFileName))).split(QStringLiteral("\r\n"));
    }
    void writeControlFile(const QStringList& lines) const
    {
        dir.write(QString::fromLatin1(kControlFileName), (lines.join(QStringLiteral("\r\n")) + "\r\n").toUtf8());
    }

    std::unique_ptr<Selector> selector;
    // What the wiring made: the library maintenance, the Part Information window and the Cadstar state.
    std::optional<ProgramParts> parts;
};

}  // namespace hexlet::test
