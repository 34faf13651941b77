#include "platform/programfolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace hexlet {

ProgramFolder ProgramFolder::ofExecutable()
{
    return choose(QCoreApplication::applicationDirPath(),
                  QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

ProgramFolder ProgramFolder::choose(const QString& executableFolder, const QString& configHome)
{
    const QDir executable(executableFolder);
    if (QFileInfo(executable.filePath(QStringLiteral("BWHEX.INI"))).exists()
        || QFileInfo(executableFolder).isWritable() || configHome.isEmpty())
        return ProgramFolder(executableFolder);
    const QString config = QDir(configHome).filePath(QStringLiteral("hexlet"));
    // Made on the first start; should that fail, the control file's write failure says so at the panel switch.
    QDir().mkpath(config);
    return ProgramFolder(config);
}

QString ProgramFolder::filePath(const QString& name) const
{
    QString base = QDir::toNativeSeparators(path_);
    if (!base.endsWith(QDir::separator()))
        base += QDir::separator();
    return base + name;
}

}  // namespace hexlet
