#include "platform/launcher.h"

#include <QProcess>
#include <QStandardPaths>

namespace hexlet {

QString desktopOpener() { return QStringLiteral("xdg-open"); }

bool ProcessLauncher::start(const QString& program, const QStringList& arguments)
{
    if (program.trimmed().isEmpty())
        return false;
    // startDetached reports a program that is missing or not executable as a failure.
    return QProcess::startDetached(program, arguments);
}

}  // namespace hexlet
