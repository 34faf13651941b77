// A second user of a database in a shared folder: the hold file that the first user's seat makes can be written by
// every user who can write the database; a seat that cannot write the hold file drops no table, takes no hold and
// cannot keep the others out; a database whose file or folder the user cannot write does not open. The second
// user's seat is the hold-table helper started as nobody, which needs the tests to run as the superuser.
#include "platform/enginedb.h"

#include "otherseat.h"
#include "testfolder.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace hexlet {
namespace {

using test::OtherSeat;
using test::SeatUser;

constexpr QFileDevice::Permissions kEveryone = QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                               | QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                               | QFileDevice::ReadOther | QFileDevice::WriteOther;
constexpr QFileDevice::Permissions kOwnerWrites =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
constexpr QFileDevice::Permissions kOpenFolder = kEveryone | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                                                 | QFileDevice::ExeOther;
constexpr QFileDevice::Permissions kReadOnlyFolder = QFileDevice::ReadOwner | QFileDevice::ExeOwner
                                                     | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                     | QFileDevice::ReadOther | QFileDevice::ExeOther;

mode_t modeOf(const QString& path)
{
    struct stat st = {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

class SecondUser : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (OtherSeat::secondUser() == 0)
            GTEST_SKIP() << "needs the superuser and setpriv or runuser, to start a seat as a second user";
        oldMask = ::umask(022);
        // The shared folder: every user may make files in it.
        ASSERT_TRUE(QFile::setPermissions(folder.path(), kOpenFolder));
        path = folder.file(QStringLiteral("shared.mdb"));
        holds = path + QStringLiteral(".holds");
        ASSERT_TRUE(EngineDb::createFile(path));
        ASSERT_TRUE(QFile::setPermissions(path, kEveryone));
        EngineDb maker;
        ASSERT_TRUE(maker.open(path));
        for (const char* table : {"DesignData", "Spare"})
            ASSERT_TRUE(maker.createTable(TableDef{QString::fromLatin1(table),
                                                   {{QStringLiteral("Part_Name"), FieldType::Text},
                                                    {QStringLiteral("Description"), FieldType::Text}}}));
        maker.close();
        QFile::remove(holds);
    }
    void TearDown() override
    {
        if (oldMask != mode_t(-1))
            ::umask(oldMask);
        QFile::setPermissions(folder.path(), kOpenFolder);
    }
    // Runs the helper as the second user; whether it printed `word`, with its exit code in *code.
    bool secondUserDoes(const QStringList& arguments, const QByteArray& word, int* code,
                        QByteArray* errors = nullptr)
    {
        OtherSeat seat(QStringList{QStringLiteral("--wait-ms"), QStringLiteral("300")} + arguments, word,
                       SeatUser::SecondUser);
        const bool done = seat.ready();
        if (errors)
            *errors = seat.errors();
        *code = seat.finish();
        return done;
    }

    test::TestFolder folder;
    QString path;
    QString holds;
    mode_t oldMask = mode_t(-1);
};

// The first user's seat holds DesignData, as its design load does; the second user's load would drop it.
TEST_F(SecondUser, TheHoldFileTakesTheDatabasesPermissionsSoTheSecondUserSeesTheHolds)
{
    const struct {
        const char* name;
        bool madeNarrowBefore;  // left 0644 by this user's seat under its umask, as an earlier version made it
    } cases[] = {{"made by the seat", false}, {"left narrower by an earlier seat", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(holds);
        if (c.madeNarrowBefore) {
            QFile f(holds);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.close();
            ASSERT_EQ(modeOf(holds), mode_t(0644));
        }
        EngineDb first;
        first.setLockWaitMs(300);
        ASSERT_TRUE(first.open(path));
        TableHold load = first.hold(QStringLiteral("DesignData"));
        ASSERT_TRUE(load.holds());
        EXPECT_EQ(modeOf(holds), mode_t(0666));

        int code = 0;
        EXPECT_FALSE(secondUserDoes({QStringLiteral("--drop"), path, QStringLiteral("DesignData")}, "dropped", &code));
        EXPECT_EQ(code, 1);
        EXPECT_TRUE(first.hasTable(QStringLiteral("DesignData")));
        // The second user's own hold shows to the first user's seat.
        OtherSeat second({path, QStringLiteral("Spare")}, "held", SeatUser::SecondUser);
        ASSERT_TRUE(second.ready()) << second.errors().toStdString();
        EXPECT_FALSE(first.dropTable(QStringLiteral("Spare")));
        EXPECT_TRUE(first.otherSeatsPresent());
    }
}

// A hold file the second user cannot write (another user made it under a narrow umask): its seat does not pretend
// that no seat holds anything or has the database open. It drops nothing and cannot be alone with the file. Where
// it can read the file, its own holds and presence still show to the other seats; where it cannot, it takes no
// hold, which nobody would see.
TEST_F(SecondUser, ASeatThatCannotWriteTheHoldFileDropsNothingAndCannotBeAlone)
{
    const struct {
        const char* name;
        QFileDevice::Permissions mode;
        bool readable;
    } files[] = {
        {"readable", kOwnerWrites, true},
        {"not readable", QFileDevice::ReadOwner | QFileDevice::WriteOwner, false},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        QFile::remove(holds);
        {
            QFile f(holds);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // Made by a user that is neither of the two, so that no seat here widens it.
        ASSERT_EQ(::chown(QFile::encodeName(holds).constData(), 1, 1), 0);
        ASSERT_TRUE(QFile::setPermissions(holds, file.mode));
        EngineDb first;
        first.setLockWaitMs(300);
        ASSERT_TRUE(first.open(path));
        TableHold load = first.hold(QStringLiteral("DesignData"));
        ASSERT_TRUE(load.holds());

        const struct {
            const char* name;
            QStringList arguments;
            QByteArray word;
        } refused[] = {
            {"dropping a table the first user holds",
             {QStringLiteral("--drop"), path, QStringLiteral("DesignData")},
             "dropped"},
            {"dropping a table nobody holds", {QStringLiteral("--drop"), path, QStringLiteral("Spare")}, "dropped"},
            {"keeping the other seats out, as the compaction does", {QStringLiteral("--alone"), path}, "alone"},
        };
        for (const auto& c : refused) {
            SCOPED_TRACE(c.name);
            int code = 0;
            QByteArray errors;
            EXPECT_FALSE(secondUserDoes(c.arguments, c.word, &code, &errors));
            EXPECT_EQ(code, 1);
            EXPECT_TRUE(errors.contains("hold file of the database cannot be written")) << errors.toStdString();
        }
        EXPECT_TRUE(first.hasTable(QStringLiteral("DesignData")));
        EXPECT_TRUE(first.hasTable(QStringLiteral("Spare")));

        OtherSeat second(QStringList{QStringLiteral("--wait-ms"), QStringLiteral("300"), path,
                                     QStringLiteral("Spare")},
                         "held", SeatUser::SecondUser);
        EXPECT_EQ(second.ready(), file.readable) << second.errors().toStdString();
        if (file.readable) {
            EXPECT_FALSE(first.dropTable(QStringLiteral("Spare")));
            EXPECT_TRUE(first.otherSeatsPresent());
            EXPECT_FALSE(first.excludeOtherSeats().holds());
        } else {
            EXPECT_TRUE(second.errors().contains("cannot be read"));
        }
        second.finish();
        // The rest of the database is the second user's as it is the first's.
        int code = 0;
        EXPECT_TRUE(secondUserDoes({QStringLiteral("--write"), path, QStringLiteral("Spare"), QStringLiteral("1")},
                                   "written", &code));
        EXPECT_EQ(code, 0);
    }
}

// SQLite would open such a database read-only and fail at the first write; the layer refuses it at opening.
TEST_F(SecondUser, ADatabaseTheUserCannotWriteDoesNotOpen)
{
    const struct {
        const char* name;
        QFileDevice::Permissions file;
        QFileDevice::Permissions folder;
        bool opens;
    } cases[] = {
        {"file and folder writable", kEveryone, kOpenFolder, true},
        {"file not writable", kOwnerWrites, kOpenFolder, false},
        {"folder not writable, so no journal can be made", kEveryone, kReadOnlyFolder, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QFile::setPermissions(path, c.file));
        ASSERT_TRUE(QFile::setPermissions(folder.path(), c.folder));
        int code = 0;
        QByteArray errors;
        EXPECT_EQ(secondUserDoes({QStringLiteral("--open"), path}, "open", &code, &errors), c.opens);
        EXPECT_EQ(code, c.opens ? 0 : 1);
        if (!c.opens) {
            EXPECT_TRUE(errors.contains("cannot be written")) << errors.toStdString();
        }
        ASSERT_TRUE(QFile::setPermissions(folder.path(), kOpenFolder));
    }
}

}  // namespace
}  // namespace hexlet
