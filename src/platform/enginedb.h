#pragma once
// The database engine layer: the Engineering database is one SQLite file used through Qt Sql. The layer keeps
// the behaviour the rest of the program relies on:
//  - the file is opened shared and read-write, never created on open and never read-only: a file or folder this
//    user cannot write fails to open; a lock that another seat holds is waited on for a few seconds and then
//    reported as DbErrorKind::Locked; rollback journal (not WAL), so the file may lie on a network share;
//  - a catalogue of table definitions, names sorted ignoring case, each with its fields in order and their
//    types, the engine's own system table (sqlite_schema) included as the original engine's were; table and
//    field names are looked up ignoring case;
//  - text compares and sorts ignoring case: text columns use SQLite's own NOCASE, never replaced, so that every
//    SQLite tool reads and writes the file safely; case is folded for ASCII letters. A file whose indexes an
//    earlier version of the layer built with a NOCASE of its own is reindexed once, when it is first opened;
//  - LIKE speaks the pattern language of the original engine, folding case as NOCASE does: * any run,
//    ? one character, # one digit, [abc], [!abc], [a-z]; a number meets a pattern as the original engine wrote
//    it ("5", "0.25"), and a pattern it cannot read (an unclosed "[") fails the statement;
//  - a text field created through createTable/addField takes no empty text; numeric fields refuse a value that
//    is not a number of their kind; tonum(x) converts a value compared with a numeric field and fails when it
//    cannot (comparisonPlaceholder gives the right form);
//  - tables and fields are created and dropped; a table that a TableHold of any seat covers cannot be dropped;
//  - nothing closes a connection that a running procedure still uses (a ConnectionUse): reopening the same file
//    keeps it, and replacing or closing it tells the procedure first;
//  - each seat's presence on the file shows to the other seats, and a seat can keep the others out while it must
//    be alone with the file (the compaction);
//  - a long write keeps its changes in memory, up to a bound, so that other seats go on reading until it
//    commits; they then wait up to kLockWaitMs for the commit;
//  - compaction into a new file, and the engine's version text.
// Every value from users, files, designs and the database enters SQL as a bound parameter.
// The pattern language lives in enginelike.h, the functions set up on each connection in enginefunctions.h,
// the cross-process table holds in tableholds.h, the meaning of the engine's failures in engineerror.h, the
// seats' presence in seatpresence.h, what a connection's writes keep in memory in writecache.h.

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

#include "platform/seatpresence.h"

struct sqlite3;

namespace hexlet {

enum class FieldType { Text, Double, Byte, Integer, Long, Boolean };

struct FieldDef {
    QString name;
    FieldType type = FieldType::Text;
};

struct TableDef {
    QString name;
    QList<FieldDef> fields;
    // Index of the field named `name` ignoring case, or -1.
    int fieldIndex(const QString& name) const;
    QStringList fieldNames() const;
};

enum class DbErrorKind {
    None,
    NotOpen,       // no database open
    FileMissing,   // the path names no file
    ReadOnly,      // the file, or its folder (where the journal is made), cannot be written by this user
    NotADatabase,  // the file is not a database of this engine
    Locked,        // held open by another seat: waited for, then given up
    Constraint,    // a value a field does not take (empty text, not a number of its kind, out of range)
    TypeMismatch,  // a value compared with a numeric field is not a number
    NoSuchTable,
    NoSuchField,
    AlreadyExists,
    Other,
};

struct DbError {
    DbErrorKind kind = DbErrorKind::None;
    QString text;  // the engine's own words, for diagnostics
    bool isError() const { return kind != DbErrorKind::None; }
};

class EngineDb;

// What a procedure that keeps using the connection across events (the design load, whose pause lets other
// handlers run) does when another one reopens or closes the database meanwhile.
struct ConnectionUser {
    // The same file is opened again: the connection stays, and the procedure keeps what it has written so far.
    std::function<void()> keepWork;
    // The connection is about to close (another file was opened in its place, or the database is closed): the
    // procedure keeps what it has written, lets go of its statements and stops using the connection.
    std::function<void()> release;
};

// A procedure's use of the open connection, for as long as it lives. Move-only; an empty use uses nothing.
class ConnectionUse {
public:
    ConnectionUse() = default;
    ConnectionUse(ConnectionUse&& other) noexcept;
    ConnectionUse& operator=(ConnectionUse&& other) noexcept;
    ConnectionUse(const ConnectionUse&) = delete;
    ConnectionUse& operator=(const ConnectionUse&) = delete;
    ~ConnectionUse();
    // The connection it used was closed (its release ran).
    bool lost() const;
    void end();

private:
    friend class EngineDb;
    struct Entry;
    std::shared_ptr<Entry> entry_;
};

// Keeps a table held open for as long as it lives, as an open recordset does: no seat can drop the table
// meanwhile. Move-only; an empty hold holds nothing.
class TableHold {
public:
    TableHold() = default;
    TableHold(TableHold&& other) noexcept;
    TableHold& operator=(TableHold&& other) noexcept;
    TableHold(const TableHold&) = delete;
    TableHold& operator=(const TableHold&) = delete;
    ~TableHold();
    bool holds() const { return !key_.isEmpty(); }
    void release();

private:
    friend class EngineDb;
    QString registry_;  // the database file the hold belongs to
    QString key_;       // the table name, folded
};

enum class TableScope { Shared, Private };
// When a new shared table gets the layer's own index on its Part_Name: at once, or once its rows are in
// (EngineDb::buildOwnIndexes), which is cheaper for a table that receives many rows at once; or never, for a
// working table (BOMData) that is written whole and read through, never looked up by Part_Name.
enum class OwnIndex { Now, AfterBulkInsert, None };

class EngineDb {
public:
    EngineDb();
    ~EngineDb();
    EngineDb(const EngineDb&) = delete;
    EngineDb& operator=(const EngineDb&) = delete;

