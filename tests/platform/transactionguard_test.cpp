#include "platform/transactionguard.h"
#include "otherseat.h"
#include "testfolder.h"

#include <gtest/gtest.h>

namespace hexlet {
namespace {

class TransactionGuardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = folder.path() + QStringLiteral("/guard.mdb");
        ASSERT_TRUE(EngineDb::createFile(path));
        ASSERT_TRUE(db.open(path));
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE t (v INTEGER)")));
    }
    int rows()
    {
        auto q = db.query(QStringLiteral("SELECT COUNT(*) FROM t"));
        return q && q->next() ? q->value(0).toInt() : -1;
    }
    // What another seat's one-row insert into `table` gives when it does not wait at all.
    bool otherSeatCanWrite(const QString& table)
    {
        test::OtherSeat writer({QStringLiteral("--wait-ms"), QStringLiteral("0"), QStringLiteral("--insert"), path,
                                table},
                               "inserted");
        return writer.ready();
    }
    test::TestFolder folder;
    QString path;
    EngineDb db;
};

TEST_F(TransactionGuardTest, LeavingTheScopeCommitsOrRollsBackAsAsked)
{
    {
        TransactionGuard g(db);
        ASSERT_TRUE(g.begun());
        db.exec(QStringLiteral("INSERT INTO t VALUES (1)"));
    }
    EXPECT_EQ(rows(), 1);
    {
        TransactionGuard g(db, TransactionGuard::OnExit::Rollback);
        db.exec(QStringLiteral("INSERT INTO t VALUES (2)"));
    }
    EXPECT_EQ(rows(), 1);
}

TEST_F(TransactionGuardTest, AnInnerGuardIsASavepointOfTheOuterTransaction)
{
    TransactionGuard outer(db);
    db.exec(QStringLiteral("INSERT INTO t VALUES (1)"));
    {
        TransactionGuard inner(db);
        ASSERT_TRUE(inner.begun());
        EXPECT_FALSE(inner.isOutermost());
        db.exec(QStringLiteral("INSERT INTO t VALUES (2)"));
        inner.rollback();
    }
    {
        TransactionGuard inner(db);
        db.exec(QStringLiteral("INSERT INTO t VALUES (3)"));
        EXPECT_TRUE(inner.commitAndContinue());  // an inner guard cannot commit the outer transaction
    }
    EXPECT_TRUE(outer.commit());
    auto q = db.query(QStringLiteral("SELECT group_concat(v) FROM (SELECT v FROM t ORDER BY v)"));
    ASSERT_TRUE(q && q->next());
    EXPECT_EQ(q->value(0).toString(), QStringLiteral("1,3"));
}

TEST_F(TransactionGuardTest, CommitAndContinueKeepsWhatWasWrittenWhenALaterStepIsRolledBack)
{
    TransactionGuard g(db, TransactionGuard::OnExit::Rollback);
    db.exec(QStringLiteral("INSERT INTO t VALUES (1)"));
    ASSERT_TRUE(g.commitAndContinue());
    ASSERT_TRUE(g.beginWrite());
    db.exec(QStringLiteral("INSERT INTO t VALUES (2)"));
    g.rollback();
    EXPECT_EQ(rows(), 1);
}

TEST_F(TransactionGuardTest, BetweenTwoCommitsNoLockIsHeldUntilTheNextWrite)
{
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE o (x TEXT)")));
    TransactionGuard g(db, TransactionGuard::OnExit::Rollback);
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO t VALUES (1)")));
    EXPECT_FALSE(otherSeatCanWrite(QStringLiteral("o")));
    ASSERT_TRUE(g.commitAndContinue());
    EXPECT_TRUE(g.begun());
    EXPECT_FALSE(g.holdsWrites());
    EXPECT_TRUE(otherSeatCanWrite(QStringLiteral("o")));
    ASSERT_TRUE(g.beginWrite());
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO t VALUES (2)")));
    EXPECT_FALSE(otherSeatCanWrite(QStringLiteral("o")));
    ASSERT_TRUE(g.commit());
    EXPECT_EQ(rows(), 2);
}

