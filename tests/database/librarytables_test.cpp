// Opening the Engineering database, the library-table rule and its lists, and creating library tables.

#include "database/connectdatabase.h"
#include "database/librarytables.h"
#include "scripteddialogs.h"
#include "testfolder.h"
#include "testprogram.h"
#include "widgetitems.h"

#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace hexlet;
using namespace hexlet::test;

namespace {

// Builds databases from made-up table definitions, then connects the program to them or creates
// library tables in them, and checks the lists, messages and state that result. tableOf makes a
// definition with a given number of text fields, which is enough because the library rule looks at
// the name and the field count. Fixture prepares a file and a window for the tests that call
// ConnectDatabase, which fills PartType and the field boxes and sets DatabaseReady on failure to
// false. Database is the windowless counterpart for createLibraryTable. Answers to message boxes
// must be queued before the call that shows them.
TableDef tableOf(const QString& name, int fieldCount)
{
    TableDef t{name, {}};
    // The names run from F0, so 8 fields give F0 to F7; none is a standard library field name.
    for (int i = 0; i < fieldCount; ++i)
        t.fields.append({QStringLiteral("F%1").arg(i), FieldType::Text});
    return t;
}

// A program window on a database holding Associations and the given tables; the database is open.
struct Fixture {
    // The tables are made through a connection of its own, and the program's EngineeringDb is
    // opened by the ConnectDatabase call in the test.
    explicit Fixture(const QList<TableDef>& tables = {})
    {
        path = p.dir.newDatabase();
        EngineDb db;
        EXPECT_TRUE(db.open(path));
        for (const TableDef& t : tables)
            EXPECT_TRUE(db.createTable(t)) << t.name.toStdString();
        // Closed before the program gets the path, so this connection holds nothing when
        // ConnectDatabase opens the file.
        db.close();
        p.state.DatabasePath = path;
        // Starts as true, so that a failing ConnectDatabase can be seen to clear it.
        p.state.DatabaseReady = true;
        s = &p.window();
    }
    TestProgram p;
    QString path;
    // Points at the window that p hands out; it is not deleted here.
    Selector* s = nullptr;
};

// An open database holding Associations and the given tables, without a window.
struct Database {
    explicit Database(const QList<TableDef>& tables = {})
    {
        EXPECT_TRUE(db.open(dir.newDatabase()));
        for (const TableDef& t : tables)
            EXPECT_TRUE(db.createTable(t)) << t.name.toStdString();
    }
    TestFolder dir;
    // Declared after dir and so destroyed before it: the connection goes before the folder that
    // holds its file.
    EngineDb db;
    ScriptedDialogs dialogs;
};

}  // namespace

TEST(LibraryTableRule, NeedsNineFieldsAndANameThatIsNotSpecial)
{
    struct Case {
        const char* name;
        int fields;
        bool library;         // ignoring case, as the Selector and Import/Export lists decide
        // Both spellings of AllTables pass the exact comparison, while BOMData, Associations,
        // DesignData and DesPartQuery are kept out in just these spellings. So "bomdata" is listed
        // here but not in the lists that ignore case.
        bool associationsList;  // compared exactly, as the Associations panel decides
    } cases[] = {
        {"Resistors", 8, false, false}, {"Resistors", 9, true, true},   {"BOMData", 20, false, false},
        {"bomdata", 20, false, true},   {"AllTables", 17, false, true}, {"alltables", 17, false, true},
        {"Associations", 9, false, false}, {"DesignData", 30, false, false}, {"DesPartQuery", 9, false, false},
        {"DESPARTQUERY", 9, false, true},
    };
    for (const Case& c : cases) {
        // The two Resistors rows sit on either side of the limit: 8 fields are too few, 9 are
        // enough.
        const TableDef t = tableOf(QString::fromLatin1(c.name), c.fields);
        EXPECT_EQ(isLibraryTable(t), c.library) << c.name << " " << c.fields;
        EXPECT_EQ(isLibraryTable(t, Qt::CaseSensitive), c.associationsList) << c.name << " " << c.fields;
    }
}

