// The Part Information window: showing an existing part or a new part's template, the attribute grid and its cell
// editor, "Update", and opening the information source.

#include "database/partinfo.h"
#include "database/partsearch.h"
#include "database/recordsetmodel.h"
#include "partsfixture.h"
#include "platform/twips.h"
#include "widgetitems.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>

using namespace hexlet;
using namespace hexlet::test;

namespace {

const QString kResistors = QStringLiteral("Resistors");

using Fields = QList<QPair<QString, QVariant>>;

// The record most tests start from. Tolerance is left out on purpose: the column exists in the
// library, so it stays NULL and gives the attribute grid one empty value between two filled ones.
Fields r1Fields()
{
    // The values are chosen to be told apart on screen: each cost differs, Cost4 is a whole number
    // so that it must show as "2" without decimals, and "web" is in small letters to exercise the
    // comparison that ignores case.
    return {{"Part_Name", "R1"},           {"Part_Number", "PN-1"},   {"Description", "Resistor 1k"},
            {"Comp", "RES0805"},           {"Comp_Alternate", "RES0603"}, {"Symbol", "RES"},
            {"Symbol_Alternate", "RESALT"}, {"StemName", "R"},          {"Info", "http://example.com/r1"},
            {"InfoType", "web"},           {"Cost1", 0.05},           {"Cost2", 0.04},
            {"Cost3", 0.03},               {"Cost4", 2},              {"Notes", "first line"},
            {"Status", 2},                 {"Value", "1k"},           {"Power", "abc"}};
}

// Adds one stored part, R1, and control over which row counts as selected, so that tests can open
// the window without first running a search.
struct PartInfo : PartsFixture {
    // The replaced hook runs while the "More information" click is handled and copies selectedRow
    // into the shared state. It captures `this`, so the fixture must stay at the address where it
    // was built.
    PartInfo()
    {
        addPart(kResistors, r1Fields());
        // The search grid's current row, as reading the selected part leaves it.
        s->hooks.ReadSelectedPart = [this] { p.state.SelectedPartName = selectedRow; };
    }
    // "More information" for `name`, with Resistors chosen on the Selector panel.
    MoreInfo& showExisting(const QString& name = QStringLiteral("R1"))
    {
        choose(s->PartType, kResistors);
        // Must be set before the click, since the hook reads it during the click.
        selectedRow = name;
        QTest::mouseClick(s->GetMoreInfoButton, Qt::LeftButton);
        MoreInfo* w = p.parts->partInfo.loaded();
        // EXPECT is used because gtest's ASSERT macros work only in functions that return void.
        EXPECT_TRUE(w && w->isVisible());
        return *w;
    }
    // Returns the two texts of a grid row. A cell without an item gives a null QString, which Qt
    // compares equal to an empty one, so a missing item and a blank item look the same to the
    // callers.
    QStringList gridRow(MoreInfo& w, int row)
    {
        QStringList out;
        for (int c = 0; c < 2; ++c)
            out << (w.grdAttribs->item(row, c) ? w.grdAttribs->item(row, c)->text() : QString());
        return out;
    }
    // The click goes to the viewport and not to the table, because visualRect() is in viewport
    // coordinates; sent to the table itself it would be off by the size of any frame or header.
    void clickCell(MoreInfo& w, int row, int col)
    {
        QTableWidget* g = w.grdAttribs;
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(row, col)).center());
    }
    // Ends an edit by sending the focus-out event straight to the text box, so the result does not
    // depend on the window system really moving the focus. sendEvent() is synchronous: the editor
    // has handled the event when this returns.
    void leaveEditor(MoreInfo& w)
    {
        // This leaves only the helper when it fails; the calling test goes on.
        ASSERT_TRUE(w.cellEditor());
        QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
        QApplication::sendEvent(w.cellEditor()->Text1, &out);
    }
    QString selectedRow;
};

}  // namespace

TEST(PartInformation, MoreInformationShowsTheSelectedPartBesideTheMainWindow)
{
    PartInfo f;
    // A position away from the origin, so that the check below can tell an offset from the main
    // window from a fixed screen position.
    f.s->move(200, 150);
    MoreInfo& w = f.showExisting();
    EXPECT_TRUE(f.p.dialogs.shown().empty());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Part Information"));
    EXPECT_EQ(w.pos(), f.s->pos() + QPoint(px(1000), px(1000)));

    EXPECT_EQ(w.infPartName->text(), QStringLiteral("R1"));
    EXPECT_EQ(w.infPartNumber->text(), QStringLiteral("PN-1"));
    EXPECT_EQ(w.infDescription->text(), QStringLiteral("Resistor 1k"));
    EXPECT_EQ(w.infComp->text(), QStringLiteral("RES0805"));
    EXPECT_EQ(w.infCompAlternate->text(), QStringLiteral("RES0603"));
    EXPECT_EQ(w.infSymbol->text(), QStringLiteral("RES"));
    EXPECT_EQ(w.infSymbolAlternate->text(), QStringLiteral("RESALT"));
    EXPECT_EQ(w.infStemName->text(), QStringLiteral("R"));
    EXPECT_EQ(w.infInformation->text(), QStringLiteral("http://example.com/r1"));
    // Cost is indexed from zero: Cost[0] shows the field Cost1 and Cost[3] shows Cost4.
    EXPECT_EQ(w.Cost[0]->text(), QStringLiteral("0.05"));
    EXPECT_EQ(w.Cost[3]->text(), QStringLiteral("2"));
    EXPECT_EQ(w.Status->currentText(), QStringLiteral("2"));
    EXPECT_EQ(w.Notes->toPlainText(), QStringLiteral("first line"));
    // "web" in small letters chooses Web.
    EXPECT_TRUE(w.InfoOptions[0]->isChecked());

    // The attribute grid: a header row, then each field from the seventeenth on; NULL shows empty.
    ASSERT_EQ(w.grdAttribs->rowCount(), 4);
    EXPECT_EQ(f.gridRow(w, 0), (QStringList{"Attribute Name", "Value"}));
    EXPECT_EQ(f.gridRow(w, 1), (QStringList{"Value", "1k"}));
    EXPECT_EQ(f.gridRow(w, 2), (QStringList{"Tolerance", ""}));
    EXPECT_EQ(f.gridRow(w, 3), (QStringList{"Power", "abc"}));
    EXPECT_EQ(w.grdAttribs->columnWidth(0), px(1450));

    // An existing part: only "Update" writes; the part name cannot be changed.
    EXPECT_FALSE(w.AddNewPartButton->isEnabled());
    EXPECT_TRUE(w.UpdatePartButton->isEnabled());
    EXPECT_FALSE(w.infPartName->isEnabled());
    // The component box is enabled but read-only for an existing part, whereas a new part has it
    // disabled.
    EXPECT_TRUE(w.infComp->isEnabled());
    EXPECT_TRUE(w.infComp->isReadOnly());
    // Showing a part must not count as editing; the flag is set once a cell editor opens, and
    // "Update" depends on it for the attributes.
    EXPECT_FALSE(w.AttributesEdited);
}

