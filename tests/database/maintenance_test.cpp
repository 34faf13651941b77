// Library table and field maintenance on the Import/Export panel, and compacting the database into its backup.

#include "database/maintenance.h"
#include "database/connectdatabase.h"
#include "modalsteps.h"
#include "otherseat.h"
#include "partsfixture.h"
#include "recordingprogress.h"
#include "widgetitems.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

using namespace hexlet;
using namespace hexlet::test;

namespace {

// Works the library maintenance controls by mouse click and then reads the outcome from the
// database, the lists, the dialogs shown and the files on disk. The Maintenance fixture adds a
// filled TableListCombo to the parts database; the text of that box names the table whose fields
// are listed and on which the delete and field buttons act. A click returns after its dialogs have
// been answered, so answers are queued first, in the order the boxes appear. Compaction closes the
// database and ends the program, so later checks reopen the file. The MaintenanceCores tests call
// the same operations without a window.
const QString kResistors = QStringLiteral("Resistors");
const QString kCaps = QStringLiteral("Caps");

struct Maintenance : PartsFixture {
    // The base is built first, so p and s are ready when m is bound. The refresh fills
    // TableListCombo, which the tests choose from.
    Maintenance() : m(p.parts->maintenance) { RefreshTableList(*s); }

    // Chooses `name` in TableListCombo as the user does, which lists its fields.
    void chooseTable(const QString& name)
    {
        QComboBox* combo = s->TableListCombo;
        const int i = combo->findText(name);
        // A fatal failure leaves this helper but not the calling test, which goes on to its own
        // checks.
        ASSERT_GE(i, 0) << name.toStdString();
        combo->setCurrentIndex(i);
        // Qt emits activated for a user's choice and not for setCurrentIndex, so the signal is
        // sent by hand.
        emit combo->activated(i);
    }
    bool has(const QString& table) { return db().hasTable(table); }
    // The table must exist, as the optional is dereferenced unchecked.
    QStringList fieldsOf(const QString& table) { return db().table(table)->fieldNames(); }
    // Expects exactly one box since the last clear() and returns it. With none shown it returns an
    // empty one, so the caller's comparisons fail instead of reading past the end. The reference
    // points into the record of boxes, so it is not to be kept across clear().
    const ShownDialog& only()
    {
        EXPECT_EQ(p.dialogs.shown().size(), 1u);
        static const ShownDialog none{};
        return p.dialogs.shown().empty() ? none : p.dialogs.shown()[0];
    }

    // Refers to the program's own object, the one its buttons belong to.
    LibraryMaintenance& m;
};

const QString kLockMessage = QStringLiteral("File locking error, table can not be deleted. Please ensure all \n"
                                            " users are logged off then restart the application and try again.");

}  // namespace

TEST(LibraryMaintenance, ControlsStandInTheLibrariesFrameAndTheExternalFrameIsDisabled)
{
    Maintenance f;
    for (const char* name : {"btnDeleteTable", "AddNewTableButton", "NewTableName", "lstFields", "btnDeleteField",
                             "btnCreateField", "NewFieldName"}) {
        // Searching below Libraries, and not below the window, is what proves that the control
        // stands in that frame.
        QWidget* w = f.s->Libraries->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_TRUE(w) << name;
        EXPECT_TRUE(w->isEnabled()) << name;
    }
    EXPECT_EQ(f.m.btnDeleteTable->text(), QStringLiteral("Delete library"));
    EXPECT_EQ(f.m.btnDeleteTable->toolTip(),
              QStringLiteral("Delete the selected Library table (you will be prompted to Confirm this action)"));
    EXPECT_EQ(f.m.CompactDatabase->parentWidget(), f.s->fraDataIOForm);
    EXPECT_EQ(f.m.CompactDatabase->text(), QStringLiteral("Compact and Backup Database"));

    EXPECT_EQ(f.m.MRP->title(), QStringLiteral("External Data source "));
    EXPECT_FALSE(f.m.MRP->isEnabled());
    for (const char* name : {"SourceFile", "btnBrowseDataSourceFile", "DataFormat(0)", "DataFormat(1)", "DataFormat(2)",
                             "btnProcessDataFile", "chkUseFormatMap", "btnCreateMapFile", "btnEditMapFile",
                             "MapFileName", "btnBrowseMapFile"}) {
        QWidget* w = f.m.MRP->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_TRUE(w) << name;
        // Qt disables the children of a disabled widget, so the one disabled frame is enough to
        // shut off the controls in it.
        EXPECT_FALSE(w->isEnabled()) << name;
    }
    EXPECT_TRUE(f.m.MRP->findChild<QRadioButton*>(QStringLiteral("DataFormat(2)"))->isChecked());
}

