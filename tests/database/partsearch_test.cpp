// Finding parts on the Selector panel: choosing a library, the criteria, the all-libraries search, the selected
// part and deleting it.

#include "database/connectdatabase.h"
#include "database/librarytables.h"
#include "database/partinfo.h"
#include "database/partsearch.h"
#include "database/recordsetmodel.h"
#include "shell/statuspanels.h"
#include "controlvalues.h"
#include "scripteddialogs.h"
#include "testfolder.h"
#include "testprogram.h"
#include "widgetitems.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace hexlet;
using namespace hexlet::test;

namespace {

using Row = QList<QPair<const char*, QVariant>>;

// The wording a failed search must show, kept in one place because several tests compare the whole
// message text with it. It covers a bad value, a bad operator and a missing Associations table
// alike.
const QString kSelectionError = QStringLiteral("A search string, field name or result for your query could not be found");

// Inserts one record with only the fields given, so a field left out of the row is NULL, which is
// what the NULL cases in the tests rest on. Values are bound to the question marks, so a name such
// as O'NEIL needs no escaping. A failed ASSERT here ends this helper only; the calling test goes
// on.
void addPart(EngineDb& db, const QString& table, const Row& row)
{
    QStringList fields, marks;
    QVariantList values;
    for (const auto& [field, value] : row) {
        // The three lists must grow together, one entry per pair, so that the nth field, mark and
        // value belong to each other. Quoting the name is what lets a field such as Case Size,
        // with its space, be written at all.
        fields << EngineDb::quoteIdentifier(QString::fromLatin1(field));
        marks << QStringLiteral("?");
        values << value;
    }
    DbError err;
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(EngineDb::quoteIdentifier(table), fields.join(','), marks.join(',')),
                        values, &err))
        << err.text.toStdString();
}

// Appends the extra fields after the standard ones, so they also come last in fieldNames(). A test
// that wants only the expected field list can therefore pass an empty table name and never create
// the table.
TableDef library(const QString& name, const QList<FieldDef>& extra = {})
{
    return TableDef{name, standardLibraryFields() + extra};
}

// Two libraries: Capacitors (no Value field) and Resistors (with Value and a field whose name holds a space).
void fillLibraries(const QString& path, bool withAssociations)
{
    // A connection of its own, which ends with this function. The fixtures open the finished
    // database afterwards on theirs, so nothing here keeps a table in use while a test runs.
    EngineDb db;
    EXPECT_TRUE(db.open(path));
    // The new database comes with an Associations table. Dropping it is how tests get a database
    // on which every search is expected to fail.
    if (!withAssociations) {
        EXPECT_TRUE(db.dropTable(QStringLiteral("Associations")));
    }
    EXPECT_TRUE(db.createTable(library(QStringLiteral("Capacitors"))));
    EXPECT_TRUE(db.createTable(library(QStringLiteral("Resistors"), {{QStringLiteral("Value"), FieldType::Text},
                                                                     {QStringLiteral("Case Size"), FieldType::Text}})));
    const QString caps = QStringLiteral("Capacitors"), res = QStringLiteral("Resistors");
    // The mixed case of the names is deliberate test data. Ignoring case, cap-100n comes before
    // CAP-10U because 0 sorts before U; an order that looked at case would put cap-100n last.
    // CAP-NODESC leaves Description NULL, so it drops out as soon as a criterion names that field.
    addPart(db, caps, {{"Part_Name", "CAP-10U"}, {"Description", "Cap 10u"}, {"Comp", "C1206"},
                       {"Symbol", "CAP"}, {"Cost1", 0.5}, {"StemName", "C"}});
    addPart(db, caps, {{"Part_Name", "cap-100n"}, {"Description", "Cap 100n"}, {"Comp", "C0603"},
                       {"Symbol", "CAP"}, {"Cost1", 0.02}, {"StemName", "C"}, {"Info", "cap.pdf"}});
    addPart(db, caps, {{"Part_Name", "CAP-NODESC"}, {"Comp", "C0805"}, {"Symbol", "CAP"}, {"Cost1", 12}});
    // The costs 10, 2.5 and 25 tell a numeric comparison from a text one: as text, 2.5 would count
    // as greater than 10. RES-1K has neither Value nor Status, so it stands for the NULL case in
    // both fields.
    addPart(db, res, {{"Part_Name", "RES-10K"}, {"Description", "Res 10k 1%"}, {"Comp", "R0805"},
                      {"Symbol", "RES"}, {"Cost1", 10}, {"Value", "10k"}, {"Case Size", "0805"},
                      {"Status", 3}});
    addPart(db, res, {{"Part_Name", "RES-4K7"}, {"Description", "Res 4k7 it's 5%"}, {"Comp", "R0603"},
                      {"Symbol", "RES"}, {"Cost1", 2.5}, {"Value", "4k7"}, {"Case Size", "0603"},
                      {"Status", 1}});
    addPart(db, res, {{"Part_Name", "RES-1K"}, {"Description", "Res 1k"}, {"Comp", "R0603"},
                      {"Symbol", "RES"}, {"Cost1", 25}, {"Case Size", "0603"}});
    // A part without a name. It stays out of every search that has a criterion on Part_Name, even
    // one with an empty value, and turns up only when no criterion looks at the name.
    addPart(db, res, {{"Description", "no name"}, {"Comp", "R0603"}, {"Symbol", "RES"}});
}

// The window on those libraries, the database open and the lists filled.
struct Fixture {
    explicit Fixture(bool withAssociations = true) : Fixture(QString(), withAssociations) {}
    // An empty path means a new database filled here. A path handed in is used as it stands, so
    // withAssociations has no effect on it.
    Fixture(const QString& sharedPath, bool withAssociations)
    {
        path = sharedPath.isEmpty() ? p.dir.newDatabase() : sharedPath;
        if (sharedPath.isEmpty())
            fillLibraries(path, withAssociations);
        // Path and ready flag are set before the window is connected. The flag matters later too:
        // the Search button and a double click on a value do nothing while it is false.
        p.state.DatabasePath = path;
        p.state.DatabaseReady = true;
        s = &p.window();
        ConnectDatabase(*s);
        // Drops whatever was recorded while connecting, so a test that counts messages sees only
        // those it caused itself.
        p.dialogs.clear();
    }
    // Moves the current item from code, which signals the change just as a user's choice does, so
    // the library is linked and searched at once. A name that is not listed gives a null item from
    // value(0), leaving nothing current. Because the signal is what does the work, blocking the
    // list's signals moves the highlight alone.
    void choose(const QString& table) { s->PartType->setCurrentItem(s->PartType->findItems(table, Qt::MatchExactly).value(0)); }
    // Fills one criterion row, with n from 0 to 3. The field and operator are typed as edit text,
    // so names that are not in the lists can be given as well. The value is set last, because
    // changing the fourth one starts a search straight away, which must already see the new field
    // and operator.
    void criterion(int n, const QString& field, const QString& op, const QString& value)
    {
        s->FieldCombo[n]->setEditText(field);
        s->Match[n]->setEditText(op);
        s->Field[n]->setText(value);
    }
    // Reads the rows from the search results by database field name, not by grid caption. Status,
    // for example, is the column the grid heads as Code. NULL becomes an empty string, so tests
    // cannot tell the two apart here.
    QStringList column(const char* field) const
    {
        QStringList out;
        const RecordsetModel& m = searchResults(*s);
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.value(r, QString::fromLatin1(field)).toString();
        return out;
    }
    QStringList names() const { return column("Part_Name"); }
    QString status() const { return s->Status->panelText(1); }
    void clickSearch() { QTest::mouseClick(s->Search, Qt::LeftButton); }

    TestProgram p;
    QString path;
    Selector* s = nullptr;
};

