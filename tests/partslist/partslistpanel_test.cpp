// The Parts List panel in the main window: its controls, and one test per control for the wiring of its handler
// (the cores are tested on their own in outputlist_test and settingsfile_test).

#include "app/program.h"
#include "cadstar/cadstarstate.h"
#include "standin-model/inprocesscadstar.h"
#include "cadstar/workingtables.h"
#include "database/librarytables.h"
#include "partslist/partslistpanel.h"
#include "platform/twips.h"
#include "shell/statuspanels.h"
#include "testprogram.h"
#include "widgetitems.h"

#include <QApplication>
#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QComboBox>
#include <QLocale>
#include <QProgressBar>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace hexlet;
using namespace hexlet::test;

namespace {

// Each test gets a fresh program with its window shown on the Parts List tab. The tests drive the
// real widgets with mouse events, answer dialogs from a queue filled beforehand, and read the
// results back from the grid.
class PartsListWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        s.show();
        s.selectTab(Selector::TabPartsList);
        // A fatal failure in SetUp keeps the test body from running, so the tests can use the
        // panel without checking it themselves.
        ASSERT_NE(panel, nullptr);
    }
    // A cell without an item reads as a null QString, which compares equal to "". A row of missing
    // items and a row of blank items therefore look the same to the tests.
    QStringList gridRow(int r) const
    {
        QStringList out;
        for (int c = 0; c < 4; ++c)
            out << (s.OutList->item(r, c) ? s.OutList->item(r, c)->text() : QString());
        return out;
    }
    // Writes straight to the grid, without going through the panel's handlers. Every row needs
    // four cells in the order heading, width, key, source, as the inner loop reads all four. The
    // table takes ownership of the new items.
    void fillGrid(const QList<QStringList>& rows)
    {
        s.OutList->setRowCount(int(rows.size()));
        for (int r = 0; r < rows.size(); ++r)
            for (int c = 0; c < 4; ++c)
                s.OutList->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    }
    // The centre is in viewport coordinates, so clicks must be sent to OutList->viewport(), not to
    // the table itself, whose headers and frame would shift them.
    QPoint cellCentre(int r, int c) const { return s.OutList->visualRect(s.OutList->model()->index(r, c)).center(); }
    void chooseField(int row) { panel->AttribList->setCurrentRow(row); }

    // The order of these three members matters: s refers to the window of p, and panel is searched
    // for in s, so p has to be constructed first.
    TestProgram p;
    Selector& s = p.window();
    PartsListPanel* panel = s.findChild<PartsListPanel*>();
};

// A double click as the user makes it: a click, then the second press that makes it double.
void doubleClick(QWidget* w, const QPoint& at)
{
    // The point is in the coordinates of w. For a list or table that means passing its viewport.
    QTest::mouseClick(w, Qt::LeftButton, {}, at);
    QTest::mouseDClick(w, Qt::LeftButton, {}, at);
}

template <typename W>
W* control(Selector& s, const char* name)
{
    W* w = s.findChild<W*>(QString::fromLatin1(name));
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and can't be
    // used in a function that returns one. Callers check the pointer before they use it.
    EXPECT_NE(w, nullptr) << name;
    return w;
}

