// What seats of one database see of each other: each seat's presence, and a seat that keeps the others out while
// it must be alone with the file. The other seats run in processes of their own.
#include "platform/enginedb.h"

#include "otherseat.h"
#include "testfolder.h"

#include <QDir>
#include <QThread>

#include <gtest/gtest.h>

namespace hexlet {
namespace {

using test::OtherSeat;

class SeatPresenceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = folder.file(QStringLiteral("seats.mdb"));
        ASSERT_TRUE(EngineDb::createFile(path));
        ASSERT_TRUE(db.open(path));
        ASSERT_TRUE(db.createTable(TableDef{QStringLiteral("Parts"), {{QStringLiteral("Part_Name"), FieldType::Text}}}));
    }
    // Whether another process can open the database, waiting `waitMs` for a seat that keeps it out.
    bool anotherProcessOpens(int waitMs = 200)
    {
        OtherSeat seat({QStringLiteral("--wait-ms"), QString::number(waitMs), QStringLiteral("--open"), path},
                       "open");
        const bool opened = seat.ready();
        EXPECT_EQ(seat.finish(), opened ? 0 : 1);
        return opened;
    }
    test::TestFolder folder;
    QString path;
    EngineDb db;
};

TEST_F(SeatPresenceTest, AnotherProcessWithTheDatabaseOpenIsSeenUntilItCloses)
{
    EngineDb mine;
    ASSERT_TRUE(mine.open(path));
    // The connections of this process are one seat.
    EXPECT_FALSE(db.otherSeatsPresent());
    // A seat that only has the database open, and one that holds a table of it.
    const struct {
        QStringList arguments;
        QByteArray word;
    } seats[] = {{{QStringLiteral("--open"), path}, "open"}, {{path, QStringLiteral("Parts")}, "held"}};
    for (const auto& c : seats) {
        OtherSeat seat(c.arguments, c.word);
        ASSERT_TRUE(seat.ready()) << seat.errors().toStdString();
        EXPECT_TRUE(db.otherSeatsPresent());
        EXPECT_TRUE(mine.otherSeatsPresent());
        EXPECT_EQ(seat.finish(), 0);
        EXPECT_FALSE(db.otherSeatsPresent());
    }
    db.close();
    EXPECT_FALSE(db.otherSeatsPresent());
}

TEST_F(SeatPresenceTest, NoSeatIsKeptOutWhileAnotherHasTheDatabaseOpen)
{
    {
        OtherSeat seat({QStringLiteral("--open"), path}, "open");
        ASSERT_TRUE(seat.ready());
        DbError e;
        const SeatExclusion alone = db.excludeOtherSeats(&e);
        EXPECT_FALSE(alone.holds());
        EXPECT_EQ(e.kind, DbErrorKind::Locked);
    }
    // Nor can another process keep this one out while it has the database open.
    OtherSeat other({QStringLiteral("--alone"), path}, "alone");
    EXPECT_FALSE(other.ready());
    EXPECT_EQ(other.finish(), 1);
}

TEST_F(SeatPresenceTest, ASeatAloneKeepsTheOthersOutUntilItLetsThemIn)
{
    DbError e;
    SeatExclusion alone = db.excludeOtherSeats(&e);
    ASSERT_TRUE(alone.holds()) << e.text.toStdString();
    EXPECT_FALSE(anotherProcessOpens());
    // This seat's own connections open and close meanwhile, as the compaction's do; the others stay out.
    {
        EngineDb mine;
        ASSERT_TRUE(mine.open(path, &e)) << e.text.toStdString();
    }
    db.close();
    EXPECT_FALSE(anotherProcessOpens());

    // A seat that waits for it gets in once the exclusion ends.
    OtherSeat waiting({QStringLiteral("--wait-ms"), QStringLiteral("20000"), QStringLiteral("--open"), path});
    QThread::msleep(300);
    EXPECT_FALSE(waiting.output().contains("open"));
    alone.release();
    EXPECT_TRUE(waiting.waitFor("open")) << waiting.errors().toStdString();
    EXPECT_EQ(waiting.finish(), 0);
}

TEST_F(SeatPresenceTest, AfterAnExclusionThisSeatShowsAsPresentAgain)
{
    {
        const SeatExclusion alone = db.excludeOtherSeats();
        ASSERT_TRUE(alone.holds());
    }
    // Its connection is still open, so no other seat can be alone with the database.
    OtherSeat other({QStringLiteral("--alone"), path}, "alone");
    EXPECT_FALSE(other.ready());
    EXPECT_EQ(other.finish(), 1);
    EXPECT_TRUE(anotherProcessOpens(0));
}

TEST_F(SeatPresenceTest, WhereNoHoldFileCanBeMadeNoSeatIsSeenOrKeptOut)
{
    db.close();
    QFile::remove(path + QStringLiteral(".holds"));
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("seats.mdb.holds")));
    ASSERT_TRUE(db.open(path));
    OtherSeat seat({QStringLiteral("--open"), path}, "open");
    ASSERT_TRUE(seat.ready());
    EXPECT_FALSE(db.otherSeatsPresent());
    EXPECT_TRUE(db.excludeOtherSeats().holds());
}

}  // namespace
}  // namespace hexlet
