#include "platform/tableholds.h"

#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/enginedb.h"

namespace hexlet {

namespace tableholds {

namespace {

struct LockedByte {
    int count = 0;
    bool locked = false;  // this process has a shared lock on it
};

struct HoldFile {
    int users = 0;
    bool tried = false;
    int fd = -1;
    bool readOnly = false;  // this seat cannot open the file for writing (fd, if any, is open for reading only)
    QHash<quint32, LockedByte> bytes;
};

struct HoldRegistry {
    QMutex mutex;
    QHash<QString, HoldFile> files;  // by canonical database path
    QHash<QString, int> holds;       // by canonical database path + '\n' + folded table name
};

HoldRegistry& holdRegistry()
{
    static HoldRegistry* r = new HoldRegistry;  // never destroyed: holds may outlive static destruction order
    return *r;
}

QString holdKey(const QString& dbPath, const QString& folded) { return dbPath + QLatin1Char('\n') + folded; }

void removeUserLocked(HoldRegistry& r, const QString& dbPath)
{
    auto it = r.files.find(dbPath);
    if (it == r.files.end())
        return;
    if (--it->users > 0)
        return;
    if (it->fd >= 0)
        ::close(it->fd);
    r.files.erase(it);
}

// Makes the hold file with the database file's own permissions (and, where this user may, its group), so
// that every user who can write the database can write its hold file too, whatever this user's umask.
int createHoldFile(const QByteArray& name, const QString& dbPath)
{
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return fd;
    struct stat db = {};
    if (::stat(QFile::encodeName(dbPath).constData(), &db) == 0) {
        if (::fchown(fd, uid_t(-1), db.st_gid) != 0) {
            // Not a member of the database's group: the file keeps this user's own.
        }
        ::fchmod(fd, db.st_mode & 0666);
    }
    return fd;
}

// A hold file this user made narrower than its database (by an earlier version, under this user's umask) gets
// the database's permissions, so that the other users of the database can open it from then on.
void widenToDatabase(int fd, const QString& dbPath)
{
    struct stat own = {};
    struct stat db = {};
    if (::fstat(fd, &own) != 0 || own.st_uid != ::geteuid()
        || ::stat(QFile::encodeName(dbPath).constData(), &db) != 0)
        return;
    const mode_t wanted = (own.st_mode | db.st_mode) & 0666;
    if ((own.st_mode & 0666) != wanted)
        ::fchmod(fd, wanted);
}

int holdFileFd(HoldFile& f, const QString& dbPath)
{
    if (!f.tried) {
        f.tried = true;
        const QByteArray name = QFile::encodeName(dbPath + QLatin1String(".holds"));
        // Another seat may make the file between the two tries: then it is opened as it made it.
        for (int attempt = 0; attempt < 3 && f.fd < 0; ++attempt) {
            f.fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
            if (f.fd >= 0) {
                widenToDatabase(f.fd, dbPath);
                break;
            }
            if (errno != ENOENT)
                break;
            f.fd = createHoldFile(name, dbPath);
            if (f.fd < 0 && errno != EEXIST)
                break;
        }
        // A seat that cannot write the hold file can still show its holds and its presence (shared locks need
        // only reading) and see the others', but it cannot keep them out: what needs that is refused.
        if (f.fd < 0 && (errno == EACCES || errno == EPERM || errno == EROFS)) {
            f.readOnly = true;
            f.fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        }
    }
    return f.fd;
}

enum class LockResult { Done, Refused, Unsupported };

LockResult setByteLock(int fd, short type, quint32 offset)
{
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = off_t(offset);
    fl.l_len = 1;
    for (;;) {
        if (::fcntl(fd, F_SETLK, &fl) == 0)
            return LockResult::Done;
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EACCES)
            return LockResult::Refused;
        return LockResult::Unsupported;
    }
}

// Tries to take a lock on `offset`, waiting up to `waitMs` while another process refuses it. The registry's
// mutex is held throughout.
LockResult lockWithWait(int fd, short type, quint32 offset, int waitMs)
{
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        const LockResult r = setByteLock(fd, type, offset);
        if (r != LockResult::Refused || timer.elapsed() >= waitMs)
            return r;
        QThread::msleep(ulong(std::clamp<qint64>(waitMs - timer.elapsed(), 1, 50)));
    }
}

}  // namespace

void addUser(const QString& dbPath)
{
    HoldRegistry& r = holdRegistry();
    QMutexLocker lock(&r.mutex);
    ++r.files[dbPath].users;
}

void removeUser(const QString& dbPath)
{
    HoldRegistry& r = holdRegistry();
    QMutexLocker lock(&r.mutex);
    removeUserLocked(r, dbPath);
}

