// The Engineering database file as every other SQLite program sees it: its indexes order text by SQLite's own
// NOCASE, and a file an earlier version of the layer wrote (with a NOCASE of its own) is reindexed once.
#include "platform/enginedb.h"

#include "testfolder.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>
#include <sqlite3.h>

using hexlet::DbError;
using hexlet::EngineDb;
using hexlet::FieldType;
using hexlet::TableDef;
using hexlet::test::TestFolder;

namespace {

QString u8(const char* s) { return QString::fromUtf8(s); }

const char kUpperUmlautName[] = "\xC3\x84" "B-1";  // ÄB-1
const char kLowerUmlautName[] = "\xC3\xA4" "a-2";  // äa-2

// Runs `sql` in the stock sqlite3 command-line tool on `path` and gives what it printed, trimmed.
QString stockSqlite(const QString& path, const QString& sql)
{
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (tool.isEmpty()) {
        ADD_FAILURE() << "the sqlite3 command-line tool is not installed (scripts/setup.sh installs it)";
        return {};
    }
    QProcess p;
    p.start(tool, {QStringLiteral("-batch"), path, sql});
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "sqlite3 did not finish";
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

int nameCount(EngineDb& db, const QString& name)
{
    auto q = db.query(QStringLiteral("SELECT count(*) FROM Parts WHERE Part_Name = ?"), {name});
    return q && q->next() ? q->value(0).toInt() : -1;
}

// The collation an earlier version of the layer registered as NOCASE: Unicode case folding.
int unicodeNocase(void*, int n1, const void* v1, int n2, const void* v2)
{
    const QString a = QString::fromUtf8(static_cast<const char*>(v1), n1);
    const QString b = QString::fromUtf8(static_cast<const char*>(v2), n2);
    const int r = a.compare(b, Qt::CaseInsensitive);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Writes a library table with its Part_Name index as an earlier version of the layer did.
void writeAsTheEarlierLayerDid(const QString& path, const QStringList& names)
{
    sqlite3* h = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &h), SQLITE_OK);
    ASSERT_EQ(sqlite3_create_collation_v2(h, "NOCASE", SQLITE_UTF8, nullptr, unicodeNocase, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(h,
                           "CREATE TABLE Parts (\"Part_Name\" TEXT COLLATE NOCASE CHECK (\"Part_Name\" <> ''));"
                           "CREATE INDEX \"hexlet_idx_Parts_Part_Name\" ON \"Parts\" (\"Part_Name\" COLLATE NOCASE);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_stmt* st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(h, "INSERT INTO Parts VALUES (?)", -1, &st, nullptr), SQLITE_OK);
    for (const QString& name : names) {
        const QByteArray bytes = name.toUtf8();
        sqlite3_bind_text(st, 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        ASSERT_EQ(sqlite3_step(st), SQLITE_DONE);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    ASSERT_EQ(sqlite3_close(h), SQLITE_OK);
}

}  // namespace

TEST(EngineFile, NonAsciiNamesWrittenThroughTheLayerReadSoundInTheStockTool)
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("parts.mdb"));
    DbError e;
    ASSERT_TRUE(EngineDb::createFile(path, &e)) << e.text.toStdString();
    {
        EngineDb db;
        ASSERT_TRUE(db.open(path, &e)) << e.text.toStdString();
        ASSERT_TRUE(db.createTable(TableDef{QStringLiteral("Parts"),
                                            {{QStringLiteral("Part_Name"), FieldType::Text},
                                             {QStringLiteral("Cost1"), FieldType::Double}}},
                                   &e))
            << e.text.toStdString();
        for (const char* name : {kUpperUmlautName, kLowerUmlautName, "b-3", "A-4", "\xC3\x89" "clair"})
            ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Parts (Part_Name) VALUES (?)"), {u8(name)}, &e))
                << e.text.toStdString();
        ASSERT_TRUE(db.compactInto(folder.file(QStringLiteral("parts.mds")), &e)) << e.text.toStdString();
    }

    EXPECT_EQ(stockSqlite(path, QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
    for (const char* name : {kUpperUmlautName, kLowerUmlautName})
        EXPECT_EQ(stockSqlite(path, QStringLiteral("SELECT count(*) FROM Parts WHERE Part_Name = '%1';").arg(u8(name))),
                  QStringLiteral("1"))
            << name;
    // ASCII letters are folded, the others are not.
    EXPECT_EQ(stockSqlite(path, u8("SELECT count(*) FROM Parts WHERE Part_Name = '\xC3\x84" "b-1';")),
              QStringLiteral("1"));
    EXPECT_EQ(stockSqlite(path, u8("SELECT count(*) FROM Parts WHERE Part_Name = '\xC3\xA4" "b-1';")),
              QStringLiteral("0"));

    // A write through the tool leaves the file sound for the layer too.
    EXPECT_EQ(stockSqlite(path, u8("INSERT INTO Parts (Part_Name) VALUES ('\xC3\x84" "c-5');"
                                    "PRAGMA integrity_check;")),
              QStringLiteral("ok"));
    EngineDb db;
    ASSERT_TRUE(db.open(path, &e)) << e.text.toStdString();
    EXPECT_EQ(nameCount(db, u8("\xC3\x84" "C-5")), 1);
    EXPECT_EQ(nameCount(db, u8(kLowerUmlautName)), 1);
    EXPECT_EQ(nameCount(db, u8("\xC3\xA4" "A-2")), 1);

    // The compacted copy is a file of the same kind.
    const QString copy = folder.file(QStringLiteral("parts.mds"));
    EXPECT_EQ(stockSqlite(copy, QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
    EXPECT_EQ(stockSqlite(copy, QStringLiteral("PRAGMA user_version;")), QStringLiteral("1"));
}

TEST(EngineFile, FileOfTheEarlierLayerIsReindexedOnceWhenFirstOpened)
{
    TestFolder folder;
    const QString path = folder.file(QStringLiteral("old.mdb"));
    writeAsTheEarlierLayerDid(path, {u8(kUpperUmlautName), u8(kLowerUmlautName), QStringLiteral("b-3"),
                                     u8("\xC3\xA4" "z-6"), QStringLiteral("A-4")});
    // As the earlier layer left it, the stock tool finds the index out of order.
    ASSERT_NE(stockSqlite(path, QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
    ASSERT_EQ(stockSqlite(path, QStringLiteral("PRAGMA user_version;")), QStringLiteral("0"));

    DbError e;
    {
        EngineDb db;
        ASSERT_TRUE(db.open(path, &e)) << e.text.toStdString();
        EXPECT_EQ(nameCount(db, u8(kUpperUmlautName)), 1);
        EXPECT_EQ(nameCount(db, u8(kLowerUmlautName)), 1);
        EXPECT_EQ(nameCount(db, u8("\xC3\xA4" "Z-6")), 1);
        QList<TableDef> tables;
        ASSERT_TRUE(db.tables(&tables, &e));
        QStringList names;
        for (const TableDef& t : tables)
            names << t.name;
        EXPECT_TRUE(names.contains(QStringLiteral("Parts")));
    }
    EXPECT_EQ(stockSqlite(path, QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
    EXPECT_EQ(stockSqlite(path, QStringLiteral("PRAGMA user_version;")), QStringLiteral("1"));
    EXPECT_EQ(stockSqlite(path, QStringLiteral("SELECT count(*) FROM Parts WHERE Part_Name = '%1';")
                                    .arg(u8(kLowerUmlautName))),
              QStringLiteral("1"));

    // Once done, opening writes nothing more.
    const QByteArray before = folder.read(QStringLiteral("old.mdb"));
    {
        EngineDb db;
        ASSERT_TRUE(db.open(path, &e)) << e.text.toStdString();
        EXPECT_EQ(nameCount(db, u8(kUpperUmlautName)), 1);
    }
    EXPECT_EQ(folder.read(QStringLiteral("old.mdb")), before);
}