TEST(PartInformation, PartNamesWithPatternCharactersAreFoundExactly)
{
    PartInfo f;
    // Several of these are decoys. Read as a pattern, "R?" would also match R1 and RX, "R#1" would
    // match R11, "R[1]" would match R1, and "R_" or "R%" would match many. The quote in "R'1"
    // would end an SQL text literal too early if it were not handled.
    for (const char* name : {"R'1", "R*", "R?", "R#1", "R11", "RX", "R[1]", "R%", "R_"})
        f.addPart(kResistors, QString::fromLatin1(name));
    // The last name, "r'1", was never added; it has to find R'1, which is why both sides are
    // lowered before they are compared.
    for (const char* name : {"R'1", "R*", "R?", "R#1", "R[1]", "R%", "R_", "r'1"}) {
        MoreInfo& w = f.showExisting(QString::fromLatin1(name));
        // Exactly one row proves that the name was matched literally: a pattern would bring in the
        // decoys, and a failed lookup would give none.
        ASSERT_EQ(w.recordset().rows.size(), 1) << name;
        // Names compare as the database compares text, ignoring case.
        EXPECT_EQ(w.infPartName->text().toLower(), QString::fromLatin1(name).toLower()) << name;
    }
    EXPECT_TRUE(f.p.dialogs.shown().empty());
}

TEST(PartInformation, NothingSelectedOrNoLibraryChosenShowsNoWindow)
{
    {  // Reading the selected part failed: it reported that itself; the button does nothing more.
        PartInfo f;
        f.choose(f.s->PartType, kResistors);
        // The hook then leaves the selected name empty, as a failed read of the selected part
        // would.
        f.selectedRow.clear();
        QTest::mouseClick(f.s->GetMoreInfoButton, Qt::LeftButton);
        // The window is not even created, so there is nothing to hide later.
        EXPECT_EQ(f.p.parts->partInfo.loaded(), nullptr);
        EXPECT_TRUE(f.p.dialogs.shown().empty());
    }
    {  // After a search of all libraries no library is chosen.
        PartInfo f;
        // A part is selected here but PartType was never chosen, so the missing library alone has
        // to stop the window.
        f.selectedRow = QStringLiteral("R1");
        f.p.dialogs.answerMessage(Answer::Ok);
        QTest::mouseClick(f.s->GetMoreInfoButton, Qt::LeftButton);
        ASSERT_EQ(f.p.dialogs.shown().size(), 1u);
        expectMessage(f.p.dialogs.shown()[0],
                      QStringLiteral("Sorry, cannot show More Info as a result of a Search All operation\n\n"
                                     "Please select a Library name then try again"),
                      QString(), MessageIcon::Information);
        MoreInfo* w = f.p.parts->partInfo.loaded();
        // Both outcomes are accepted: a window that was never loaded, or one that is loaded and
        // hidden.
        EXPECT_TRUE(!w || !w->isVisible());
    }
}

TEST(PartInformation, InfoTypeChoosesTheOption)
{
    PartInfo f;
    // The options are 0 for Web, 1 for File and 2 for Other. NULL and unknown text part ways: NULL
    // gives Other, while "Datasheet" or a single space gives Web.
    const struct {
        QVariant stored;
        int option;
    } cases[] = {{"Web", 0}, {"web", 0}, {"FILE", 1}, {"File", 1}, {"other", 2}, {QVariant(), 2},
                 {"Datasheet", 0}, {" ", 0}};
    int n = 0;
    for (const auto& c : cases) {
        const QString name = QStringLiteral("P%1").arg(++n);
        f.addPart(kResistors, {{"Part_Name", name}, {"InfoType", c.stored}});
        MoreInfo& w = f.showExisting(name);
        // Start from another choice, so that each case shows its own.
        EXPECT_TRUE(w.InfoOptions[c.option]->isChecked()) << c.stored.toString().toStdString();
        // The step wraps round: after option 2 it checks (2 + 1) % 3 = 0, and after option 0 it
        // checks 1.
        w.InfoOptions[(c.option + 1) % 3]->setChecked(true);
    }
}

