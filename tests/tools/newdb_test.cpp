/*
 * Starts the built hexlet-newdb program as a child process and checks its exit code, its error
 * text and the file it leaves behind. Each test that needs files gets its own TestFolder, and
 * runNewDb turns one run of the tool into a ToolRun. The created database is then opened through
 * EngineDb, so the table's columns and constraints are tested by what the engine accepts and
 * refuses.
 */
#include "platform/enginedb.h"
#include "platform/newdatabase.h"

#include "testfolder.h"

#include <QProcess>

#include <gtest/gtest.h>

using hexlet::DbError;
using hexlet::DbErrorKind;
using hexlet::EngineDb;
using hexlet::FieldType;
using hexlet::test::TestFolder;

namespace {

// exitCode stays -1 for a run that did not start, crashed or timed out, which no test here
// expects, so such a run fails the comparison with 0, 1 or 2.
struct ToolRun {
    int exitCode = -1;
    QString err;
};

ToolRun runNewDb(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(HEXLET_NEWDB), args);
    ToolRun r;
    if (!p.waitForStarted() || !p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return r;
    r.exitCode = p.exitCode();
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

TEST(NewDb, WithoutAFileNameShowsUsage)
{
    const ToolRun r = runNewDb({});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains(QLatin1String("Usage: hexlet-newdb FILE"))) << r.err.toStdString();
}

TEST(NewDb, CreatesADatabaseWithAnEmptyAssociationsTable)
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("new.mdb"));
    const ToolRun r = runNewDb({path});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(EngineDb::hasDatabaseHeader(folder.read(QStringLiteral("new.mdb")).left(100)));

    EngineDb db;
    DbError e;
    ASSERT_TRUE(db.open(path, &e)) << e.text.toStdString();
    QList<hexlet::TableDef> tables;
    ASSERT_TRUE(db.tables(&tables));
    // Associations, and the engine's own table.
    ASSERT_EQ(tables.size(), 2);
    // The checks below take the first table as Associations, so they depend on the engine's own
    // table being listed last.
    EXPECT_EQ(tables.back().name, QStringLiteral("sqlite_schema"));
    const hexlet::TableDef& a = tables.front();
    EXPECT_EQ(a.name, QStringLiteral("Associations"));
    const QList<std::pair<QString, FieldType>> expected{
        {QStringLiteral("Part_Name"), FieldType::Text},
        {QStringLiteral("Comp"), FieldType::Text},
        {QStringLiteral("Comp_Alternate"), FieldType::Text},
        {QStringLiteral("Associate_Part_Name"), FieldType::Text},
        {QStringLiteral("Quantity"), FieldType::Integer},
    };
    ASSERT_EQ(a.fields.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(a.fields[i].name, expected[i].first);
        EXPECT_EQ(a.fields[i].type, expected[i].second) << expected[i].first.toStdString();
    }
    auto q = db.query(QStringLiteral("SELECT count(*) FROM Associations"));
    ASSERT_TRUE(q.has_value() && q->next());
    EXPECT_EQ(q->value(0).toInt(), 0);
    // Drops the finished SELECT before the inserts, so that no read statement is still open on the
    // table being written.
    q.reset();

    const QString insert = QStringLiteral("INSERT INTO Associations (%1) VALUES (?)");
    // A fraction, a text and a whole number that is too large: 40000 shows that the column's range
    // is narrower than the engine's own integers.
    for (const QVariant& bad : {QVariant(1.5), QVariant(QStringLiteral("x")), QVariant(40000)}) {
        EXPECT_FALSE(db.exec(insert.arg(QStringLiteral("Quantity")), {bad}, &e)) << bad.toString().toStdString();
        EXPECT_EQ(e.kind, DbErrorKind::Constraint);
    }
    EXPECT_TRUE(db.exec(insert.arg(QStringLiteral("Quantity")), {12}, &e)) << e.text.toStdString();
    // The first four entries of expected are the text columns; Quantity, at index 4, was tested
    // above. Each insert fills one column, so the others must accept being left out.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(db.exec(insert.arg(expected[i].first), {QStringLiteral("")}, &e)) << expected[i].first.toStdString();
        EXPECT_EQ(e.kind, DbErrorKind::Constraint);
        EXPECT_TRUE(db.exec(insert.arg(expected[i].first), {QStringLiteral("R1")}, &e)) << e.text.toStdString();
    }
}

TEST(NewDb, RefusesAnExistingFileAndLeavesItAlone)
{
    TestFolder folder;
    // The empty file matters as a case of its own: SQLite opens an empty file as a new database,
    // so a check of the contents alone would let it be overwritten.
    for (const QByteArray& contents : {QByteArray("some text\r\n"), QByteArray()}) {
        folder.write(QStringLiteral("taken.mdb"), contents);
        const ToolRun r = runNewDb({folder.file(QStringLiteral("taken.mdb"))});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_TRUE(r.err.contains(QLatin1String("already exists"))) << r.err.toStdString();
        EXPECT_EQ(folder.read(QStringLiteral("taken.mdb")), contents);
    }

    QString why;
    // Calls the function directly, past the tool's own existence check. The loop's last round left
    // the file empty, which is what the final comparison expects.
    EXPECT_FALSE(hexlet::createEngineeringDatabase(folder.file(QStringLiteral("taken.mdb")), &why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_EQ(folder.read(QStringLiteral("taken.mdb")), QByteArray());
}

}  // namespace
