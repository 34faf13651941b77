// hexlet-demodb FILE LIBRARY [TABLE]: the demo database made from a library file, and the names a table cannot
// take, which end the tool with a message before anything is made.

#include "platform/enginedb.h"

#include "testfolder.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

using hexlet::EngineDb;
using hexlet::test::TestFolder;

namespace {

// The defaults describe a run that did not start or was killed for taking too long, so a test
// checks finished before it relies on exitCode.
struct ToolRun {
    bool finished = false;
    int exitCode = -1;
    QString err;
};

ToolRun runDemoDb(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(HEXLET_DEMODB), args);
    ToolRun r;
    if (!p.waitForStarted())
        return r;
    // After 20 seconds the tool is killed, and the second wait lets the process end before the
    // QProcess is destroyed.
    if (!p.waitForFinished(20000)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    // A crash also counts as finished for QProcess, so only a normal exit sets this; the exit code
    // means nothing otherwise.
    r.finished = p.exitStatus() == QProcess::NormalExit;
    r.exitCode = p.exitCode();
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

// Two parts, of which only R1 has a *VAL line, closed by .END. The tests expect exactly R1 and R2
// from it, in that order.
const QByteArray kLibrary = ".R1 (N1) ;Resistor\r\nRES0805\r\n*VAL 10k\r\n.R2\r\nRES0603\r\n.END\r\n";

// Sorting by rowid makes the comparisons cover the order of the rows as well as their names. A
// query that fails gives an empty list, which then fails the comparison.
QStringList partNames(const QString& path, const QString& table)
{
    EngineDb db;
    EXPECT_TRUE(db.open(path));
    QStringList names;
    auto q = db.query(QStringLiteral("SELECT Part_Name FROM %1 ORDER BY rowid").arg(EngineDb::quoteIdentifier(table)));
    while (q && q->next())
        names << q->value(0).toString();
    return names;
}

// Sorted by name, without subfolders or hidden files, so a test can compare the whole listing with
// the files it expects.
QStringList filesIn(const TestFolder& folder) { return QDir(folder.path()).entryList(QDir::Files, QDir::Name); }

}  // namespace

TEST(DemoDb, ImportsTheLibraryIntoTheTableNamedAfterIt)
{
    TestFolder folder;
    // The two dots matter: the table is expected to be "parts", so the name must end at the first
    // dot and not at the last, which would give "parts.v2".
    folder.write(QStringLiteral("parts.v2.lib"), kLibrary);
    const QString db = folder.file(QStringLiteral("demo.mdb"));
    const ToolRun r = runDemoDb({db, folder.file(QStringLiteral("parts.v2.lib"))});
    ASSERT_TRUE(r.finished);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(partNames(db, QStringLiteral("parts")), (QStringList{"R1", "R2"}));
}

// "Import new" stores 0 in the band costs; the demo prices every band at the part's "Cost" attribute.
TEST(DemoDb, EveryBandCostIsThePartsCostAttribute)
{
    TestFolder folder;
    // R1 has a numeric cost, R2 a cost that is no number and R3 none at all, so 0.25 is expected
    // in the four bands of R1 and 0 in those of the other two.
    folder.write(QStringLiteral("parts.lib"), ".R1 (N1) ;Resistor\r\nRES0805\r\n@Cost(0.25)\r\n.R2\r\nRES0603\r\n"
                                              "@Cost(cheap)\r\n.R3\r\nRES0603\r\n.END\r\n");
    const QString path = folder.file(QStringLiteral("demo.mdb"));
    const ToolRun r = runDemoDb({path, folder.file(QStringLiteral("parts.lib"))});
    ASSERT_TRUE(r.finished);
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EngineDb db;
    ASSERT_TRUE(db.open(path));
    auto q = db.query(QStringLiteral("SELECT Part_Name, Cost1, Cost2, Cost3, Cost4 FROM parts ORDER BY rowid"));
    ASSERT_TRUE(q);
    QStringList rows;
    while (q->next())
        rows << QStringLiteral("%1 %2 %3 %4 %5")
                    .arg(q->value(0).toString(), q->value(1).toString(), q->value(2).toString(),
                         q->value(3).toString(), q->value(4).toString());
    EXPECT_EQ(rows, (QStringList{"R1 0.25 0.25 0.25 0.25", "R2 0 0 0 0", "R3 0 0 0 0"}));
}

TEST(DemoDb, TheTableNameAsAThirdArgument)
{
    TestFolder folder;
    // Without a third argument each of these file names is refused, as the next test shows; here
    // the given name is used instead, so the import goes through.
    for (const char* file : {"res-1.lib", "my parts.lib", "NOEXT"}) {
        folder.write(QLatin1String(file), kLibrary);
        // The first two characters keep the databases apart in the shared folder: re.mdb, my.mdb
        // and NO.mdb.
        const QString db = folder.file(QStringLiteral("%1.mdb").arg(QString::fromLatin1(file).left(2)));
        const ToolRun r = runDemoDb({db, folder.file(QLatin1String(file)), QStringLiteral("Resistors_1")});
        ASSERT_TRUE(r.finished) << file;
        ASSERT_EQ(r.exitCode, 0) << file << ": " << r.err.toStdString();
        EXPECT_EQ(partNames(db, QStringLiteral("Resistors_1")), (QStringList{"R1", "R2"})) << file;
    }
}

TEST(DemoDb, ANameThePromptWouldRefuseEndsTheToolAndMakesNoFile)
{
    struct Case {
        const char* file;
        const char* table;  // none: the name comes from the file
        // A part of the error output that tells which check refused the name.
        const char* says;
    } cases[] = {
        {"res-1.lib", nullptr, "\"res-1\" cannot name a table"},
        {"my parts.lib", nullptr, "\"my parts\" cannot name a table"},
        {"NOEXT", nullptr, "no \".\""},
        {"parts.lib", "bad-name", "\"bad-name\" cannot name a table"},
    };
    for (const Case& c : cases) {
        // A new folder for each case, so that the listing at the end holds nothing from the case
        // before.
        TestFolder folder;
        folder.write(QLatin1String(c.file), kLibrary);
        QStringList args{folder.file(QStringLiteral("demo.mdb")), folder.file(QLatin1String(c.file))};
        if (c.table)
            args << QLatin1String(c.table);
        const ToolRun r = runDemoDb(args);
        ASSERT_TRUE(r.finished) << c.file << ": the tool did not end";
        EXPECT_EQ(r.exitCode, 1) << c.file;
        EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << c.file << ": " << r.err.toStdString();
        // Where the name came from the file, the message must also mention the third argument as
        // the way to give another; "bad-name" was already given that way, so its message is not
        // checked for it.
        if (!c.table) {
            EXPECT_TRUE(r.err.contains(QLatin1String("third argument"))) << r.err.toStdString();
        }
        // Only the library may be there, which shows that the refusal left no demo.mdb behind.
        EXPECT_EQ(filesIn(folder), QStringList{QLatin1String(c.file)}) << c.file;
    }
}

TEST(DemoDb, AFailedImportLeavesNoFileBehind)
{
    TestFolder folder;
    // Both parts are whole, but the text stops without the .END line that the libraries imported
    // above have, and the import is expected to fail on it.
    folder.write(QStringLiteral("cut.lib"), ".R1\r\nRES\r\n*VAL 1\r\n.R2\r\nRES\r\n*VAL 2\r\n");
    const ToolRun r = runDemoDb({folder.file(QStringLiteral("demo.mdb")), folder.file(QStringLiteral("cut.lib"))});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QLatin1String("An error occurred creating new tables in the database")))
        << r.err.toStdString();
    // The library must be alone in the folder, so neither demo.mdb nor a file beside it, such as a
    // journal, may remain.
    EXPECT_EQ(filesIn(folder), QStringList{QStringLiteral("cut.lib")});
}