bool take(const QString& dbPath, const QString& folded, int waitMs)
{
    const quint32 offset = lockOffset(folded);
    HoldRegistry& r = holdRegistry();
    QMutexLocker lock(&r.mutex);
    HoldFile& file = r.files[dbPath];
    LockedByte& byte = file.bytes[offset];
    if (byte.count == 0) {
        const int fd = holdFileFd(file, dbPath);
        if (fd < 0 && file.readOnly) {
            // A hold no other seat could see.
            file.bytes.remove(offset);
            return false;
        }
        if (fd >= 0) {
            // Refused only while another seat is dropping a table with this byte.
            const LockResult got = lockWithWait(fd, F_RDLCK, offset, waitMs);
            if (got == LockResult::Refused) {
                file.bytes.remove(offset);
                return false;
            }
            byte.locked = got == LockResult::Done;
        }
    }
    ++byte.count;
    ++r.holds[holdKey(dbPath, folded)];
    ++file.users;
    return true;
}

void release(const QString& dbPath, const QString& folded)
{
    HoldRegistry& r = holdRegistry();
    QMutexLocker lock(&r.mutex);
    const QString key = holdKey(dbPath, folded);
    auto h = r.holds.find(key);
    if (h != r.holds.end() && --h.value() <= 0)
        r.holds.erase(h);
    auto f = r.files.find(dbPath);
    if (f == r.files.end())
        return;
    const quint32 offset = lockOffset(folded);
    auto b = f->bytes.find(offset);
    if (b != f->bytes.end() && --b->count <= 0) {
        if (b->locked && f->fd >= 0)
            setByteLock(f->fd, F_UNLCK, offset);
        f->bytes.erase(b);
    }
    removeUserLocked(r, dbPath);
}

bool dropUnlessHeld(const QString& dbPath, const QString& folded, int waitMs, const std::function<bool()>& drop,
                    bool* held)
{
    *held = false;
    const quint32 offset = lockOffset(folded);
    HoldRegistry& r = holdRegistry();
    QMutexLocker lock(&r.mutex);
    if (r.holds.value(holdKey(dbPath, folded)) > 0) {
        *held = true;
        return false;
    }
    HoldFile& file = r.files[dbPath];
    const int fd = holdFileFd(file, dbPath);
    if (file.readOnly) {
        *held = true;
        return false;
    }
    bool exclusive = false;
    if (fd >= 0) {
        const LockResult got = lockWithWait(fd, F_WRLCK, offset, waitMs);
        if (got == LockResult::Refused) {
            *held = true;
            return false;
        }
        exclusive = got == LockResult::Done;
    }
    const bool ok = drop();
    if (exclusive) {
        // The same byte may stand for another table this process holds: give its shared lock back.
        const auto b = file.bytes.constFind(offset);
        const bool keepShared = b != file.bytes.constEnd() && b->locked;
        setByteLock(fd, keepShared ? F_RDLCK : F_UNLCK, offset);
    }
    return ok;
}

quint32 lockOffset(const QString& table)
{
    // FNV-1a over the UTF-8 of the folded name: the same in every process and on every machine.
    const QByteArray bytes = table.toCaseFolded().toUtf8();
    quint32 h = 2166136261u;
    for (const char c : bytes) {
        h ^= quint32(uchar(c));
        h *= 16777619u;
    }
    return h % (1u << 30);
}

void withHoldFile(const QString& dbPath, const std::function<void(int fd)>& use)
{
    HoldRegistry& r = holdRegistry();
    QMutexLocker lock(&r.mutex);
    const auto f = r.files.find(dbPath);
    use(f == r.files.end() ? -1 : holdFileFd(*f, dbPath));
}

bool holdFileReadOnly(const QString& dbPath)
{
    HoldRegistry& r = holdRegistry();
    QMutexLocker lock(&r.mutex);
    const auto f = r.files.find(dbPath);
    if (f == r.files.end())
        return false;
    holdFileFd(*f, dbPath);
    return f->readOnly;
}

ByteLock lockByte(int fd, short type, quint32 offset, int waitMs)
{
    switch (lockWithWait(fd, type, offset, waitMs)) {
    case LockResult::Done:
        return ByteLock::Done;
    case LockResult::Refused:
        return ByteLock::Refused;
    case LockResult::Unsupported:
        break;
    }
    return ByteLock::Unsupported;
}

}  // namespace tableholds

// -------------------------------------------------------------------------------------------------------------------

TableHold::TableHold(TableHold&& other) noexcept
    : registry_(std::move(other.registry_)), key_(std::move(other.key_))
{
    other.registry_.clear();
    other.key_.clear();
}

TableHold& TableHold::operator=(TableHold&& other) noexcept
{
    if (this != &other) {
        release();
        registry_ = std::move(other.registry_);
        key_ = std::move(other.key_);
        other.registry_.clear();
        other.key_.clear();
    }
    return *this;
}

TableHold::~TableHold() { release(); }

void TableHold::release()
{
    if (!holds())
        return;
    tableholds::release(registry_, key_);
    registry_.clear();
    key_.clear();
}

}  // namespace hexlet