    // Creates a new, empty database file; refuses (AlreadyExists) when `path` names an existing file.
    static bool createFile(const QString& path, DbError* error = nullptr);
    // Removes a database file that this seat has just made and no other seat can have open, with the hold file
    // that opening it made beside it.
    static void removeNewFile(const QString& path);

    // Opens `path` shared and read-write; once it is open, it replaces any connection this object held, which a
    // failure leaves open as it was. Fails with FileMissing when no such file exists (nothing is created),
    // NotADatabase when the file is not one, and ReadOnly when this user cannot write the file or its folder.
    // While a procedure uses the connection (use()), opening the same file again keeps the connection (after
    // asking the procedure to keep its work), and opening another file first releases the procedure.
    bool open(const QString& path, DbError* error = nullptr);
    // Closes the connection, releasing every procedure that still uses it first.
    void close();
    // Registers a procedure that uses the open connection across events; it ends with the returned use.
    ConnectionUse use(ConnectionUser user);
    // Tells one connection from another: changes whenever open() replaces the connection.
    quint64 connectionId() const;
    bool isOpen() const;
    QString path() const;
    QSqlDatabase connection() const;

    // The catalogue: every table, the engine's own sqlite_schema included, names sorted ignoring case, fields in
    // order.
    bool tables(QList<TableDef>* out, DbError* error = nullptr) const;
    // The definition of the table named `name` ignoring case.
    std::optional<TableDef> table(const QString& name, DbError* error = nullptr) const;
    bool hasTable(const QString& name) const;
    bool hasPrivateTable(const QString& name) const;
    // Whether `field` of `table` (names as the table spells them) compares text as the layer's text fields do,
    // ASCII letters ignoring case: true for the fields the layer makes, false where another tool made the field
    // otherwise or there is no such field.
    bool comparesIgnoringCase(const QString& table, const QString& field) const;

    // A shared table is seen by every seat; a private one only by this connection, in memory, until it is
    // dropped or the database is closed. A private table hides a shared one of the same name.
    bool createTable(const TableDef& def, DbError* error = nullptr, TableScope scope = TableScope::Shared,
                     OwnIndex ownIndex = OwnIndex::Now);
    // Gives a shared table the layer's own index on its Part_Name, when it has that field and lacks the index
    // (a table created with OwnIndex::AfterBulkInsert, or one whose bulk insert never came to its end).
    bool buildOwnIndexes(const QString& table, DbError* error = nullptr);
    // Fails with Locked while a seat holds the table, and always (for a shared table) where this seat cannot write
    // the database's hold file, since it could not keep the other seats' holds off meanwhile.
    bool dropTable(const QString& name, DbError* error = nullptr);
    bool addField(const QString& table, const FieldDef& field, DbError* error = nullptr);
    bool dropField(const QString& table, const QString& field, DbError* error = nullptr);

