#pragma once
// The holds that keep tables of a database file open across seats: an in-process count per table, and a shared
// lock on one byte of the database's hold file (its path + ".holds") so that other processes see them. Dropping a
// table takes its byte exclusively, so it fails while any seat holds the table. POSIX locks belong to the process
// and go with the first close() of any descriptor of the file, so there is one descriptor per database file, kept
// while any connection or hold of this process uses it. A hold file is made with the database file's own
// permissions. Where the file system takes no locks on it, holds reach only the connections of this process;
// where the hold file cannot be opened for writing, this seat's holds still show (a shared lock needs only
// reading), but it drops no shared table, and where it cannot be read either, it takes no hold. Database files are named by their canonical path, tables by their folded name.

#include <QString>
#include <QtGlobal>

#include <functional>

namespace hexlet::tableholds {

// A connection of this process starts or stops using the database file `dbPath`.
void addUser(const QString& dbPath);
void removeUser(const QString& dbPath);

// Takes a hold of `folded`; false when another seat is dropping a table with the same byte for longer than
// `waitMs`, or when this seat can neither write nor read the hold file.
bool take(const QString& dbPath, const QString& folded, int waitMs);
// Gives back one hold taken by take().
void release(const QString& dbPath, const QString& folded);

// Runs `drop` while no seat can hold `folded` and returns what it returned; false without running it, with
// *held set, when a seat of this process holds the table or another keeps it held for longer than `waitMs`, or
// when this seat cannot write the hold file (and so cannot see the other seats' holds).
bool dropUnlessHeld(const QString& dbPath, const QString& folded, int waitMs, const std::function<bool()>& drop,
                    bool* held);

// The byte of the hold file that stands for `table`; the same in every process.
quint32 lockOffset(const QString& table);

// Runs `use` with the descriptor of the hold file of `dbPath` (-1 where the folder takes none) while no other
// thread of this process locks or unlocks bytes of it. Only a user (addUser) may call it; a lock taken on the
// descriptor lasts while any user keeps the file open.
void withHoldFile(const QString& dbPath, const std::function<void(int fd)>& use);

// Whether this seat cannot open the hold file of `dbPath` for writing (it may have it open for reading): then it
// cannot drop a held table or keep the other seats out. Only a user (addUser) may call it.
bool holdFileReadOnly(const QString& dbPath);

enum class ByteLock { Done, Refused, Unsupported };
// Sets this process's lock on one byte of a hold file (F_RDLCK, F_WRLCK or F_UNLCK), waiting up to `waitMs`
// while another process refuses it.
ByteLock lockByte(int fd, short type, quint32 offset, int waitMs);

}  // namespace hexlet::tableholds