TEST(PartInformation, ALibraryWithoutAttributesShowsTheHeaderRowOnly)
{
    PartInfo f;
    // This library has no fields beyond the standard ones, so no attribute row follows the header.
    f.addPart(QStringLiteral("Caps"), QStringLiteral("C1"));
    f.choose(f.s->PartType, QStringLiteral("Caps"));
    f.selectedRow = QStringLiteral("C1");
    QTest::mouseClick(f.s->GetMoreInfoButton, Qt::LeftButton);
    MoreInfo* w = f.p.parts->partInfo.loaded();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->grdAttribs->rowCount(), 1);
    EXPECT_EQ(f.gridRow(*w, 0), (QStringList{"Attribute Name", "Value"}));
    // With no attribute row there is no cell to edit, so a click on the header's value column
    // opens no editor. In a library with attributes the same kind of click reopens the editor on
    // the current cell.
    f.clickCell(*w, 0, 1);
    EXPECT_EQ(w->cellEditor(), nullptr);
    EXPECT_FALSE(w->AttributesEdited);
}

// Covers what "Update" does with blanks: cleared text fields are stored as a single space, a
// cleared cost as 0 and a cleared status as 4. It also checks which boxes it leaves out.
TEST(PartInformation, UpdateWritesTheEditableFieldsInOneSave)
{
    PartInfo f;
    MoreInfo& w = f.showExisting();
    w.infPartNumber->setText(QStringLiteral("PN-2"));
    w.infDescription->clear();
    w.infInformation->clear();
    w.Notes->clear();
    w.Cost[0]->setText(QStringLiteral("1.5"));
    w.Cost[1]->clear();
    w.Status->setEditText(QString());
    w.InfoOptions[1]->setChecked(true);
    // Boxes that "Update" never writes.
    w.infComp->setText(QStringLiteral("CHANGED"));
    w.infStemName->setText(QStringLiteral("CHANGED"));
    // Attribute cells changed without the cell editor are not written.
    w.grdAttribs->item(1, 1)->setText(QStringLiteral("2k2"));

    QTest::mouseClick(w.UpdatePartButton, Qt::LeftButton);
    EXPECT_TRUE(f.p.dialogs.shown().empty());
    EXPECT_TRUE(w.isVisible());
    // Reads the stored record and not the window, so each check sees what was really saved.
    const auto at = [&](const char* field) { return f.stored(kResistors, QStringLiteral("R1"), QString::fromLatin1(field)); };
    EXPECT_EQ(at("Part_Number").toString(), QStringLiteral("PN-2"));
    EXPECT_EQ(at("Description").toString(), QStringLiteral(" "));
    EXPECT_EQ(at("Info").toString(), QStringLiteral(" "));
    EXPECT_EQ(at("Notes").toString(), QStringLiteral(" "));
    EXPECT_EQ(at("Cost1").toDouble(), 1.5);
    EXPECT_EQ(at("Cost2").toDouble(), 0.0);
    EXPECT_EQ(at("Cost2").typeId(), QMetaType::Double) << "a number, not text";
    EXPECT_EQ(at("Status").toInt(), 4);
    EXPECT_EQ(at("InfoType").toString(), QStringLiteral("File"));
    EXPECT_EQ(at("Comp").toString(), QStringLiteral("RES0805"));
    EXPECT_EQ(at("StemName").toString(), QStringLiteral("R"));
    EXPECT_EQ(at("Value").toString(), QStringLiteral("1k"));
}

TEST(PartInformation, ARefusedValueSavesNoneOfTheStandardFields)
{
    // The refused values include a decimal comma, a status of 300 and a status that is not whole.
    // Index 3 is the last cost box, so a refusal there must also undo the fields and costs that
    // come before it.
    const struct {
        int cost;  // the cost box given `text`, or -1 for the status box
        const char* text;
    } cases[] = {{0, "abc"}, {3, "1,5"}, {-1, "300"}, {-1, "x"}, {-1, "2.5"}};
    for (const auto& c : cases) {
        // A new fixture for each case, so that a save by one case cannot hide in the next one's
        // stored values.
        PartInfo f;
        MoreInfo& w = f.showExisting();
        // Two valid changes go along with the bad value; if either reached the database, the save
        // would have been partial.
        w.infPartNumber->setText(QStringLiteral("PN-2"));
        w.infDescription->setText(QStringLiteral("changed"));
        if (c.cost >= 0)
            w.Cost[c.cost]->setText(QString::fromLatin1(c.text));
        else
            w.Status->setEditText(QString::fromLatin1(c.text));
        f.p.dialogs.answerMessage(Answer::Ok);
        QTest::mouseClick(w.UpdatePartButton, Qt::LeftButton);
        ASSERT_EQ(f.p.dialogs.shown().size(), 1u) << c.text;
        expectMessage(f.p.dialogs.shown()[0],
                      QStringLiteral("An error occurred updating the Part Information, please try again"),
                      QStringLiteral("Data Access Error"), MessageIcon::Information);
        EXPECT_EQ(f.stored(kResistors, QStringLiteral("R1"), QStringLiteral("Part_Number")).toString(),
                  QStringLiteral("PN-1"))
            << c.text;
        EXPECT_EQ(f.stored(kResistors, QStringLiteral("R1"), QStringLiteral("Description")).toString(),
                  QStringLiteral("Resistor 1k"))
            << c.text;
    }
}