TEST_F(PartsListWindow, EveryControlHasItsCaptionToolTipAndDefault)
{
    struct Button {
        const char* name;
        const char* caption;
        const char* tip;
        bool enabled;
    };
    // The names are the widgets' object names and must match letter for letter, as must the
    // captions, including the space after "Load settings" and the one before "Move Up". Create
    // Parts List is the only button here that starts disabled.
    const Button buttons[] = {
        {"btnLoadDesignData", "Load Design data", "Load data from the current Cadstar design", true},
        {"bntCreateBOM", "Create Parts List", "Create the Parts List output", false},
        {"bntLoadSettings", "Load settings ", "Load settings from a file", true},
        {"bntSaveSettings", "Save settings", "Save the current settings to a file", true},
        {"btnAdd1", "> Add item", "Add the selected item to the Output list", true},
        {"bntAddAll", ">> Add all", "Add All fields to the Output list", true},
        {"btnArrowUp", " Move Up", "Move the selected name Up the order", true},
        {"btnArrowDown", "Move Down", "Move the selected name Down the order", true},
        {"btnRemoveAll", "Remove all <<", "Remove All fields from the output list", true},
        {"btnRemove1", "Remove item <", "Remove the selected item from the Output list", true},
    };
    for (const Button& b : buttons) {
        auto* w = control<QPushButton>(s, b.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->text(), QString::fromLatin1(b.caption)) << b.name;
        EXPECT_EQ(w->toolTip(), QString::fromLatin1(b.tip)) << b.name;
        EXPECT_EQ(w->isEnabled(), b.enabled) << b.name;
    }
    struct Box {
        const char* name;
        const char* caption;
        const char* tip;
        bool ticked;
    };
    // Format index 1 is Column and index 0 is CSV, the reverse of what their order on this list
    // suggests. Column is the default.
    const Box boxes[] = {
        {"BOMFormat(1)", "Column", "Output the file in Column format", true},
        {"BOMFormat(0)", "Comma Separated Variable (CSV)", "Output the file in CSV (Comma Separated Variable) format",
         false},
        {"chkDesignName", "Design Name", "Output the design name and variant name", true},
        {"chkDesignTitle", "Design Title", "Output the design title", false},
        {"chkDate", "Date", "Output the current date", true},
        {"chkTime", "Time", "output the current time", true},
        {"chkItemNumber", "Item Number", "output the item number", true},
        {"chkIncludeFieldNames", "Field Names", "Output the field names", true},
        {"chkAllVariants", "None", "Output all parts regardless of variant", false},
        {"chkNonFitList", "Non-fit items list", "Output a list of non-fitted items in a design variant", true},
        {"chkQuantitySum", "Quantity summary", "Output a quantity summary", false},
        {"chkCostSum", "Cost summary", "Output a cost summary", false},
    };
    for (const Box& b : boxes) {
        // The common base class lets one loop check both the option buttons and the check boxes.
        auto* w = control<QAbstractButton>(s, b.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->text(), QString::fromLatin1(b.caption)) << b.name;
        EXPECT_EQ(w->toolTip(), QString::fromLatin1(b.tip)) << b.name;
        EXPECT_EQ(w->isChecked(), b.ticked) << b.name;
        // The boxes are direct children of the frame, so their positions share its coordinates.
        // The layout test compares them with the dividing lines on that footing.
        EXPECT_EQ(w->parentWidget(), s.fraOutput) << b.name;
    }

    EXPECT_EQ(s.fraOutput->title(), QStringLiteral("Format "));
    EXPECT_TRUE(s.fraOutput->isEnabled());
    EXPECT_EQ(items(panel->AttribList), (QStringList{"Component_Name", "Part_Name", "Part_Number", "Description",
                                                     "Quantity", "Used_By", "Unit_Cost", "Item_Cost"}));
    EXPECT_EQ(panel->AttribList->toolTip(),
              QStringLiteral("Click to select a field name or double click to add to the Output selection"));
    // This count has to agree with the eight names above, as it marks where the user attributes
    // begin.
    EXPECT_EQ(p.state.FixedFieldCount, 8);
    ASSERT_EQ(s.OutList->rowCount(), 1);
    // The list starts with one blank row rather than with none, which is the state the first added
    // item fills.
    EXPECT_EQ(gridRow(0), (QStringList{"", "", "", ""}));
    EXPECT_EQ(panel->BoardQuantity->text(), QStringLiteral("1"));
    EXPECT_TRUE(panel->BoardQuantity->alignment() & Qt::AlignRight);
    // Disabled because the Quantity summary box starts unticked. The cost band below is disabled
    // for the same reason, by the Cost summary box.
    EXPECT_FALSE(panel->BoardQuantity->isEnabled());
    EXPECT_EQ(panel->BoardQuantity->toolTip(), QStringLiteral("Set the number of boards to quantify"));
    EXPECT_EQ(items(panel->CostOption), (QStringList{"1", "2", "3", "4"}));
    EXPECT_EQ(panel->CostOption->currentText(), QStringLiteral("1"));
    EXPECT_FALSE(panel->CostOption->isEnabled());
    EXPECT_EQ(panel->CostOption->toolTip(), QStringLiteral("Select the cost band"));
    EXPECT_EQ(panel->txtBOMFileName->text(), QString());
    EXPECT_EQ(panel->txtBOMFileName->toolTip(), QStringLiteral("The output file name"));
    EXPECT_EQ(s.VariantList->currentText(), QString());
    // Places in twips, within their frames.
    EXPECT_EQ(panel->btnLoadDesignData->geometry(), twipsRect(120, 120, 1635, 315));
    // Widget geometry is in pixels, so the expected twips are converted first. A twip is 1/1440
    // inch, which makes 120 twips 8 pixels at 96 pixels per inch.
    EXPECT_EQ(panel->bntSaveSettings->geometry(), twipsRect(5880, 5160, 1215, 315));
    EXPECT_EQ(panel->AttribList->geometry(), twipsRect(120, 1320, 2655, 1815));
    EXPECT_EQ(panel->txtBOMFileName->geometry(), twipsRect(120, 4140, 2715, 315));
}

