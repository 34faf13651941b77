// A long write of one seat and the searches of another, each seat in a process of its own: the writer keeps its
// changes in memory until it commits, so the reader goes on meanwhile, and a reader waits for a commit in
// progress rather than failing.
#include "platform/enginedb.h"

#include "otherseat.h"
#include "testfolder.h"

#include <gtest/gtest.h>

namespace hexlet {
namespace {

using test::OtherSeat;

class LongWriteTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = folder.file(QStringLiteral("long.mdb"));
        ASSERT_TRUE(EngineDb::createFile(path));
        ASSERT_TRUE(db.open(path));
        ASSERT_TRUE(db.createTable(TableDef{QStringLiteral("Parts"),
                                            {{QStringLiteral("Part_Name"), FieldType::Text},
                                             {QStringLiteral("Description"), FieldType::Text}}}));
        for (int i = 0; i < 10; ++i)
            ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Parts VALUES (?, ?)"),
                                {QStringLiteral("R%1").arg(i), QStringLiteral("resistor %1").arg(i)}));
    }
    QVariant scalar(const QString& sql, DbError* e)
    {
        std::optional<QSqlQuery> q = db.query(sql, {}, e);
        return q && q->next() ? q->value(0) : QVariant();
    }
    test::TestFolder folder;
    QString path;
    EngineDb db;
};

TEST_F(LongWriteTest, AnotherSeatsSearchesGoOnWhileTheWriteRunsAndSeeItOnceCommitted)
{
    // 20,000 rows of a kilobyte: far more than the engine's cache kept by default before it spilled them into
    // the file, which locks every reader out until the commit.
    OtherSeat writer({QStringLiteral("--write"), path, QStringLiteral("Parts"), QStringLiteral("20000")}, "written");
    ASSERT_TRUE(writer.ready()) << writer.errors().toStdString();

    // This seat does not wait at all: any lock of the writer's would fail its searches.
    db.setLockWaitMs(0);
    DbError e;
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Parts"), &e).toInt(), 10) << e.text.toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Parts WHERE Description LIKE '*resistor 3*'"), &e).toInt(), 1)
        << e.text.toStdString();
    QList<TableDef> tables;
    EXPECT_TRUE(db.tables(&tables, &e)) << e.text.toStdString();

    EXPECT_EQ(writer.finish(), 0) << writer.errors().toStdString();
    EXPECT_TRUE(writer.output().contains("committed\n"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Parts"), &e).toInt(), 20010) << e.text.toStdString();
}

TEST_F(LongWriteTest, ASearchWaitsForAnotherSeatsCommitInProgress)
{
    // Another seat holds the file exclusively, as it does while it commits, for longer than a few seconds.
    OtherSeat committing({QStringLiteral("--exclusive"), path, QStringLiteral("4500")}, "locked");
    ASSERT_TRUE(committing.ready()) << committing.errors().toStdString();
    ASSERT_EQ(db.lockWaitMs(), EngineDb::kLockWaitMs);
    DbError e;
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Parts"), &e).toInt(), 10) << e.text.toStdString();
    EXPECT_TRUE(committing.waitFor("committed"));
    EXPECT_EQ(committing.finish(), 0);
}

}  // namespace
}  // namespace hexlet