// Each cost box and the status box given the texts of a careless or hostile user: stored as the number it is, or
// refused with the update message and nothing of the standard fields saved.
TEST(PartInformation, TheCostAndStatusBoxesTakeNumbersOfTheirKindOnly)
{
    // Ten thousand nines are a well-formed number that no Double can hold, the limit being near
    // 1.8e308. The same goes for 1e400 further down, so these test the range and not the spelling.
    const QString tenThousand(10000, QLatin1Char('9'));
    // The two boxes differ in range: a cost may be negative or as large as 1e9, while the status
    // refuses -1 and 1e9 and still takes 255.
    const struct {
        bool status;  // the status box; else the first cost box
        QString typed;
        QVariant stored;  // invalid: refused
    } cases[] = {
        {false, QStringLiteral("2147483647"), 2147483647.0},
        {false, QStringLiteral("-1"), -1.0},
        {false, QStringLiteral("1e9"), 1e9},
        {false, QString(), 0.0},
        {false, QStringLiteral("abc"), QVariant()},
        {false, tenThousand, QVariant()},  // beyond the range of a Double
        {false, QStringLiteral("1e400"), QVariant()},
        {false, QStringLiteral("-1e400"), QVariant()},
        {false, QString(10000, QLatin1Char('x')), QVariant()},
        {true, QStringLiteral("2147483647"), QVariant()},
        {true, QStringLiteral("-1"), QVariant()},
        {true, QStringLiteral("1e9"), QVariant()},
        {true, QString(), 4},
        {true, QStringLiteral("abc"), QVariant()},
        {true, tenThousand, QVariant()},
        {true, QStringLiteral("255"), 255},
    };
    for (const auto& c : cases) {
        // Only the first twenty characters and the length go into the trace, which keeps the
        // ten-thousand-character texts out of the failure output and still identifies the case.
        SCOPED_TRACE((c.status ? "status " : "cost ") + c.typed.left(20).toStdString() + " (" +
                     std::to_string(c.typed.size()) + ")");
        PartInfo f;
        MoreInfo& w = f.showExisting();
        w.infPartNumber->setText(QStringLiteral("PN-2"));
        if (c.status)
            w.Status->setEditText(c.typed);
        else
            w.Cost[0]->setText(c.typed);
        // An answer is queued only where a message is expected; the accepted cases check below
        // that no dialog appeared at all.
        if (!c.stored.isValid())
            f.p.dialogs.answerMessage(Answer::Ok);
        QTest::mouseClick(w.UpdatePartButton, Qt::LeftButton);
        const QString field = c.status ? QStringLiteral("Status") : QStringLiteral("Cost1");
        // The part number tells whether the record was saved as a whole: PN-2 came along with an
        // accepted value, and PN-1 stays when the value is refused.
        if (c.stored.isValid()) {
            EXPECT_TRUE(f.p.dialogs.shown().empty());
            // QVariant compares numbers of different types by value, so an int expected here
            // matches whatever numeric type the column returns.
            EXPECT_EQ(f.stored(kResistors, QStringLiteral("R1"), field), c.stored);
            EXPECT_EQ(f.stored(kResistors, QStringLiteral("R1"), QStringLiteral("Part_Number")).toString(),
                      QStringLiteral("PN-2"));
        } else {
            EXPECT_EQ(f.p.dialogs.messageTexts(),
                      std::vector<QString>{QStringLiteral(
                          "An error occurred updating the Part Information, please try again")});
            EXPECT_EQ(f.stored(kResistors, QStringLiteral("R1"), QStringLiteral("Part_Number")).toString(),
                      QStringLiteral("PN-1"));
        }
        EXPECT_TRUE(w.isVisible());
    }
}

// Once one cell editor has been opened, "Update" goes through every attribute and not only the
// cells that were touched. A value that differs from the stored one only in letter case is left as
// stored.
TEST(PartInformation, EditedAttributesAreWrittenUnlessOnlyTheirCaseChanged)
{
    PartInfo f;
    MoreInfo& w = f.showExisting();
    // Value: 1k to 1K (letter case only); Tolerance: NULL, left empty; Power: abc to 1W.
    f.clickCell(w, 1, 1);
    ASSERT_TRUE(w.cellEditor());
    // The flag is set as soon as the editor opens, before a character is typed.
    EXPECT_TRUE(w.AttributesEdited);
    w.cellEditor()->Text1->setText(QStringLiteral("1K"));
    f.leaveEditor(w);
    f.clickCell(w, 3, 1);
    w.cellEditor()->Text1->setText(QStringLiteral("1W"));
    f.leaveEditor(w);
    QTest::mouseClick(w.UpdatePartButton, Qt::LeftButton);
    EXPECT_TRUE(f.p.dialogs.shown().empty());

    const auto at = [&](const char* field) { return f.stored(kResistors, QStringLiteral("R1"), QString::fromLatin1(field)); };
    EXPECT_EQ(at("Value").toString(), QStringLiteral("1k"));
    // Tolerance was never clicked here. It is written because editing the other cells set
    // AttributesEdited; without that flag the attributes are not written.
    EXPECT_EQ(at("Tolerance").toString(), QStringLiteral(" ")) << "a NULL attribute becomes a single space";
    EXPECT_EQ(at("Power").toString(), QStringLiteral("1W"));
}

// The window has to keep hold of the record it was opened with. If "Update" looked up the shared
// selected name again, the edit meant for R2 would land in R1.
TEST(PartInformation, UpdateWritesThePartTheWindowShows)
{
    PartInfo f;
    f.addPart(kResistors, QStringLiteral("R2"));
    MoreInfo& w = f.showExisting(QStringLiteral("R2"));
    // Another row of the search grid becomes the selected part meanwhile.
    f.p.state.SelectedPartName = QStringLiteral("R1");
    w.infPartNumber->setText(QStringLiteral("PN-R2"));
    QTest::mouseClick(w.UpdatePartButton, Qt::LeftButton);
    EXPECT_EQ(f.stored(kResistors, QStringLiteral("R2"), QStringLiteral("Part_Number")).toString(),
              QStringLiteral("PN-R2"));
    EXPECT_EQ(f.stored(kResistors, QStringLiteral("R1"), QStringLiteral("Part_Number")).toString(),
              QStringLiteral("PN-1"));

    // A record deleted meanwhile (by another seat) cannot be updated.
    ASSERT_TRUE(f.db().exec(QStringLiteral("DELETE FROM Resistors WHERE Part_Name = 'R2'")));
    f.p.dialogs.answerMessage(Answer::Ok);
    QTest::mouseClick(w.UpdatePartButton, Qt::LeftButton);
    EXPECT_EQ(f.p.dialogs.messageTexts(),
              std::vector<QString>{QStringLiteral("An error occurred updating the Part Information, please try again")});
}

