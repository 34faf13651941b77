// The Import/Export panel's library buttons on the main window: the file chooser, the controls each procedure
// reads, the progress bar, the status bar and the pointer, and what the program's state keeps afterwards. The
// procedures themselves are tested through their cores (importnew_test, updateexisting_test).

#include "database/librarytables.h"
#include "libimport/libraryimport.h"
#include "libraryfixture.h"
#include "shell/statuspanels.h"
#include "testservices.h"

#include <QCheckBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace hexlet;
using namespace hexlet::test;

namespace {

// The main window with only the library buttons wired, on a database that holds one library table, Existing,
// with the Import/Export panel in front.
struct Panel {
    // The database is built first through a connection of its own, then opened by the program's
    // state, and last the window is wired and shown. The checks here are EXPECT, since
    // GoogleTest's ASSERT macros return from the function and cannot be used in a constructor.
    Panel()
    {
        const QString path = p.dir.newDatabase();
        EngineDb db;
        EXPECT_TRUE(db.open(path));
        EXPECT_TRUE(db.createTable({QStringLiteral("Existing"), standardLibraryFields()}));
        // Closed before the state opens the same path, so the table is already there when the
        // program's own connection first looks.
        db.close();
        p.state.DatabasePath = path;
        // The ready flag starts true, so a test that finds it false afterwards has seen the
        // procedure clear it.
        p.state.DatabaseReady = p.state.EngineeringDb.open(path);
        EXPECT_TRUE(p.state.DatabaseReady);
        wireLibraryImport(window);
        s->show();
        s->selectTab(Selector::TabImportExport);
        // Shown dialogs are counted from here, so anything the window put up while opening does
        // not enter a test's counts.
        p.dialogs.clear();
        QDir(p.dir.path()).mkdir(QStringLiteral("libs"));
    }
    // Writes a library file into the folder libs/ and returns its full name.
    QString library(const QString& name, const QByteArray& bytes) const
    {
        p.dir.write(QStringLiteral("libs/") + name, bytes);
        return p.dir.file(QStringLiteral("libs/") + name);
    }
    // The chooser's answer is queued before the click, because the click runs the whole procedure
    // before it returns. An empty optional stands for a cancelled chooser.
    void importFile(const std::optional<QString>& path)
    {
        p.dialogs.answerFile(path);
        QTest::mouseClick(s->ImportLibraryButton, Qt::LeftButton);
    }
    void updateFile(const std::optional<QString>& path)
    {
        p.dialogs.answerFile(path);
        QTest::mouseClick(s->UpdateLibraryButton, Qt::LeftButton);
    }
    EngineDb& db() { return p.state.EngineeringDb; }
    // Reads through the program's own connection, unlike cell() and partNames(). A table that does
    // not exist gives an empty list, so a comparison fails instead of dereferencing nothing.
    QStringList fields(const QString& table)
    {
        const auto def = db().table(table);
        return def ? def->fieldNames() : QStringList{};
    }
    // The field of the row of `part`, as another seat reads it (so only what was committed counts).
    QString cell(const QString& table, const QString& part, const QString& field) const
    {
        EngineDb other;
        EXPECT_TRUE(other.open(p.state.DatabasePath));
        // Table and field names cannot be bound as values, so they are quoted into the text. The
        // part name is bound, which lets SW-O'NEIL through without escaping its apostrophe.
        auto q = other.query(QStringLiteral("SELECT %1 FROM %2 WHERE Part_Name = ?")
                                 .arg(EngineDb::quoteIdentifier(field), EngineDb::quoteIdentifier(table)),
                             {part});
        // A failed query and a missing part both end here, with a text that differs from the one
        // for a null field.
        if (!q || !q->next())
            return QStringLiteral("<no row>");
        // Null gets its own marker because toString() would turn it into an empty string, and the
        // tests tell null from a stored blank: in RES-100R-0603 the description is one space while
        // the alternate component is null.
        const QVariant v = q->value(0);
        return v.isNull() ? kNull : v.toString();
    }
    // Rows come in rowid order and not by name, so the expected lists also check where a new part
    // was added. A part stored twice would appear twice, and a failed query gives an empty list.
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
    // Qt keeps override cursors on a stack for the whole application, and the result is null once
    // each one set has been restored. One left behind would also show up in later tests.
    bool pointerIsArrow() const { return QGuiApplication::overrideCursor() == nullptr; }

    // Must stay declared before the window, which is constructed from its state and services and,
    // as members are destroyed in reverse order, goes away first.
    TestServices p;
    Selector window{p.state, p.services()};
    Selector* s = &window;
};

// Joins the request's parts with bars so that one comparison covers them all. An empty file name
// leaves a bar at the end, as the import test expects.
QString fileRequestText(const FileDialogRequest& r)
{
    return QStringList{r.title, r.filter, r.defaultExtension, r.initialFolder, r.fileName}.join(QLatin1Char('|'));
}

}  // namespace