QStringList list(std::initializer_list<const char*> texts)
{
    QStringList out;
    for (const char* t : texts)
        out << QString::fromUtf8(t);
    return out;
}

// The same libraries without a window: the database open on its own connection.
struct Core {
    // Builds and fills the database before opening it on this object's own connection. The search
    // functions are then called directly with that connection and the scripted dialogs, with no
    // window involved.
    explicit Core(bool withAssociations = true)
    {
        path = dir.newDatabase();
        fillLibraries(path, withAssociations);
        EXPECT_TRUE(db.open(path));
    }
    // A second seat on a database that another Core made. Nothing is created or filled, so the
    // first Core must outlive this one, as its folder holds the file.
    Core(const QString& sharedPath) : path(sharedPath) { EXPECT_TRUE(db.open(path)); }
    SearchResult one(const QString& table, const char* field, const char* op, const QString& value)
    {
        return searchLibrary(db, {table, {{QString::fromLatin1(field), QString::fromLatin1(op), value}}});
    }
    // The library order is fixed here and decides the row order of the result: all Capacitors
    // found come before all Resistors found.
    SearchResult all(const QList<SearchCriterion>& criteria)
    {
        return searchAllLibraries(db, dialogs, {{QStringLiteral("Capacitors"), QStringLiteral("Resistors")}, criteria});
    }
    // One field of every row found, in order; a NULL reads as empty.
    QStringList column(const SearchResult& r, const char* field) const
    {
        // The result carries a description of its rows rather than their values, so they are read
        // through a temporary model on this Core's connection. A result must be read by the Core
        // that produced it: with AllTables, another connection would see a different table under
        // the same name.
        RecordsetModel m;
        m.show(db, r.rows);
        QStringList out;
        for (int i = 0; i < m.rowCount(); ++i)
            out << m.value(i, QString::fromLatin1(field)).toString();
        return out;
    }
    QStringList names(const SearchResult& r) const { return column(r, "Part_Name"); }

    // Members are destroyed in reverse order, so the connection in db goes before dir, the folder
    // in which its file lies. Keep db declared after dir.
    TestFolder dir;
    QString path;
    EngineDb db;
    ScriptedDialogs dialogs;
};

// The four default criteria with the first one given.
QList<SearchCriterion> fourWith(const char* field, const char* op, const char* value)
{
    // The three fixed criteria have empty values, yet they still filter: an empty value means the
    // field must not be NULL. That is why CAP-NODESC is missing from results that otherwise ask
    // only for names with CAP.
    return {{QString::fromLatin1(field), QString::fromLatin1(op), QString::fromLatin1(value)},
            {QStringLiteral("Description"), QStringLiteral("includes"), QString()},
            {QStringLiteral("Comp"), QStringLiteral("includes"), QString()},
            {QStringLiteral("Symbol"), QStringLiteral("includes"), QString()}};
}

}  // namespace

TEST(PartSearch, ChoosingALibraryListsItsFieldsResetsTheNamesAndShowsEveryNamedPart)
{
    Fixture f;
    // Notes is a marker. Choosing a library has to replace it with Part_Name, so finding Part_Name
    // afterwards shows that the names were reset and not merely left alone.
    f.s->FieldCombo[0]->setEditText(QStringLiteral("Notes"));
    f.choose(QStringLiteral("Resistors"));
    EXPECT_TRUE(f.p.dialogs.shown().empty());
    EXPECT_EQ(f.p.state.LibraryTableName, QStringLiteral("Resistors"));
    // The library built here exists only to list the expected field names: the standard ones, then
    // Value and Case Size. Its empty table name is never used.
    EXPECT_EQ(items(f.s->FieldCombo[2]), library(QString(), {{QStringLiteral("Value"), FieldType::Text},
                                                             {QStringLiteral("Case Size"), FieldType::Text}})
                                             .fieldNames());
    EXPECT_EQ(f.s->FieldCombo[0]->currentText(), QStringLiteral("Part_Name"));
    EXPECT_EQ(f.s->FieldCombo[1]->currentText(), QStringLiteral("Description"));
    EXPECT_EQ(f.s->FieldCombo[2]->currentText(), QStringLiteral("Comp"));
    EXPECT_EQ(f.s->FieldCombo[3]->currentText(), QStringLiteral("Symbol"));
    // Ordered by name ignoring case; the part without a name is not found.
    EXPECT_EQ(f.names(), list({"RES-10K", "RES-1K", "RES-4K7"}));
    EXPECT_EQ(f.status(), QStringLiteral("Found 3 matches"));
    // The grid shows its seventeen columns with their captions and starts on the first row.
    const QAbstractItemModel* m = f.s->DBGrid->model();
    // An ASSERT, because the loop below reads exactly seventeen captions and the later checks
    // address columns by position.
    ASSERT_EQ(m->columnCount(), 17);
    QStringList captions;
    for (int c = 0; c < 17; ++c)
        captions << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions, list({"Part Name", "Description", "Value", "Component", "Part No.", "Code", "Symbol",
                              "Symbol_Alternate", "Info", "InfoType", "Cost1", "Cost2", "Cost3", "Cost4", "Notes",
                              "StemName", "Comp_Alternate"}));
    // Ties the captions to their data for the first row, RES-10K. Column 2 is Value, holding 10k,
    // and column 5, headed Code, holds the Status of 3.
    EXPECT_EQ(m->index(0, 2).data().toString(), QStringLiteral("10k"));
    EXPECT_EQ(m->index(0, 5).data().toInt(), 3);
    EXPECT_EQ(f.s->DBGrid->currentIndex().row(), 0);
}

TEST(PartSearch, OnlyChoosingAnEntryLinksALibrary)
{
    Fixture f;
    // Linking a library would reset this text to Part_Name. That Notes survives the focus event is
    // the visible proof that nothing was linked.
    f.s->FieldCombo[0]->setEditText(QStringLiteral("Notes"));
    // Tabbing into the list makes its first entry current without choosing it: nothing is linked.
    QFocusEvent tabbedIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(f.s->PartType, &tabbedIn);
    EXPECT_TRUE(f.p.state.LibraryTableName.isEmpty());
    EXPECT_EQ(f.s->FieldCombo[0]->currentText(), QStringLiteral("Notes"));
    // Choosing that entry then (Space on the current entry) links and searches it.
    QTest::keyClick(f.s->PartType, Qt::Key_Space);
    EXPECT_EQ(f.p.state.LibraryTableName, QStringLiteral("Capacitors"));
    EXPECT_EQ(f.names(), list({"cap-100n", "CAP-10U", "CAP-NODESC"}));
    // A mouse click on another entry, and the arrow keys, choose as well.
    f.s->show();
    // The panel is shown and brought to the front so that the list has a real layout. Without it
    // visualItemRect() could not give a point at which the click reaches the second entry.
    f.s->bringToFront(f.s->fraSelector);
    QListWidget* types = f.s->PartType;
    // Item views take mouse events on their viewport, and visualItemRect() is in viewport
    // coordinates, so the click is sent there and not to the list itself. Entry 1 is Resistors;
    // the Up key then goes back to entry 0, Capacitors.
    QTest::mouseClick(types->viewport(), Qt::LeftButton, {}, types->visualItemRect(types->item(1)).center());
    EXPECT_EQ(f.p.state.LibraryTableName, QStringLiteral("Resistors"));
    EXPECT_EQ(f.names(), list({"RES-10K", "RES-1K", "RES-4K7"}));
    QTest::keyClick(types, Qt::Key_Up);
    EXPECT_EQ(f.p.state.LibraryTableName, QStringLiteral("Capacitors"));
    EXPECT_EQ(f.names().size(), 3);
    EXPECT_TRUE(f.p.dialogs.shown().empty());
}