TEST(ConnectDatabase, ListsLibraryTablesAndAppendsTheLastTablesFieldsEachTime)
{
    // Given out of order and in mixed case. Zeners has 8 fields and is no library, yet it comes
    // last by name, which matters for the field boxes.
    Fixture f({tableOf(QStringLiteral("Zeners"), 8), tableOf(QStringLiteral("caps"), 10),
               tableOf(QStringLiteral("Resistors"), 9), tableOf(QStringLiteral("allTables"), 17)});
    ConnectDatabase(*f.s);
    EXPECT_TRUE(f.p.dialogs.shown().empty());
    EXPECT_TRUE(f.p.state.EngineeringDb.isOpen());
    // Sorted without regard to case, so caps comes before Resistors; allTables is left out in
    // spite of its 17 fields.
    EXPECT_EQ(items(f.s->PartType), (QStringList{QStringLiteral("caps"), QStringLiteral("Resistors")}));
    // The last table of the catalogue is Zeners, library or not; the boxes keep their texts.
    const QStringList zeners = tableOf(QString(), 8).fieldNames();
    EXPECT_EQ(items(f.s->FieldCombo[0]), zeners);
    EXPECT_EQ(f.s->FieldCombo[0]->currentText(), QStringLiteral("Part_Name"));
    EXPECT_EQ(f.s->FieldCombo[3]->currentText(), QStringLiteral("Symbol"));
    ConnectDatabase(*f.s);
    // The field boxes are added to and not cleared, so the second connection makes F0 to F7 appear
    // twice, 16 entries in all.
    EXPECT_EQ(items(f.s->FieldCombo[2]), zeners + zeners);
    // PartType, by contrast, is filled afresh: 2 entries after two connections, not 4.
    EXPECT_EQ(f.s->PartType->count(), 2);
}

TEST(ConnectDatabase, FailuresAreReportedAndClearDatabaseReady)
{
    {  // No such file: nothing is created.
        Fixture f;
        f.p.state.DatabasePath = f.p.dir.file(QStringLiteral("missing.mdb"));
        // A marker entry: if it is still there afterwards, the failure came before the list was
        // touched.
        f.s->PartType->addItem(QStringLiteral("Kept"));
        f.p.dialogs.answerMessage(Answer::Ok);
        ConnectDatabase(*f.s);
        ASSERT_EQ(f.p.dialogs.shown().size(), 1u);
        EXPECT_EQ(f.p.dialogs.shown()[0].text, QStringLiteral("Could not connect to Engineering database"));
        EXPECT_EQ(f.p.dialogs.shown()[0].title, QStringLiteral("File Access Error"));
        EXPECT_EQ(f.p.dialogs.shown()[0].icon, MessageIcon::Critical);
        EXPECT_FALSE(f.p.state.DatabaseReady);
        EXPECT_EQ(items(f.s->PartType), QStringList{QStringLiteral("Kept")});
        // SQLite by default creates a missing file when it opens it, so the absence has to be
        // checked.
        EXPECT_FALSE(f.p.dir.exists(QStringLiteral("missing.mdb")));
    }
    {  // A file that is no database.
        Fixture f;
        // SQLite reads a file's header on first use and not on opening, so this failure shows up
        // later than that of a missing file.
        f.p.dir.write(QStringLiteral("text.mdb"), "Standard Jet DB, or so it says\r\n");
        f.p.state.DatabasePath = f.p.dir.file(QStringLiteral("text.mdb"));
        f.p.dialogs.answerMessage(Answer::Ok);
        ConnectDatabase(*f.s);
        EXPECT_EQ(f.p.dialogs.messageTexts(), std::vector<QString>{QStringLiteral("Could not connect to Engineering database")});
        EXPECT_FALSE(f.p.state.DatabaseReady);
    }
    // Permission bits do not bind root, so the effective user is changed for the call. This needs
    // root to begin with; under another user the block is skipped.
    if (::geteuid() == 0) {  // A folder this user cannot write (so no journal can be made): opened as nobody.
        Fixture f;
        const auto readAndEnter = QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                  | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;
        // The file itself stays readable and writable for others, so the folder's missing write
        // permission is the one obstacle.
        ASSERT_TRUE(QFile::setPermissions(f.path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                      | QFileDevice::ReadOther | QFileDevice::WriteOther));
        ASSERT_TRUE(QFile::setPermissions(f.p.dir.path(), readAndEnter));
        f.p.dialogs.answerMessage(Answer::Ok);
        // Changes the effective user alone; the real user remains root, which is what allows the
        // change back.
        ASSERT_EQ(::seteuid(65534), 0);
        ConnectDatabase(*f.s);
        // Undone straight after the call, before the checks and the permission change that follow.
        ASSERT_EQ(::seteuid(0), 0);
        EXPECT_EQ(f.p.dialogs.messageTexts(), std::vector<QString>{QStringLiteral("Could not connect to Engineering database")});
        EXPECT_FALSE(f.p.state.DatabaseReady);
        EXPECT_FALSE(f.p.state.EngineeringDb.isOpen());
        // Gives the owner write permission on the folder again before the fixture is torn down.
        ASSERT_TRUE(QFile::setPermissions(f.p.dir.path(), readAndEnter | QFileDevice::WriteOwner));
    }
    {  // Only the Associations table: the catalogue also holds the engine's own table, so all is well.
        Fixture f;
        ConnectDatabase(*f.s);
        EXPECT_TRUE(f.p.dialogs.shown().empty());
        EXPECT_TRUE(f.p.state.DatabaseReady);
        EXPECT_EQ(f.s->PartType->count(), 0);
        // sqlite_schema sorts after Associations, so it is the last table and its five columns
        // fill the boxes. It has too few fields to be a library.
        EXPECT_EQ(items(f.s->FieldCombo[0]),
                  (QStringList{QStringLiteral("type"), QStringLiteral("name"), QStringLiteral("tbl_name"),
                               QStringLiteral("rootpage"), QStringLiteral("sql")}));
    }
    {  // No table at all: the catalogue holds the engine's own table alone, so there are no tables to list.
        Fixture f;
        // Replaces the prepared database, which has Associations, with a bare file that has no
        // table.
        QFile::remove(f.path);
        ASSERT_TRUE(EngineDb::createFile(f.path));
        f.p.dialogs.answerMessage(Answer::Ok);
        ConnectDatabase(*f.s);
        ASSERT_EQ(f.p.dialogs.shown().size(), 1u);
        EXPECT_EQ(f.p.dialogs.shown()[0].text,
                  QStringLiteral("Database tables have not been defined\nPlease select Import/Export to load data"));
        EXPECT_EQ(f.p.dialogs.shown()[0].title, QStringLiteral("Data Access Error"));
        EXPECT_FALSE(f.p.state.DatabaseReady);
        // Unlike the failures above, the connection stays open although DatabaseReady is cleared;
        // the file is sound and merely has no tables yet.
        EXPECT_TRUE(f.p.state.EngineeringDb.isOpen());
    }
}