TEST(AddNewLibraryTable, ValidatesCreatesAndReconnects)
{
    Maintenance f;
    // Chosen so that the loss of the choice after the reconnection can be seen.
    f.choose(f.s->PartType, kCaps);
    f.m.NewTableName->setText(QStringLiteral("New Lib"));
    // The space in "New Lib" brings up the prompt, and the table is created under the answer, not
    // under the text in the box.
    f.p.dialogs.answerInput(QStringLiteral("NewLib"));
    QTest::mouseClick(f.m.AddNewTableButton, Qt::LeftButton);
    ASSERT_EQ(f.p.dialogs.shown().size(), 1u);
    EXPECT_EQ(f.p.dialogs.shown()[0].text,
              QStringLiteral("Edit or enter the new table name. You cannot use characters &, -"));
    EXPECT_TRUE(f.has(QStringLiteral("NewLib")));
    // Relisted with no library chosen; the name box keeps its text; the Import/Export list is not refreshed.
    EXPECT_EQ(items(f.s->PartType), (QStringList{"Caps", "NewLib", "Resistors"}));
    EXPECT_EQ(Selector::chosenText(f.s->PartType), QString());
    EXPECT_EQ(f.m.NewTableName->text(), QStringLiteral("New Lib"));
    // PartType now has three libraries while this list still has two, because creating a library
    // reconnects but does not call for a refresh here.
    EXPECT_EQ(items(f.s->TableListCombo), (QStringList{"Caps", "Resistors"}));

    f.p.dialogs.clear();
    // Has none of the characters that bring up the prompt, so the name goes straight to the
    // creation, where it matches Caps regardless of case.
    f.m.NewTableName->setText(QStringLiteral("CAPS"));
    f.p.dialogs.answerMessage(Answer::Ok);
    QTest::mouseClick(f.m.AddNewTableButton, Qt::LeftButton);
    EXPECT_EQ(f.only().text, QStringLiteral("Table already exists"));

    // Cancel gives the empty name, which cannot be created.
    f.p.dialogs.clear();
    f.m.NewTableName->setText(QStringLiteral("a-b"));
    f.p.dialogs.answerInput(std::nullopt);
    f.p.dialogs.answerMessage(Answer::Ok);
    QTest::mouseClick(f.m.AddNewTableButton, Qt::LeftButton);
    // The prompt comes first, then the refusal of the empty name.
    ASSERT_EQ(f.p.dialogs.shown().size(), 2u);
    EXPECT_TRUE(f.p.dialogs.shown()[1].text.startsWith(QStringLiteral("Unable to create new library")));
}

TEST(DeleteLibrary, TheLibraryChosenOnTheSelectorPanelIsRefused)
{
    // The second case has nothing chosen on either side: two empty names are equal, so the refusal
    // for the active table comes before the message about a missing name.
    const struct {
        const char* partType;     // chosen on the Selector panel; "" none
        const char* tableList;    // chosen in TableListCombo; "" none
    } cases[] = {{"Resistors", "Resistors"}, {"", ""}};
    for (const auto& c : cases) {
        Maintenance f;
        // Clears the choice explicitly, so that the empty case does not depend on how the fixture
        // starts.
        f.s->PartType->setCurrentRow(-1);
        if (*c.partType)
            f.choose(f.s->PartType, QString::fromLatin1(c.partType));
        if (*c.tableList)
            f.chooseTable(QString::fromLatin1(c.tableList));
        else
            f.s->TableListCombo->setCurrentIndex(-1);
        f.p.dialogs.answerMessage(Answer::Ok);
        QTest::mouseClick(f.m.btnDeleteTable, Qt::LeftButton);
        // One box means that the refusal came before any question about confirming.
        expectMessage(f.only(),
                      QStringLiteral("Cannot delete active table. Select another table\n"
                                     "on the main form and then try again"),
                      QStringLiteral("Error"), MessageIcon::Critical);
        EXPECT_TRUE(f.has(kResistors));
        // The lists are reconnected as after any "Delete library".
        EXPECT_EQ(Selector::chosenText(f.s->PartType), QString());
    }
}

TEST(DeleteLibrary, AskedFirstAndTheListRefreshedWhateverTheAnswer)
{
    Maintenance f;
    f.choose(f.s->PartType, kResistors);
    // No table is named while Resistors is active. The names differ, so this time the missing name
    // is what is reported.
    f.s->TableListCombo->setCurrentIndex(-1);
    f.p.dialogs.answerMessage(Answer::Ok);
    QTest::mouseClick(f.m.btnDeleteTable, Qt::LeftButton);
    EXPECT_EQ(f.only().text, QStringLiteral("No Library name selected"));
    EXPECT_EQ(f.only().title, QStringLiteral("Library Selection Error"));

    f.p.dialogs.clear();
    // Chosen again because the previous click reconnected the lists and so cleared the choice.
    f.choose(f.s->PartType, kResistors);
    f.chooseTable(kCaps);
    // A marker entry: its absence afterwards shows that the list was refreshed although the answer
    // was No.
    f.s->TableListCombo->addItem(QStringLiteral("stale"));
    f.p.dialogs.answerMessage(Answer::No);
    QTest::mouseClick(f.m.btnDeleteTable, Qt::LeftButton);
    expectMessage(f.only(), QStringLiteral("Confirm deletion of database table 'Caps'\nand all of its contents"),
                  QStringLiteral("Confirm Table Deletion"), MessageIcon::Exclamation, MessageButtons::YesNo);
    EXPECT_TRUE(f.has(kCaps));
    EXPECT_EQ(items(f.s->TableListCombo), (QStringList{"Caps", "Resistors"}));

    f.p.dialogs.clear();
    // Gives the table a row, so the deletion is tried on a table with contents.
    f.addPart(kCaps, QStringLiteral("C1"));
    f.chooseTable(kCaps);
    f.p.dialogs.answerMessage(Answer::Yes);
    QTest::mouseClick(f.m.btnDeleteTable, Qt::LeftButton);
    EXPECT_FALSE(f.has(kCaps));
    EXPECT_EQ(items(f.s->TableListCombo), QStringList{kResistors});
    EXPECT_EQ(items(f.s->PartType), QStringList{kResistors});
}

