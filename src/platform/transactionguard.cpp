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

// For as long as it lives, locks of other seats are waited for `ms` (when not negative) in place of the
// connection's own wait.
class LockWait {
public:
    LockWait(EngineDb& db, int ms) : db_(db), before_(db.lockWaitMs()), changed_(ms >= 0 && ms != before_)
    {
        if (changed_)
            db_.setLockWaitMs(ms);
    }
    ~LockWait()
    {
        if (changed_)
            db_.setLockWaitMs(before_);
    }
    LockWait(const LockWait&) = delete;
    LockWait& operator=(const LockWait&) = delete;

private:
    EngineDb& db_;
    int before_;
    bool changed_;
};

}  // namespace

TransactionGuard::TransactionGuard(EngineDb& db, OnExit onExit, DbError* error, Start start)
    : db_(db), onExit_(onExit)
{
    state_ = State::Waiting;
    if (start == Start::Now && !beginWrite(error))
        state_ = State::Lost;
}

TransactionGuard::~TransactionGuard()
{
    if (state_ != State::Open)
        return;
    // Work that must know whether its writes were kept commits itself; here there is nobody left to tell.
    if (onExit_ == OnExit::Commit)
        static_cast<void>(commit());
    else
        rollback();
}

bool TransactionGuard::begin(DbError* error)
{
    if (outermost_)
        return db_.beginTransaction(error);
    return db_.exec(QStringLiteral("SAVEPOINT ") + savepoint_, {}, error);
}

bool TransactionGuard::beginWrite(DbError* error, int waitMs)
{
    if (state_ == State::Open)
        return true;
    if (state_ != State::Waiting)
        return false;
    outermost_ = !inTransaction(db_);
    if (!outermost_)
        savepoint_ = QStringLiteral("hexlet_guard_%1").arg(++nextSavepoint());
    recordsSinceLook_ = 0;
    heldBaseline_ = -1;
    const LockWait wait(db_, waitMs);
    if (!begin(error))
        return false;
    state_ = State::Open;
    return true;
}

void TransactionGuard::undo()
{
    if (outermost_) {
        if (inTransaction(db_))
            db_.rollback();
    } else {
        db_.exec(QStringLiteral("ROLLBACK TO ") + savepoint_);
        db_.exec(QStringLiteral("RELEASE ") + savepoint_);
    }
}

void TransactionGuard::giveUp()
{
    undo();
    state_ = State::Lost;
}

bool TransactionGuard::commit(DbError* error)
{
    switch (state_) {
    case State::Waiting:
        state_ = State::Committed;
        return true;
    case State::Committed:
        return true;
    case State::RolledBack:
    case State::Lost:
        return false;
    case State::Open:
        break;
    }
    const bool kept = outermost_ ? db_.commit(error)
                                 : db_.exec(QStringLiteral("RELEASE ") + savepoint_, {}, error);
    if (!kept) {
        giveUp();
        return false;
    }
    state_ = State::Committed;
    return true;
}

void TransactionGuard::rollback()
{
    if (state_ == State::Open)
        undo();
    if (state_ == State::Open || state_ == State::Waiting)
        state_ = State::RolledBack;
}

bool TransactionGuard::commitAndContinue(DbError* error, int waitMs)
{
    if (state_ == State::Waiting)
        return true;
    if (state_ != State::Open)
        return false;
    if (!outermost_)
        return true;
    bool kept = false;
    {
        const LockWait wait(db_, waitMs);
        kept = db_.commit(error);
    }
    if (kept) {
        state_ = State::Waiting;
        return true;
    }
    // A commit that another seat's reading keeps from completing leaves the transaction open, with everything
    // written in it, for the next try; any other failure has ended it.
    if (!inTransaction(db_))
        state_ = State::Lost;
    return false;
}

bool TransactionGuard::keepWithinMemoryBound(DbError* error)
{
    if (state_ == State::Waiting)
        return true;
    if (state_ != State::Open)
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