// Every caption of the Format frame stands clear of the thin lines between its areas, in the program's font.
TEST(PartsListLayout, NoCaptionRunsIntoADividingLine)
{
    // The application font is shared by the whole process. It is saved here and put back at the
    // end, so that later tests measure with the font they expect.
    const QFont before = QApplication::font();
    // Set before the window is built, so that the widgets are created and laid out with the font
    // being measured. The inner block then destroys the window before the old font returns.
    applyProgramFont();
    {
        TestProgram p;
        Selector& s = p.window();
        s.show();
        s.selectTab(Selector::TabPartsList);
        QWidget* frame = s.fraOutput;
        QList<QFrame*> lines;
        // Only frames directly in the Format frame count, and only vertical lines among them.
        // Labels are QFrames too, and the shape check leaves them out.
        for (QFrame* f : frame->findChildren<QFrame*>(Qt::FindDirectChildrenOnly))
            if (f->frameShape() == QFrame::VLine)
                lines << f;
        ASSERT_EQ(lines.size(), 2);
        int captions = 0;
        for (QAbstractButton* b : frame->findChildren<QAbstractButton*>()) {
            // Push buttons have no indicator beside their text, and a button without text has no
            // caption to measure.
            if (b->text().isEmpty() || qobject_cast<QPushButton*>(b))
                continue;
            QStyleOptionButton option;
            // Gives the style the widget's size, font and state, without which it can't work out
            // where the contents begin.
            option.initFrom(b);
            const QStyle::SubElement contents = qobject_cast<QRadioButton*>(b) ? QStyle::SE_RadioButtonContents
                                                                              : QStyle::SE_CheckBoxContents;
            // The caption starts where the style puts the contents, after the indicator, and not
            // at the widget's left edge.
            const int left = b->x() + b->style()->subElementRect(contents, &option, b).left();
            // Measured from the text and not from the widget's width: a box may reach past a line
            // as long as its caption does not.
            const int right = left + b->fontMetrics().horizontalAdvance(b->text());
            ++captions;
            for (QFrame* line : lines) {
                const int at = line->geometry().center().x();
                // True when button and line overlap in height. A line that ends above the button
                // or starts below it can't be touched by its caption.
                const bool beside = b->y() < line->geometry().bottom() && b->geometry().bottom() > line->y();
                // Only lines to the right of the button's left edge matter, since the caption runs
                // to the right from there.
                if (beside && b->x() < at) {
                    // Four pixels must stay free: with a line at 200, a caption may end at 196 but
                    // not at 197.
                    EXPECT_LE(right + 4, at) << b->text().toStdString() << " ends at " << right << ", the line at " << at;
                }
            }
        }
        // Without this, a search that found no boxes would pass, because the loop would have
        // checked nothing.
        EXPECT_GE(captions, 10);
    }
    QApplication::setFont(before);
}

