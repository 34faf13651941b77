#pragma once
// Starts another program (help viewer, text editor, web browser, file viewer) from a program name and a list of
// arguments; never through a shell, so no text from the database or a file can change what runs.

#include <QString>
#include <QStringList>

namespace hexlet {

class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts the program without waiting for it. False when it could not be started.
    virtual bool start(const QString& program, const QStringList& arguments) = 0;
};

class ProcessLauncher final : public Launcher {
public:
    bool start(const QString& program, const QStringList& arguments) override;
};

// The desktop's default opener, used where the Windows program relied on the shell to open an item.
QString desktopOpener();

}  // namespace hexlet