TEST(DeleteLibrary, AHeldTableIsNotDeleted)
{
    // Held by another seat, or by this seat (as whatever shows the table's rows holds it).
    for (bool otherSeat : {true, false}) {
        Maintenance f;
        f.db().setLockWaitMs(200);
        // An optional, because the other seat is wanted in one of the two rounds only.
        std::optional<OtherSeat> seat;
        // Declared after f, so the hold is released before the fixture with its database goes.
        TableHold mine;
        if (otherSeat)
            seat.emplace(f.path, kCaps);
        else
            mine = f.db().hold(kCaps);
        // Keeps Caps from being the active library, which would be refused before the hold came
        // into play.
        f.choose(f.s->PartType, kResistors);
        f.chooseTable(kCaps);
        f.s->TableListCombo->addItem(QStringLiteral("kept"));
        f.p.dialogs.answerMessage(Answer::Yes);
        // The second answer is for the locking message, which follows the confirmation.
        f.p.dialogs.answerMessage(Answer::Ok);
        QTest::mouseClick(f.m.btnDeleteTable, Qt::LeftButton);
        ASSERT_EQ(f.p.dialogs.shown().size(), 2u) << otherSeat;
        expectMessage(f.p.dialogs.shown()[1], kLockMessage, QStringLiteral("File Access Error"), MessageIcon::Critical);
        EXPECT_TRUE(f.has(kCaps)) << otherSeat;
        // The table list is not refreshed after the failure.
        EXPECT_TRUE(items(f.s->TableListCombo).contains(QStringLiteral("kept")));
    }
}

TEST(LibraryFields, ChoosingATableListsItsAttributeFields)
{
    Maintenance f;
    f.chooseTable(kResistors);
    // The table has 19 fields; the 16 standard ones are left out and these three remain.
    EXPECT_EQ(items(f.m.lstFields), (QStringList{"Value", "Tolerance", "Power"}));
    f.chooseTable(kCaps);
    EXPECT_TRUE(items(f.m.lstFields).isEmpty()) << "the sixteen standard fields are never listed";

    f.m.lstFields->addItem(QStringLiteral("old"));
    // Sets the box's text to a name that has no table; this alone shows no message, as the single
    // box counted below comes from the call to ListLibraryFields.
    f.s->TableListCombo->setEditText(QStringLiteral("NoSuchTable"));
    f.p.dialogs.answerMessage(Answer::Ok);
    f.m.ListLibraryFields();
    EXPECT_EQ(f.only().text, QStringLiteral("Could not refresh the list of fields in the selected library\n"
                                            "Please reselect"));
    EXPECT_EQ(f.only().title, QStringLiteral("Error Accessing Field List"));
    EXPECT_TRUE(items(f.m.lstFields).isEmpty());
}

TEST(LibraryFields, AddNewAddsATextFieldAndRelists)
{
    Maintenance f;
    f.addPart(kResistors, QStringLiteral("R1"));
    f.chooseTable(kResistors);
    // A field name may contain a space, whereas a space in a new table's name brings up the
    // prompt.
    f.m.NewFieldName->setText(QStringLiteral("Max Power"));
    QTest::mouseClick(f.m.btnCreateField, Qt::LeftButton);
    EXPECT_TRUE(f.p.dialogs.shown().empty());
    EXPECT_EQ(items(f.m.lstFields), (QStringList{"Value", "Tolerance", "Power", "Max Power"}));
    // The name box is emptied after success, which makes the next click one with an empty name.
    EXPECT_EQ(f.m.NewFieldName->text(), QString());
    const std::optional<TableDef> def = f.db().table(kResistors);
    EXPECT_EQ(def->fields.last().type, FieldType::Text);

    // An empty name adds nothing and only relists.
    f.m.lstFields->clear();
    QTest::mouseClick(f.m.btnCreateField, Qt::LeftButton);
    EXPECT_EQ(f.m.lstFields->count(), 4);
    // 16 standard fields, the 3 of the fixture and the 1 added; the empty name added none.
    EXPECT_EQ(f.fieldsOf(kResistors).size(), 20);
}

// Covers three causes with the same message: a name already taken in other capitals, a table that
// does not exist, and a field name with a dot in it.
TEST(LibraryFields, AddNewRefusalsQuoteBothNames)
{
    const struct {
        const char* table;
        const char* field;
    } cases[] = {{"Resistors", "POWER"}, {"NoSuchTable", "Extra"}, {"Resistors", "bad.name"}};
    for (const auto& c : cases) {
        Maintenance f;
        f.chooseTable(kResistors);
        f.s->TableListCombo->setEditText(QString::fromLatin1(c.table));
        f.m.NewFieldName->setText(QString::fromLatin1(c.field));
        f.p.dialogs.answerMessage(Answer::Ok);
        QTest::mouseClick(f.m.btnCreateField, Qt::LeftButton);
        const ShownDialog& d = f.only();
        // The field comes first and the table second. Passing both to one arg() call fills the
        // places in a single step, so text from one name is not taken for a placeholder.
        EXPECT_EQ(d.text, QStringLiteral("Sorry, the field name '%1' could not be added to the '%2' library\n"
                                         "Please check that the field name has not already been defined \n"
                                         "and that the library is not selected in the Selector panel")
                              .arg(QString::fromLatin1(c.field), QString::fromLatin1(c.table)));
        EXPECT_EQ(d.title, QStringLiteral("Add Field Error"));
        // After a refusal the typed name stays in the box, where success would have cleared it.
        EXPECT_EQ(f.m.NewFieldName->text(), QString::fromLatin1(c.field));
        // Still 16 and 3, so the refused field was not added to Resistors, even where the box
        // named another table.
        EXPECT_EQ(f.fieldsOf(kResistors).size(), 19) << c.field;
        // The field list shows the fields of the table the box names, and nothing when it names none.
        const QStringList listed =
            f.has(QString::fromLatin1(c.table)) ? QStringList{"Value", "Tolerance", "Power"} : QStringList{};
        EXPECT_EQ(items(f.m.lstFields), listed);
    }
}