TEST(SearchCore, OneCriterionByOperator)
{
    // Each case is one criterion on Resistors. In the patterns a question mark stands for exactly
    // one character, so 1?K finds RES-10K but not RES-1K. The # stands for one digit, so -#K finds
    // RES-1K and RES-4K7 but not RES-10K, which has two digits before its K. Results are listed in
    // name order, where RES-10K comes before RES-1K.
    struct Case {
        const char* field;
        const char* op;
        const char* value;
        QStringList found;  // empty with error: the Selection Error message
        bool error = false;
    } cases[] = {
        {"Part_Name", "includes", "1", list({"RES-10K", "RES-1K"})},
        {"Part_Name", "INCLUDES", "k", list({"RES-10K", "RES-1K", "RES-4K7"})},
        {"Description", "includes", "it's", list({"RES-4K7"})},        // an apostrophe is searched literally
        {"Part_Name", "includes", "1?K", list({"RES-10K"})},            // pattern characters keep their meaning
        {"Part_Name", "includes", "-#K", list({"RES-1K", "RES-4K7"})},
        {"Part_Name", "includes", "[4]", list({"RES-4K7"})},
        {"Cost1", ">=", "10", list({"RES-10K", "RES-1K"})},              // compared as numbers, not as text
        {"Cost1", "<", "10", list({"RES-4K7"})},
        {"Cost1", "=", "2.5", list({"RES-4K7"})},
        {"Status", ">", "1", list({"RES-10K"})},
        {"Part_Name", "=", "res-1k", list({"RES-1K"})},                  // text compares ignoring case
        {"Part_Name", "<=", "RES-1K", list({"RES-10K", "RES-1K"})},
        {"Value", ">", "", list({"RES-10K", "RES-4K7"})},                 // an empty value: the field is not NULL
        {"Case Size", "=", "0603", list({"RES-1K", "RES-4K7"})},          // a field name holding a space
        {"Cost1", "includes", "0", list({"RES-10K"})},                   // a number reads as "10", "25", "2.5"
        {"Cost1", "includes", "5", list({"RES-1K", "RES-4K7"})},
        {"Cost1", ">=", "ten", {}, true},
        {"Description", "includes", "[", {}, true},                     // a pattern that cannot be read
        {"Part_Name", "includes", "RES[-", {}, true},
        {"No Such Field", "includes", "x", {}, true},
        {"Part_Name", "<>", "x", {}, true},
        {"Part_Name", "like", "x", {}, true},
    };
    for (const Case& c : cases) {
        // A fresh database and connection for each case, so no case can depend on a table or hold
        // left by an earlier one.
        Core f;
        const SearchResult r = f.one(QStringLiteral("Resistors"), c.field, c.op, QString::fromUtf8(c.value));
        const std::string what = std::string(c.field) + " " + c.op + " " + c.value;
        // Emptied and failed are separate answers: with the Associations table present, a search
        // reports the grid as emptied even when the criterion then turns out to be unusable.
        EXPECT_TRUE(r.emptied) << what;  // the grid is emptied first, whatever follows
        EXPECT_EQ(r.failed, c.error) << what;
        // The rows are read only after a successful search, as a failed one has no result to
        // compare.
        if (!c.error) {
            EXPECT_EQ(f.names(r), c.found) << what;
        }
    }
    EXPECT_TRUE(Core().dialogs.shown().empty());
}

// The Search button: a failed search shows the Selection Error message, leaves the grid empty and the status as
// it was.
TEST(PartSearch, AFailedSearchEmptiesTheGridAndKeepsTheStatus)
{
    Fixture f;
    // This search succeeds and sets the status to Found 3 matches. The failed search that follows
    // must leave that text standing, although the three rows are gone.
    f.choose(QStringLiteral("Resistors"));
    f.criterion(0, QStringLiteral("Cost1"), QStringLiteral(">="), QStringLiteral("ten"));
    // Answers are queued before the click that brings up the message, since the dialog is answered
    // from the script while the click is still being handled.
    f.p.dialogs.answerMessage(Answer::Ok);
    f.clickSearch();
    ASSERT_EQ(f.p.dialogs.shown().size(), 1u);
    EXPECT_EQ(f.p.dialogs.shown()[0].text, kSelectionError);
    EXPECT_EQ(f.p.dialogs.shown()[0].title, QStringLiteral("Selection Error"));
    EXPECT_EQ(f.p.dialogs.shown()[0].icon, MessageIcon::Information);
    EXPECT_TRUE(f.names().isEmpty());
    EXPECT_EQ(f.status(), QStringLiteral("Found 3 matches"));
}

TEST(PartSearch, FoundTextCountsOneAndNone)
{
    Fixture f;
    f.choose(QStringLiteral("Resistors"));
    // With complex search off, the button uses this first criterion alone. One hit still reads
    // Found 1 matches: the wording does not change for a single row, and only zero has a text of
    // its own.
    f.criterion(0, QStringLiteral("Part_Name"), QStringLiteral("includes"), QStringLiteral("4K7"));
    f.clickSearch();
    EXPECT_EQ(f.status(), QStringLiteral("Found 1 matches"));
    f.criterion(0, QStringLiteral("Part_Name"), QStringLiteral("includes"), QStringLiteral("zzz"));
    f.clickSearch();
    EXPECT_EQ(f.status(), QStringLiteral("No matching records"));
    EXPECT_EQ(f.s->DBGrid->model()->rowCount(), 0);
    EXPECT_TRUE(f.p.dialogs.shown().empty());
}

TEST(PartSearch, ComplexSearchUsesAllFourCriteriaAndShowsTheirRows)
{
    Fixture f;
    f.choose(QStringLiteral("Capacitors"));
    EXPECT_EQ(f.names(), list({"cap-100n", "CAP-10U", "CAP-NODESC"}));
    // The tests ask isHidden() rather than isVisible() because the window is never shown here. A
    // child of an unshown window is not visible whatever its own setting, while isHidden() tells
    // whether the control itself was hidden.
    EXPECT_FALSE(f.s->Field[1]->isHidden() == false);
    f.s->chkComplexSearch->setChecked(true);
    for (int i = 1; i < 4; ++i) {
        EXPECT_TRUE(f.s->Field[i]->isHidden() == false);
        EXPECT_TRUE(f.s->FieldCombo[i]->isHidden() == false);
        EXPECT_TRUE(f.s->Match[i]->isHidden() == false);
    }
    // Only Field1 filled: the default fields of criteria 2 to 4 must not be NULL.
    f.criterion(0, QStringLiteral("Part_Name"), QStringLiteral("includes"), QStringLiteral("cap"));
    f.clickSearch();
    EXPECT_EQ(f.names(), list({"cap-100n", "CAP-10U"}));
    // Replaces Description in the second criterion. Both 0.02 and 0.5 are below 1, so this alone
    // would still let two parts through; the third criterion, 0603 in Comp, is what leaves only
    // cap-100n.
    f.criterion(1, QStringLiteral("Cost1"), QStringLiteral("<"), QStringLiteral("1"));
    f.criterion(2, QStringLiteral("Comp"), QStringLiteral("includes"), QStringLiteral("0603"));
    f.clickSearch();
    EXPECT_EQ(f.names(), list({"cap-100n"}));
    // Typing into the fourth value searches at every change.
    f.s->Field[3]->setText(QStringLiteral("CA"));
    EXPECT_EQ(f.names(), list({"cap-100n"}));
    // No button is pressed here. Every Symbol in this library is CAP, so CA still matches, while
    // CAx matches nothing and the status changes at once.
    f.s->Field[3]->setText(QStringLiteral("CAx"));
    EXPECT_EQ(f.status(), QStringLiteral("No matching records"));
    EXPECT_TRUE(f.p.dialogs.shown().empty());

    // Unticking hides the rows and empties every value; Field4 held text, so that searches again.
    f.s->chkComplexSearch->setChecked(false);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(f.s->Field[i]->text().isEmpty());
        EXPECT_EQ(f.s->Match[i]->currentText(), QStringLiteral("includes"));
        EXPECT_EQ(f.s->Field[i]->isHidden() == false, i == 0);
    }
    EXPECT_EQ(f.s->FieldCombo[1]->currentText(), QStringLiteral("Cost1"));  // the field names stay
    // With complex search off again, only the emptied first criterion counts. CAP-NODESC therefore
    // returns, although Description and the other fields could exclude it before.
    EXPECT_EQ(f.names(), list({"cap-100n", "CAP-10U", "CAP-NODESC"}));
}