TEST_F(PartsListWindow, AddItemAndTheFieldListsDoubleClickAskTheWidth)
{
    // Queued before the click that should ask nothing. If that click did ask, it would use up the
    // 12, and the row and the dialog count checked below would come out wrong.
    p.dialogs.answerInput(QStringLiteral("12"));
    QTest::mouseClick(panel->btnAdd1, Qt::LeftButton);  // nothing chosen: nothing asked
    chooseField(1);
    QTest::mouseClick(panel->btnAdd1, Qt::LeftButton);
    ASSERT_EQ(s.OutList->rowCount(), 1);
    EXPECT_EQ(gridRow(0), (QStringList{"Part_Name", "12", "Part_Name", "Part_Name"}));

    // Cancel on the double click's question still adds the row, with width 15, just as the
    // button's path does.
    p.dialogs.answerInput(std::nullopt);
    QListWidgetItem* item = panel->AttribList->item(4);
    doubleClick(panel->AttribList->viewport(), panel->AttribList->visualItemRect(item).center());
    ASSERT_EQ(s.OutList->rowCount(), 2);
    EXPECT_EQ(gridRow(1), (QStringList{"Quantity", "15", "Quantity", "Quantity"}));
    EXPECT_TRUE(p.dialogs.allAnswersUsed());
    // One question for the button and one for the double click. The first press of the double
    // click only selects the field and must not ask as well.
    EXPECT_EQ(p.dialogs.shown().size(), 2u);
}

TEST_F(PartsListWindow, AddAllTakesTheUserAttributesOfTheFieldList)
{
    // The panel's own list is the field list that Add all reads. Added after the eight fixed
    // names, Value has index 8 and Tol index 9, so Tol becomes UserAttrib1 in the tenth row.
    panel->AttribList->addItems({QStringLiteral("Value"), QStringLiteral("Tol")});
    QTest::mouseClick(panel->bntAddAll, Qt::LeftButton);
    ASSERT_EQ(s.OutList->rowCount(), 10);
    EXPECT_EQ(gridRow(9), (QStringList{"Tol", "15", "UserAttrib1", "Tol"}));
    EXPECT_TRUE(p.dialogs.shown().empty());
}

TEST_F(PartsListWindow, MoveUpDownRemoveAndRemoveAllWorkOnTheClickedRow)
{
    fillGrid({{"A", "15", "Part_Name", "Part_Name"}, {"B", "15", "Quantity", "Quantity"},
              {"C", "15", "Description", "Description"}});
    // The click goes to the heading column because a click on the width column would open the
    // width question.
    QTest::mouseClick(s.OutList->viewport(), Qt::LeftButton, {}, cellCentre(2, 0));
    // Two moves up give C, A, B with row 0 current, and the move down gives A, C, B with row 1
    // current. Remove then takes C, which shows that the grid's current row followed the moved row
    // each time.
    QTest::mouseClick(panel->btnArrowUp, Qt::LeftButton);
    QTest::mouseClick(panel->btnArrowUp, Qt::LeftButton);
    EXPECT_EQ(gridRow(0)[0], QStringLiteral("C"));
    EXPECT_EQ(s.OutList->currentRow(), 0);
    QTest::mouseClick(panel->btnArrowDown, Qt::LeftButton);
    EXPECT_EQ(gridRow(1)[0], QStringLiteral("C"));
    QTest::mouseClick(panel->btnRemove1, Qt::LeftButton);
    ASSERT_EQ(s.OutList->rowCount(), 2);
    EXPECT_EQ(gridRow(1)[0], QStringLiteral("B"));
    QTest::mouseClick(panel->btnRemove1, Qt::LeftButton);
    // Only one row is left at this point, so the next click on Remove meets the refusal and needs
    // a reply. The two removals before it must not show anything.
    p.dialogs.answerMessage(Answer::Ok);
    QTest::mouseClick(panel->btnRemove1, Qt::LeftButton);
    ASSERT_EQ(s.OutList->rowCount(), 1);
    EXPECT_EQ(p.dialogs.shown().size(), 1u);
    EXPECT_EQ(p.dialogs.shown()[0].title, QStringLiteral("Table Access Error"));
    // Remove all is not bound by the last-row rule and brings back the single blank row without a
    // message.
    QTest::mouseClick(panel->btnRemoveAll, Qt::LeftButton);
    ASSERT_EQ(s.OutList->rowCount(), 1);
    EXPECT_EQ(gridRow(0), (QStringList{"", "", "", ""}));
}

