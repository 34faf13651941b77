#include "platform/programfolder.h"

#include <QCoreApplication>
#include <QDir>

namespace hexlet {

ProgramFolder ProgramFolder::ofExecutable() { return ProgramFolder(QCoreApplication::applicationDirPath()); }

QString ProgramFolder::filePath(const QString& name) const
{
    QString base = QDir::toNativeSeparators(path_);
    if (!base.endsWith(QDir::separator()))
        base += QDir::separator();
    return base + name;
}

}  // namespace hexlet