TEST(RefreshTableList, ListsLibrariesAndShowsTheLast)
{
    // DesignData has more than enough fields and is left out by its name.
    Fixture f({tableOf(QStringLiteral("Resistors"), 16), tableOf(QStringLiteral("Caps"), 16),
               tableOf(QStringLiteral("DesignData"), 23)});
    ConnectDatabase(*f.s);
    // A stale entry, which the refresh must remove, since it replaces the list where
    // ConnectDatabase adds to the field boxes.
    f.s->TableListCombo->addItem(QStringLiteral("old"));
    RefreshTableList(*f.s);
    EXPECT_EQ(items(f.s->TableListCombo), (QStringList{QStringLiteral("Caps"), QStringLiteral("Resistors")}));
    EXPECT_EQ(f.s->TableListCombo->currentText(), QStringLiteral("Resistors"));
    EXPECT_EQ(f.s->TableListCombo->currentIndex(), 1);
    EXPECT_TRUE(f.p.dialogs.shown().empty());
}

TEST(CreateLibraryTable, CreatesSixteenFieldsOrSeventeenForAllTables)
{
    Database f({tableOf(QStringLiteral("Resistors"), 16)});
    createLibraryTable(f.db, f.dialogs, QStringLiteral("Diodes"), false);
    // The name decides on the seventeenth field, in any mix of capitals: ALLtables gets Value as
    // Diodes does not.
    createLibraryTable(f.db, f.dialogs, QStringLiteral("ALLtables"), true);
    EXPECT_TRUE(f.dialogs.shown().empty());

    const auto diodes = f.db.table(QStringLiteral("diodes"));
    ASSERT_TRUE(diodes);
    EXPECT_EQ(diodes->fieldNames(),
              (QStringList{"Part_Name", "Part_Number", "Description", "Comp", "Comp_Alternate", "Symbol",
                           "Symbol_Alternate", "StemName", "Info", "InfoType", "Cost1", "Cost2", "Cost3", "Cost4",
                           "Notes", "Status"}));
    // Field 10 is Cost1, field 14 Notes and field 15 Status.
    EXPECT_EQ(diodes->fields[10].type, FieldType::Double);
    EXPECT_EQ(diodes->fields[15].type, FieldType::Byte);
    EXPECT_EQ(diodes->fields[14].type, FieldType::Text);
    const auto all = f.db.table(QStringLiteral("AllTables"));
    ASSERT_TRUE(all);
    ASSERT_EQ(all->fields.size(), 17);
    EXPECT_EQ(all->fields[16].name, QStringLiteral("Value"));

    // A library record takes no empty text, in its part name or any other text field.
    for (const char* field : {"Part_Name", "Notes", "InfoType"}) {
        DbError err;
        EXPECT_FALSE(f.db.exec(
            QStringLiteral("INSERT INTO Diodes (%1) VALUES (?)").arg(QString::fromLatin1(field)), {QStringLiteral("")},
            &err))
            << field;
        // The kind is checked too, so that a mistake in the statement would not pass for a refusal
        // of the empty text.
        EXPECT_EQ(err.kind, DbErrorKind::Constraint) << field;
    }
    // A single space is text and is accepted where the empty string is not.
    EXPECT_TRUE(f.db.exec(QStringLiteral("INSERT INTO Diodes (Part_Name, Notes) VALUES (?, ?)"),
                                             {QStringLiteral("D1"), QStringLiteral(" ")}));
}