TEST_F(PartsListWindow, AClickOnAWidthCellAsksTheWidthAndADoubleClickOnAHeadingAsksTheHeading)
{
    fillGrid({{"A", "15", "Part_Name", "Part_Name"}});
    QTest::mouseClick(s.OutList->viewport(), Qt::LeftButton, {}, cellCentre(0, 0));
    EXPECT_TRUE(p.dialogs.shown().empty());
    // A negative whole number is a valid width and is stored as typed.
    p.dialogs.answerInput(QStringLiteral("-3"));
    QTest::mouseClick(s.OutList->viewport(), Qt::LeftButton, {}, cellCentre(0, 1));
    EXPECT_EQ(gridRow(0)[1], QStringLiteral("-3"));
    p.dialogs.answerInput(QStringLiteral("Part"));
    // The first press of the double click lands on a heading cell, which asks nothing on a single
    // click. One question therefore follows, and the total stays at two.
    doubleClick(s.OutList->viewport(), cellCentre(0, 0));
    EXPECT_EQ(gridRow(0)[0], QStringLiteral("Part"));
    EXPECT_EQ(p.dialogs.shown().size(), 2u);
    EXPECT_TRUE(p.dialogs.allAnswersUsed());
}

TEST_F(PartsListWindow, TheFormatOptionsSwapTheFileNamesExtensionInADottedFolder)
{
    panel->txtBOMFileName->setText(QStringLiteral("/work/rev.2/main.bom"));
    // Column is selected at the start, so this click really changes the option. The dot in the
    // folder name must survive the swap in both directions.
    QTest::mouseClick(panel->BOMFormat[0], Qt::LeftButton);
    EXPECT_EQ(panel->txtBOMFileName->text(), QStringLiteral("/work/rev.2/main.csv"));
    QTest::mouseClick(panel->BOMFormat[1], Qt::LeftButton);
    EXPECT_EQ(panel->txtBOMFileName->text(), QStringLiteral("/work/rev.2/main.bom"));
    // With no file name there is nothing to swap, and the option must not leave a bare ".csv" in
    // the box.
    panel->txtBOMFileName->clear();
    QTest::mouseClick(panel->BOMFormat[0], Qt::LeftButton);
    EXPECT_EQ(panel->txtBOMFileName->text(), QString());
}

TEST_F(PartsListWindow, TheSummaryBoxesEnableTheirValues)
{
    // Set while the box is still disabled, which setText allows. Enabling and disabling must leave
    // the 5 alone, as the last check on this box shows.
    panel->BoardQuantity->setText(QStringLiteral("5"));
    QTest::mouseClick(panel->chkQuantitySum, Qt::LeftButton);
    EXPECT_TRUE(panel->BoardQuantity->isEnabled());
    QTest::mouseClick(panel->chkQuantitySum, Qt::LeftButton);
    EXPECT_FALSE(panel->BoardQuantity->isEnabled());
    EXPECT_EQ(panel->BoardQuantity->text(), QStringLiteral("5"));
    QTest::mouseClick(panel->chkCostSum, Qt::LeftButton);
    EXPECT_TRUE(panel->CostOption->isEnabled());
    // A greyed box (from a settings file) counts as not ticked.
    Selector::setCheckValue(panel->chkCostSum, 2);
    // The box was ticked and its list enabled just before, so this shows that value 2 switches the
    // list off again and doesn't merely leave it as it was.
    EXPECT_FALSE(panel->CostOption->isEnabled());
}

