#include "platform/transactionguard.h"

#include "platform/writecache.h"

#include <QSqlDriver>
#include <sqlite3.h>

namespace hexlet {

namespace {

// How many records keepWithinMemoryBound() lets pass between two looks at the memory held.
constexpr int kRecordsPerLook = 16;

sqlite3* engineHandle(const EngineDb& db)
{
    const QSqlDriver* driver = db.connection().driver();
    const QVariant handle = driver ? driver->handle() : QVariant();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.data());
}

// Whether the connection is inside a transaction now (SQLite's autocommit mode is off).
bool inTransaction(const EngineDb& db)
{
    sqlite3* h = engineHandle(db);
    return h && sqlite3_get_autocommit(h) == 0;
}

int& nextSavepoint()
{
    static int n = 0;
    return n;
}

}  // namespace

TransactionGuard::TransactionGuard(EngineDb& db, OnExit onExit, DbError* error) : db_(db), onExit_(onExit)
{
    outermost_ = !inTransaction(db_);
    if (!outermost_)
        savepoint_ = QStringLiteral("hexlet_guard_%1").arg(++nextSavepoint());
    open_ = begin(error);
}

TransactionGuard::~TransactionGuard()
{
    if (!open_)
        return;
    if (onExit_ == OnExit::Commit)
        commit();
    else
        rollback();
}

bool TransactionGuard::begin(DbError* error)
{
    if (outermost_)
        return db_.beginTransaction(error);
    return db_.exec(QStringLiteral("SAVEPOINT ") + savepoint_, {}, error);
}

bool TransactionGuard::commit(DbError* error)
{
    if (!open_)
        return true;
    open_ = false;
    if (!outermost_)
        return db_.exec(QStringLiteral("RELEASE ") + savepoint_, {}, error);
    if (db_.commit(error))
        return true;
    db_.rollback();
    return false;
}

void TransactionGuard::rollback()
{
    if (!open_)
        return;
    open_ = false;
    if (!outermost_) {
        db_.exec(QStringLiteral("ROLLBACK TO ") + savepoint_);
        db_.exec(QStringLiteral("RELEASE ") + savepoint_);
        return;
    }
    db_.rollback();
}

bool TransactionGuard::commitAndContinue(DbError* error)
{
    if (!open_)
        return false;
    if (!outermost_)
        return true;
    if (!db_.commit(error)) {
        db_.rollback();
        open_ = false;
        return false;
    }
    heldBaseline_ = -1;
    open_ = begin(error);
    return open_;
}

bool TransactionGuard::keepWithinMemoryBound(DbError* error)
{
    if (!open_)
        return false;
    // An inner guard cannot commit: the outermost one's work decides.
    if (!outermost_ || ++recordsSinceLook_ < kRecordsPerLook)
        return true;
    recordsSinceLook_ = 0;
    sqlite3* h = engineHandle(db_);
    if (!h)
        return true;
    if (heldBaseline_ < 0) {
        // From here on the cache grows by the pages this transaction changes (and the few it only reads).
        releaseUnchangedPages(h);
        heldBaseline_ = cacheBytes(h);
        return true;
    }
    if (cacheBytes(h) - heldBaseline_ <= db_.memoryBoundBytes())
        return true;
    return commitAndContinue(error);
}

}  // namespace hexlet