TEST(PartSearch, SearchHandlersNeedAChosenLibraryAndSearchNeedsTheDatabaseReady)
{
    Fixture f;
    // With no library chosen, each way of starting a search is tried in turn: the Search button, a
    // double click on a value, typing into the fourth value and Clear All. None may fill the grid,
    // set the status or show a message.
    f.s->Field[0]->setText(QStringLiteral("RES"));
    f.clickSearch();
    QTest::mouseDClick(f.s->Field[0], Qt::LeftButton);
    f.s->Field[3]->setText(QStringLiteral("x"));
    QTest::mouseClick(f.s->btnClearParameters, Qt::LeftButton);
    EXPECT_EQ(f.s->DBGrid->model()->rowCount(), 0);
    EXPECT_TRUE(f.status().isEmpty());
    EXPECT_TRUE(f.p.dialogs.shown().empty());

    f.choose(QStringLiteral("Capacitors"));
    // From here the grid holds Capacitors while the state names Resistors. If either the button or
    // the double click searched in spite of the flag, the rows would change, so the three
    // unchanged capacitor names show that both were ignored.
    f.p.state.DatabaseReady = false;
    // A library chosen on another panel is what the next search reads.
    f.p.state.LibraryTableName = QStringLiteral("Resistors");
    f.s->Field[0]->setText(QStringLiteral("4K"));
    f.clickSearch();
    QTest::mouseDClick(f.s->Field[1], Qt::LeftButton);
    EXPECT_EQ(f.names(), list({"cap-100n", "CAP-10U", "CAP-NODESC"}));
    f.p.state.DatabaseReady = true;
    // The same inputs as before, now with the flag set. The 4K typed earlier finds RES-4K7, which
    // also shows that the table comes from the state and not from the entry highlighted in the
    // list.
    QTest::mouseDClick(f.s->Field[0], Qt::LeftButton);
    EXPECT_EQ(f.names(), list({"RES-4K7"}));
    // "Clear All" searches without looking at DatabaseReady.
    f.p.state.DatabaseReady = false;
    QTest::mouseClick(f.s->btnClearParameters, Qt::LeftButton);
    EXPECT_TRUE(f.s->Field[0]->text().isEmpty());
    EXPECT_EQ(f.names(), list({"RES-10K", "RES-1K", "RES-4K7"}));
    EXPECT_TRUE(f.p.dialogs.shown().empty());
}

TEST(PartSearch, WithoutAssociationsEverySearchFails)
{
    Fixture f(false);
    f.p.dialogs.answerMessage(Answer::Ok);
    f.choose(QStringLiteral("Resistors"));
    EXPECT_EQ(f.p.dialogs.messageTexts(), std::vector<QString>{kSelectionError});
    f.p.dialogs.clear();
    // Two answers, because this button leads to two messages on such a database, where choosing a
    // library leads to one.
    f.p.dialogs.answerMessage(Answer::Ok);
    f.p.dialogs.answerMessage(Answer::Ok);
    QTest::mouseClick(f.s->btnSearchAllLibraries, Qt::LeftButton);
    EXPECT_EQ(f.p.dialogs.messageTexts(), (std::vector<QString>{kSelectionError, kSelectionError}));
}

TEST(PartSearch, AllLibrariesGathersEveryLibrarysRowsInListOrderByAllFourCriteria)
{
    Fixture f;
    f.choose(QStringLiteral("Capacitors"));
    // Symbol replaces Part_Name in the first criterion, so no criterion looks at the name. Both
    // CAP and RES are at or after C, so the symbol excludes nothing and the NULL rule of the other
    // criteria decides: two capacitors and all four resistors remain, six rows in all.
    f.s->FieldCombo[0]->setEditText(QStringLiteral("Symbol"));
    f.s->Match[0]->setEditText(QStringLiteral(">="));
    f.s->Field[0]->setText(QStringLiteral("C"));
    QTest::mouseClick(f.s->btnSearchAllLibraries, Qt::LeftButton);
    EXPECT_TRUE(f.p.dialogs.shown().empty());
    // All four criteria hold although complex search is off: CAP-NODESC has no Description. The part without a
    // name is found, as no criterion looks at the name.
    EXPECT_EQ(f.names(), list({"cap-100n", "CAP-10U", "", "RES-10K", "RES-1K", "RES-4K7"}));
    EXPECT_EQ(f.column("Value"), list({"", "", "", "10k", "", "4k7"}));
    // Both capacitors found do have a StemName of C, and cap-100n has an Info text. Empty columns
    // here mean that these fields are not carried over into the gathered rows, not that the
    // libraries lack them.
    EXPECT_EQ(f.column("StemName"), list({"", "", "", "", "", ""}));
    EXPECT_EQ(f.column("Info"), list({"", "", "", "", "", ""}));
    EXPECT_EQ(f.column("Status"), list({"", "", "", "3", "", "1"}));
    EXPECT_EQ(f.status(), QStringLiteral("Found 6 matches"));
    EXPECT_EQ(f.p.state.LibraryTableName, QStringLiteral("AllTables"));
    EXPECT_EQ(f.s->PartType->currentRow(), -1);
    // The remembered texts are back; the lists hold the second library's fields.
    EXPECT_EQ(f.s->FieldCombo[0]->currentText(), QStringLiteral("Symbol"));
    EXPECT_EQ(f.s->Match[0]->currentText(), QStringLiteral(">="));
    // Eighteen is the field count of Resistors: the standard fields plus Value and Case Size.
    // Capacitors, with the standard fields alone, would give sixteen.
    EXPECT_EQ(f.s->FieldCombo[0]->count(), 18);
    // The gathered rows stay in this seat's AllTables while the grid shows them.
    EXPECT_TRUE(f.p.state.EngineeringDb.hasTable(QStringLiteral("AllTables")));

    // With no library chosen, Delete Part cannot delete.
    f.p.dialogs.answerMessage(Answer::Ok);
    QTest::mouseClick(f.s->DeletePartButton, Qt::LeftButton);
    EXPECT_EQ(f.p.dialogs.messageTexts(),
              std::vector<QString>{QStringLiteral("An error occurred attempting to delete the part")});

    // A search that finds nothing shows no rows and leaves no AllTables behind.
    f.p.dialogs.clear();
    f.s->Field[0]->setText(QStringLiteral("zzz"));
    f.s->Match[0]->setEditText(QStringLiteral("includes"));
    QTest::mouseClick(f.s->btnSearchAllLibraries, Qt::LeftButton);
    EXPECT_EQ(f.s->DBGrid->model()->rowCount(), 0);
    EXPECT_EQ(f.status(), QStringLiteral("No matching records"));
    EXPECT_FALSE(f.p.state.EngineeringDb.hasTable(QStringLiteral("AllTables")));
    EXPECT_TRUE(f.p.dialogs.shown().empty());
}

