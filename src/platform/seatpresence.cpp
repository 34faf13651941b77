#include "platform/seatpresence.h"

#include "platform/tableholds.h"

#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <fcntl.h>

namespace hexlet {

namespace seats {

namespace {

struct Presence {
    int connections = 0;  // open connections of this process
    int exclusions = 0;   // exclusions this process keeps
    bool locked = false;  // this process has a lock on the presence byte (shared, or exclusive while excluding)
};

struct Seats {
    QMutex mutex;  // taken before the table holds' own
    QHash<QString, Presence> files;
};

Seats& seatsOfThisProcess()
{
    static Seats* s = new Seats;  // never destroyed, as the table holds are not
    return *s;
}

// The presence byte's lock that this process's connections and exclusions of `p` call for.
short lockFor(const Presence& p)
{
    if (p.exclusions > 0)
        return F_WRLCK;
    return p.connections > 0 ? F_RDLCK : F_UNLCK;
}

// Brings this process's lock on the presence byte in line with `p`; false when another process refuses it for
// longer than `waitMs`, which leaves the lock as it was.
bool setPresenceLock(const QString& dbPath, Presence& p, int waitMs)
{
    const short type = lockFor(p);
    bool refused = false;
    tableholds::withHoldFile(dbPath, [&](int fd) {
        if (fd < 0 || (!p.locked && type == F_UNLCK))
            return;
        switch (tableholds::lockByte(fd, type, kPresenceByte, waitMs)) {
        case tableholds::ByteLock::Done:
            p.locked = type != F_UNLCK;
            break;
        case tableholds::ByteLock::Refused:
            refused = true;
            break;
        case tableholds::ByteLock::Unsupported:
            break;
        }
    });
    return !refused;
}

}  // namespace

bool enter(const QString& dbPath, int waitMs)
{
    Seats& s = seatsOfThisProcess();
    QMutexLocker lock(&s.mutex);
    tableholds::addUser(dbPath);
    Presence& p = s.files[dbPath];
    ++p.connections;
    if (p.connections == 1 && p.exclusions == 0 && !setPresenceLock(dbPath, p, waitMs)) {
        --p.connections;
        s.files.remove(dbPath);
        tableholds::removeUser(dbPath);
        return false;
    }
    return true;
}

void leave(const QString& dbPath)
{
    Seats& s = seatsOfThisProcess();
    QMutexLocker lock(&s.mutex);
    const auto p = s.files.find(dbPath);
    if (p == s.files.end())
        return;
    if (--p->connections <= 0 && p->exclusions == 0) {
        p->connections = 0;
        setPresenceLock(dbPath, *p, 0);
        s.files.erase(p);
    }
    tableholds::removeUser(dbPath);
}

bool othersPresent(const QString& dbPath)
{
    Seats& s = seatsOfThisProcess();
    QMutexLocker lock(&s.mutex);
    if (!s.files.contains(dbPath))
        return false;
    // A seat that can neither write nor read the hold file cannot see the others: it counts them as present.
    const bool blind = tableholds::holdFileReadOnly(dbPath);
    bool present = false;
    tableholds::withHoldFile(dbPath, [&](int fd) {
        if (fd < 0) {
            present = blind;
            return;
        }
        // Locks of this process never conflict with its own, so only another process's show here.
        struct flock fl = {};
        fl.l_type = F_WRLCK;
        fl.l_whence = SEEK_SET;
        fl.l_start = off_t(kPresenceByte);
        fl.l_len = 1;
        present = ::fcntl(fd, F_GETLK, &fl) == 0 && fl.l_type != F_UNLCK;
    });
    return present;
}

bool exclude(const QString& dbPath)
{
    Seats& s = seatsOfThisProcess();
    QMutexLocker lock(&s.mutex);
    tableholds::addUser(dbPath);
    Presence& p = s.files[dbPath];
    ++p.exclusions;
    // A seat that cannot write the hold file cannot keep the others out.
    if (p.exclusions == 1 && (tableholds::holdFileReadOnly(dbPath) || !setPresenceLock(dbPath, p, 0))) {
        --p.exclusions;
        if (p.connections == 0)
            s.files.remove(dbPath);
        tableholds::removeUser(dbPath);
        return false;
    }
    return true;
}

void endExclusion(const QString& dbPath)
{
    Seats& s = seatsOfThisProcess();
    QMutexLocker lock(&s.mutex);
    const auto p = s.files.find(dbPath);
    if (p == s.files.end())
        return;
    if (--p->exclusions <= 0) {
        p->exclusions = 0;
        // Back to shared while connections of this process stay open; giving an exclusive lock up never waits.
        setPresenceLock(dbPath, *p, 0);
        if (p->connections == 0)
            s.files.erase(p);
    }
    tableholds::removeUser(dbPath);
}

}  // namespace seats

// -------------------------------------------------------------------------------------------------------------------

SeatExclusion::SeatExclusion(SeatExclusion&& other) noexcept : dbPath_(std::move(other.dbPath_))
{
    other.dbPath_.clear();
}

SeatExclusion& SeatExclusion::operator=(SeatExclusion&& other) noexcept
{
    if (this != &other) {
        release();
        dbPath_ = std::move(other.dbPath_);
        other.dbPath_.clear();
    }
    return *this;
}

SeatExclusion::~SeatExclusion() { release(); }

void SeatExclusion::release()
{
    if (!holds())
        return;
    seats::endExclusion(dbPath_);
    dbPath_.clear();
}

}  // namespace hexlet