TEST(AttributeCellEditor, EditsTheCurrentCellUntilItLosesTheFocus)
{
    PartInfo f;
    MoreInfo& w = f.showExisting();
    f.clickCell(w, 3, 1);
    AttribCell* editor = w.cellEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->objectName(), QStringLiteral("frmAttribCell"));
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->Text1->text(), QStringLiteral("abc"));
    // The editor lies over the cell it edits.
    const QRect cell = w.grdAttribs->visualRect(w.grdAttribs->model()->index(3, 1));
    const QPoint cellCentre = w.grdAttribs->viewport()->mapToGlobal(cell.center());
    EXPECT_TRUE(QRect(editor->Text1->mapToGlobal(QPoint(0, 0)), editor->Text1->size()).contains(cellCentre));

    // End clears any selection and puts the cursor behind "abc", so that "de" is appended and does
    // not replace or precede it.
    QTest::keyClick(editor->Text1, Qt::Key_End);
    QTest::keyClicks(editor->Text1, QStringLiteral("de"));
    // The cell follows the typing at once; losing the focus only closes the editor and does not
    // carry the text over.
    EXPECT_EQ(w.grdAttribs->item(3, 1)->text(), QStringLiteral("abcde"));
    f.leaveEditor(w);
    // The old pointer is still read here, so the editor object has to outlive the focus-out event
    // that closes it, even though cellEditor() no longer returns it.
    EXPECT_FALSE(editor->isVisible());
    EXPECT_EQ(w.cellEditor(), nullptr);
    EXPECT_EQ(w.grdAttribs->item(3, 1)->text(), QStringLiteral("abcde"));
    // Nothing reaches the database before "Update".
    EXPECT_EQ(f.stored(kResistors, QStringLiteral("R1"), QStringLiteral("Power")).toString(), QStringLiteral("abc"));

    // A click on the header row or on a name leaves the current cell where it was.
    f.clickCell(w, 0, 0);
    ASSERT_TRUE(w.cellEditor());
    EXPECT_EQ(w.currentRow(), 3);
    EXPECT_EQ(w.currentCol(), 1);
    EXPECT_EQ(w.cellEditor()->Text1->text(), QStringLiteral("abcde"));
}

// Web uses the browser path and File the viewer path, and neither borrows the other's: the third
// case has a browser path and still starts xdg-open.
TEST(PartInformation, OpenStartsTheSourceWithItsTextAsOneArgument)
{
    // Holds spaces, a quote and characters that a shell would act on. It must reach the program
    // unsplit and unchanged, which needs a direct start with an argument list and no shell command
    // line.
    const QString risky = QStringLiteral("http://example.com/a b;$(rm -rf ~)&x='1'");
    const struct {
        int option;
        const char* browser;
        const char* viewer;
        const char* program;  // nullptr: nothing is started
    } cases[] = {
        {0, "", "", "xdg-open"},
        {0, "/opt/web/browser", "/opt/viewer", "/opt/web/browser"},
        {1, "/opt/web/browser", "", "xdg-open"},
        {1, "", "/opt/viewer", "/opt/viewer"},
    };
    for (const auto& c : cases) {
        PartInfo f;
        MoreInfo& w = f.showExisting();
        // The paths are set after the window is shown, so they have to be read when the source is
        // opened and not when the window is filled.
        f.p.state.BrowserPath = QString::fromLatin1(c.browser);
        f.p.state.ViewerPath = QString::fromLatin1(c.viewer);
        w.InfoOptions[c.option]->setChecked(true);
        w.infInformation->setText(risky);
        QTest::mouseClick(w.Command2, Qt::LeftButton);
        ASSERT_EQ(f.p.launcher.launches.size(), 1u) << c.program;
        EXPECT_EQ(f.p.launcher.launches[0].program, QString::fromLatin1(c.program));
        EXPECT_EQ(f.p.launcher.launches[0].arguments, QStringList{risky});
        EXPECT_TRUE(f.p.dialogs.shown().empty());

        // A text that an opener or a browser would read as an option reaches it as the file it can only name.
        f.p.launcher.launches.clear();
        // A text with leading dashes is made an absolute path: in a current directory /home/u it
        // becomes "/home/u/--renderer-cmd-prefix=touch /tmp/x". That starts with a slash and so
        // cannot be taken for an option.
        const QString option = QStringLiteral("--renderer-cmd-prefix=touch /tmp/x");
        w.infInformation->setText(option);
        QTest::mouseClick(w.Command2, Qt::LeftButton);
        // Double click takes its own route to the opener, so the same rule is checked there;
        // button and double click together give the two launches.
        QTest::mouseDClick(w.infInformation, Qt::LeftButton);
        ASSERT_EQ(f.p.launcher.launches.size(), 2u) << c.program;
        for (const Launch& l : f.p.launcher.launches)
            EXPECT_EQ(l.arguments, QStringList{QDir::current().absoluteFilePath(option)}) << c.program;
    }
}