TEST_F(PartsListWindow, LoadDesignDataAndCreatePartsListCallTheirHooks)
{
    int loads = 0;
    int runs = 0;
    // The hooks are replaced by counters, so no design is loaded and no file written. Both capture
    // locals of this test and must not be called after it ends.
    s.hooks.LoadDesignData = [&] { ++loads; };
    panel->CreateBOM = [&] { ++runs; };
    QTest::mouseClick(panel->btnLoadDesignData, Qt::LeftButton);
    EXPECT_EQ(loads, 1);
    // The button starts disabled, and a disabled widget does not react to a click. Enabled by hand
    // because no design is loaded here.
    panel->bntCreateBOM->setEnabled(true);
    QTest::mouseClick(panel->bntCreateBOM, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    // Puts the button into a state other than its normal one, so that the check below proves the
    // caption was restored.
    panel->btnLoadDesignData->setText(QStringLiteral("Stop"));
    panel->resetAfterTableFailure();
    EXPECT_EQ(panel->btnLoadDesignData->text(), QStringLiteral("Load Design data"));
    EXPECT_EQ(s.SB2->panelText(1), QStringLiteral("Ready"));
}

TEST_F(PartsListWindow, CancelledLoadSettingsLeavesNoRowsAndEveryHandlerCopesWithIt)
{
    // The settings path becomes the folder the dialog opens in, which is checked below.
    s.SettingsPath->setText(QStringLiteral("/settings"));
    p.dialogs.answerFile(std::nullopt);
    QTest::mouseClick(panel->bntLoadSettings, Qt::LeftButton);
    ASSERT_EQ(p.dialogs.shown().size(), 1u);
    EXPECT_EQ(p.dialogs.shown()[0].kind, ShownDialog::Kind::OpenFile);
    EXPECT_EQ(p.dialogs.shown()[0].file.title, QStringLiteral("Select a settings file name"));
    EXPECT_EQ(p.dialogs.shown()[0].file.filter, QStringLiteral("Settings (*.sts)|*.sts"));
    EXPECT_EQ(p.dialogs.shown()[0].file.defaultExtension, QStringLiteral(".sts"));
    EXPECT_EQ(p.dialogs.shown()[0].file.initialFolder, QStringLiteral("/settings"));
    // Zero rows, not one blank row: the cancelled dialog leaves the list in a state the other
    // handlers don't normally meet.
    EXPECT_EQ(s.OutList->rowCount(), 0);

    // Remove must also stay silent here. Its last-row message is for a list with one row, and the
    // dialog count of 1 below is still the file dialog.
    for (QPushButton* b : {panel->btnRemove1, panel->btnArrowUp, panel->btnArrowDown})
        QTest::mouseClick(b, Qt::LeftButton);
    // Called directly, because a grid without rows has no cell to click.
    panel->EditOutListWidth();
    panel->EditOutListCell();
    EXPECT_EQ(s.OutList->rowCount(), 0);
    EXPECT_EQ(p.dialogs.shown().size(), 1u);
    chooseField(0);
    p.dialogs.answerInput(QStringLiteral("20"));
    QTest::mouseClick(panel->btnAdd1, Qt::LeftButton);
    ASSERT_EQ(s.OutList->rowCount(), 1);
    EXPECT_EQ(gridRow(0), (QStringList{"Component_Name", "20", "Component_Name", "Component_Name"}));

    // The panel switch puts the list back into its empty state.
    s.OutList->setRowCount(0);
    // Leaving the tab and coming back is enough to restore the blank row, so the zero-row state
    // doesn't outlast a tab switch.
    s.selectTab(Selector::TabSelector);
    s.selectTab(Selector::TabPartsList);
    ASSERT_EQ(s.OutList->rowCount(), 1);
    EXPECT_EQ(gridRow(0), (QStringList{"", "", "", ""}));
}

TEST_F(PartsListWindow, SaveAndLoadSettingsGoThroughTheControls)
{
    const QString path = p.dir.file(QStringLiteral("board.sts"));
    // Heading, key and source are not all alike in either row, so a settings file that mixed up
    // the columns would be noticed on loading.
    fillGrid({{"Ref", "20", "Component_Name", "Component_Name"}, {"Value", "9", "UserAttrib0", "Value"}});
    panel->txtBOMFileName->setText(p.dir.file(QStringLiteral("board.bom")));
    // Setting the option from code runs its handler just as a click does, so board.bom turns into
    // board.csv at once.
    panel->BOMFormat[0]->setChecked(true);
    EXPECT_EQ(panel->txtBOMFileName->text(), p.dir.file(QStringLiteral("board.csv")));
    // Value 2 is the greyed state. From here on the controls are moved off their defaults, since a
    // value equal to its default would not show whether it had been restored.
    Selector::setCheckValue(panel->chkDesignTitle, 2);
    panel->chkQuantitySum->setChecked(true);
    panel->chkDate->setChecked(false);
    s.VariantList->addItems({QStringLiteral("Low"), QStringLiteral("High")});
    s.VariantList->setCurrentIndex(1);
    p.dialogs.answerFile(path);
    QTest::mouseClick(panel->bntSaveSettings, Qt::LeftButton);
    ASSERT_EQ(p.dialogs.shown().size(), 1u);
    // The name suggested for saving is the output file's name with its extension changed:
    // board.csv gives board.sts in the same folder.
    EXPECT_EQ(p.dialogs.shown()[0].file.fileName, p.dir.file(QStringLiteral("board.sts")));
    ASSERT_TRUE(p.dir.exists(QStringLiteral("board.sts")));

    // Back to the defaults, then the file restores everything.
    s.selectTab(Selector::TabSelector);
    s.selectTab(Selector::TabPartsList);
    // Every control changed before saving is now turned to the opposite value, so that what is
    // checked after loading can only have come from the file.
    panel->BOMFormat[1]->setChecked(true);
    EXPECT_EQ(panel->txtBOMFileName->text(), p.dir.file(QStringLiteral("board.bom")));
    Selector::setCheckValue(panel->chkDesignTitle, 0);
    panel->chkQuantitySum->setChecked(false);
    panel->chkDate->setChecked(true);
    s.VariantList->addItems({QStringLiteral("low"), QStringLiteral("HIGH")});

    p.dialogs.answerFile(path);
    QTest::mouseClick(panel->bntLoadSettings, Qt::LeftButton);
    EXPECT_EQ(p.dialogs.shown().size(), 2u);
    ASSERT_EQ(s.OutList->rowCount(), 2);
    EXPECT_EQ(gridRow(0), (QStringList{"Ref", "20", "Component_Name", "Component_Name"}));
    EXPECT_EQ(gridRow(1), (QStringList{"Value", "9", "UserAttrib0", "Value"}));
    EXPECT_TRUE(panel->BOMFormat[0]->isChecked());
    // Selecting CSV from the file runs the option's handler.
    EXPECT_EQ(panel->txtBOMFileName->text(), p.dir.file(QStringLiteral("board.csv")));
    EXPECT_EQ(Selector::checkValue(panel->chkDesignTitle), 2);
    EXPECT_TRUE(panel->chkQuantitySum->isChecked());
    // The file's tick has to enable the quantity box as well, as a click would, or the loaded
    // summary could not be edited.
    EXPECT_TRUE(panel->BoardQuantity->isEnabled());
    EXPECT_FALSE(panel->chkDate->isChecked());
    // The variant's entry is chosen ignoring case.
    EXPECT_EQ(s.VariantList->currentIndex(), 1);

    // A variant the design does not have stays as the text, with no entry chosen.
    s.VariantList->clear();
    s.VariantList->addItem(QStringLiteral("Other"));
    // LoadSettingsFile can write to its argument, so it gets a copy and path stays usable for
    // comparison. A real path is loaded without a dialog and comes back unchanged.
    QString given = path;
    panel->LoadSettingsFile(given);
    EXPECT_EQ(s.VariantList->currentIndex(), -1);
    EXPECT_EQ(s.VariantList->currentText(), QStringLiteral("High"));
    EXPECT_EQ(given, path);
    QString none;
    panel->LoadSettingsFile(none);  // an empty path does nothing
    EXPECT_EQ(p.dialogs.shown().size(), 2u);
    // "null" in any case asks, and the chosen name comes back in the argument.
    QString asked = QStringLiteral("NULL");
    p.dialogs.answerFile(path);
    panel->LoadSettingsFile(asked);
    EXPECT_EQ(asked, path);
    EXPECT_EQ(p.dialogs.shown().size(), 3u);
    // The rows are replaced by each load, not added to: three loads of the same file still give
    // two rows.
    EXPECT_EQ(s.OutList->rowCount(), 2);
}

}  // namespace