TEST(LibraryFields, DeleteFieldDropsTheChosenField)
{
    Maintenance f;
    // Tolerance has a value in this row, so the field dropped below is one in use.
    f.addPart(kResistors, {{"Part_Name", "R1"}, {"Tolerance", "5%"}});
    f.chooseTable(kResistors);
    // No field is chosen yet; the click is reported as an error and drops nothing.
    f.p.dialogs.answerMessage(Answer::Ok);
    QTest::mouseClick(f.m.btnDeleteField, Qt::LeftButton);
    EXPECT_EQ(f.only().text, QStringLiteral("Could not delete the specified field\n"
                                            "Please ensure the table is not locked or being accessed by another user"));
    EXPECT_EQ(f.only().title, QStringLiteral("Delete Field Error"));
    EXPECT_EQ(f.fieldsOf(kResistors).size(), 19);

    f.p.dialogs.clear();
    // Row 1 of Value, Tolerance and Power is Tolerance.
    f.m.lstFields->setCurrentRow(1);
    QTest::mouseClick(f.m.btnDeleteField, Qt::LeftButton);
    EXPECT_TRUE(f.p.dialogs.shown().empty());
    EXPECT_FALSE(f.fieldsOf(kResistors).contains(QStringLiteral("Tolerance")));
    EXPECT_EQ(items(f.m.lstFields), (QStringList{"Value", "Power"}));
    // The row outlives the field that was dropped from it.
    EXPECT_EQ(f.stored(kResistors, QStringLiteral("R1"), QStringLiteral("Part_Name")).toString(), QStringLiteral("R1"));
}

// Works on characters and not on the extension: "sqlite" loses "ite" and becomes "sqlmds", and
// ".db" is lost with its dot, which gives "partsmds".
TEST(BackupFileName, ReplacesTheLastThreeCharacters)
{
    EXPECT_EQ(backupFileName(QStringLiteral("/data/bwhex.mdb")), QStringLiteral("/data/bwhex.mds"));
    EXPECT_EQ(backupFileName(QStringLiteral("/data/parts.sqlite")), QStringLiteral("/data/parts.sqlmds"));
    EXPECT_EQ(backupFileName(QStringLiteral("/data/parts.db")), QStringLiteral("/data/partsmds"));
}

TEST(CompactAndBackup, CancelChangesNothing)
{
    Maintenance f;
    f.s->show();
    // The whole file is compared as bytes, so even a change that leaves the tables alike would be
    // noticed.
    const QByteArray before = f.p.dir.read(QStringLiteral("bwhex.mdb"));
    f.p.dialogs.answerMessage(Answer::Cancel);
    QTest::mouseClick(f.m.CompactDatabase, Qt::LeftButton);
    expectMessage(f.only(), QStringLiteral("Please ensure all users are logged off!"), QStringLiteral("Close Database"),
                  MessageIcon::None, MessageButtons::OkCancel);
    EXPECT_TRUE(f.s->isVisible());
    EXPECT_TRUE(f.db().isOpen());
    // Cancel has to come before the backup is started, so no file of that name may appear.
    EXPECT_FALSE(f.p.dir.exists(QStringLiteral("bwhex.mds")));
    EXPECT_EQ(f.p.dir.read(QStringLiteral("bwhex.mdb")), before);
}

TEST(CompactAndBackup, CompactsIntoTheBackupPutsItInPlaceAndEnds)
{
    Maintenance f;
    for (int i = 0; i < 300; ++i)
        f.addPart(kResistors, {{"Part_Name", QStringLiteral("R%1").arg(i)}, {"Notes", QString(200, QLatin1Char('n'))}});
    f.addPart(kCaps, QStringLiteral("C1"));
    // SQLite keeps the pages of deleted rows in the file for reuse, so the file stays large until
    // it is compacted. One row remains to be found afterwards.
    ASSERT_TRUE(f.db().exec(QStringLiteral("DELETE FROM Resistors WHERE Part_Name <> 'R7'")));
    // Measured after the deletion, so that a smaller size later is due to the compaction alone.
    const qint64 sizeBefore = QFile(f.path).size();
    // Compaction must replace an earlier backup.
    f.p.dir.write(QStringLiteral("bwhex.mds"), "an old backup");
    f.s->show();

    // One answer for the request to log off, one for the closing report.
    f.p.dialogs.answerMessage(Answer::Ok);
    f.p.dialogs.answerMessage(Answer::Ok);
    QTest::mouseClick(f.m.CompactDatabase, Qt::LeftButton);
    ASSERT_EQ(f.p.dialogs.shown().size(), 2u);
    const QString backup = f.p.dir.file(QStringLiteral("bwhex.mds"));
    expectMessage(f.p.dialogs.shown()[1],
                  QStringLiteral("The engineering database has been backed up to: \n") + backup +
                      QStringLiteral("\n\nPlease restart the program now"),
                  QStringLiteral("Compress and Backup Operation Complete"), MessageIcon::Information);
    EXPECT_FALSE(f.s->isVisible()) << "the program ends";
    EXPECT_FALSE(f.db().isOpen());

    // The database is the compacted copy, the same as the backup, with every table and row it held.
    EXPECT_EQ(f.p.dir.read(QStringLiteral("bwhex.mdb")), f.p.dir.read(QStringLiteral("bwhex.mds")));
    EXPECT_LT(QFile(f.path).size(), sizeBefore);
    // The program's own connection is closed by now, so the file is read through a new one.
    EngineDb reopened;
    ASSERT_TRUE(reopened.open(f.path));
    EXPECT_TRUE(reopened.hasTable(QStringLiteral("Associations")));
    std::optional<QSqlQuery> q = reopened.query(QStringLiteral("SELECT Part_Name FROM Resistors"));
    ASSERT_TRUE(q && q->next());
    EXPECT_EQ(q->value(0).toString(), QStringLiteral("R7"));
    // R7 is the single row left; the deleted ones do not come back with the copy.
    EXPECT_FALSE(q->next());
    q.reset();
    q = reopened.query(QStringLiteral("SELECT count(*) FROM Caps"));
    ASSERT_TRUE(q && q->next());
    EXPECT_EQ(q->value(0).toInt(), 1);
}

