/*
 * The first query tries the lock once and keeps both the lock object and the answer, which later
 * calls return unchanged.
 */
#include "platform/singleinstance.h"

#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

namespace hexlet {

LockFileInstance::LockFileInstance(QString lockPath) : path_(std::move(lockPath))
{
    if (path_.isEmpty()) {
        QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
        if (dir.isEmpty())
            dir = QDir::tempPath();
        path_ = QDir(dir).filePath(QStringLiteral("hexlet.lock"));
    }
}

LockFileInstance::~LockFileInstance() = default;

bool LockFileInstance::anotherInstanceRunning()
{
    if (!checked_) {
        checked_ = true;
        lock_ = std::make_unique<QLockFile>(path_);
        lock_->setStaleLockTime(0);  // a lock is stale only when its process is gone
        // Only a lock held elsewhere counts as another instance: a lock file that cannot be
        // created for lack of permission gives false.
        other_ = !lock_->tryLock(0) && lock_->error() == QLockFile::LockFailedError;
    }
    return other_;
}

}  // namespace hexlet
