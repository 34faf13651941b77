#pragma once
// Which seats have a database file open. Every process that has a connection to the file open locks one byte of
// the database's hold file shared (the byte past those of the table holds), so another process sees it there;
// a seat that must be alone with the file (the compaction) locks that byte exclusively, which no other seat can
// do while one has the file open, and which keeps every other seat from opening it until the lock is given
// back. The connections of one process are one seat. Where the file system takes no locks on the hold file, no
// seat sees another; a seat that cannot open the hold file for writing still shows and sees the others (shared
// locks need only reading) but cannot keep them out, and one that cannot read it either counts them as present. Database files are named by their canonical path, as the table holds name them.

#include <QString>
#include <QtGlobal>

namespace hexlet {

// Keeps every other seat from opening a database file for as long as it lives (EngineDb::excludeOtherSeats).
// Move-only; an empty exclusion keeps nothing.
class SeatExclusion {
public:
    SeatExclusion() = default;
    SeatExclusion(SeatExclusion&& other) noexcept;
    SeatExclusion& operator=(SeatExclusion&& other) noexcept;
    SeatExclusion(const SeatExclusion&) = delete;
    SeatExclusion& operator=(const SeatExclusion&) = delete;
    ~SeatExclusion();
    bool holds() const { return !dbPath_.isEmpty(); }
    void release();

private:
    friend class EngineDb;
    QString dbPath_;
};

namespace seats {

// The byte of the hold file that every seat with the file open locks shared.
constexpr quint32 kPresenceByte = 1u << 30;

// A connection of this process opens the file: the seat shows as present (and is a user of the hold file).
// False when another seat keeps every other one out for longer than `waitMs`; nothing is then taken.
bool enter(const QString& dbPath, int waitMs);
// A connection that enter() let in closes.
void leave(const QString& dbPath);
// Whether another process has the file open; true when this seat cannot read the hold file, and so cannot tell.
bool othersPresent(const QString& dbPath);
// Keeps every other seat out; false, at once, while another has the file open or this seat cannot write the hold
// file. Ended by endExclusion().
bool exclude(const QString& dbPath);
void endExclusion(const QString& dbPath);

}  // namespace seats

}  // namespace hexlet