TEST(CompactAndBackup, ThroughTheProductionDialogsOkCompactsAndCancelDoesNothing)
{
    // The message boxes the user sees, each read and answered with a mouse click on its button.
    struct Box {
        QString text, title;
    };
    // Makes a step that notes the box's texts and clicks one of its buttons. The step runs later,
    // during the click under test, so seen must point to a Box that is still alive then.
    const auto press = [](QMessageBox::StandardButton button, Box* seen) {
        return [=](QWidget* w) {
            // The step gets whatever modal widget has come up; something other than a message box
            // fails the test.
            auto* box = qobject_cast<QMessageBox*>(w);
            ASSERT_TRUE(box) << w->metaObject()->className();
            *seen = {box->text(), box->windowTitle()};
            // Fatal if the box lacks this button, for the click needs a real widget.
            ASSERT_TRUE(box->button(button));
            QTest::mouseClick(box->button(button), Qt::LeftButton);
        };
    };
    const QString logOff = QStringLiteral("Please ensure all users are logged off!");
    {  // Cancel: the program goes on with its database as it was.
        ModalSteps steps;  // a box that no step expects is closed and counted
        // Made before the fixture, which takes its address, and given its parent afterwards, since
        // the window exists only once the fixture does.
        QtDialogs real;
        PartsFixture f(&real);
        real.setParent(f.s);
        f.s->show();
        const QByteArray before = f.p.dir.read(QStringLiteral("bwhex.mdb"));
        Box asked;
        // Queued before the click, because the click does not return until the box it opens has
        // been closed.
        steps.then(press(QMessageBox::Cancel, &asked));
        QTest::mouseClick(f.p.parts->maintenance.CompactDatabase, Qt::LeftButton);
        // No pending step means that the expected box came; no unanswered one means that no other
        // box did.
        EXPECT_EQ(steps.pending(), 0);
        EXPECT_EQ(steps.unanswered(), 0);
        EXPECT_EQ(asked.text, logOff);
        EXPECT_EQ(asked.title, QStringLiteral("Close Database"));
        EXPECT_TRUE(f.s->isVisible());
        EXPECT_TRUE(f.db().isOpen());
        EXPECT_FALSE(f.p.dir.exists(QStringLiteral("bwhex.mds")));
        EXPECT_EQ(f.p.dir.read(QStringLiteral("bwhex.mdb")), before);
    }
    // OK: the backup is made and put in place, the report shown, and the program ends.
    ModalSteps steps;
    QtDialogs real;
    PartsFixture f(&real);
    real.setParent(f.s);
    f.addPart(kResistors, QStringLiteral("R1"));
    f.s->show();
    Box asked, told;
    // The steps run in this order: the request to log off, then the report.
    steps.then(press(QMessageBox::Ok, &asked)).then(press(QMessageBox::Ok, &told));
    QTest::mouseClick(f.p.parts->maintenance.CompactDatabase, Qt::LeftButton);
    EXPECT_EQ(steps.pending(), 0);
    EXPECT_EQ(steps.unanswered(), 0);
    // Both Box objects were filled while the click was running and are compared once it has
    // returned.
    EXPECT_EQ(asked.text, logOff);
    EXPECT_EQ(told.title, QStringLiteral("Compress and Backup Operation Complete"));
    EXPECT_EQ(told.text, QStringLiteral("The engineering database has been backed up to: \n") +
                             f.p.dir.file(QStringLiteral("bwhex.mds")) +
                             QStringLiteral("\n\nPlease restart the program now"));
    ASSERT_TRUE(f.p.dir.exists(QStringLiteral("bwhex.mds")));
    EXPECT_EQ(f.p.dir.read(QStringLiteral("bwhex.mdb")), f.p.dir.read(QStringLiteral("bwhex.mds")));
    EXPECT_FALSE(f.s->isVisible()) << "the program ends";
    EXPECT_TRUE(f.p.dialogs.shown().empty()) << "no box went to the scripted dialogs";
}

