#pragma once
// A write transaction that ends on every path out of the scope that began it. Guards nest: the outermost one
// begins and ends the database's transaction, an inner one is a savepoint within it, so a handler that runs
// while a longer piece of work holds a transaction can still use its own guard.

#include "platform/enginedb.h"

namespace hexlet {

class TransactionGuard {
public:
    // What leaving the scope does to a transaction still open: keep what was written, or throw it away.
    enum class OnExit { Commit, Rollback };

    // Begins the transaction (or, inside another guard's, a savepoint); begun() tells whether that worked.
    explicit TransactionGuard(EngineDb& db, OnExit onExit = OnExit::Commit, DbError* error = nullptr);
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    bool begun() const { return open_; }
    // Keeps what was written and ends the guard. An outermost guard whose commit fails rolls back and ends.
    bool commit(DbError* error = nullptr);
    // Throws away what was written since the guard began and ends it.
    void rollback();
    // Keeps what was written so far and goes on in a new transaction (for batches and before a question box).
    // Only the outermost guard can do so; an inner one keeps its savepoint and answers true.
    bool commitAndContinue(DbError* error = nullptr);
    bool isOutermost() const { return outermost_; }
    // Long bulk writes call this after each record: once the changes held back in memory pass the engine's
    // bound, what was written so far is committed and the work goes on in a new transaction. False when that
    // commit fails.
    bool keepWithinMemoryBound(DbError* error = nullptr);

private:
    bool begin(DbError* error);

    EngineDb& db_;
    OnExit onExit_;
    QString savepoint_;
    bool open_ = false;
    bool outermost_ = false;
    int recordsSinceLook_ = 0;  // keepWithinMemoryBound() calls since it last looked at the memory held
    qint64 heldBaseline_ = -1;  // what the cache took when this transaction's changes began to count; -1: not yet
};

}  // namespace hexlet