TEST(PartInformation, OpenReportsAProgramThatCannotStartAndOnlyHintsForOther)
{
    PartInfo f;
    MoreInfo& w = f.showExisting();
    // The launcher still records each attempt but reports that it failed.
    f.p.launcher.succeed = false;
    const struct {
        int option;
        const char* text;
        const char* title;
        MessageIcon icon;
    } cases[] = {
        {0, "Web Browser not found", "Application Error", MessageIcon::Information},
        {1, "File not found or program execution error, please check", "Application Error", MessageIcon::Information},
        {2, "Use the 'Other' information source to hold any text (up to 50 characters)", "", MessageIcon::None},
    };
    for (const auto& c : cases) {
        // One fixture serves all cases, so both recorders are emptied before each.
        f.p.dialogs.clear();
        f.p.launcher.launches.clear();
        w.InfoOptions[c.option]->setChecked(true);
        // The same web address is used for every choice, which shows that the selected option
        // decides what happens and not the look of the text.
        w.infInformation->setText(QStringLiteral("http://looks.like/a/web/address"));
        f.p.dialogs.answerMessage(Answer::Ok);
        QTest::mouseClick(w.Command2, Qt::LeftButton);
        ASSERT_EQ(f.p.dialogs.shown().size(), 1u) << c.text;
        expectMessage(f.p.dialogs.shown()[0], QString::fromLatin1(c.text), QString::fromLatin1(c.title), c.icon);
        // Web and File tried to start a program before they complained; Other only shows its hint
        // and tries nothing.
        EXPECT_EQ(f.p.launcher.launches.size(), c.option == 2 ? 0u : 1u);
    }
    // An empty source opens nothing and says nothing.
    f.p.dialogs.clear();
    f.p.launcher.launches.clear();
    w.InfoOptions[0]->setChecked(true);
    w.infInformation->clear();
    // The launcher is still set to fail, so an attempted start would show up both as a launch and
    // as a message.
    QTest::mouseClick(w.Command2, Qt::LeftButton);
    EXPECT_TRUE(f.p.launcher.launches.empty());
    EXPECT_TRUE(f.p.dialogs.shown().empty());
}

TEST(PartInformation, DoubleClickOnTheSourceOpensItInTheWebBrowserWhateverTheChoice)
{
    PartInfo f;
    MoreInfo& w = f.showExisting();
    // Set only to show that it is ignored: the double click goes to desktopOpener(), not to the
    // configured browser, and the Other choice does not hold it back either.
    f.p.state.BrowserPath = QStringLiteral("/opt/web/browser");
    w.InfoOptions[2]->setChecked(true);
    for (const char* text : {"datasheet.pdf", ""}) {
        w.infInformation->setText(QString::fromLatin1(text));
        QTest::mouseDClick(w.infInformation, Qt::LeftButton);
    }
    // Both double clicks start the opener. Unlike the Open button, this route has no check that
    // stops an empty source.
    ASSERT_EQ(f.p.launcher.launches.size(), 2u);
    EXPECT_EQ(f.p.launcher.launches[0].program, desktopOpener());
    EXPECT_EQ(f.p.launcher.launches[0].arguments, QStringList{QStringLiteral("datasheet.pdf")});
    EXPECT_EQ(f.p.launcher.launches[1].arguments, QStringList{QString()});

    f.p.launcher.succeed = false;
    f.p.dialogs.answerMessage(Answer::Ok);
    QTest::mouseDClick(w.infInformation, Qt::LeftButton);
    EXPECT_EQ(f.p.dialogs.messageTexts(), std::vector<QString>{QStringLiteral("Web Browser not found")});
}

TEST(PartInformation, HelpOpensTopicTwo)
{
    PartInfo f;
    MoreInfo& w = f.showExisting();
    QTest::mouseClick(w.MoreInfoHelp, Qt::LeftButton);
    ASSERT_EQ(f.p.launcher.launches.size(), 1u);
    EXPECT_EQ(f.p.launcher.launches[0].program, QStringLiteral("winhlp32"));
    // The topic number and the path of the help file are separate arguments, so a folder name with
    // spaces needs no quoting.
    EXPECT_EQ(f.p.launcher.launches[0].arguments,
              (QStringList{QStringLiteral("-N2"), f.p.folder.filePath(QStringLiteral("bwhex.hlp"))}));

    f.p.launcher.succeed = false;
    f.p.dialogs.answerMessage(Answer::Ok);
    QTest::mouseClick(w.MoreInfoHelp, Qt::LeftButton);
    ASSERT_EQ(f.p.dialogs.shown().size(), 1u);
    EXPECT_EQ(f.p.dialogs.shown()[0].text, QStringLiteral("An error occurred trying to open the Help file"));
    EXPECT_EQ(f.p.dialogs.shown()[0].title, QStringLiteral("File Error"));
}

TEST(PartInformation, BrowsePutsTheChosenFileIntoTheSource)
{
    PartInfo f;
    MoreInfo& w = f.showExisting();
    w.infInformation->setText(QStringLiteral("old.pdf"));
    f.p.dialogs.answerFile(QStringLiteral("/data/sheets/r1.pdf"));
    QTest::mouseClick(w.BrowseSourceFile, Qt::LeftButton);
    ASSERT_EQ(f.p.dialogs.shown().size(), 1u);
    const FileDialogRequest& r = f.p.dialogs.shown()[0].file;
    EXPECT_EQ(r.title, QStringLiteral("Select file to associate with this part"));
    // Compared character by character, including the space after each "|" that begins a new pair
    // of description and patterns.
    EXPECT_EQ(r.filter, QStringLiteral("Internet pages (*.htm; *.html)|*.htm;*.html| PDF Files (*.pdf)|*.pdf| Text "
                                       "files (*.doc; *.txt)|*.doc;*.txt"));
    // The dialog starts from the name already in the source box.
    EXPECT_EQ(r.fileName, QStringLiteral("old.pdf"));
    EXPECT_EQ(w.infInformation->text(), QStringLiteral("/data/sheets/r1.pdf"));

    // Cancel leaves the name as it was.
    f.p.dialogs.answerFile(std::nullopt);
    QTest::mouseClick(w.BrowseSourceFile, Qt::LeftButton);
    EXPECT_EQ(w.infInformation->text(), QStringLiteral("/data/sheets/r1.pdf"));
}

