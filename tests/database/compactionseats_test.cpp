// "Compact and Backup Database" while another seat, in a process of its own, has the database open.
#include "database/maintenance.h"
#include "otherseat.h"
#include "partsfixture.h"

#include <QPushButton>
#include <QTest>

using namespace hexlet;
using namespace hexlet::test;

TEST(CompactAndBackup, AnotherSeatWithTheDatabaseOpenLeavesItUntouchedAndTheProgramEnds)
{
    PartsFixture f;
    LibraryMaintenance& m = f.p.parts->maintenance;
    f.addPart(QStringLiteral("Resistors"), QStringLiteral("R1"));
    f.p.dir.write(QStringLiteral("bwhex.mds"), "an old backup");
    const QByteArray before = f.p.dir.read(QStringLiteral("bwhex.mdb"));
    OtherSeat seat({QStringLiteral("--open"), f.path}, "open");
    ASSERT_TRUE(seat.ready()) << seat.errors().toStdString();
    f.s->show();

    f.p.dialogs.answerMessage(Answer::Ok);
    f.p.dialogs.answerMessage(Answer::Ok);
    QTest::mouseClick(m.CompactDatabase, Qt::LeftButton);
    ASSERT_EQ(f.p.dialogs.shown().size(), 2u);
    expectMessage(f.p.dialogs.shown()[1],
                  QStringLiteral("An error occurred attempting to compress and backup the database\n"
                                 "Please check that you have write access permission to the file\n\n"
                                 "Please restart the program now"),
                  QStringLiteral("Could not complete operation"), MessageIcon::Information);
    EXPECT_FALSE(f.s->isVisible()) << "the program ends";
    EXPECT_EQ(f.p.dir.read(QStringLiteral("bwhex.mdb")), before);
    EXPECT_EQ(f.p.dir.read(QStringLiteral("bwhex.mds")), QByteArray("an old backup"));
    // The other seat goes on with the same file.
    EXPECT_EQ(seat.finish(), 0);

    // Once it has closed the database, the compaction goes ahead on the next start.
    ASSERT_TRUE(f.db().open(f.path));
    f.p.dialogs.answerMessage(Answer::Ok);
    f.p.dialogs.answerMessage(Answer::Ok);
    m.CompactAndBackupDatabase();
    ASSERT_EQ(f.p.dialogs.shown().size(), 4u);
    EXPECT_EQ(f.p.dialogs.shown()[3].title, QStringLiteral("Compress and Backup Operation Complete"));
    EXPECT_EQ(f.p.dir.read(QStringLiteral("bwhex.mds")), f.p.dir.read(QStringLiteral("bwhex.mdb")));
}