TEST(PartSearch, AllLibrariesWithOneLibraryLinksThatOne)
{
    Fixture f;
    // A reference to the connection object in the state, not a copy, so it still serves after
    // ConnectDatabase() has connected anew.
    EngineDb& db = f.p.state.EngineeringDb;
    ASSERT_TRUE(db.dropTable(QStringLiteral("Capacitors")));
    // Connecting again refills the list of libraries, which would otherwise still name the dropped
    // table.
    ConnectDatabase(*f.s);
    // Comp differs from the default of this row, Description. Finding it after the search shows
    // that the text was put back after the field lists were refilled.
    f.s->FieldCombo[1]->setEditText(QStringLiteral("Comp"));
    QTest::mouseClick(f.s->btnSearchAllLibraries, Qt::LeftButton);
    EXPECT_TRUE(f.p.dialogs.shown().empty());
    // The field lists hold the one library's fields; the remembered texts are back.
    const QStringList fields = db.table(QStringLiteral("Resistors"))->fieldNames();
    for (QComboBox* combo : f.s->FieldCombo)
        EXPECT_EQ(items(combo), fields);
    EXPECT_EQ(f.s->FieldCombo[1]->currentText(), QStringLiteral("Comp"));
    EXPECT_EQ(f.names(), list({"RES-10K", "RES-1K", "RES-4K7"}));
    EXPECT_EQ(f.status(), QStringLiteral("Found 3 matches"));
}

TEST(PartSearch, AllLibrariesWithNoLibraryCannotLinkButStillSearches)
{
    Fixture f;
    EngineDb& db = f.p.state.EngineeringDb;
    ASSERT_TRUE(db.dropTable(QStringLiteral("Capacitors")));
    ASSERT_TRUE(db.dropTable(QStringLiteral("Resistors")));
    // A table without the standard library fields. It is not offered as a library, so the list is
    // empty although the database does contain a user's table.
    ASSERT_TRUE(db.createTable({QStringLiteral("Notes"), {{QStringLiteral("Text"), FieldType::Text}}}));
    ConnectDatabase(*f.s);
    ASSERT_EQ(f.s->PartType->count(), 0);
    f.s->FieldCombo[1]->setEditText(QStringLiteral("Comp"));
    // Just one message is expected, the one about linking. The search then runs over no libraries
    // at all and ends as an ordinary search without rows, with a status text and no error.
    f.p.dialogs.answerMessage(Answer::Ok);
    QTest::mouseClick(f.s->btnSearchAllLibraries, Qt::LeftButton);
    ASSERT_EQ(f.p.dialogs.shown().size(), 1u);
    EXPECT_EQ(f.p.dialogs.shown()[0].text, QStringLiteral("Could not link to table"));
    EXPECT_EQ(f.p.dialogs.shown()[0].title, QStringLiteral("Data Access Error"));
    EXPECT_EQ(f.p.dialogs.shown()[0].icon, MessageIcon::Critical);
    EXPECT_EQ(f.s->FieldCombo[0]->count(), 0);
    EXPECT_EQ(f.s->FieldCombo[1]->currentText(), QStringLiteral("Comp"));
    EXPECT_TRUE(f.names().isEmpty());
    EXPECT_EQ(f.status(), QStringLiteral("No matching records"));
}

TEST(SearchCore, TwoSeatsSearchingAllLibrariesAtOnceEachSeeTheirOwnRows)
{
    Core a;
    // The second seat: the same file on a connection of its own.
    Core b(a.path);
    // A third seat keeps a shared table of the old name open; neither search may use or drop it.
    EngineDb other;
    ASSERT_TRUE(other.open(a.path));
    ASSERT_TRUE(other.createTable(library(QStringLiteral("AllTables"))));
    addPart(other, QStringLiteral("AllTables"), {{"Part_Name", "STRANGER"}, {"Description", "x"}, {"Comp", "x"},
                                                 {"Symbol", "x"}});
    // Holding the table makes any attempt to drop it fail, as dropping a table in use is refused.
    // The searches below must therefore succeed without touching it.
    TableHold held = other.hold(QStringLiteral("AllTables"));

    const SearchResult first = a.all(fourWith("Part_Name", "includes", "CAP"));
    EXPECT_FALSE(first.failed);
    const SearchResult fromB = b.all(fourWith("Part_Name", "includes", "RES"));
    // The first seat searches again after the second one, and while its own earlier result is
    // still alive. Neither may disturb it: the rows must again be its two capacitors, not the
    // three resistors that the other seat gathered.
    const SearchResult fromA = a.all(fourWith("Part_Name", "includes", "CAP"));
    EXPECT_TRUE(a.dialogs.shown().empty());
    EXPECT_TRUE(b.dialogs.shown().empty());
    EXPECT_FALSE(fromA.failed || fromB.failed);
    EXPECT_EQ(a.names(fromA), list({"cap-100n", "CAP-10U"}));
    EXPECT_EQ(b.names(fromB), list({"RES-10K", "RES-1K", "RES-4K7"}));
    EXPECT_EQ(foundText(fromB.count()), QStringLiteral("Found 3 matches"));
    // Each seat's AllTables holds its own rows; the shared table is untouched.
    const auto count = [](EngineDb& db) {
        auto q = db.query(QStringLiteral("SELECT count(*) FROM AllTables"));
        return q && q->next() ? q->value(0).toInt() : -1;
    };
    EXPECT_EQ(count(a.db), 2);
    EXPECT_EQ(count(b.db), 3);
    EXPECT_EQ(count(other), 1);
}

TEST(SearchCore, AllLibrariesCopiesTheListedFieldsLibraryByLibrary)
{
    Core f;
    const SearchResult r = f.all(fourWith("Symbol", ">=", "C"));
    ASSERT_FALSE(r.failed);
    EXPECT_TRUE(r.emptied);
    EXPECT_TRUE(r.allTablesUsed);
    EXPECT_EQ(r.rows.table, QStringLiteral("AllTables"));
    EXPECT_EQ(f.names(r), list({"cap-100n", "CAP-10U", "", "RES-10K", "RES-1K", "RES-4K7"}));
    EXPECT_EQ(f.column(r, "Comp"), list({"C0603", "C1206", "R0603", "R0805", "R0603", "R0603"}));
    // The nameless resistor has no cost, so its place is empty. Numbers come back in their plain
    // form, 10 and 2.5, with the rows ordered by name within each library.
    EXPECT_EQ(f.column(r, "Cost1"), list({"0.02", "0.5", "", "10", "25", "2.5"}));
    EXPECT_EQ(f.column(r, "Value"), list({"", "", "", "10k", "", "4k7"}));
    // StemName, Info and InfoType are not copied.
    EXPECT_EQ(f.column(r, "StemName"), list({"", "", "", "", "", ""}));
    EXPECT_EQ(f.column(r, "Info"), list({"", "", "", "", "", ""}));
    EXPECT_TRUE(f.db.hasPrivateTable(QStringLiteral("AllTables")));

    // No rows: nothing to show, and AllTables goes.
    const SearchResult none = f.all(fourWith("Part_Name", "includes", "zzz"));
    EXPECT_FALSE(none.failed);
    EXPECT_EQ(none.count(), 0);
    EXPECT_EQ(foundText(none.count()), QStringLiteral("No matching records"));
    EXPECT_FALSE(f.db.hasTable(QStringLiteral("AllTables")));

    // A bad operator fails before anything is copied; a library without a criterion's field fails the copy,
    // and the rows of the libraries before it stay.
    const SearchResult bad = f.all(fourWith("Part_Name", "<>", "x"));
    EXPECT_TRUE(bad.failed);
    EXPECT_FALSE(bad.allTablesUsed);
    // Capacitors lacks Case Size, so the very first copy fails. By then AllTables has been made,
    // hence allTablesUsed is true although the table holds no rows; with the bad operator above,
    // the search failed before reaching that point.
    const SearchResult noField = f.all(fourWith("Case Size", "includes", ""));
    EXPECT_TRUE(noField.failed);
    EXPECT_TRUE(noField.allTablesUsed);
    auto q = f.db.query(QStringLiteral("SELECT count(*) FROM AllTables"));
    ASSERT_TRUE(q && q->next());
    EXPECT_EQ(q->value(0).toInt(), 0);  // Capacitors, first, has no such field
    EXPECT_TRUE(f.dialogs.shown().empty());
}