TEST_F(TransactionGuardTest, ACommitThatAnotherSeatsReadingHoldsUpKeepsItsRowsUntilTheLastTry)
{
    TransactionGuard g(db, TransactionGuard::OnExit::Rollback);
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO t VALUES (1)")));
    {
        test::OtherSeat reader({QStringLiteral("--read"), path, QStringLiteral("t")}, "reading");
        ASSERT_TRUE(reader.ready()) << reader.errors().toStdString();
        EXPECT_FALSE(g.commitAndContinue(nullptr, 50));
        EXPECT_TRUE(g.holdsWrites());  // the row waits in the open transaction
        EXPECT_FALSE(g.commitAndContinue(nullptr, 0));
        EXPECT_TRUE(g.holdsWrites());
    }
    ASSERT_TRUE(g.commitAndContinue());
    EXPECT_EQ(rows(), 1);

    // The last commit gives up after the seat's wait: the row is gone, and the guard never says otherwise.
    ASSERT_TRUE(g.beginWrite());
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO t VALUES (2)")));
    db.setLockWaitMs(100);
    {
        test::OtherSeat reader({QStringLiteral("--read"), path, QStringLiteral("t")}, "reading");
        ASSERT_TRUE(reader.ready());
        DbError e;
        EXPECT_FALSE(g.commit(&e));
        EXPECT_EQ(e.kind, DbErrorKind::Locked);
        EXPECT_FALSE(g.begun());
    }
    EXPECT_FALSE(g.commit());
    EXPECT_FALSE(g.commitAndContinue());
    EXPECT_FALSE(g.beginWrite());
    EXPECT_EQ(rows(), 1);
}

TEST_F(TransactionGuardTest, ALongWriteHoldsItsChangesBackUntilTheyPassTheBound)
{
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE rows (v TEXT)")));
    // Another connection reads meanwhile, never waiting.
    EngineDb reader;
    ASSERT_TRUE(reader.open(path));
    reader.setLockWaitMs(0);
    const auto readerCount = [&] {
        DbError e;
        auto q = reader.query(QStringLiteral("SELECT COUNT(*) FROM rows"), {}, &e);
        EXPECT_TRUE(q && q->next()) << e.text.toStdString();
        return q && q->isValid() ? q->value(0).toInt() : -1;
    };
    constexpr int kRows = 6000;  // about 6 MB
    const struct {
        qint64 bound;
        bool committedOnTheWay;
    } cases[] = {{EngineDb::kMemoryBoundBytes, false}, {qint64(1) << 20, true}};
    for (const auto& c : cases) {
        ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM rows")));
        db.setMemoryBoundBytes(c.bound);
        TransactionGuard g(db);
        for (int i = 0; i < kRows; ++i) {
            ASSERT_TRUE(g.beginWrite());
            ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO rows VALUES (?)"), {QString(1000, QLatin1Char('x'))}));
            ASSERT_TRUE(g.keepWithinMemoryBound());
            if (i % 1000 == 999) {
                EXPECT_GE(readerCount(), 0) << c.bound;
            }
        }
        const int seen = readerCount();
        if (c.committedOnTheWay) {
            EXPECT_GT(seen, 0);
            EXPECT_LT(seen, kRows);
        } else {
            EXPECT_EQ(seen, 0);
        }
        ASSERT_TRUE(g.commit());
        EXPECT_EQ(readerCount(), kRows);
    }
}

TEST_F(TransactionGuardTest, AnInnerGuardNeverCommitsTheOuterWorkForTheBound)
{
    db.setMemoryBoundBytes(0);
    TransactionGuard outer(db, TransactionGuard::OnExit::Rollback);
    {
        TransactionGuard inner(db);
        for (int i = 0; i < 100; ++i) {
            db.exec(QStringLiteral("INSERT INTO t VALUES (?)"), {i});
            ASSERT_TRUE(inner.keepWithinMemoryBound());
        }
    }
    outer.rollback();
    EXPECT_EQ(rows(), 0);
    EXPECT_FALSE(outer.keepWithinMemoryBound());
}

}  // namespace
}  // namespace hexlet
