// "Import new" and "Update existing" through the Import/Export panel of the real main window: the file chooser,
// the messages word for word, what the database holds afterwards and what survives a failure.

#include "database/librarytables.h"
#include "libimport/libraryimport.h"
#include "shell/statuspanels.h"
#include "testprogram.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace hexlet;
using namespace hexlet::test;

namespace {

// Drives the library import and update through simulated mouse clicks, then checks the dialogs
// shown, the program state and the database. Panel creates a database, starts the program on it
// and offers the helpers; Updated builds on it by running a complete import first, so that an
// update has rows to change. Dialog answers are queued before the click, because the import or
// update has finished by the time the click returns. State is read from p.state and the widgets,
// while cell() and partNames() open a second connection to the same database file. Each scenario
// in braces builds its own Panel, so tables and dialog counts do not carry over.
const QString kFixtures = QStringLiteral(HEXLET_FIXTURES "/libraries");
// Stands for SQL NULL in what cell() returns. The tests need it apart from an empty text and from
// the single space that the import stores in some fields, since the update treats NULL
// differently.
const QString kNull = QStringLiteral("<null>");
const QString kCreating = QStringLiteral("An error occurred creating new tables in the database");
const QString kImportTablesNotDefined =
    QStringLiteral("Database tables have not been defined\nPlease select Import/Export to load data");
const QString kUpdateTablesNotDefined =
    QStringLiteral("Database tables have not been defined\nPlease select Import to load a new table");
const QString kTableNameNotFound =
    QStringLiteral("The specified table name was not found in the database, please reselect");
// The order counts: fields() returns the names in table order and the tests compare whole lists.
// Attribute fields follow these sixteen, which is why expectations are written as kStandard +
// {...}.
const QStringList kStandard{"Part_Name", "Part_Number", "Description", "Comp",  "Comp_Alternate", "Symbol",
                            "Symbol_Alternate", "StemName", "Info",   "InfoType", "Cost1",        "Cost2",
                            "Cost3",     "Cost4",    "Notes",  "Status"};

// The last line gets its line end too, so {".R1", "RES"} becomes ".R1\r\nRES\r\n". A file meant to
// stop early therefore stops after a complete line and not in the middle of one.
QByteArray crlf(const QStringList& lines) { return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(); }

// Uses EXPECT because ASSERT returns without a value and does not compile in a function that
// returns one. If the file cannot be opened, the failure is recorded with its name and the caller
// goes on with empty bytes.
QByteArray fixture(const QString& name)
{
    QFile f(kFixtures + QLatin1Char('/') + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

// The program started on a database that holds one library table, Existing, with the Import/Export panel in
// front.
struct Panel {
    // The order matters: the table must be in the file before the program starts, and the panel
    // must be in front before its buttons can be clicked. The two checks near the end make sure
    // that a test begins with a quiet, ready program, so a later message or a cleared
    // DatabaseReady comes from the action under test.
    Panel()
    {
        const QString path = p.dir.newDatabase();
        EngineDb db;
        EXPECT_TRUE(db.open(path));
        EXPECT_TRUE(db.createTable({QStringLiteral("Existing"), standardLibraryFields()}));
        // This connection is finished before the program starts on the same file, so it cannot
        // hold a lock or unfinished work there.
        db.close();
        s = &p.start();
        s->show();
        s->selectTab(Selector::TabImportExport);
        EXPECT_TRUE(p.dialogs.shown().empty());
        EXPECT_TRUE(p.state.DatabaseReady);
        p.dialogs.clear();
        QDir(p.dir.path()).mkdir(QStringLiteral("libs"));
    }
    // Writes a library file into the folder libs/ and returns its full name.
    QString library(const QString& name, const QByteArray& bytes) const
    {
        p.dir.write(QStringLiteral("libs/") + name, bytes);
        return p.dir.file(QStringLiteral("libs/") + name);
    }
    // The path is queued first because the file dialog asks for it during the click. Answers to
    // later prompts and messages must also be queued before this call, since the test gets control
    // back when the import is over.
    void importFile(const QString& path)
    {
        p.dialogs.answerFile(path);
        QTest::mouseClick(s->ImportLibraryButton, Qt::LeftButton);
    }
    // Same pattern as importFile(), with the Update button. Both buttons use the same kind of file
    // answer, so the caller must not leave an unused one behind from an earlier step.
    void updateFile(const QString& path)
    {
        p.dialogs.answerFile(path);
        QTest::mouseClick(s->UpdateLibraryButton, Qt::LeftButton);
    }
    // The one message shown since the last clear().
    const ShownDialog& onlyMessage() const
    {
        // A reference is returned, so the fallback has to outlive the call. With a wrong number of
        // dialogs the EXPECT records it and the caller compares against this empty dialog, instead
        // of reading past the end of the list.
        static const ShownDialog none{};
        const auto& shown = p.dialogs.shown();
        EXPECT_EQ(shown.size(), 2u);  // the open dialog and the message
        return shown.size() == 2 ? shown[1] : none;
    }
    EngineDb& db() { return p.state.EngineeringDb; }
    QStringList fields(const QString& table)
    {
        // A table that does not exist gives an empty list, which differs from kStandard, so
        // comparing fields also proves that the table is there.
        const auto def = db().table(table);
        return def ? def->fieldNames() : QStringList{};
    }
    // The field of the row of `part`, as another seat reads it (so only what was committed counts).
    QString cell(const QString& table, const QString& part, const QString& field) const
    {
        // Opened anew for each call, so the value comes from the database file and not from
        // anything the program's own connection has yet to commit.
        EngineDb other;
        EXPECT_TRUE(other.open(p.state.DatabasePath));
        // Names of fields and tables cannot be bound as parameters and are quoted into the text.
        // The part name is bound, which lets SW-O'NEIL through without escaping. If several rows
        // match, the first one returned is used.
        auto q = other.query(QStringLiteral("SELECT %1 FROM %2 WHERE Part_Name = ?")
                                 .arg(EngineDb::quoteIdentifier(field), EngineDb::quoteIdentifier(table)),
                             {part});
        // A missing part, or a query that failed, gives a text of its own. A comparison with kNull
        // then fails for an absent row instead of passing as an empty field.
        if (!q || !q->next())
            return QStringLiteral("<no row>");
        const QVariant v = q->value(0);
        return v.isNull() ? kNull : v.toString();
    }
    // Ordering by rowid gives the order in which the rows were added, so the lists in the tests
    // also check the sequence of storing. A failed query gives an empty list just as an empty
    // table does; tests that expect no rows look at fields() as well where the existence of the
    // table matters.
    QStringList partNames(const QString& table) const
    {
        EngineDb other;
        EXPECT_TRUE(other.open(p.state.DatabasePath));
        QStringList names;
        auto q = other.query(QStringLiteral("SELECT Part_Name FROM %1 ORDER BY rowid").arg(EngineDb::quoteIdentifier(table)));
        while (q && q->next())
            names << q->value(0).toString();
        return names;
    }
    // Qt returns null here when no override cursor is set. A busy cursor left behind on an error
    // path would show up as a non-null pointer.
    bool pointerIsArrow() const { return QGuiApplication::overrideCursor() == nullptr; }

    // Owns the running program, its folder, its queued dialog answers and its state. The pointer s
    // below refers to the window that start() returned, so it must not be used beyond the life of
    // p.
    TestProgram p;
    Selector* s = nullptr;
};

// Joins the five parts so that one comparison covers the whole request. An empty part still leaves
// its separator: the expected text in the first test ends in "|" because no file name is proposed.
QString fileRequestText(const FileDialogRequest& r)
{
    return QStringList{r.title, r.filter, r.defaultExtension, r.initialFolder, r.fileName}.join(QLatin1Char('|'));
}

}  // namespace

// Covers a complete import with a normal end: the dialog request, the state left behind, the table
// layout and the stored values. The later tests look at departures from this path.
TEST(ImportNew, CreatesTheTableAndOneRowPerPartName)
{
    Panel f;
    // Set before the click because the file dialog is expected to start in this folder; it appears
    // as the fourth part of the request text below.
    f.s->LibrariesPath->setText(f.p.dir.file(QStringLiteral("libs")));
    const QString path = f.library(QStringLiteral("Resistors.lib"), fixture(QStringLiteral("Resistors.lib")));
    f.importFile(path);

    ASSERT_EQ(f.p.dialogs.shown().size(), 1u);  // the open dialog only: a normal end shows no message
    EXPECT_EQ(fileRequestText(f.p.dialogs.shown()[0].file),
              QStringLiteral("Locate Parts library file|Parts Library files (*.lib)|.lib|") + f.p.dir.file("libs") + "|");
    EXPECT_EQ(f.s->LibFileNameBox->text(), path);
    EXPECT_EQ(f.p.state.LibraryFileTitle, QStringLiteral("Resistors.lib"));
    // The folder is kept with its trailing slash, while the title holds the bare file name, so the
    // two can be joined without adding a separator.
    EXPECT_EQ(f.p.state.LibraryDir, f.p.dir.file(QStringLiteral("libs/")));
    EXPECT_EQ(f.p.state.LibraryTableName, QStringLiteral("Resistors"));
    EXPECT_TRUE(f.p.state.DatabaseReady);
    // After an import the bar is hidden again and back at 0. The update differs: its bar stays
    // visible at 0 when it ends.
    EXPECT_TRUE(f.s->PB2->isHidden());
    EXPECT_EQ(f.s->PB2->value(), 0);
    EXPECT_TRUE(f.pointerIsArrow());
    EXPECT_EQ(f.s->SB2->panelText(1), QStringLiteral("Status"));  // the import writes nothing there

    EXPECT_EQ(f.fields(QStringLiteral("Resistors")),
              (kStandard + QStringList{"VAL", "Tolerance", "Power", "Max_Voltage", "Supplier"}));
    EXPECT_EQ(f.partNames(QStringLiteral("Resistors")),
              (QStringList{"RES-10K-0805", "RES-4K7-0805", "RES-100R-0603", "CAP-100N-0603", "SW-O'NEIL"}));
    // The value is a QString so that kNull can stand in the table beside plain literals. The rows
    // keep two kinds of emptiness apart: the Description of RES-100R-0603 is one space, while the
    // missing Part_Number of CAP-100N-0603 is NULL. The update test relies on this difference, as
    // a stored space can be replaced and a NULL is left alone.
    struct Expect {
        const char* part;
        const char* field;
        QString value;
    } cells[] = {
        {"RES-10K-0805", "Part_Number", "RC0805-10K"},    {"RES-10K-0805", "Description", "Resistor 10k 0805 1%"},
        {"RES-10K-0805", "Comp", "RES0805"},              {"RES-10K-0805", "Comp_Alternate", "RES0603"},
        {"RES-10K-0805", "Symbol", "RESISTOR"},           {"RES-10K-0805", "Symbol_Alternate", "RES_ALT"},
        {"RES-10K-0805", "StemName", "R"},                {"RES-10K-0805", "Cost1", "0"},
        {"RES-10K-0805", "Cost4", "0"},                   {"RES-10K-0805", "Info", kNull},
        {"RES-10K-0805", "InfoType", kNull},              {"RES-10K-0805", "Notes", kNull},
        {"RES-10K-0805", "Status", kNull},                {"RES-10K-0805", "VAL", "10k"},
        {"RES-10K-0805", "Tolerance", "1%"},              {"RES-10K-0805", "Power", "0.125W"},
        {"RES-10K-0805", "Max_Voltage", "150V"},          {"RES-10K-0805", "Supplier", kNull},
        {"RES-4K7-0805", "Part_Number", "RC0805-4K7"},    {"RES-4K7-0805", "Description", "Resistor 4k7 0805 1%"},
        {"RES-4K7-0805", "Comp", "RES0805"},              {"RES-4K7-0805", "Tolerance", "1%"},
        {"RES-100R-0603", "Description", " "},            {"RES-100R-0603", "Comp_Alternate", kNull},
        {"RES-100R-0603", "Symbol_Alternate", kNull},     {"RES-100R-0603", "VAL", "100?R"},
        {"RES-100R-0603", "Tolerance", "5%"},             {"RES-100R-0603", "Supplier", "Yageo"},
        {"RES-100R-0603", "Power", kNull},                {"CAP-100N-0603", "Part_Number", kNull},
        {"CAP-100N-0603", "StemName", "C"},               {"CAP-100N-0603", "Symbol", "CAPACITOR"},
        {"SW-O'NEIL", "Part_Number", "ON-1"},             {"SW-O'NEIL", "Description", "Switch by O'Neil"},
        {"SW-O'NEIL", "StemName", kNull},                 {"SW-O'NEIL", "Symbol", "SWITCH"},
    };
    // Part and field are added to the failure text, because every row fails at the same source
    // line and could not be told apart otherwise.
    for (const Expect& c : cells)
        EXPECT_EQ(f.cell(QStringLiteral("Resistors"), QLatin1String(c.part), QLatin1String(c.field)), c.value)
            << c.part << " " << c.field;
}

// Option 0 puts a space and option 1 an underscore in place of a question mark. With the box
// ticked, 10?F? becomes "10 F?" or "10_F?": the mark inside is replaced and the one at the end
// stays. For the same reason 5? is unchanged in all three cases. With the box unticked the chosen
// option has no effect.
TEST(ImportNew, QuestionMarkReplacementFollowsThePanel)
{
    struct Case {
        bool ticked;
        int option;
        const char* value;
    } cases[] = {{true, 0, "10 F?"}, {true, 1, "10_F?"}, {false, 0, "10?F?"}};
    int n = 0;
    for (const Case& c : cases) {
        Panel f;
        // A click toggles the box, so this relies on the box being unticked when the program
        // starts.
        if (c.ticked)
            QTest::mouseClick(f.s->ReplaceQuestionMark, Qt::LeftButton);
        QTest::mouseClick(f.s->ReplaceQMark[size_t(c.option)], Qt::LeftButton);
        const QString name = QStringLiteral("Caps%1").arg(n++);
        f.importFile(f.library(name + QStringLiteral(".lib"),
                               crlf({".C1 ;Cap", "CAP0805", "*VAL 10?F?", "*Tol 5?", ".END"})));
        EXPECT_EQ(f.p.dialogs.shown().size(), 1u);
        EXPECT_EQ(f.cell(name, QStringLiteral("C1"), QStringLiteral("VAL")), QLatin1String(c.value));
        EXPECT_EQ(f.cell(name, QStringLiteral("C1"), QStringLiteral("Tol")), QStringLiteral("5?"));
    }
}

TEST(ImportNew, TableNamesFromTheFileTitle)
{
    {  // The table exists already: nothing changes and searching stays enabled.
        Panel f;
        f.p.dialogs.answerMessage(Answer::Ok);
        // The title differs from the table Existing in case alone and still counts as the same
        // name. The fixture brings attributes of its own, so the unchanged field list below shows
        // that the import stopped before touching the table.
        f.importFile(f.library(QStringLiteral("EXISTING.lib"), fixture(QStringLiteral("Resistors.lib"))));
        const ShownDialog& m = f.onlyMessage();
        EXPECT_EQ(m.text, QStringLiteral("Table already exists. Select the Update button to import new records to the \n"
                                         "existing table, or Delete to remove an entire table so that you can import it again"));
        EXPECT_EQ(m.title, QStringLiteral("Update Existing Records"));
        EXPECT_EQ(m.icon, MessageIcon::Critical);
        EXPECT_TRUE(f.p.state.DatabaseReady);
        EXPECT_EQ(f.fields(QStringLiteral("Existing")), kStandard);
        EXPECT_TRUE(f.partNames(QStringLiteral("Existing")).isEmpty());
        EXPECT_TRUE(f.s->PB2->isHidden());
    }
    {  // A name with a hyphen is asked for again; the first "." ends the name.
        Panel f;
        f.p.dialogs.answerInput(QStringLiteral("res_1"));
        // The title is cut at its first dot, so res-1.v2.lib proposes "res-1". The hyphen in it
        // brings up the prompt, and the answer res_1 becomes the table name without a second
        // question.
        f.importFile(f.library(QStringLiteral("res-1.v2.lib"), crlf({".R1", "RES", ".END"})));
        ASSERT_EQ(f.p.dialogs.shown().size(), 2u);
        const ShownDialog& prompt = f.p.dialogs.shown()[1];
        EXPECT_EQ(prompt.kind, ShownDialog::Kind::Input);
        EXPECT_EQ(prompt.text, QStringLiteral("Edit or enter the new table name. You cannot use characters &, -"));
        EXPECT_EQ(prompt.title, QStringLiteral("Table Name"));
        EXPECT_EQ(prompt.defaultText, QStringLiteral("res-1"));
        EXPECT_EQ(f.partNames(QStringLiteral("res_1")), QStringList{QStringLiteral("R1")});
        EXPECT_TRUE(f.p.state.DatabaseReady);
    }
    {  // Cancelling the prompt leaves no name, and a table without a name cannot be added.
        Panel f;
        f.p.dialogs.answerInput(std::nullopt);
        f.p.dialogs.answerMessage(Answer::Ok);
        f.importFile(f.library(QStringLiteral("res-1.lib"), crlf({".R1", "RES", ".END"})));
        // The list holds message boxes alone; the file dialog and the name prompt, which were also
        // shown, are not in it.
        ASSERT_EQ(f.p.dialogs.messageTexts(), std::vector<QString>{kCreating});
        EXPECT_EQ(f.p.dialogs.shown().back().title, QStringLiteral("Data Access Error"));
        EXPECT_FALSE(f.p.state.DatabaseReady);
        EXPECT_TRUE(f.p.state.LibraryTableName.isEmpty());
        QList<TableDef> tables;
        ASSERT_TRUE(f.db().tables(&tables));
        // The remaining one is Existing. A fourth entry would mean that the failed import had left
        // a table behind.
        EXPECT_EQ(tables.size(), 3);  // with Associations and sqlite_schema
        EXPECT_TRUE(f.pointerIsArrow());
    }
    {  // A file title without ".".
        Panel f;
        f.p.dialogs.answerMessage(Answer::Ok);
        // Without a dot no table name can be cut from the title. Unlike the case of a table that
        // exists already, this one leaves DatabaseReady false, and the progress bar has not been
        // left visible.
        f.importFile(f.library(QStringLiteral("RESLIB"), crlf({".R1", "RES", ".END"})));
        const ShownDialog& m = f.onlyMessage();
        EXPECT_EQ(m.text, QStringLiteral("Please select a library name"));
        EXPECT_EQ(m.title, QStringLiteral("File Access Error"));
        EXPECT_EQ(m.icon, MessageIcon::Critical);
        EXPECT_FALSE(f.p.state.DatabaseReady);
        EXPECT_TRUE(f.s->PB2->isHidden());
    }
}

TEST(LocateLibraryFile, CancelAndThePlausibilityQuestion)
{
    const QString question = QStringLiteral("Selected file does not contain valid text fields, continue anyway?");
    {  // Cancelling the dialog changes nothing, not even the file name box.
        Panel f;
        f.s->LibFileNameBox->setText(QStringLiteral("before"));
        // An empty file name is treated like a cancelled dialog. The Import button gets the empty
        // name and the Update button below gets no answer at all; two dialogs in total mean that
        // neither click led to a message.
        f.importFile(QString());
        f.p.dialogs.answerFile(std::nullopt);
        QTest::mouseClick(f.s->UpdateLibraryButton, Qt::LeftButton);
        EXPECT_EQ(f.p.dialogs.shown().size(), 2u);
        EXPECT_EQ(f.s->LibFileNameBox->text(), QStringLiteral("before"));
        EXPECT_TRUE(f.p.state.LibraryFileTitle.isEmpty());
        EXPECT_TRUE(f.s->PB2->isHidden());
        EXPECT_EQ(f.s->SB2->panelText(1), QStringLiteral("Status"));
    }
    // Ten lines without a header bring up the question and forty do not. The exact border lies
    // between the two and is not pinned down by these cases.
    QStringList tenLines;
    for (int i = 0; i < 10; ++i)
        tenLines << QStringLiteral("line %1").arg(i);
    {  // Ten lines without a header: Cancel reads nothing more.
        Panel f;
        const QString path = f.library(QStringLiteral("Notes.lib"), crlf(tenLines));
        f.p.dialogs.answerMessage(Answer::Cancel);
        f.importFile(path);
        const ShownDialog& m = f.onlyMessage();
        EXPECT_EQ(m.text, question);
        EXPECT_EQ(m.title, QString());
        EXPECT_EQ(m.icon, MessageIcon::None);
        EXPECT_EQ(m.buttons, MessageButtons::OkCancel);
        // The chosen path is already in the box when the question appears, so Cancel at this point
        // leaves it there, unlike Cancel in the file dialog.
        EXPECT_EQ(f.s->LibFileNameBox->text(), path);
        EXPECT_FALSE(f.db().hasTable(QStringLiteral("Notes")));
        EXPECT_TRUE(f.p.state.DatabaseReady);
    }
    {  // OK goes on: the import finds no parts and creates the empty table.
        Panel f;
        f.p.dialogs.answerMessage(Answer::Ok);
        f.importFile(f.library(QStringLiteral("Notes.lib"), crlf(tenLines)));
        EXPECT_EQ(f.p.dialogs.messageTexts(), std::vector<QString>{question});
        // None of the ten lines counts as an attribute, so the new table has the standard fields
        // and nothing more.
        EXPECT_EQ(f.fields(QStringLiteral("Notes")), kStandard);
        EXPECT_TRUE(f.partNames(QStringLiteral("Notes")).isEmpty());
    }
    {  // Forty lines without a header pass without the question, as does a header on the first line.
        Panel f;
        QStringList forty;
        for (int i = 0; i < 40; ++i)
            forty << QStringLiteral("line %1").arg(i);
        f.importFile(f.library(QStringLiteral("Forty.lib"), crlf(forty)));
        f.importFile(f.library(QStringLiteral("One.lib"), crlf({".R1", "RES", ".END"})));
        // The dialogs are not cleared between the two imports, so this one check covers both.
        EXPECT_TRUE(f.p.dialogs.messageTexts().empty());
        EXPECT_TRUE(f.db().hasTable(QStringLiteral("Forty")));
        EXPECT_EQ(f.partNames(QStringLiteral("One")), QStringList{QStringLiteral("R1")});
    }
    {  // A file that cannot be opened: nothing starts, nothing is said.
        Panel f;
        f.importFile(f.p.dir.file(QStringLiteral("libs/Missing.lib")));
        EXPECT_EQ(f.p.dialogs.shown().size(), 1u);
        EXPECT_TRUE(f.p.state.LibraryFileTitle.isEmpty());
    }
}

// Rows are not rolled back as a whole when an import fails. What the cases differ in is the moment
// of failure: during reading, the table exists with the parts finished so far; while the table is
// being created, nothing is left.
TEST(ImportNew, FailuresKeepTheRowsStoredBeforeThem)
{
    {  // A file that ends inside its last definition.
        Panel f;
        f.p.dialogs.answerMessage(Answer::Ok);
        // R1 is complete once the header of R2 follows. R2 has neither a further header nor .END
        // after it, so it is not stored and the import ends with the message. DatabaseReady turns
        // false although R1 can be read from the file.
        f.importFile(f.library(QStringLiteral("Cut.lib"), crlf({".R1 (N1)", "RES", "*VAL 1", ".R2", "RES", "*VAL 2"})));
        const ShownDialog& m = f.onlyMessage();
        EXPECT_EQ(m.text, kCreating);
        EXPECT_EQ(m.title, QStringLiteral("Data Access Error"));
        EXPECT_EQ(m.icon, MessageIcon::Critical);
        EXPECT_FALSE(f.p.state.DatabaseReady);
        EXPECT_EQ(f.partNames(QStringLiteral("Cut")), QStringList{QStringLiteral("R1")});
        EXPECT_EQ(f.cell(QStringLiteral("Cut"), QStringLiteral("R1"), QStringLiteral("VAL")), QStringLiteral("1"));
        EXPECT_TRUE(f.s->PB2->isHidden());
        EXPECT_TRUE(f.pointerIsArrow());
    }
    {  // A line that cannot be cut in the reading pass (the scan does not cut values).
        Panel f;
        f.p.dialogs.answerMessage(Answer::Ok);
        // The name Tol can be read from "@Tol(", which is enough for the scan to define the field,
        // but the value has no closing bracket. The failure therefore comes at R2, after the table
        // was made and R1 stored.
        f.importFile(f.library(QStringLiteral("Bad.lib"), crlf({".R1", "RES", ".R2", "RES", "@Tol(", ".END"})));
        EXPECT_EQ(f.onlyMessage().text, kCreating);
        EXPECT_EQ(f.partNames(QStringLiteral("Bad")), QStringList{QStringLiteral("R1")});
    }
    {  // A skipped line holding .END ends the import quietly; the definition it stands in is not stored.
        Panel f;
        // R3 stands behind the indented .END and is not reached. No error answer is queued because
        // this counts as a normal end, with DatabaseReady still true.
        f.importFile(f.library(QStringLiteral("Quiet.lib"), crlf({".R1", "RES", ".R2", "RES", "  .END", ".R3", "X", ".END"})));
        EXPECT_EQ(f.p.dialogs.shown().size(), 1u);
        EXPECT_EQ(f.partNames(QStringLiteral("Quiet")), QStringList{QStringLiteral("R1")});
        EXPECT_TRUE(f.p.state.DatabaseReady);
    }
    {  // An attribute that the engine refuses as a field name: no table.
        Panel f;
        f.p.dialogs.answerMessage(Answer::Ok);
        f.importFile(f.library(QStringLiteral("Dotted.lib"), crlf({".R1", "RES", "*\"V.max\" 5", ".END"})));
        EXPECT_EQ(f.onlyMessage().text, kCreating);
        EXPECT_FALSE(f.db().hasTable(QStringLiteral("Dotted")));
    }
    {  // A "*" attribute named like a standard field: two fields Notes.
        Panel f;
        f.p.dialogs.answerMessage(Answer::Ok);
        f.importFile(f.library(QStringLiteral("Noted.lib"), crlf({".R1", "RES", "*Notes x", ".END"})));
        EXPECT_EQ(f.onlyMessage().text, kCreating);
        EXPECT_FALSE(f.db().hasTable(QStringLiteral("Noted")));
    }
}

// Both cases fail in the scan, which runs before the table is created, so no table is left.
// Compare the attribute *Notes in the test above, which gets through the scan and ends with the
// general message about creating tables.
TEST(ImportNew, TheScanRefusesStandardFieldNamesAndUnreadableFiles)
{
    {
        Panel f;
        f.p.dialogs.answerMessage(Answer::Ok);
        f.importFile(f.library(QStringLiteral("Named.lib"), crlf({".R1", "RES", "@Tol(1%)", "@Description(x)", ".END"})));
        const ShownDialog& m = f.onlyMessage();
        EXPECT_EQ(m.text, QStringLiteral("Parts library includes attribute name 'Description' which conflicts with\n"
                                         "a pre-defined field name in the Engineering Database. Please\n"
                                         "rename the attribute in the Parts library and try again."));
        EXPECT_EQ(m.title, QStringLiteral("Attribute Name Error"));
        EXPECT_EQ(m.icon, MessageIcon::Critical);
        EXPECT_FALSE(f.p.state.DatabaseReady);
        EXPECT_FALSE(f.db().hasTable(QStringLiteral("Named")));
        EXPECT_TRUE(f.pointerIsArrow());
    }
    {  // A line the scan cannot cut.
        Panel f;
        f.p.dialogs.answerMessage(Answer::Ok);
        // "*Tol" has a name and no value, which already stops the scan, whereas the "@Tol(" of the
        // earlier test passed it. LibraryLine keeps the text of the line at which reading stopped.
        f.importFile(f.library(QStringLiteral("Uncut.lib"), crlf({".R1", "RES", "*Tol", ".END"})));
        const ShownDialog& m = f.onlyMessage();
        EXPECT_EQ(m.text, kImportTablesNotDefined);
        EXPECT_EQ(m.title, QStringLiteral("Data Access Error"));
        EXPECT_FALSE(f.db().hasTable(QStringLiteral("Uncut")));
        EXPECT_EQ(f.p.state.LibraryLine, QStringLiteral("*Tol"));
    }
}

TEST(ImportNew, FilesThatAreNoLibrariesEndWithAMessage)
{
    {  // One enormous line: the quick look cannot read a line, and OK leads to the scan, which cannot either.
        Panel f;
        f.p.dialogs.answerMessage(Answer::Ok);
        f.p.dialogs.answerMessage(Answer::Ok);
        // 3 << 20 is 3145728 bytes without a line end. Two answers are queued: one for the
        // question whether to continue and one for the error that follows.
        f.importFile(f.library(QStringLiteral("Huge.lib"), QByteArray(3 << 20, 'x')));
        EXPECT_EQ(f.p.dialogs.messageTexts(),
                  (std::vector<QString>{QStringLiteral("Selected file does not contain valid text fields, continue anyway?"),
                                        kImportTablesNotDefined}));
        EXPECT_FALSE(f.db().hasTable(QStringLiteral("Huge")));
        EXPECT_FALSE(f.p.state.DatabaseReady);
    }
    {  // Binary data that begins like a header: the table is made, the reading pass cannot go through.
        Panel f;
        QByteArray bytes = ".\x01\x02\r\n";
        // Fills one long line after the header. The formula gives values from 1 to 251, so no zero
        // byte occurs, and a line feed is swapped for 'b'. At i = 46 it is 46 * 131 + 7 = 6033,
        // which leaves 9 modulo 251, plus 1 makes 10, the line feed. Without the swap the data
        // would break into short lines and no longer test an overlong one.
        for (int i = 0; i < 5000; ++i)
            bytes += char((i * 131 + 7) % 251 + 1 == '\n' ? 'b' : (i * 131 + 7) % 251 + 1);
        f.p.dialogs.answerMessage(Answer::Ok);
        f.importFile(f.library(QStringLiteral("Blob.bin"), bytes));
        ASSERT_EQ(f.p.dialogs.messageTexts().size(), 1u);
        EXPECT_EQ(f.p.dialogs.messageTexts()[0], kCreating);
        // The table exists here, unlike after Huge.lib: the scan got through this file and the
        // failure came in the reading pass.
        EXPECT_TRUE(f.db().hasTable(QStringLiteral("Blob")));
        EXPECT_FALSE(f.p.state.DatabaseReady);
        EXPECT_TRUE(f.pointerIsArrow());
    }
    // The program goes on: the next import works.
    Panel f;
    f.importFile(f.library(QStringLiteral("Good.lib"), crlf({".R1", "RES", ".END"})));
    EXPECT_EQ(f.partNames(QStringLiteral("Good")), QStringList{QStringLiteral("R1")});
}

TEST(ImportNew, ProgressFollowsTheHeaderLines)
{
    Panel f;
    QStringList lines;
    for (int i = 1; i < 500; ++i)
        lines << QStringLiteral("filler");
    lines << QStringLiteral(".P1") << QStringLiteral("COMP");
    while (lines.size() < 999)
        lines << QStringLiteral("123");
    lines << QStringLiteral(".END");
    // Connected after the program has started, so changes during start-up are not recorded. The
    // signal is sent when the value really changes, so the list {49, 0} means one step at the
    // header and one reset; neither the padding nor .END moved the bar.
    QSignalSpy spy(f.s->PB2, &QProgressBar::valueChanged);
    f.importFile(f.library(QStringLiteral("Long.lib"), crlf(lines)));
    QList<int> values;
    for (const QList<QVariant>& args : spy)
        values << args[0].toInt();
    EXPECT_EQ(values, (QList<int>{49, 0}));
    EXPECT_EQ(f.partNames(QStringLiteral("Long")), QStringList{QStringLiteral("P1")});
}

// 25000 parts of four lines make 100000 lines, which puts the skipped line at 100003. Skipped
// lines in the small files above pass without this message, so the length of the file is what
// makes the difference here.
TEST(ImportNew, ALineLimitStopsTheImportAtASkippedLine)
{
    Panel f;
    QByteArray bytes;
    for (int i = 0; i < 25000; ++i)
        bytes += ".R" + QByteArray::number(i) + "\r\nRES\r\n*VAL 1\r\nSYM\r\n";
    bytes += ".X\r\nRES\r\n-- skipped line\r\n.END\r\n";
    f.p.dialogs.answerMessage(Answer::Ok);
    f.importFile(f.library(QStringLiteral("Big.lib"), bytes));
    const ShownDialog& m = f.onlyMessage();
    EXPECT_EQ(m.text, QStringLiteral("An error occurred when reading from the Parts library\nreading line >-- skipped line<\n"
                                     "Please check that the library does not contain invalid\n"
                                     "characters or has been saved using a formatting editor"));
    EXPECT_EQ(m.title, QStringLiteral("Read Data Error"));
    EXPECT_EQ(m.icon, MessageIcon::Critical);
    // The header .X completes the last numbered part, R24999, so all 25000 are stored. X itself is
    // still open when the import stops and is not among them.
    EXPECT_EQ(f.partNames(QStringLiteral("Big")).size(), 25000);
}

// ---------------------------------------------------------------------------------------------------------------

namespace {

// A Resistors table imported from the fixture, then the update of it from the changed fixture copy.
struct Updated : Panel {
    // The import must end without a message, or the updates would start from a wrong table. The
    // dialogs are cleared because onlyMessage() expects exactly two since the last clear(). The
    // changed copy gets a folder of its own, since it must keep the title Resistors.lib to lead to
    // the same table.
    Updated()
    {
        importFile(library(QStringLiteral("Resistors.lib"), fixture(QStringLiteral("Resistors.lib"))));
        EXPECT_EQ(p.dialogs.shown().size(), 1u);
        p.dialogs.clear();
        QDir(p.dir.path()).mkdir(QStringLiteral("new"));
    }
    // A negative count writes the whole fixture; otherwise only that many lines are kept, each
    // with its line end. changed(16) gives a file whose 16th line is its last, which the test of a
    // cut file finds again in the message. The text is split at CR LF, so the fixture must keep
    // those line ends.
    QString changed(int lines = -1) const
    {
        QByteArray bytes = fixture(QStringLiteral("update/Resistors.lib"));
        if (lines >= 0)
            bytes = crlf(QString::fromUtf8(bytes).split(QStringLiteral("\r\n")).mid(0, lines));
        p.dir.write(QStringLiteral("new/Resistors.lib"), bytes);
        return p.dir.file(QStringLiteral("new/Resistors.lib"));
    }
    // Hides the three-argument version of the base, hence the explicit Panel:: in the call.
    // Without it the call would look for a match in this struct alone and not compile.
    QString cell(const char* part, const char* field) const
    {
        return Panel::cell(QStringLiteral("Resistors"), QLatin1String(part), QLatin1String(field));
    }
};

}  // namespace

// The new field goes behind the existing ones and the new part behind the existing rows, whatever
// its place in the file. Rows already there keep their position because they are edited and not
// written anew.
TEST(UpdateExisting, AppendsFieldsAddsNewPartsAndRewritesChangedFields)
{
    Updated f;
    f.updateFile(f.changed());
    EXPECT_EQ(f.p.dialogs.shown().size(), 1u);  // no message at a normal end
    EXPECT_EQ(f.s->SB2->panelText(1), QStringLiteral("Ready"));
    EXPECT_FALSE(f.s->PB2->isHidden());
    EXPECT_EQ(f.s->PB2->value(), 0);
    EXPECT_TRUE(f.pointerIsArrow());
    EXPECT_TRUE(f.p.state.DatabaseReady);
    EXPECT_EQ(f.p.state.LibraryTableName, QStringLiteral("Resistors"));

    EXPECT_EQ(f.fields(QStringLiteral("Resistors")),
              (kStandard + QStringList{"VAL", "Tolerance", "Power", "Max_Voltage", "Supplier", "Voltage"}));
    EXPECT_EQ(f.partNames(QStringLiteral("Resistors")),
              (QStringList{"RES-10K-0805", "RES-4K7-0805", "RES-100R-0603", "CAP-100N-0603", "SW-O'NEIL", "RES-1K-0603"}));
    // The last member names the rule behind each value and is printed on failure. Two rules work
    // against each other here: a standard field that is NULL is left alone even if the library has
    // a value, yet the appended Voltage, NULL at first in the old rows, is filled, because
    // attributes are written without that condition.
    struct Expect {
        const char* part;
        const char* field;
        QString value;
        const char* why;
    } cells[] = {
        {"RES-10K-0805", "Part_Number", "RC0805-10K-T", "changed"},
        {"RES-10K-0805", "Description", "Resistor 10k 0805 1%", "a change of case alone is not written"},
        {"RES-10K-0805", "Comp", "RES0805", "a change of case alone is not written"},
        {"RES-10K-0805", "Comp_Alternate", " ", "the library has no alternate now"},
        {"RES-10K-0805", "StemName", "R", "the stem name is never changed"},
        {"RES-10K-0805", "Tolerance", "2%", "attributes are written"},
        {"RES-10K-0805", "Voltage", "150V", "the new field is filled"},
        {"RES-10K-0805", "Power", "0.125W", "an attribute the definition does not name stays"},
        {"RES-4K7-0805", "Part_Number", " ", "an empty number over a stored one"},
        {"RES-4K7-0805", "Description", "Resistor 4k7 0805 2%", "changed"},
        {"RES-4K7-0805", "Voltage", "150V", "the new field is filled"},
        {"RES-100R-0603", "Description", "Resistor 100R", "changed from a space"},
        {"RES-100R-0603", "Comp_Alternate", kNull, "a field with no value never differs"},
        {"RES-100R-0603", "VAL", "100R", "attributes are written"},
        {"RES-100R-0603", "Supplier", "Yageo", "an attribute the definition does not name stays"},
        {"CAP-100N-0603", "Part_Number", kNull, "a field with no value never differs"},
        {"CAP-100N-0603", "Symbol_Alternate", kNull, "a field with no value never differs"},
        {"SW-O'NEIL", "Part_Number", "ON-2", "a name with an apostrophe"},
        {"RES-1K-0603", "Part_Number", "RC0603-1K", "a new part"},
        {"RES-1K-0603", "Description", "Resistor 1k", "a new part"},
        {"RES-1K-0603", "StemName", "R", "a new part"},
        {"RES-1K-0603", "Cost2", "0", "a new part"},
        {"RES-1K-0603", "Voltage", "50V", "a new part"},
        {"RES-1K-0603", "Tolerance", kNull, "a new part"},
    };
    for (const Expect& c : cells)
        EXPECT_EQ(f.cell(c.part, c.field), c.value) << c.part << " " << c.field << ": " << c.why;
}

TEST(UpdateExisting, UntickedBoxesAndPartsHeldTwiceLeaveRowsAlone)
{
    Updated f;
    // Adds a second row whose name differs from RES-100R-0603 in case alone. The update counts
    // this as the same part held twice and edits neither row.
    ASSERT_TRUE(f.db().exec(QStringLiteral("INSERT INTO Resistors (Part_Name, Part_Number) VALUES (?, ?)"),
                            {QStringLiteral("res-100r-0603"), QStringLiteral("TWIN")}));
    // The boxes are ticked when the program starts, so one click on each unticks it. They control
    // the editing of existing rows; adding parts and fields does not depend on them.
    for (QCheckBox* box : {f.s->chkUpdPartNo, f.s->chkUpdDesc, f.s->chkUpdComp, f.s->chkUpdCompAlt, f.s->chkUpdSym,
                           f.s->chkUpdSymAlt, f.s->chkUpdAttribs})
        QTest::mouseClick(box, Qt::LeftButton);
    f.updateFile(f.changed());
    EXPECT_EQ(f.p.dialogs.shown().size(), 1u);
    EXPECT_EQ(f.cell("RES-10K-0805", "Part_Number"), QStringLiteral("RC0805-10K"));
    EXPECT_EQ(f.cell("RES-10K-0805", "Tolerance"), QStringLiteral("1%"));
    EXPECT_EQ(f.cell("RES-10K-0805", "Voltage"), kNull);
    EXPECT_EQ(f.cell("SW-O'NEIL", "Part_Number"), QStringLiteral("ON-1"));
    // New parts are still added and missing fields appended.
    EXPECT_EQ(f.cell("RES-1K-0603", "Voltage"), QStringLiteral("50V"));
    // Five imported rows, the twin and the new RES-1K-0603.
    EXPECT_EQ(f.partNames(QStringLiteral("Resistors")).size(), 7);

    // With the boxes ticked again, the part held twice still changes in neither row.
    for (QCheckBox* box : {f.s->chkUpdDesc, f.s->chkUpdAttribs})
        QTest::mouseClick(box, Qt::LeftButton);
    f.p.dialogs.clear();
    f.updateFile(f.changed());
    EXPECT_EQ(f.p.dialogs.shown().size(), 1u);
    // One name is bound and two rows are expected, so the column has to compare without regard to
    // case. The first row keeps its space and 100?R; the twin was inserted without either value
    // and reads as empty on both sides of the slash.
    auto q = f.db().query(QStringLiteral("SELECT Description, VAL FROM Resistors WHERE Part_Name = ? ORDER BY rowid"),
                          {QStringLiteral("RES-100R-0603")});
    ASSERT_TRUE(q);
    QStringList rows;
    while (q->next())
        rows << q->value(0).toString() + QLatin1Char('/') + q->value(1).toString();
    EXPECT_EQ(rows, (QStringList{" /100?R", "/"}));
    EXPECT_EQ(f.cell("RES-10K-0805", "Tolerance"), QStringLiteral("2%"));
    // Still seven after the second update: RES-1K-0603, added by the first, is found this time and
    // not added again.
    EXPECT_EQ(f.partNames(QStringLiteral("Resistors")).size(), 7);
}

// In none of the three cases is a table changed. They differ in how far the update gets: with a
// usable name it has started, and the status ends at Ready; with a title without a dot it stops
// before the status or the progress bar is touched.
TEST(UpdateExisting, TableNameMessages)
{
    {  // No table of that name: the status reads Ready and searching stays enabled.
        Panel f;
        f.p.dialogs.answerMessage(Answer::Ok);
        f.updateFile(f.library(QStringLiteral("Capacitors.lib"), crlf({".C1", "CAP", ".END"})));
        const ShownDialog& m = f.onlyMessage();
        EXPECT_EQ(m.text, kTableNameNotFound);
        EXPECT_EQ(m.title, QStringLiteral("Table Name Error"));
        EXPECT_EQ(m.icon, MessageIcon::Critical);
        EXPECT_TRUE(f.p.state.DatabaseReady);
        EXPECT_EQ(f.s->SB2->panelText(1), QStringLiteral("Ready"));
        EXPECT_TRUE(f.pointerIsArrow());
        EXPECT_EQ(f.s->PB2->value(), 0);
    }
    {  // A file title without ".": the message and nothing else.
        Panel f;
        f.p.dialogs.answerMessage(Answer::Ok);
        // The title matches the table Existing apart from case, yet without a dot it is not taken
        // as a name. The import answers such a title with a different message and clears
        // DatabaseReady; the update leaves that true.
        f.updateFile(f.library(QStringLiteral("EXISTING"), crlf({".C1", "CAP", ".END"})));
        EXPECT_EQ(f.onlyMessage().text, kTableNameNotFound);
        EXPECT_TRUE(f.s->PB2->isHidden());
        EXPECT_EQ(f.s->SB2->panelText(1), QStringLiteral("Status"));
        EXPECT_TRUE(f.p.state.DatabaseReady);
    }
    {  // Cancelling the table-name prompt gives an empty name, which no table has.
        Panel f;
        f.p.dialogs.answerInput(std::nullopt);
        f.p.dialogs.answerMessage(Answer::Ok);
        f.updateFile(f.library(QStringLiteral("Exist-ing.lib"), crlf({".C1", "CAP", ".END"})));
        ASSERT_EQ(f.p.dialogs.shown().size(), 3u);
        EXPECT_EQ(f.p.dialogs.shown()[1].text,
                  QStringLiteral("Enter an existing table name. You cannot use characters &, -"));
        EXPECT_EQ(f.p.dialogs.shown()[2].text, kTableNameNotFound);
        EXPECT_TRUE(f.partNames(QStringLiteral("Existing")).isEmpty());
    }
}

TEST(UpdateExisting, AttributeFieldsAreFoundIgnoringCase)
{
    Panel f;
    // The three fields are added through the program's own connection before the update. Tol is
    // not named in the file and must stay NULL, voltage differs in case from both spellings in the
    // file, and Pins takes whole numbers so that "three" cannot be stored.
    ASSERT_TRUE(f.db().addField(QStringLiteral("Existing"), {QStringLiteral("Tol"), FieldType::Text}));
    ASSERT_TRUE(f.db().addField(QStringLiteral("Existing"), {QStringLiteral("voltage"), FieldType::Text}));
    ASSERT_TRUE(f.db().addField(QStringLiteral("Existing"), {QStringLiteral("Pins"), FieldType::Integer}));
    ASSERT_TRUE(f.db().exec(QStringLiteral("INSERT INTO Existing (Part_Name) VALUES ('Q1')")));
    f.updateFile(f.library(QStringLiteral("existing.lib"),
                           crlf({".Q1", "SOT23", "@Voltage(40V)", "@Pins(3)", ".Q2", "SOT23", "@Pins(three)", "@VOLTAGE(60V)", ".END"})));
    EXPECT_EQ(f.p.dialogs.shown().size(), 1u);
    // @Voltage and @VOLTAGE both lead to the existing voltage, so the list gains no field. Q1 gets
    // 40V by an edit and Q2 gets 60V as a new row, which covers both ways of writing.
    EXPECT_EQ(f.fields(QStringLiteral("Existing")), (kStandard + QStringList{"Tol", "voltage", "Pins"}));
    EXPECT_EQ(f.cell(QStringLiteral("Existing"), QStringLiteral("Q1"), QStringLiteral("voltage")), QStringLiteral("40V"));
    EXPECT_EQ(f.cell(QStringLiteral("Existing"), QStringLiteral("Q1"), QStringLiteral("Pins")), QStringLiteral("3"));
    EXPECT_EQ(f.cell(QStringLiteral("Existing"), QStringLiteral("Q1"), QStringLiteral("Tol")), kNull);
    // A value the field cannot take is dropped; the rest of the row is stored.
    EXPECT_EQ(f.cell(QStringLiteral("Existing"), QStringLiteral("Q2"), QStringLiteral("Pins")), kNull);
    EXPECT_EQ(f.cell(QStringLiteral("Existing"), QStringLiteral("Q2"), QStringLiteral("voltage")), QStringLiteral("60V"));
    EXPECT_EQ(f.cell(QStringLiteral("Existing"), QStringLiteral("Q2"), QStringLiteral("Comp")), QStringLiteral("SOT23"));
}

// Each edit is kept as soon as it is made, so a failure part-way leaves the earlier parts changed
// and the later ones as they were. In the cases that end with a message the update uses the
// Information icon, where the import uses Critical.
TEST(UpdateExisting, FailuresKeepWhatWasDoneBeforeThem)
{
    {  // The file ends inside a definition: the edits and fields before it stay.
        Updated f;
        f.p.dialogs.answerMessage(Answer::Ok);
        f.updateFile(f.changed(16));
        const ShownDialog& m = f.onlyMessage();
        EXPECT_EQ(m.text, QStringLiteral("An error occurred when reading from the Parts library\nat line 16 : CAPACITOR (CAP_ALT)"));
        EXPECT_EQ(m.title, QStringLiteral("Read Data Error"));
        EXPECT_EQ(m.icon, MessageIcon::Information);
        EXPECT_FALSE(f.p.state.DatabaseReady);
        EXPECT_EQ(f.s->SB2->panelText(1), QStringLiteral("Ready"));
        EXPECT_TRUE(f.pointerIsArrow());
        EXPECT_EQ(f.cell("RES-10K-0805", "Voltage"), QStringLiteral("150V"));
        EXPECT_EQ(f.cell("RES-100R-0603", "Description"), QStringLiteral("Resistor 100R"));
        EXPECT_EQ(f.cell("CAP-100N-0603", "Description"), QStringLiteral("Capacitor 100n"));
        // RES-1K-0603 comes later in the file than the cut and was not added.
        EXPECT_EQ(f.partNames(QStringLiteral("Resistors")).size(), 5);
    }
    {  // An edited row that cannot be stored: that row is unchanged, the ones before it are edited.
        Updated f;
        // Created after the constructor has run the import, and limited to one part, so the edits
        // before it go through. ABORT undoes the refused statement alone, which leaves the earlier
        // rows edited.
        ASSERT_TRUE(f.db().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Resistors "
                                               "WHEN OLD.Part_Name = 'RES-100R-0603' BEGIN SELECT RAISE(ABORT, 'no'); END")));
        f.p.dialogs.answerMessage(Answer::Ok);
        f.updateFile(f.changed());
        const ShownDialog& m = f.onlyMessage();
        EXPECT_EQ(m.text, QStringLiteral("An error occurred when updating the library entry\nfor Part RES-100R-0603"));
        EXPECT_EQ(m.title, QStringLiteral("Update Error"));
        EXPECT_EQ(m.icon, MessageIcon::Information);
        EXPECT_FALSE(f.p.state.DatabaseReady);
        EXPECT_EQ(f.cell("RES-4K7-0805", "Description"), QStringLiteral("Resistor 4k7 0805 2%"));
        EXPECT_EQ(f.cell("RES-100R-0603", "Description"), QStringLiteral(" "));
        EXPECT_EQ(f.partNames(QStringLiteral("Resistors")).size(), 5);
    }
    {  // A new row that cannot be stored.
        Updated f;
        // Refuses new rows and leaves edits alone. It can be created only now, since the import in
        // the constructor inserts rows itself.
        ASSERT_TRUE(f.db().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Resistors "
                                               "BEGIN SELECT RAISE(ABORT, 'no'); END")));
        f.p.dialogs.answerMessage(Answer::Ok);
        f.updateFile(f.changed());
        // The refused part is RES-1K-0603, but the message quotes the header after it: a new part
        // is stored when the next header shows that its definition is complete. SW-O'NEIL, whose
        // header is quoted, therefore keeps its old number ON-1.
        EXPECT_EQ(f.onlyMessage().text, QStringLiteral("An error occurred when reading from the Parts library\n"
                                                       "at line 24 : .SW-O'NEIL (ON-2) ;Switch by O'Neil"));
        EXPECT_EQ(f.cell("CAP-100N-0603", "VAL"), QStringLiteral("100n"));
        EXPECT_EQ(f.cell("RES-100R-0603", "VAL"), QStringLiteral("100R"));
        EXPECT_EQ(f.cell("SW-O'NEIL", "Part_Number"), QStringLiteral("ON-1"));
    }
    {  // A "*" attribute named like one of the first ten standard fields cannot be appended.
        Updated f;
        f.p.dialogs.answerMessage(Answer::Ok);
        // Missing fields are appended one by one before any part is stored. Tol is added, *Comp
        // then fails, and the table is left with Tol as its last field and without the part R1.
        f.updateFile(f.library(QStringLiteral("Resistors.lib"), crlf({".R1", "RES", "*Tol 1", "*Comp x", ".END"})));
        const ShownDialog& m = f.onlyMessage();
        EXPECT_EQ(m.text, kUpdateTablesNotDefined);
        EXPECT_EQ(m.title, QStringLiteral("Data Access Error"));
        EXPECT_EQ(m.icon, MessageIcon::Information);
        EXPECT_FALSE(f.p.state.DatabaseReady);
        EXPECT_EQ(f.fields(QStringLiteral("Resistors")).last(), QStringLiteral("Tol"));
        EXPECT_FALSE(f.partNames(QStringLiteral("Resistors")).contains(QStringLiteral("R1")));
    }
    {  // An attribute called Notes finds the field but stores nothing in it.
        Updated f;
        // The part is not in the table yet, so it is added as a new row. Its component arrives
        // while Notes stays NULL, and no message tells of the dropped value.
        f.updateFile(f.library(QStringLiteral("Resistors.lib"), crlf({".RES-1K-0603", "RES0603", "*Notes x", ".END"})));
        EXPECT_EQ(f.p.dialogs.shown().size(), 1u);
        EXPECT_EQ(f.cell("RES-1K-0603", "Notes"), kNull);
        EXPECT_EQ(f.cell("RES-1K-0603", "Comp"), QStringLiteral("RES0603"));
    }
}