TEST(CreateLibraryTable, ExistingAndEmptyNamesAreRefused)
{
    Database f({tableOf(QStringLiteral("Resistors"), 16)});

    // One answer for two calls: the first reports the existing table, the second is quiet and asks
    // for none.
    f.dialogs.answerMessage(Answer::Ok);
    createLibraryTable(f.db, f.dialogs, QStringLiteral("RESISTORS"), false);
    createLibraryTable(f.db, f.dialogs, QStringLiteral("resistors"), true);  // quiet: nothing shown
    ASSERT_EQ(f.dialogs.shown().size(), 1u);
    EXPECT_EQ(f.dialogs.shown()[0].text, QStringLiteral("Table already exists"));
    EXPECT_EQ(f.dialogs.shown()[0].title, QStringLiteral("Table Name Error"));
    EXPECT_EQ(f.dialogs.shown()[0].icon, MessageIcon::Information);

    // Empties the record of shown boxes, so the next message is again the first.
    f.dialogs.clear();
    f.dialogs.answerMessage(Answer::Ok);
    createLibraryTable(f.db, f.dialogs, QString(), false);
    ASSERT_EQ(f.dialogs.shown().size(), 1u);
    EXPECT_EQ(f.dialogs.shown()[0].text, QStringLiteral("Unable to create new library\n\nPlease ensure you have entered a\n"
                                                            "valid name for the new library"));
    EXPECT_EQ(f.dialogs.shown()[0].title, QStringLiteral("Database Modification Error"));
    EXPECT_EQ(f.dialogs.shown()[0].icon, MessageIcon::Critical);
    QList<TableDef> tables;
    ASSERT_TRUE(f.db.tables(&tables));
    // Resistors, Associations and sqlite_schema; the three refused calls left nothing behind.
    EXPECT_EQ(tables.size(), 3);  // with Associations and sqlite_schema
}

TEST(FindTable, FindsANameIgnoringCaseAndNothingElse)
{
    const QList<TableDef> tables = {tableOf(QStringLiteral("Associations"), 5), tableOf(QStringLiteral("Resistors"), 16),
                                    tableOf(QStringLiteral("Caps"), 16)};
    ASSERT_TRUE(findTable(tables, QStringLiteral("resistors")));
    // The result points into the list that was passed in, so it is valid only as long as that list
    // is.
    EXPECT_EQ(findTable(tables, QStringLiteral("resistors")), &tables[1]);
    EXPECT_EQ(findTable(tables, QStringLiteral("CAPS")), &tables[2]);
    // The beginning of a name is no match.
    EXPECT_EQ(findTable(tables, QStringLiteral("Cap")), nullptr);
    EXPECT_EQ(findTable(tables, QString()), nullptr);
}

TEST(ConnectDatabase, AFailedReconnectKeepsTheOpenDatabase)
{
    Fixture f({tableOf(QStringLiteral("Resistors"), 16)});
    ConnectDatabase(*f.s);
    // An empty path makes the second connection fail while the first is still open.
    f.p.state.DatabasePath.clear();
    f.p.dialogs.answerMessage(Answer::Ok);
    ConnectDatabase(*f.s);
    // The flag and the connection part ways here: DatabaseReady is cleared although EngineeringDb
    // remains open on the old file, so neither can stand in for the other.
    EXPECT_FALSE(f.p.state.DatabaseReady);
    EXPECT_TRUE(f.p.state.EngineeringDb.isOpen());
    EXPECT_TRUE(f.p.state.EngineeringDb.hasTable(QStringLiteral("Resistors")));
    EXPECT_EQ(items(f.s->PartType), QStringList{QStringLiteral("Resistors")});
}
