#include "platform/transactionguard.h"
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
    db.exec(QStringLiteral("INSERT INTO t VALUES (2)"));
    g.rollback();
    EXPECT_EQ(rows(), 1);
}

}  // namespace
}  // namespace hexlet