TEST(SearchCore, WithoutAssociationsNothingIsEmptiedAndEverySearchFails)
{
    Core f(false);
    // An empty value would find every named part on a complete database. Here the search fails
    // before the grid counts as emptied, unlike a search with a bad criterion, which reports both
    // emptied and failed.
    const SearchResult one = f.one(QStringLiteral("Resistors"), "Part_Name", "includes", QString());
    EXPECT_FALSE(one.emptied);
    EXPECT_TRUE(one.failed);
    const SearchResult all = f.all(fourWith("Part_Name", "includes", ""));
    EXPECT_FALSE(all.emptied);
    EXPECT_TRUE(all.failed);
    EXPECT_FALSE(all.allTablesUsed);
    EXPECT_FALSE(f.db.hasTable(QStringLiteral("AllTables")));
}

TEST(SearchCore, TheResultHoldsItsLibraryOnlyWhenItHasRows)
{
    Core f;
    // Not const, because the hold is released further down. A search with rows keeps its library
    // in use for as long as the result lives, so dropping Resistors is refused until release(),
    // while Capacitors, whose search found nothing, can be dropped at once.
    SearchResult found = f.one(QStringLiteral("Resistors"), "Part_Name", "includes", QStringLiteral("RES"));
    EXPECT_TRUE(found.hold.holds());
    SearchResult none = f.one(QStringLiteral("Capacitors"), "Part_Name", "includes", QStringLiteral("zzz"));
    EXPECT_FALSE(none.hold.holds());
    EXPECT_FALSE(f.db.dropTable(QStringLiteral("Resistors")));
    EXPECT_TRUE(f.db.dropTable(QStringLiteral("Capacitors")));
    found.hold.release();
    EXPECT_TRUE(f.db.dropTable(QStringLiteral("Resistors")));
}

TEST(SearchCore, TheLibraryToLink)
{
    const QStringList two = {QStringLiteral("A"), QStringLiteral("B")};
    const QStringList one = {QStringLiteral("A")};
    // The rule the cases spell out: a single search links the chosen library. With none chosen, or
    // for an all-libraries search, the second listed one is linked, or the first if there is no
    // second. An empty list gives an empty name.
    struct Case {
        QStringList listed;
        QString chosen;
        bool all;
        QString linked;
    } cases[] = {
        {two, QStringLiteral("A"), false, QStringLiteral("A")},
        {two, QString(), false, QStringLiteral("B")},  // none chosen: the second
        {two, QStringLiteral("A"), true, QStringLiteral("B")},
        {one, QString(), true, QStringLiteral("A")},    // only one listed: that one
        {one, QStringLiteral("A"), true, QStringLiteral("A")},
        {{}, QString(), true, QString()},
    };
    for (const Case& c : cases)
        EXPECT_EQ(libraryToLink(c.listed, c.chosen, c.all), c.linked) << c.listed.join(',').toStdString() << c.all;
}

TEST(PartSearch, AReconnectKeepsTheRowsTheGridShows)
{
    Fixture f;
    // All criteria are at their defaults, so the four named fields must not be NULL. That leaves
    // out CAP-NODESC and the nameless resistor and gives five rows from the two libraries.
    QTest::mouseClick(f.s->btnSearchAllLibraries, Qt::LeftButton);
    const QStringList found = list({"cap-100n", "CAP-10U", "RES-10K", "RES-1K", "RES-4K7"});
    ASSERT_EQ(f.names(), found);
    // As after "Add new" library table: this seat's AllTables goes with the old connection, its rows do not.
    ConnectDatabase(*f.s);
    EXPECT_EQ(f.names(), found);
    EXPECT_EQ(f.column("Value"), list({"", "", "10k", "", "4k7"}));
    // Row 3, counted from 0, is RES-1K. Reading the selected part goes back to the table behind
    // the grid, so this works only if AllTables exists on the new connection too, not just the
    // values on display.
    f.s->DBGrid->setCurrentIndex(f.s->DBGrid->model()->index(3, 0));
    ReadSelectedPart(*f.s);
    EXPECT_EQ(f.p.state.SelectedPartName, QStringLiteral("RES-1K"));
    EXPECT_TRUE(f.p.state.EngineeringDb.hasPrivateTable(QStringLiteral("AllTables")));
    // The next all-libraries search starts afresh.
    f.criterion(0, QStringLiteral("Part_Name"), QStringLiteral("includes"), QStringLiteral("CAP"));
    QTest::mouseClick(f.s->btnSearchAllLibraries, Qt::LeftButton);
    EXPECT_EQ(f.names(), list({"cap-100n", "CAP-10U"}));

    // A library's rows are read from the library itself, on the new connection as on the old.
    f.s->Field[0]->clear();
    f.choose(QStringLiteral("Resistors"));
    ConnectDatabase(*f.s);
    EXPECT_EQ(f.names(), list({"RES-10K", "RES-1K", "RES-4K7"}));
    EXPECT_TRUE(f.p.dialogs.shown().empty());
}

TEST(PartSearch, AfterALargeResultTheGridKeepsItsRowHeader)
{
    Fixture f;
    EngineDb& db = f.p.state.EngineeringDb;
    // The recursion yields 0 to 20000 inclusive, which is 20001 records. Together with the three
    // capacitors already there the grid must show 20004 rows. The new records have nothing but a
    // name, which is enough for the search run on choosing a library.
    ASSERT_TRUE(db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                                       "INSERT INTO Capacitors (Part_Name) SELECT printf('C%05d', i) FROM n")));
    // Height and visibility are noted before the large result, as the values to which the header
    // must return once a small library is shown again.
    const int rowHeight = f.s->DBGrid->verticalHeader()->defaultSectionSize();
    const bool hidden = f.s->DBGrid->verticalHeader()->isHidden();
    f.choose(QStringLiteral("Capacitors"));
    ASSERT_EQ(f.s->DBGrid->model()->rowCount(), 20004);
    f.choose(QStringLiteral("Resistors"));
    // The header is asked for again instead of being kept from before, so the checks apply to
    // whichever header the grid has after the change of library.
    QHeaderView* after = f.s->DBGrid->verticalHeader();
    EXPECT_EQ(after->defaultSectionSize(), rowHeight);
    EXPECT_EQ(after->count(), 3);
    EXPECT_EQ(after->isHidden(), hidden);
    EXPECT_EQ(f.names(), list({"RES-10K", "RES-1K", "RES-4K7"}));
    EXPECT_EQ(f.s->DBGrid->currentIndex().row(), 0);
}