TEST(CompactAndBackup, AFailureLeavesTheDatabaseIntactAndStillEnds)
{
    const QString failure = QStringLiteral("An error occurred attempting to compress and backup the database\n"
                                           "Please check that you have write access permission to the file\n\n"
                                           "Please restart the program now");
    {  // Another seat is writing: the compaction cannot read the database.
        Maintenance f;
        f.addPart(kResistors, QStringLiteral("R1"));
        f.db().setLockWaitMs(200);
        // Taken before the other connection starts to write; its change is rolled back, so the
        // file must match this again.
        const QByteArray before = f.p.dir.read(QStringLiteral("bwhex.mdb"));
        {
            // A named connection apart from the program's, so that its transaction shuts the
            // program out.
            QSqlDatabase seat = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("writing-seat"));
            seat.setDatabaseName(f.path);
            ASSERT_TRUE(seat.open());
            QSqlQuery lock(seat);
            // An exclusive transaction keeps other connections from reading as well as from
            // writing, so the compaction cannot copy the database.
            ASSERT_TRUE(lock.exec(QStringLiteral("BEGIN EXCLUSIVE")));
            // The deletion is not committed; a copy made now could differ from what the file holds
            // after the rollback.
            ASSERT_TRUE(lock.exec(QStringLiteral("DELETE FROM Resistors")));
            f.s->show();
            f.p.dialogs.answerMessage(Answer::Ok);
            f.p.dialogs.answerMessage(Answer::Ok);
            QTest::mouseClick(f.m.CompactDatabase, Qt::LeftButton);
            ASSERT_TRUE(lock.exec(QStringLiteral("ROLLBACK")));
            // The statement is finished and the connection closed, and the block then destroys
            // both objects, because removeDatabase needs a connection that nothing uses any more.
            lock.finish();
            seat.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("writing-seat"));
        ASSERT_EQ(f.p.dialogs.shown().size(), 2u);
        expectMessage(f.p.dialogs.shown()[1], failure, QStringLiteral("Could not complete operation"),
                      MessageIcon::Information);
        // The program ends after a failure as it does after success.
        EXPECT_FALSE(f.s->isVisible());
        EXPECT_EQ(f.p.dir.read(QStringLiteral("bwhex.mdb")), before);
        EngineDb reopened;
        ASSERT_TRUE(reopened.open(f.path));
        EXPECT_TRUE(reopened.hasTable(kResistors));
    }
    {  // The old backup cannot be removed.
        Maintenance f;
        const QByteArray before = f.p.dir.read(QStringLiteral("bwhex.mdb"));
        // A folder with something in it stands under the backup's name, and it cannot be removed
        // as a file would be.
        ASSERT_TRUE(QDir(f.p.dir.path()).mkpath(QStringLiteral("bwhex.mds/inside")));
        f.p.dialogs.answerMessage(Answer::Ok);
        f.p.dialogs.answerMessage(Answer::Ok);
        QTest::mouseClick(f.m.CompactDatabase, Qt::LeftButton);
        ASSERT_EQ(f.p.dialogs.shown().size(), 2u);
        EXPECT_EQ(f.p.dialogs.shown()[1].text, failure);
        // With the old backup in the way, the database must not have been replaced.
        EXPECT_EQ(f.p.dir.read(QStringLiteral("bwhex.mdb")), before);
    }
}

TEST(LibraryFields, TheFieldListAlwaysBelongsToTheTableTheBoxNames)
{
    const QString zeners = QStringLiteral("Zeners");
    Maintenance f;
    // The 16 standard fields followed by two more. Resistors has a Tolerance too, so dropping it
    // from the wrong table would show.
    TableDef def{zeners, standardLibraryFields()};
    for (const char* attribute : {"Tolerance", "Voltage"})
        def.fields.append({QString::fromLatin1(attribute), FieldType::Text});
    ASSERT_TRUE(f.db().createTable(def));
    f.s->show();
    f.s->selectTab(Selector::TabImportExport);
    // The refresh on showing the panel names the last library, and Zeners sorts after Caps and
    // Resistors.
    ASSERT_EQ(f.s->TableListCombo->currentText(), zeners);
    EXPECT_EQ(items(f.m.lstFields), (QStringList{"Tolerance", "Voltage"})) << "the box's text set by the refresh";

    // Resistors chosen, then the panel shown again: the refresh names Zeners, and the list follows it.
    f.chooseTable(kResistors);
    EXPECT_EQ(items(f.m.lstFields), (QStringList{"Value", "Tolerance", "Power"}));
    // Leaving the panel and returning refreshes the box, which discards the choice of Resistors.
    f.s->selectTab(Selector::TabSelector);
    f.s->selectTab(Selector::TabImportExport);
    EXPECT_EQ(f.s->TableListCombo->currentText(), zeners);
    EXPECT_EQ(items(f.m.lstFields), (QStringList{"Tolerance", "Voltage"}));
    // listedTable must agree with the box, as the field deletion below relies on the two naming
    // the same table.
    EXPECT_EQ(f.m.listedTable(), zeners);

    // "Delete field" then drops the chosen field of the listed table, and no other table's.
    f.choose(f.m.lstFields, QStringLiteral("Tolerance"));
    QTest::mouseClick(f.m.btnDeleteField, Qt::LeftButton);
    EXPECT_TRUE(f.p.dialogs.shown().empty());
    EXPECT_FALSE(f.fieldsOf(zeners).contains(QStringLiteral("Tolerance")));
    // Resistors keeps its field of the same name.
    EXPECT_TRUE(f.fieldsOf(kResistors).contains(QStringLiteral("Tolerance")));

    // After "Delete library" the refreshed box names the last library, and the list shows its fields.
    f.chooseTable(kResistors);
    // Caps replaces Resistors in the box, so Caps is the library that the click deletes.
    f.chooseTable(kCaps);
    f.p.dialogs.answerMessage(Answer::Yes);
    QTest::mouseClick(f.m.btnDeleteTable, Qt::LeftButton);
    ASSERT_FALSE(f.has(kCaps));
    EXPECT_EQ(f.s->TableListCombo->currentText(), zeners);
    // Zeners lost Tolerance above, so Voltage is what is left.
    EXPECT_EQ(items(f.m.lstFields), QStringList{"Voltage"});

    // A name typed that is no table's empties the list, so "Delete field" has nothing to drop.
    f.chooseTable(kResistors);
    f.choose(f.m.lstFields, QStringLiteral("Power"));
    f.s->TableListCombo->setEditText(QStringLiteral("Resist"));
    EXPECT_TRUE(items(f.m.lstFields).isEmpty());
    // Setting the text is enough to list the fields again; no choice from the drop-down is needed.
    f.s->TableListCombo->setEditText(kResistors);
    EXPECT_EQ(items(f.m.lstFields), (QStringList{"Value", "Tolerance", "Power"}));

    // With no database open, the refreshed (empty) box leaves the list empty.
    f.db().close();
    f.p.dialogs.clear();
    // The tab change with the database closed brings up a message, which needs an answer.
    f.p.dialogs.answerMessage(Answer::Ok);
    f.s->selectTab(Selector::TabPreferences);
    EXPECT_EQ(f.s->TableListCombo->currentText(), QString());
    EXPECT_TRUE(items(f.m.lstFields).isEmpty());
}

