#include "platform/launcher.h"

#include <QFileInfo>
#include <QPointer>
#include <QProcess>

namespace hexlet {

QString desktopOpener() { return QStringLiteral("xdg-open"); }

QString itemArgument(const QString& item)
{
    return item.startsWith(QLatin1Char('-')) ? QFileInfo(item).absoluteFilePath() : item;
}

void Launcher::openItem(const QString& item, const QObject*, std::function<void()> failed)
{
    if (!start(desktopOpener(), {item}) && failed)
        failed();
}

ProcessLauncher::ProcessLauncher(QString opener) : opener_(opener.isEmpty() ? desktopOpener() : std::move(opener)) {}

bool ProcessLauncher::start(const QString& program, const QStringList& arguments)
{
    if (program.trimmed().isEmpty())
        return false;
    // startDetached reports a program that is missing or not executable as a failure.
    return QProcess::startDetached(program, arguments);
}

void ProcessLauncher::openItem(const QString& item, const QObject* context, std::function<void()> failed)
{
    // The opener is watched until it ends, for its status; it has no parent, so that it is never ended with the
    // window that asked (nor with the program: an opener may run the program it chose in its own place).
    auto* opener = new QProcess;
    opener->setStandardInputFile(QProcess::nullDevice());
    opener->setStandardOutputFile(QProcess::nullDevice());
    opener->setStandardErrorFile(QProcess::nullDevice());
    const QPointer<const QObject> asker(context);
    auto report = [asker, failed = std::move(failed)] {
        if (asker && failed)
            failed();
    };
    QObject::connect(opener, &QProcess::errorOccurred, opener, [opener, report](QProcess::ProcessError error) {
        if (error != QProcess::FailedToStart)
            return;
        opener->deleteLater();
        report();
    });
    QObject::connect(opener, &QProcess::finished, opener,
                     [opener, report](int exitCode, QProcess::ExitStatus status) {
                         opener->deleteLater();
                         if (status != QProcess::NormalExit || exitCode != 0)
                             report();
                     });
    opener->start(opener_, {item});
}

}  // namespace hexlet