// "Create Parts List" through the wiring: the panel's controls become the request, the design is the last load's.
TEST_F(PartsListWindow, CreatePartsListWritesTheFileOfTheControlsAndShowsIt)
{
    EngineDb& db = s.state().EngineeringDb;
    ASSERT_TRUE(db.open(p.dir.newDatabase()));
    // Has to come before the inserts below, which need the DesignData table to exist.
    ASSERT_TRUE(RecreateDesignData(db, s.state().CurrentRecordset));
    createLibraryTable(db, p.dialogs, QStringLiteral("Passives"), true);
    // Only Cost2 is given a price, so the report can show 0.25 only if it reads band 2, the entry
    // at index 1 of the cost list.
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Passives (Part_Name, Part_Number, Description, Cost2) "
                                       "VALUES ('RES-10K', 'P-10K', 'Resistor', 0.25)")));
    // Both components share the same part, so they must end up in one line of the report, with R1
    // and R2 together in its reference column.
    for (const char* name : {"R1", "R2"})
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO DesignData (Component_Name, Part_Name, Part_Number, "
                                           "Description, Side, Variant1) VALUES (?, 'RES-10K', 'P-10K', 'Resistor', "
                                           "0, 'True')"),
                            {QString::fromLatin1(name)}));
    s.PartType->addItem(QStringLiteral("Passives"));
    auto model = std::make_shared<cadstar::DesignModel>();
    // This name appears in the report's first line, as the Design Name box is ticked by default.
    model->name = QStringLiteral("/boards/amp.pcb");
    p.parts->cadstar.CadstarDesign = *cadstar::inProcessCadstar(model).GetCurrentDesign();

    // The headings differ from the field names, so the report shows which of them it prints. The
    // widths don't pad a CSV file: RES-10K is followed directly by its comma, although its column
    // is 8 wide.
    fillGrid({{"Part", "8", "Part_Name", "Part_Name"}, {"Refs", "6", "Component_Name", "Component_Name"},
              {"Each", "7", "Unit_Cost", "Unit_Cost"}});
    // Date and time are left out because they change with each run and the file is compared as a
    // whole.
    panel->chkDate->setChecked(false);
    panel->chkTime->setChecked(false);
    panel->CostOption->setCurrentIndex(1);  // band 2, read while the box is disabled
    panel->BOMFormat[0]->setChecked(true);
    const QString file = p.dir.file(QStringLiteral("amp.csv"));
    panel->txtBOMFileName->setText(file);
    s.state().EditorPath = QStringLiteral("gedit");
    panel->bntCreateBOM->setEnabled(true);
    QTest::mouseClick(panel->bntCreateBOM, Qt::LeftButton);

    // No message or question may appear in a run that succeeds. One that did would also have no
    // reply queued.
    EXPECT_TRUE(p.dialogs.shown().empty());
    // The Item column comes from the Item Number box, which is ticked by default. The cost 0.25 is
    // written as 00.250, with the system's decimal point, so the expected text takes that
    // character from the locale. Each line of the table ends in a comma and a space before its CR
    // LF.
    EXPECT_EQ(QString::fromUtf8(p.dir.read(QStringLiteral("amp.csv"))),
              QStringLiteral("Design Name:       /boards/amp.pcb\r\nItem,Part,Refs,Each, \r\n1,RES-10K,R1 R2,00")
                  + QLocale::system().decimalPoint() + QStringLiteral("250, \r\n"));
    // Showing the file means starting the program in EditorPath once, with the file as its only
    // argument. The launcher records this, so the test can check it.
    ASSERT_EQ(p.launcher.launches.size(), 1u);
    EXPECT_EQ(p.launcher.launches[0].program, QStringLiteral("gedit"));
    EXPECT_EQ(p.launcher.launches[0].arguments, QStringList{file});
    EXPECT_FALSE(s.PB2->isVisible());
    EXPECT_EQ(s.SB2->panelText(1), QStringLiteral("Ready"));
}