TEST(SelectedPart, ReadsTheCurrentRowAndRefusesAnEmptyGrid)
{
    Fixture f;
    f.p.dialogs.answerMessage(Answer::Ok);
    // A name left from an earlier selection. The refusal must clear it, so that nothing afterwards
    // can act on a part the grid does not show.
    f.p.state.SelectedPartName = QStringLiteral("earlier");
    QTest::mouseClick(f.s->DeletePartButton, Qt::LeftButton);
    ASSERT_EQ(f.p.dialogs.shown().size(), 1u);
    EXPECT_EQ(f.p.dialogs.shown()[0].text, QStringLiteral("Nothing selected"));
    EXPECT_EQ(f.p.dialogs.shown()[0].title, QStringLiteral("Selection Error"));
    EXPECT_EQ(f.p.dialogs.shown()[0].icon, MessageIcon::Information);
    EXPECT_TRUE(f.p.state.SelectedPartName.isEmpty());

    f.choose(QStringLiteral("Capacitors"));
    // Only the row counts; the column is set to 3 to show that any cell of the row will do. Row 1
    // is CAP-10U, after cap-100n.
    f.s->DBGrid->setCurrentIndex(f.s->DBGrid->model()->index(1, 3));
    ReadSelectedPart(*f.s);
    // A reference, so the checks after the second ReadSelectedPart() see the updated state.
    const AppState& st = f.p.state;
    EXPECT_EQ(st.SelectedPartName, QStringLiteral("CAP-10U"));
    EXPECT_EQ(st.SelectedComp, QStringLiteral("C1206"));
    EXPECT_EQ(st.SelectedSymbol, QStringLiteral("CAP"));
    EXPECT_EQ(st.SelectedCompAlternate, QString());
    EXPECT_EQ(st.SelectedStemName, QStringLiteral("C"));
    // The reference is the stem name followed by 1: stem C gives C1. CAP-NODESC has no stem name,
    // so the check further down expects a bare 1.
    EXPECT_EQ(st.NewComponentRef, QStringLiteral("C1"));
    f.s->DBGrid->setCurrentIndex(f.s->DBGrid->model()->index(2, 0));
    ReadSelectedPart(*f.s);
    EXPECT_EQ(st.SelectedPartName, QStringLiteral("CAP-NODESC"));
    EXPECT_EQ(st.NewComponentRef, QStringLiteral("1"));
}

TEST(SelectedPartCore, ReadsTheRowAfreshByItsRowId)
{
    Core f;
    RecordsetModel grid;
    // The search result is a temporary that ends with this statement. The model must therefore
    // keep what it needs to find its rows again by itself.
    grid.show(f.db, f.one(QStringLiteral("Capacitors"), "Part_Name", "includes", {}).rows);
    ASSERT_EQ(grid.rowCount(), 3);
    const std::optional<SelectedPart> part = readGridPart(grid, 1);
    ASSERT_TRUE(part);
    EXPECT_EQ(part->name, QStringLiteral("CAP-10U"));
    EXPECT_EQ(part->comp, QStringLiteral("C1206"));
    EXPECT_EQ(part->compAlternate, QString());  // NULL reads as empty
    EXPECT_EQ(part->symbol, QStringLiteral("CAP"));
    EXPECT_EQ(part->symbolAlternate, QString());
    EXPECT_EQ(part->stemName, QStringLiteral("C"));
    // Another seat changes one row and deletes another after the grid showed them.
    EngineDb other;
    ASSERT_TRUE(other.open(f.path));
    ASSERT_TRUE(other.exec(QStringLiteral("UPDATE Capacitors SET Comp = 'C0402' WHERE Part_Name = 'CAP-10U'")));
    ASSERT_TRUE(other.exec(QStringLiteral("DELETE FROM Capacitors WHERE Part_Name = 'CAP-NODESC'")));
    // The grid was filled before the other seat's change, so C0402 can only come from the table
    // itself. The deleted row then gives no part at all, just as row 3, one past the last, and row
    // -1 do.
    EXPECT_EQ(readGridPart(grid, 1)->comp, QStringLiteral("C0402"));
    EXPECT_FALSE(readGridPart(grid, 2));
    EXPECT_FALSE(readGridPart(grid, 3));
    EXPECT_FALSE(readGridPart(grid, -1));
}

namespace {

// A double click as the window system delivers it: press and release, then the double click and its release.
void doubleClick(QTableView* grid, QPoint at)
{
    // The events go to the viewport, where item views receive the mouse, and the point is in
    // viewport coordinates, as visualRect() returns them.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, at);
}

}  // namespace

TEST(SelectedPart, DoubleClickOnTheGridRunsMoreInformation)
{
    Fixture f;
    // The window has to be shown and its panel in front, as the test later clicks at the position
    // of a real row.
    f.s->show();
    f.s->bringToFront(f.s->fraSelector);
    // An empty grid: the double click reads no part and opens no window, even with a part selected earlier.
    f.choose(QStringLiteral("Capacitors"));
    f.criterion(0, QStringLiteral("Part_Name"), QStringLiteral("includes"), QStringLiteral("zzz"));
    f.clickSearch();
    ASSERT_EQ(f.s->DBGrid->model()->rowCount(), 0);
    f.p.state.SelectedPartName = QStringLiteral("earlier");
    f.p.dialogs.answerMessage(Answer::Ok);
    doubleClick(f.s->DBGrid, QPoint(20, 20));
    EXPECT_EQ(f.p.dialogs.messageTexts(), std::vector<QString>{QStringLiteral("Nothing selected")});
    EXPECT_TRUE(f.p.state.SelectedPartName.isEmpty());
    // loaded() gives the window only if it has been opened, so null here means that the double
    // click on the empty grid did not get that far.
    EXPECT_EQ(f.p.parts->partInfo.loaded(), nullptr);

    // A row: the window shows the part of that row.
    f.p.dialogs.clear();
    f.s->Field[0]->clear();
    f.clickSearch();
    QTableView* grid = f.s->DBGrid;
    doubleClick(grid, grid->visualRect(grid->model()->index(1, 0)).center());
    EXPECT_TRUE(f.p.dialogs.shown().empty());
    EXPECT_EQ(f.p.state.SelectedPartName, QStringLiteral("CAP-10U"));
    MoreInfo* w = f.p.parts->partInfo.loaded();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->infPartName->text(), QStringLiteral("CAP-10U"));
}

TEST(DeleteCore, DeletesExactlyTheNamedPartAfterAsking)
{
    // The names contain characters that mean something in SQL text or in search patterns. Each
    // must be taken literally when deleting. The last name differs from the stored RES-1K only in
    // case and must still delete that record.
    for (const char* name : {"O'NEIL", "R*", "R?", "R#", "RES-1K", "res-1k"}) {
        Core f;
        // The decoys are what a pattern would hit by mistake: R# taken as a pattern would also
        // cover R1 and R2, and R? would cover RA as well. The name under test is left out here, so
        // that it is stored exactly once.
        for (const char* other : {"O'NEIL", "R*", "R?", "R#", "R1", "RA", "R2"})
            if (QString::fromLatin1(other) != QLatin1String(name))
                addPart(f.db, QStringLiteral("Resistors"), {{"Part_Name", other}, {"Description", "d"}});
        // RES-1K is among the filled libraries already. Adding it, or its lower-case form, again
        // would make two records of the same name and spoil the check that exactly one goes.
        if (QString::fromLatin1(name).compare(QLatin1String("RES-1K"), Qt::CaseInsensitive) != 0)
            addPart(f.db, QStringLiteral("Resistors"), {{"Part_Name", name}, {"Description", "target"}});
        // Reads the names through a new search each time it is called, so the comparison is with
        // what the table holds before and after the deletion, in the same order.
        const auto stored = [&] { return f.names(f.one(QStringLiteral("Resistors"), "Part_Name", "includes", {})); };
        const QStringList before = stored();
        f.dialogs.answerMessage(Answer::Yes);
        EXPECT_EQ(deletePart(f.db, f.dialogs, QStringLiteral("Resistors"), QString::fromLatin1(name)),
                  PartDeletion::Deleted)
            << name;
        ASSERT_EQ(f.dialogs.shown().size(), 1u) << name;
        EXPECT_EQ(f.dialogs.shown()[0].text, QStringLiteral("Confirm deletion of ") + QString::fromLatin1(name));
        EXPECT_EQ(f.dialogs.shown()[0].title, QStringLiteral("Confirm Delete"));
        EXPECT_EQ(f.dialogs.shown()[0].buttons, MessageButtons::YesNo);
        EXPECT_EQ(f.dialogs.shown()[0].icon, MessageIcon::None);
        QStringList expected = before;
        // Only the one record goes; the name is compared ignoring case, with no pattern meaning.
        for (int i = 0; i < expected.size(); ++i)
            if (expected[i].compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
                expected.removeAt(i);
                // Stops at the first match, since one confirmation removes one record.
                break;
            }
        EXPECT_EQ(stored(), expected) << name;
    }
}