// Runs the sample library through the same import as the small files and checks that parts needed
// by the sample designs are present with their stem names. The lower bound of 30 lets the sample
// grow without a change here.
TEST(SampleLibrary, ImportsWholeWithThePartsTheSampleDesignsUse)
{
    Panel f;
    QFile sample(QStringLiteral(HEXLET_FIXTURES "/../../samples/library/hexdemo.lib"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    f.importFile(f.library(QStringLiteral("hexdemo.lib"), sample.readAll()));
    EXPECT_EQ(f.p.dialogs.shown().size(), 1u);
    const QStringList parts = f.partNames(QStringLiteral("hexdemo"));
    EXPECT_GE(parts.size(), 30);
    const std::pair<const char*, const char*> used[] = {
        {"RES-10K-0805", "R"},  {"RES-4K7-0805", "R"}, {"RES-100R-0603", "R"}, {"CAP-100N-0603", "C"},
        {"CAP-10U-1206", "C"},  {"IC-LM358-SO8", "U"}, {"IC-NE555-DIP8", "U"}, {"CONN-HDR-2X5", "J"},
        {"LED-RED-0805", "D"},  {"DIODE-1N4148-SOD80", "D"},
    };
    for (const auto& [part, stem] : used) {
        // Also proves that the row exists: for a missing part cell() returns "<no row>", which
        // fails here, whereas the two comparisons below would accept it because it differs from
        // kNull.
        EXPECT_EQ(f.cell(QStringLiteral("hexdemo"), QLatin1String(part), QStringLiteral("StemName")), QLatin1String(stem))
            << part;
        EXPECT_NE(f.cell(QStringLiteral("hexdemo"), QLatin1String(part), QStringLiteral("Value")), kNull) << part;
        EXPECT_NE(f.cell(QStringLiteral("hexdemo"), QLatin1String(part), QStringLiteral("Cost")), kNull) << part;
    }
}

// The header ". ;Nameless" has no name and is stored under a single space. An update has to look
// it up under that same space; searching for an empty text would miss the row and add another one.
TEST(UpdateExisting, APartWithAnEmptyNameIsFoundAgainAndNotAddedTwice)
{
    Panel f;
    const QByteArray text = crlf({"A library with a nameless part", ". ;Nameless", "CAP0805", "*STM C", "CAP",
                                  ".C1 ;Cap", "CAP0805", "*STM C", "CAP", ".END"});
    f.importFile(f.library(QStringLiteral("Caps.lib"), text));
    // Stops the test if the import did not give both parts, because the comparison after the
    // updates would then say nothing about duplicates.
    ASSERT_EQ(f.partNames(QStringLiteral("Caps")), (QStringList{" ", "C1"}));
    f.p.dialogs.clear();
    f.updateFile(f.library(QStringLiteral("Caps.lib"), text));
    // The same file is applied a second time so that a row wrongly added by the first update, or
    // found twice by the second, would show in the final list.
    f.updateFile(f.library(QStringLiteral("Caps.lib"), text));
    EXPECT_EQ(f.partNames(QStringLiteral("Caps")), (QStringList{" ", "C1"}));
}