TEST(PartInformation, CloseUnloadsTheWindowAndTheNextOneStartsAfresh)
{
    PartInfo f;
    MoreInfo* first = &f.showExisting();
    // File is chosen so that a choice carried over to the next window would be noticed; R9 below
    // has to show Other.
    first->InfoOptions[1]->setChecked(true);
    QTest::mouseClick(first->CloseInfoForm, Qt::LeftButton);
    EXPECT_FALSE(first->isVisible());
    EXPECT_EQ(f.p.parts->partInfo.loaded(), nullptr);
    // Runs any deletion that closing the window left pending. `first` may be dangling from here on
    // and must not be used again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    f.addPart(kResistors, QStringLiteral("R9"));
    MoreInfo& again = f.showExisting(QStringLiteral("R9"));
    EXPECT_EQ(again.infPartName->text(), QStringLiteral("R9"));
    // R9's InfoType is NULL, so Other; and the window kept nothing of the first one.
    EXPECT_TRUE(again.InfoOptions[2]->isChecked());
    EXPECT_EQ(again.grdAttribs->rowCount(), 4);
}

TEST(PartInformation, AQueryThatCannotBeOpenedIsReportedWithTheWindowShown)
{
    PartInfo f;
    // The library has to be chosen while its table still exists; only the later query is meant to
    // fail.
    f.choose(f.s->PartType, kResistors);
    searchResults(*f.s).clear();                // the grid no longer shows the library...
    ASSERT_TRUE(f.db().dropTable(kResistors));  // ...which is gone meanwhile, as another seat may drop it
    f.selectedRow = QStringLiteral("R1");
    f.p.dialogs.answerMessage(Answer::Ok);
    QTest::mouseClick(f.s->GetMoreInfoButton, Qt::LeftButton);
    EXPECT_EQ(f.p.dialogs.messageTexts(), std::vector<QString>{QStringLiteral("Database query error")});
    EXPECT_EQ(f.p.dialogs.shown()[0].title, QStringLiteral("Data Access Error"));
    MoreInfo* w = f.p.parts->partInfo.loaded();
    ASSERT_TRUE(w);
    // The failure does not stop the window from appearing, and it is set up as for an existing
    // part, with "Update" enabled.
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->UpdatePartButton->isEnabled());
}

TEST(NewPartWindow, NeedsALibraryChosenOnTheAssociationsPanel)
{
    PartInfo f;
    f.p.dialogs.answerMessage(Answer::Ok);
    // The second argument false asks for a new part; the window is called directly here, not
    // through a button of the main form.
    ShowPartInfo(f.p.parts->partInfo, false);
    ASSERT_EQ(f.p.dialogs.shown().size(), 1u);
    expectMessage(f.p.dialogs.shown()[0], QStringLiteral("You must select a Library before adding new Parts"),
                  QStringLiteral("Selection Error"), MessageIcon::Information);
    EXPECT_EQ(f.p.parts->partInfo.loaded(), nullptr);
}

TEST(NewPartWindow, StartsFromTheSelectedPartTheFirstRecordOrNothing)
{
    PartInfo f;
    f.addPart(kResistors, {{"Part_Name", "R2"}, {"Part_Number", "PN-2"}});
    // For a new part the library comes from AssocLibList on this panel, not from PartType, which
    // the existing-part path uses.
    f.s->hooks.ShowAssociationsPanel();
    f.choose(f.s->AssocLibList, kResistors);
    // R1 is the first record because the fixture's constructor adds it before R2. A selected name
    // that is not found leaves the boxes blank and does not fall back to the first record.
    const struct {
        const char* selected;
        const char* shownName;
        const char* shownNumber;
    } cases[] = {{"R2", "R2", "PN-2"}, {"", "R1", "PN-1"}, {"NotThere", "", ""}};
    for (const auto& c : cases) {
        f.p.state.SelectedPartName = QString::fromLatin1(c.selected);
        // The window is still open from the case before, so each call must refill it completely; a
        // leftover PN-1 would show in the "NotThere" case.
        ShowPartInfo(f.p.parts->partInfo, false);
        MoreInfo* w = f.p.parts->partInfo.loaded();
        ASSERT_TRUE(w && w->isVisible());
        EXPECT_EQ(w->infPartName->text(), QString::fromLatin1(c.shownName)) << c.selected;
        EXPECT_EQ(w->infPartNumber->text(), QString::fromLatin1(c.shownNumber)) << c.selected;
        EXPECT_TRUE(w->AddNewPartButton->isEnabled());
        EXPECT_FALSE(w->UpdatePartButton->isEnabled());
        EXPECT_TRUE(w->infPartName->isEnabled());
        for (QLineEdit* box : {w->infStemName, w->infComp, w->infCompAlternate, w->infSymbol, w->infSymbolAlternate})
            EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
        // No attribute values for a new part; a fresh window has "Web" chosen.
        EXPECT_EQ(w->grdAttribs->rowCount(), 2);
        EXPECT_EQ(w->grdAttribs->item(1, 0)->text(), QString());
        EXPECT_TRUE(w->InfoOptions[0]->isChecked());
    }
    EXPECT_TRUE(f.p.dialogs.shown().empty());
}