TEST(DeleteCore, NoDeletesNothingAndAMissingPartOrTableFails)
{
    Core f;
    f.dialogs.answerMessage(Answer::No);
    EXPECT_EQ(deletePart(f.db, f.dialogs, QStringLiteral("Resistors"), QStringLiteral("RES-1K")), PartDeletion::Declined);
    // Asked, then refused: the name is not in that library.
    f.dialogs.answerMessage(Answer::Yes);
    // RES-1K does exist, but in Resistors. The question is asked before the record is found to be
    // missing, so this case adds a second dialog, while the unknown table below fails before any
    // question and leaves the count at two.
    EXPECT_EQ(deletePart(f.db, f.dialogs, QStringLiteral("Capacitors"), QStringLiteral("RES-1K")), PartDeletion::Failed);
    EXPECT_EQ(f.dialogs.shown().size(), 2u);
    // No such table: nothing is asked.
    EXPECT_EQ(deletePart(f.db, f.dialogs, QStringLiteral("Nowhere"), QStringLiteral("RES-1K")), PartDeletion::Failed);
    EXPECT_EQ(f.dialogs.shown().size(), 2u);
    EXPECT_EQ(f.names(f.one(QStringLiteral("Resistors"), "Part_Name", "includes", {})),
              list({"RES-10K", "RES-1K", "RES-4K7"}));
}

TEST(DeletePart, NoKeepsEverythingAndAMissingOrDuplicatedPartIsHandled)
{
    Fixture f;
    EngineDb& db = f.p.state.EngineeringDb;
    // A second record with the name RES-10K. Both sort first, so the row that is current after
    // choosing the library is one of the twins.
    addPart(db, QStringLiteral("Resistors"), {{"Part_Name", "RES-10K"}, {"Description", "twin"}});
    f.choose(QStringLiteral("Resistors"));
    EXPECT_EQ(f.names(), list({"RES-10K", "RES-10K", "RES-1K", "RES-4K7"}));
    f.p.dialogs.answerMessage(Answer::No);
    QTest::mouseClick(f.s->DeletePartButton, Qt::LeftButton);
    EXPECT_EQ(f.names().size(), 4);
    // One confirmation deletes one of two records of the same name.
    f.p.dialogs.answerMessage(Answer::Yes);
    QTest::mouseClick(f.s->DeletePartButton, Qt::LeftButton);
    EXPECT_EQ(f.names(), list({"RES-10K", "RES-1K", "RES-4K7"}));

    // The grid shows Resistors but Capacitors is chosen: asked, then refused.
    f.p.dialogs.clear();
    {
        // Blocking the list's signals moves the highlight to Capacitors without linking or
        // searching it, which leaves the grid on Resistors. Delete Part takes the library from the
        // highlighted entry, so it looks for a resistor among the capacitors.
        const QSignalBlocker quiet(f.s->PartType);
        f.choose(QStringLiteral("Capacitors"));
    }
    f.p.dialogs.answerMessage(Answer::Yes);
    // The second answer is for the error message that follows the confirmed but impossible
    // deletion.
    f.p.dialogs.answerMessage(Answer::Ok);
    QTest::mouseClick(f.s->DeletePartButton, Qt::LeftButton);
    ASSERT_EQ(f.p.dialogs.shown().size(), 2u);
    EXPECT_EQ(f.p.dialogs.shown()[1].text, QStringLiteral("Unable to delete record"));
    EXPECT_EQ(f.p.dialogs.shown()[1].title, QStringLiteral("Access Error"));
    EXPECT_EQ(f.p.dialogs.shown()[1].icon, MessageIcon::Critical);
    EXPECT_EQ(f.names(), list({"RES-10K", "RES-1K", "RES-4K7"}));
    // The state still named Resistors when the button was pressed, because the change of entry was
    // silent. The deletion has since taken over the highlighted library.
    EXPECT_EQ(f.p.state.LibraryTableName, QStringLiteral("Capacitors"));
}

TEST(DeleteCore, AnAttributeNamedRowIdDoesNotChangeWhichRecordGoes)
{
    Core f;
    EngineDb& db = f.db;
    const QString res = QStringLiteral("Resistors");
    // Every record holds the same value in a user field named like the engine's row id.
    ASSERT_TRUE(db.addField(res, {QStringLiteral("RowID"), FieldType::Text}));
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Resistors SET \"RowID\" = '7'")));
    f.dialogs.answerMessage(Answer::Yes);
    EXPECT_EQ(deletePart(db, f.dialogs, res, QStringLiteral("RES-10K")), PartDeletion::Deleted);
    EXPECT_EQ(f.names(f.one(res, "Part_Name", "includes", {})), list({"RES-1K", "RES-4K7"}));
    // Counts all records, including the nameless one that the name search above cannot show: four
    // resistors less one makes three.
    auto q = db.query(QStringLiteral("SELECT count(*) FROM Resistors"));
    ASSERT_TRUE(q && q->next());
    EXPECT_EQ(q->value(0).toInt(), 3) << "only the one record is deleted";
}

TEST(PartSearch, TheGridKeepsItsLibraryInUse)
{
    Fixture f;
    f.choose(QStringLiteral("Resistors"));
    DbError err;
    // The rows on display keep their library in use, so dropping it is refused as Locked. Once the
    // grid moves on to Capacitors that hold is gone, and the same drop succeeds.
    EXPECT_FALSE(f.p.state.EngineeringDb.dropTable(QStringLiteral("Resistors"), &err));
    EXPECT_EQ(err.kind, DbErrorKind::Locked);
    f.choose(QStringLiteral("Capacitors"));
    EXPECT_TRUE(f.p.state.EngineeringDb.dropTable(QStringLiteral("Resistors")));
}

TEST(PartSearch, ComplexSearchTickedByTheControlFileShowsItsRowsAtStartUp)
{
    // Uses the program directly instead of Fixture, because this test is about the real start,
    // which reads the settings, and Fixture sets the state by hand.
    TestProgram p;
    const QString path = p.dir.newDatabase();
    {
        // The inner block ends this connection before the program starts and opens the same
        // database.
        EngineDb db;
        ASSERT_TRUE(db.open(path));
        ASSERT_TRUE(db.createTable(library(QStringLiteral("Resistors"))));
    }
    Preferences v = designDefaults(path);
    v.ComplexSearch = 1;
    // The control file must be written before start(), as the ticked box is expected to come from
    // it. Nothing in the test touches the check box itself.
    p.writeControlFile(controlFileLines(v, QStringLiteral("today")));
    Selector& s = p.start();
    EXPECT_TRUE(p.dialogs.shown().empty());
    EXPECT_TRUE(s.chkComplexSearch->isChecked());
    // Starts at 1 because the first criterion row is shown whether complex search is on or off;
    // only the other three depend on it.
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(s.Field[i]->isHidden() || s.FieldCombo[i]->isHidden() || s.Match[i]->isHidden());
}