TEST(ImportLibraryButton, CreatesTheTableAndOneRowPerPartName)
{
    Panel f;
    // Set before the click, because the chooser is expected to open in this folder.
    f.s->LibrariesPath->setText(f.p.dir.file(QStringLiteral("libs")));
    const QString path = f.library(QStringLiteral("Resistors.lib"), fixture(QStringLiteral("Resistors.lib")));
    f.importFile(path);

    // Fatal, unlike the checks after it, because the next one indexes the first dialog.
    ASSERT_EQ(f.p.dialogs.shown().size(), 1u);  // the open dialog only: a normal end shows no message
    EXPECT_EQ(fileRequestText(f.p.dialogs.shown()[0].file),
              QStringLiteral("Locate Parts library file|Parts Library files (*.lib)|.lib|") + f.p.dir.file("libs") + "|");
    EXPECT_EQ(f.s->LibFileNameBox->text(), path);
    EXPECT_EQ(f.p.state.LibraryFileTitle, QStringLiteral("Resistors.lib"));
    // The folder is kept with its closing slash, though the path typed into the box had none.
    EXPECT_EQ(f.p.state.LibraryDir, f.p.dir.file(QStringLiteral("libs/")));
    // The table takes the file's name without its extension: Resistors.lib gives Resistors.
    EXPECT_EQ(f.p.state.LibraryTableName, QStringLiteral("Resistors"));
    EXPECT_TRUE(f.p.state.DatabaseReady);
    EXPECT_TRUE(f.s->PB2->isHidden());
    EXPECT_EQ(f.s->PB2->value(), 0);
    EXPECT_TRUE(f.pointerIsArrow());
    EXPECT_EQ(f.s->SB2->panelText(1), QStringLiteral("Status"));  // the import writes nothing there

    // The library's own attributes follow the sixteen standard fields.
    EXPECT_EQ(f.fields(QStringLiteral("Resistors")),
              (kStandard + QStringList{"VAL", "Tolerance", "Power", "Max_Voltage", "Supplier"}));
    EXPECT_EQ(f.partNames(QStringLiteral("Resistors")),
              (QStringList{"RES-10K-0805", "RES-4K7-0805", "RES-100R-0603", "CAP-100N-0603", "SW-O'NEIL"}));
    // A part without a given attribute holds null there, such as Supplier of RES-10K-0805. The
    // value 100?R keeps its question mark because the replace control has not been clicked.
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
    // Part and field are added to the message, since all cells share this one check.
    for (const Expect& c : cells)
        EXPECT_EQ(f.cell(QStringLiteral("Resistors"), QLatin1String(c.part), QLatin1String(c.field)), c.value)
            << c.part << " " << c.field;
}

// With replacing on, 10?F? becomes 10_F? or 10 F? depending on the chosen character: the question
// mark inside the value is replaced and the one at its end stays.
TEST(ImportLibraryButton, ReadsTheQuestionMarkControls)
{
    Panel f;
    QTest::mouseClick(f.s->ReplaceQuestionMark, Qt::LeftButton);
    QTest::mouseClick(f.s->ReplaceQMark[1], Qt::LeftButton);
    f.importFile(f.library(QStringLiteral("Caps.lib"), crlf({".C1 ;Cap", "CAP0805", "*VAL 10?F?", ".END"})));
    EXPECT_EQ(f.cell(QStringLiteral("Caps"), QStringLiteral("C1"), QStringLiteral("VAL")), QStringLiteral("10_F?"));
    // Changes just the replacement character; replacing itself is still on from the first click.
    // The second file has another name, so its row lands in a table of its own.
    QTest::mouseClick(f.s->ReplaceQMark[0], Qt::LeftButton);
    f.importFile(f.library(QStringLiteral("Caps2.lib"), crlf({".C1 ;Cap", "CAP0805", "*VAL 10?F?", ".END"})));
    EXPECT_EQ(f.cell(QStringLiteral("Caps2"), QStringLiteral("C1"), QStringLiteral("VAL")), QStringLiteral("10 F?"));
}

// The file stops after its second part with no .END line. The import reports one message, and the
// state keeps the table name and the last line read, while the progress bar and pointer are put
// back as after a normal end.
TEST(ImportLibraryButton, AFailureTurnsSearchingOff)
{
    Panel f;
    // Queued before the import starts, because the message appears while the click is still being
    // handled.
    f.p.dialogs.answerMessage(Answer::Ok);
    f.importFile(f.library(QStringLiteral("Cut.lib"), crlf({".R1 (N1)", "RES", "*VAL 1", ".R2", "RES", "*VAL 2"})));
    EXPECT_EQ(f.p.dialogs.messageTexts(), std::vector<QString>{kCreating});
    EXPECT_FALSE(f.p.state.DatabaseReady);
    EXPECT_EQ(f.p.state.LibraryTableName, QStringLiteral("Cut"));
    EXPECT_EQ(f.p.state.LibraryLine, QStringLiteral("*VAL 2"));
    EXPECT_TRUE(f.s->PB2->isHidden());
    EXPECT_TRUE(f.pointerIsArrow());
}