TEST(NewPartWindow, AddNewHidesTheWindowAndNeverWritesTheTemplate)
{
    PartInfo f;
    f.s->hooks.ShowAssociationsPanel();
    f.choose(f.s->AssocLibList, kResistors);
    f.p.state.SelectedPartName = QStringLiteral("R1");
    ShowPartInfo(f.p.parts->partInfo, false);
    MoreInfo* w = f.p.parts->partInfo.loaded();
    ASSERT_TRUE(w);
    // The boxes were filled from R1's record, so a save through that record would rename R1 and
    // overwrite its number.
    w->infPartName->setText(QStringLiteral("R100"));
    w->infPartNumber->setText(QStringLiteral("PN-100"));
    QTest::mouseClick(w->AddNewPartButton, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(f.p.parts->partInfo.loaded(), w) << "hidden, not unloaded";
    EXPECT_EQ(f.stored(kResistors, QStringLiteral("R1"), QStringLiteral("Part_Number")).toString(),
              QStringLiteral("PN-1"));

    // Shown again for an existing part, the same window is set up anew.
    f.choose(f.s->PartType, kResistors);
    f.selectedRow = QStringLiteral("R1");
    QTest::mouseClick(f.s->GetMoreInfoButton, Qt::LeftButton);
    EXPECT_EQ(f.p.parts->partInfo.loaded(), w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->AddNewPartButton->isEnabled());
    // The PN-100 typed earlier is gone: showing the hidden window again reads the record anew.
    EXPECT_EQ(w->infPartNumber->text(), QStringLiteral("PN-1"));
}

// The text box works with "\n" alone, so writing its text back unchanged would turn "\r\n" into
// "\n". Converting every line end to "\r\n" would break the second case, so an update has to
// respect what was stored.
TEST(PartInformation, NotesKeepTheirLineEndsThroughAnUpdate)
{
    for (const char* stored : {"first\r\nsecond", "first\nsecond"}) {
        PartInfo f;
        f.addPart(kResistors, {{QStringLiteral("Part_Name"), QStringLiteral("R7")},
                               {QStringLiteral("Notes"), QString::fromLatin1(stored)}});
        MoreInfo& w = f.showExisting(QStringLiteral("R7"));
        EXPECT_EQ(w.Notes->toPlainText(), QStringLiteral("first\nsecond"));
        QTest::mouseClick(w.UpdatePartButton, Qt::LeftButton);
        EXPECT_EQ(f.stored(kResistors, QStringLiteral("R7"), QStringLiteral("Notes")).toString(),
                  QString::fromLatin1(stored));
    }
}

TEST(PartInformation, UpdateKeepsTheUpdatedPartTheCurrentRowOfTheSearch)
{
    // The real selected-part read, from the search grid's current row.
    PartsFixture f;
    // All three share one description, so the search below finds them all, and changing one
    // description later removes just that part from the results.
    for (const char* name : {"R1", "R2", "R3"})
        f.addPart(kResistors, {{"Part_Name", name}, {"Description", "Resistor"}});
    f.choose(f.s->PartType, kResistors);
    f.s->FieldCombo[0]->setEditText(QStringLiteral("Description"));
    f.s->Field[0]->setText(QStringLiteral("Resistor"));
    QTest::mouseClick(f.s->Search, Qt::LeftButton);
    RecordsetModel& grid = searchResults(*f.s);
    ASSERT_EQ(grid.rowCount(), 3);
    const auto nameAt = [&](int row) { return grid.value(row, QStringLiteral("Part_Name")).toString(); };
    // The return type is spelled out because a lambda would otherwise return by value, and a
    // widget cannot be copied.
    const auto openRow = [&](int row) -> MoreInfo& {
        f.s->DBGrid->setCurrentIndex(grid.index(row, 0));
        QTest::mouseClick(f.s->GetMoreInfoButton, Qt::LeftButton);
        MoreInfo* w = f.p.parts->partInfo.loaded();
        EXPECT_TRUE(w && w->isVisible());
        return *w;
    };

    // Still found: the part stays current, so the next "More information" shows it again.
    MoreInfo& w = openRow(2);
    ASSERT_EQ(w.infPartName->text(), QStringLiteral("R3"));
    w.infPartNumber->setText(QStringLiteral("PN-3"));
    QTest::mouseClick(w.UpdatePartButton, Qt::LeftButton);
    ASSERT_TRUE(f.s->DBGrid->currentIndex().isValid());
    EXPECT_EQ(nameAt(f.s->DBGrid->currentIndex().row()), QStringLiteral("R3"));
    // The row is not chosen again before this click; the window shows R3 only if the update left
    // it current.
    QTest::mouseClick(f.s->GetMoreInfoButton, Qt::LeftButton);
    EXPECT_EQ(w.infPartName->text(), QStringLiteral("R3"));
    EXPECT_EQ(w.infPartNumber->text(), QStringLiteral("PN-3"));

    // No longer found by the search: no row is current, and nothing is selected for the part buttons.
    MoreInfo& again = openRow(1);
    ASSERT_EQ(again.infPartName->text(), QStringLiteral("R2"));
    again.infDescription->setText(QStringLiteral("Capacitor"));
    QTest::mouseClick(again.UpdatePartButton, Qt::LeftButton);
    // The update runs the search again: R2 is now a "Capacitor" and drops out, leaving R1 and R3.
    ASSERT_EQ(grid.rowCount(), 2);
    EXPECT_FALSE(f.s->DBGrid->currentIndex().isValid());
    EXPECT_TRUE(f.p.dialogs.shown().empty());
    f.p.dialogs.answerMessage(Answer::Ok);
    // If another row had quietly become current, this would act on a part the user never picked;
    // the message and the unchanged row count show that it does not.
    QTest::mouseClick(f.s->DeletePartButton, Qt::LeftButton);
    EXPECT_EQ(f.p.dialogs.messageTexts(), std::vector<QString>{QStringLiteral("Nothing selected")});
    EXPECT_EQ(grid.rowCount(), 2) << "nothing deleted";
}
