#pragma once
// Starts another program (help viewer, text editor, web browser, file viewer) from a program name and a list of
// arguments; never through a shell, so no text from the database or a file can change what runs.

#include <QString>
#include <QStringList>
#include <functional>

class QObject;

namespace hexlet {

class Launcher {
public:
    virtual ~Launcher() = default;
    // Starts the program without waiting for it. False when it could not be started.
    virtual bool start(const QString& program, const QStringList& arguments) = 0;
    // Hands `item` (a web address or a file) to the desktop's opener, as one argument, without waiting for it.
    // `failed` runs when the opener cannot be started, or later, from the event loop, when it ends with a
    // failure status; not once `context` is gone. Here: the opener started as any program, a failed start
    // reported at once.
    virtual void openItem(const QString& item, const QObject* context, std::function<void()> failed);
};

class ProcessLauncher final : public Launcher {
public:
    // `opener`: the program that opens an item, the desktop's by default.
    explicit ProcessLauncher(QString opener = {});
    bool start(const QString& program, const QStringList& arguments) override;
    void openItem(const QString& item, const QObject* context, std::function<void()> failed) override;

private:
    QString opener_;
};

// The desktop's default opener, used where the Windows program relied on the shell to open an item.
QString desktopOpener();

// `item` as an argument that no program reads as one of its options: a text that begins with "-" names a file
// of the current folder, given by its absolute path; any other text is given as it stands.
QString itemArgument(const QString& item);

}  // namespace hexlet