TEST(AddNewLibraryTable, AllTablesIsMadeAsAnyLibraryIsAndTheNameIsThenTaken)
{
    Maintenance f;
    f.m.NewTableName->setText(QStringLiteral("AllTables"));
    QTest::mouseClick(f.m.AddNewTableButton, Qt::LeftButton);
    EXPECT_TRUE(f.p.dialogs.shown().empty());
    // A lasting table of the database, seen by every seat: seventeen fields, Value last.
    EngineDb other;
    // A second connection to the same file sees the table, which a table private to the first
    // connection would not allow.
    ASSERT_TRUE(other.open(f.path));
    const std::optional<TableDef> made = other.table(QStringLiteral("AllTables"));
    ASSERT_TRUE(made);
    EXPECT_EQ(made->fields.size(), 17);
    EXPECT_EQ(made->fields.last().name, QStringLiteral("Value"));
    // Closed before the clicks that follow, so that it has no part in them.
    other.close();

    // Another "Add new" of the name, in any mix of capitals, finds it.
    for (const char* name : {"AllTables", "ALLTABLES"}) {
        f.p.dialogs.clear();
        f.m.NewTableName->setText(QString::fromLatin1(name));
        f.p.dialogs.answerMessage(Answer::Ok);
        QTest::mouseClick(f.m.AddNewTableButton, Qt::LeftButton);
        // One box and no prompt: the name is refused because of the table made above, in the same
        // capitals or others.
        expectMessage(f.only(), QStringLiteral("Table already exists"), QStringLiteral("Table Name Error"),
                      MessageIcon::Information);
    }
}

TEST(CreateLibraryTable, TheSearchsPrivateTableIgnoresASharedOneAndAddNewDoesNot)
{
    TestFolder dir;
    EngineDb db;
    ASSERT_TRUE(db.open(dir.newDatabase()));
    ScriptedDialogs dialogs;
    // The same name is used in both scopes. This shared table must not stop the private one from
    // being made.
    createLibraryTable(db, dialogs, QStringLiteral("AllTables"), false, TableScope::Shared);
    ASSERT_TRUE(db.hasTable(QStringLiteral("AllTables")));
    EXPECT_FALSE(db.hasPrivateTable(QStringLiteral("AllTables")));

    // The all-libraries search's own table is made beside the shared one, quietly.
    createLibraryTable(db, dialogs, QStringLiteral("AllTables"), true, TableScope::Private);
    EXPECT_TRUE(dialogs.shown().empty());
    // The private table now exists beside the shared one of the same name.
    EXPECT_TRUE(db.hasPrivateTable(QStringLiteral("AllTables")));
    createLibraryTable(db, dialogs, QStringLiteral("alltables"), true, TableScope::Private);
    EXPECT_TRUE(dialogs.shown().empty()) << "quiet: an existing private table is no message";

    // One answer for two calls: the first creates Caps and shows nothing, the second finds it and
    // reports it.
    dialogs.answerMessage(Answer::Ok);
    createLibraryTable(db, dialogs, QStringLiteral("Caps"), false);
    createLibraryTable(db, dialogs, QStringLiteral("caps"), false);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Table already exists"));
    // The definition is still that of the first call, with 16 fields and without Value, as the
    // name is not AllTables.
    EXPECT_EQ(db.table(QStringLiteral("Caps"))->fields.size(), 16);
}

// The cores, without a window: the database, the names and the dialogs.
TEST(MaintenanceCores, DeleteLibraryTableRefusesAsksAndDeletes)
{
    TestFolder dir;
    EngineDb db;
    ASSERT_TRUE(db.open(dir.newDatabase()));
    ASSERT_TRUE(db.createTable({kCaps, standardLibraryFields()}));
    ScriptedDialogs dialogs;
    // The cases share one database and run in order, so the one that deletes Caps has to stay
    // last. In the first, "caps" and "Caps" count as the same library; in the second, two empty
    // names do.
    const struct {
        const char* name;
        const char* active;
        Answer answer;
        DeleteTableResult result;
        const char* message;  // the first message's first words
    } cases[] = {
        {"caps", "Caps", Answer::Ok, DeleteTableResult::Refused, "Cannot delete active table."},
        {"", "", Answer::Ok, DeleteTableResult::Refused, "Cannot delete active table."},
        {"", "Caps", Answer::Ok, DeleteTableResult::Refused, "No Library name selected"},
        {"Caps", "", Answer::No, DeleteTableResult::Declined, "Confirm deletion of database table 'Caps'"},
        {"Caps", "Resistors", Answer::Yes, DeleteTableResult::Failed, "Confirm deletion of database table 'Caps'"},
        {"Caps", "Resistors", Answer::Yes, DeleteTableResult::Deleted, "Confirm deletion of database table 'Caps'"},
    };
    db.setLockWaitMs(200);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        dialogs.clear();
        dialogs.answerMessage(c.answer);
        // Made anew for each case, so the hold of the failing case is gone before the next one
        // deletes the same table.
        TableHold held;  // as this seat's search grid holds the table it shows
        if (c.result == DeleteTableResult::Failed) {
            // The failing case shows a second box after the confirmation and needs an answer for
            // it.
            dialogs.answerMessage(Answer::Ok);
            held = db.hold(kCaps);
        }
        // Takes the library to delete first and the active one second; the two decide whether the
        // call is refused before it asks.
        EXPECT_EQ(deleteLibraryTable(db, dialogs, QString::fromLatin1(c.name), QString::fromLatin1(c.active)),
                  c.result);
        ASSERT_FALSE(dialogs.shown().empty());
        EXPECT_TRUE(dialogs.shown()[0].text.startsWith(QString::fromLatin1(c.message)));
        // Refused, declined and failed calls alike must leave the table in place.
        EXPECT_EQ(db.hasTable(kCaps), c.result != DeleteTableResult::Deleted);
        if (c.result == DeleteTableResult::Failed) {
            EXPECT_EQ(dialogs.shown().size(), 2u);
            EXPECT_EQ(dialogs.shown()[1].title, QStringLiteral("File Access Error"));
        }
    }
}