TEST(LocateLibraryFile, CancellingTheDialogKeepsTheNameBox)
{
    Panel f;
    f.s->LibFileNameBox->setText(QStringLiteral("before"));
    f.importFile(std::nullopt);
    f.updateFile(std::nullopt);
    // One chooser for each button and no message after either.
    EXPECT_EQ(f.p.dialogs.shown().size(), 2u);
    EXPECT_EQ(f.s->LibFileNameBox->text(), QStringLiteral("before"));
    EXPECT_TRUE(f.p.state.LibraryFileTitle.isEmpty());
    EXPECT_TRUE(f.s->PB2->isHidden());
    // A finished update leaves Ready in this panel, so the unchanged text shows that the cancelled
    // one did not get that far.
    EXPECT_EQ(f.s->SB2->panelText(1), QStringLiteral("Status"));
}

// ---------------------------------------------------------------------------------------------------------------

namespace {

// A Resistors table imported from the fixture, then the update of it from the changed fixture copy.
struct Updated : Panel {
    // The base constructor has already built the window and database, so a real import can run
    // here. Its single dialog is the chooser, which confirms that no error message appeared before
    // the update under test.
    Updated()
    {
        importFile(library(QStringLiteral("Resistors.lib"), fixture(QStringLiteral("Resistors.lib"))));
        EXPECT_EQ(p.dialogs.shown().size(), 1u);
        p.dialogs.clear();
        // The changed copy needs the same file name to lead to the same table, so it goes into a
        // second folder instead of over the first file.
        QDir(p.dir.path()).mkdir(QStringLiteral("new"));
    }
    // A negative count writes the whole changed fixture; otherwise just its first lines are kept,
    // each ended by CR LF again. A count of 3 gives three lines, and 0 gives a single empty one.
    QString changed(int lines = -1) const
    {
        QByteArray bytes = fixture(QStringLiteral("update/Resistors.lib"));
        if (lines >= 0)
            bytes = crlf(QString::fromUtf8(bytes).split(QStringLiteral("\r\n")).mid(0, lines));
        p.dir.write(QStringLiteral("new/Resistors.lib"), bytes);
        return p.dir.file(QStringLiteral("new/Resistors.lib"));
    }
    QString cell(const char* part, const char* field) const
    {
        // The qualified call is needed because this shorter cell() hides the base one by name.
        return Panel::cell(QStringLiteral("Resistors"), QLatin1String(part), QLatin1String(field));
    }
};

}  // namespace

// Existing rows are rewritten in place, new parts are added after them, and a field the table
// lacks is appended. The changed fixture drives one case of each, along with the cases where a
// stored value must stay.
TEST(UpdateLibraryButton, AppendsFieldsAddsNewPartsAndRewritesChangedFields)
{
    Updated f;
    f.updateFile(f.changed());
    EXPECT_EQ(f.p.dialogs.shown().size(), 1u);  // no message at a normal end
    EXPECT_EQ(f.s->SB2->panelText(1), QStringLiteral("Ready"));
    // The bar stays visible after an update, reset to zero, whereas an import hides it.
    EXPECT_FALSE(f.s->PB2->isHidden());
    EXPECT_EQ(f.s->PB2->value(), 0);
    EXPECT_TRUE(f.pointerIsArrow());
    EXPECT_TRUE(f.p.state.DatabaseReady);
    EXPECT_EQ(f.p.state.LibraryTableName, QStringLiteral("Resistors"));

    // Voltage comes last, after the fields of the first import; Power and Supplier remain although
    // some definitions no longer name them.
    EXPECT_EQ(f.fields(QStringLiteral("Resistors")),
              (kStandard + QStringList{"VAL", "Tolerance", "Power", "Max_Voltage", "Supplier", "Voltage"}));
    EXPECT_EQ(f.partNames(QStringLiteral("Resistors")),
              (QStringList{"RES-10K-0805", "RES-4K7-0805", "RES-100R-0603", "CAP-100N-0603", "SW-O'NEIL", "RES-1K-0603"}));
    // The reason is printed with a failed cell, because many of these rows check that a value was
    // left alone.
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

TEST(UpdateLibraryButton, ReadsTheUpdateFieldsBoxes)
{
    Updated f;
    // The boxes start checked, so one click each turns all seven off. The description box is then
    // clicked a second time and is the one left on.
    for (QCheckBox* box : {f.s->chkUpdPartNo, f.s->chkUpdDesc, f.s->chkUpdComp, f.s->chkUpdCompAlt, f.s->chkUpdSym,
                           f.s->chkUpdSymAlt, f.s->chkUpdAttribs})
        QTest::mouseClick(box, Qt::LeftButton);
    QTest::mouseClick(f.s->chkUpdDesc, Qt::LeftButton);
    f.updateFile(f.changed());
    EXPECT_EQ(f.p.dialogs.shown().size(), 1u);
    EXPECT_EQ(f.cell("RES-4K7-0805", "Description"), QStringLiteral("Resistor 4k7 0805 2%"));
    // The changed file has RC0805-10K-T and 2% for this part, as the full update shows, so the old
    // values prove that the cleared boxes were obeyed.
    EXPECT_EQ(f.cell("RES-10K-0805", "Part_Number"), QStringLiteral("RC0805-10K"));
    EXPECT_EQ(f.cell("RES-10K-0805", "Tolerance"), QStringLiteral("1%"));
}
