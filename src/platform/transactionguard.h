#pragma once
// A write transaction that ends on every path out of the scope that began it. Guards nest: the outermost one
// begins and ends the database's transaction, an inner one is a savepoint within it, so a handler that runs
// while a longer piece of work holds a transaction can still use its own guard.
//
// A commit's result always counts: a commit that fails is the caller's failure. A commit within the work
// (commitAndContinue, keepWithinMemoryBound) that cannot complete because another seat still reads the file keeps
// what was written in the open transaction, for a later commit to try again; only the final commit gives up and
// rolls back. After a commit within the work no transaction is open until the next write (beginWrite), so other
// seats may write in between and no lock is held while nothing is being written.

#include "platform/enginedb.h"

namespace hexlet {

class TransactionGuard {
public:
    // What leaving the scope does to a transaction still open: keep what was written, or throw it away.
    enum class OnExit { Commit, Rollback };
    // When the first transaction begins: at once, or at the first write (beginWrite).
    enum class Start { Now, AtFirstWrite };

    // Begins the transaction (or, inside another guard's, a savepoint), unless `start` leaves that to the first
    // write; begun() tells whether the guard stands.
    explicit TransactionGuard(EngineDb& db, OnExit onExit = OnExit::Commit, DbError* error = nullptr,
                              Start start = Start::Now);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    // Whether the guard stands: its transaction is open, or waits for the next write. False once the guard has
    // ended, when beginning failed, and once a commit lost what was written.
    bool begun() const { return state_ == State::Waiting || state_ == State::Open; }
    // Whether a transaction (or savepoint) of this guard is open now, holding what was written since the last
    // commit.
    bool holdsWrites() const { return state_ == State::Open; }
    // Opens the transaction for the writes that follow, unless it is open. `waitMs`: how long a write lock of
    // another seat is waited for (negative: as long as the connection waits).
    [[nodiscard]] bool beginWrite(DbError* error = nullptr, int waitMs = -1);
    // Keeps what was written and ends the guard. When that fails the transaction is rolled back and the guard
    // ends: false. False as well when an earlier commit of this guard lost what it held.
    [[nodiscard]] bool commit(DbError* error = nullptr);
    // Throws away what was written since the last commit and ends the guard.
    void rollback();
    // Keeps what was written so far and goes on; the next transaction begins at the next write (beginWrite).
    // `waitMs` as for beginWrite. False when the commit did not complete: holdsWrites() then tells whether what
    // was written waits in the open transaction for the next try (another seat still reads the file) or is gone.
    // An inner guard keeps its savepoint and answers true.
    [[nodiscard]] bool commitAndContinue(DbError* error = nullptr, int waitMs = -1);
    bool isOutermost() const { return outermost_; }
    // Long bulk writes call this after each record: once the changes held back in memory pass the engine's
    // bound, what was written so far is committed (commitAndContinue) and the next write begins a new
    // transaction. False when that commit does not complete.
    [[nodiscard]] bool keepWithinMemoryBound(DbError* error = nullptr);

private:
    enum class State {
        Waiting,     // between two transactions: the next write begins one
        Open,        // a transaction or savepoint is open
        Committed,   // ended, everything written kept
        RolledBack,  // ended, what was written since the last commit thrown away
        Lost,        // ended by a commit that failed: what it held is gone
    };
    bool begin(DbError* error);
    // Throws away what the open transaction or savepoint holds.
    void undo();
    // Ends a transaction that a failed commit left open, or notes that the engine ended it.
    void giveUp();

    EngineDb& db_;
    OnExit onExit_;
    QString savepoint_;
    State state_ = State::Lost;
    bool outermost_ = false;
    int recordsSinceLook_ = 0;  // keepWithinMemoryBound() calls since it last looked at the memory held
    qint64 heldBaseline_ = -1;  // what the cache took when this transaction's changes began to count; -1: not yet
};

}  // namespace hexlet