TEST(MaintenanceCores, FieldsAreListedAddedAndDeleted)
{
    TestFolder dir;
    EngineDb db;
    ScriptedDialogs dialogs;
    // The result is an optional: no value means that there is no such table or no open database,
    // while a table with just the standard fields gives an empty list.
    EXPECT_FALSE(libraryFields(db, kResistors)) << "no database open";
    dialogs.answerMessage(Answer::Ok);
    EXPECT_FALSE(addLibraryField(db, dialogs, kResistors, QStringLiteral("Value")));
    EXPECT_EQ(dialogs.shown().back().title, QStringLiteral("Add Field Error"));

    ASSERT_TRUE(db.open(dir.newDatabase()));
    ASSERT_TRUE(db.createTable({kResistors, standardLibraryFields()}));
    // The table has the 16 standard fields and nothing else, so the list exists but is empty; the
    // name is matched regardless of case.
    EXPECT_EQ(libraryFields(db, QStringLiteral("resistors")), QStringList{});
    EXPECT_FALSE(libraryFields(db, QStringLiteral("Nothing")));

    dialogs.clear();
    EXPECT_TRUE(addLibraryField(db, dialogs, kResistors, QStringLiteral("Value")));
    EXPECT_TRUE(addLibraryField(db, dialogs, kResistors, QStringLiteral("Max Power")));
    // Counts as success and shows no message, so a caller cannot tell from the result whether a
    // field was added.
    EXPECT_TRUE(addLibraryField(db, dialogs, kResistors, QString())) << "an empty name adds nothing";
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(libraryFields(db, kResistors), (QStringList{"Value", "Max Power"}));

    // One name clashes with the field added above, in other capitals; the other is a standard
    // field, which is taken although it is not listed.
    for (const char* refused : {"value", "Part_Name"}) {
        dialogs.clear();
        dialogs.answerMessage(Answer::Ok);
        EXPECT_FALSE(addLibraryField(db, dialogs, kResistors, QString::fromLatin1(refused)));
        EXPECT_EQ(dialogs.shown().size(), 1u);
    }

    // An empty name and an unknown one are refused with a message; "VALUE" drops Value, as field
    // names are matched regardless of case.
    const struct {
        const char* field;
        bool dropped;
    } deletes[] = {{"", false}, {"Nothing", false}, {"VALUE", true}};
    for (const auto& d : deletes) {
        dialogs.clear();
        if (!d.dropped)
            dialogs.answerMessage(Answer::Ok);
        EXPECT_EQ(deleteLibraryField(db, dialogs, kResistors, QString::fromLatin1(d.field)), d.dropped) << d.field;
        // A message appears exactly when nothing was dropped.
        EXPECT_EQ(dialogs.shown().empty(), d.dropped);
        if (!d.dropped) {
            EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Delete Field Error"));
        }
    }
    EXPECT_EQ(libraryFields(db, kResistors), QStringList{"Max Power"});
}

TEST(MaintenanceCores, CompactionCancelledOrDoneWithTheBusyPointerRestored)
{
    TestFolder dir;
    const QString path = dir.newDatabase();
    EngineDb db;
    ASSERT_TRUE(db.open(path));
    ScriptedDialogs dialogs;
    RecordingProgress progress;

    dialogs.answerMessage(Answer::Cancel);
    // Cancelled is the result that lets the program go on, so the database has to be open still.
    EXPECT_EQ(CompactAndBackupDatabase(db, dialogs, path, progress), CompactResult::Cancelled);
    EXPECT_TRUE(db.isOpen());
    EXPECT_FALSE(dir.exists(QStringLiteral("bwhex.mds")));

    dialogs.clear();
    dialogs.answerMessage(Answer::Ok);
    dialogs.answerMessage(Answer::Ok);
    // Ended stands for both success and failure, because the program ends either way; the title of
    // the second box tells them apart.
    EXPECT_EQ(CompactAndBackupDatabase(db, dialogs, path, progress), CompactResult::Ended);
    EXPECT_FALSE(db.isOpen());
    // The busy state must be taken back on success and, as checked further down, on failure.
    EXPECT_FALSE(progress.busy());
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[1].title, QStringLiteral("Compress and Backup Operation Complete"));
    EXPECT_EQ(dir.read(QStringLiteral("bwhex.mds")), dir.read(QStringLiteral("bwhex.mdb")));

    // A database that is not there: reported, and the program still ends.
    dialogs.clear();
    dialogs.answerMessage(Answer::Ok);
    dialogs.answerMessage(Answer::Ok);
    // The database was closed by the previous call, so this also covers a call without an open
    // connection.
    EXPECT_EQ(CompactAndBackupDatabase(db, dialogs, dir.file(QStringLiteral("gone.mdb")), progress),
              CompactResult::Ended);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[1].title, QStringLiteral("Could not complete operation"));
    EXPECT_FALSE(progress.busy());
}