    // Runs one statement with bound values (positional "?" placeholders).
    bool exec(const QString& sql, const QVariantList& values = {}, DbError* error = nullptr);
    // Prepares and runs a query; the result is positioned before its first row.
    std::optional<QSqlQuery> query(const QString& sql, const QVariantList& values = {},
                                   DbError* error = nullptr) const;

    bool beginTransaction(DbError* error = nullptr);
    bool commit(DbError* error = nullptr);
    bool rollback();

    // Writes a compacted copy of the database to `newPath`, which must not exist yet.
    bool compactInto(const QString& newPath, DbError* error = nullptr);
    // The engine's name and version, for example "SQLite 3.40.1".
    QString versionText() const;

    // Holds `table` open until the hold is released; fails with Locked while another seat is dropping a table
    // (waited for as long as holdWaitMs()), and when this seat cannot read the database's hold file. Where the
    // file system takes no locks on the hold file, holds reach only the connections of this process.
    TableHold hold(const QString& table, DbError* error = nullptr);

    // The column declaration, for an SQL CREATE TABLE statement, of a column named `name` that the statement gives
    // the SQL type `sqlType` ("TEXT", "INTEGER", "DOUBLE", ...): text compares and sorts ignoring case and takes
    // empty text; a number refuses a value that is not a number of its kind.
    static QString sqlColumnDeclaration(const QString& name, const QString& sqlType);

    // Whether a seat of another process has this database open now. False where the file system takes no locks on
    // the hold file: no seat can be seen there; true where this seat cannot read the hold file, so cannot tell.
    bool otherSeatsPresent() const;
    // Keeps every other seat from opening the database for as long as the exclusion lives (they wait for it as
    // for a lock, then fail with Locked); the connections of this process open and close as before. Fails with
    // Locked, at once, while another seat has the database open or this seat cannot write the hold file. Where
    // the file system takes no locks on the hold file there are no seats to keep out, and it holds.
    SeatExclusion excludeOtherSeats(DbError* error = nullptr);

    // A name as a delimited identifier: "name" with every double quote doubled.
    static QString quoteIdentifier(const QString& name);
    // The placeholder a value compared with a field of `type` takes: "?" for text, "tonum(?)" for numbers.
    static QString comparisonPlaceholder(FieldType type);
    // Whether the first line of a file shows the engine's own header ("SQLite format 3", ignoring case).
    static bool hasDatabaseHeader(const QByteArray& firstLine);
    // How long a lock held by another seat, such as its commit, is waited for.
    static constexpr int kLockWaitMs = 10000;
    // Changes that wait for this connection (kLockWaitMs unless changed).
    void setLockWaitMs(int ms);
    int lockWaitMs() const;
    // How long a table hold or the drop of a held table waits for another seat: a hold lasts as long as the
    // other seat shows the table, so it is not waited for as long as a commit.
    static constexpr int kHoldWaitMs = 4000;
    int holdWaitMs() const { return std::min(lockWaitMs(), kHoldWaitMs); }
    // How much a long write keeps in memory before it commits what it has (TransactionGuard::
    // keepWithinMemoryBound): until then the file stays as it was and other seats read it.
    static constexpr qint64 kMemoryBoundBytes = qint64(256) << 20;
    void setMemoryBoundBytes(qint64 bytes);
    qint64 memoryBoundBytes() const;
    // The byte of the database's hold file (its path + ".holds") that a hold of `table` locks, shared, and that
    // dropping `table` locks exclusively; the same in every process.
    static quint32 holdLockOffset(const QString& table);

private:
    friend class EngineStatement;
    friend class UncheckedWrites;
    // True when a database is open; otherwise sets `error` to NotOpen.
    bool requireOpen(DbError* error) const;
    // The engine's own handle of the open connection; null when none is open.
    sqlite3* engineHandle() const;
    struct Impl;
    std::unique_ptr<Impl> d_;
};

// Matches `text` against a pattern of the original engine's language, ignoring the case of ASCII letters. False
// for an invalid pattern (an unclosed "[").
bool likeMatch(const QString& pattern, const QString& text);

}  // namespace hexlet
