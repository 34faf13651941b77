// The Design Variants panel and the Fit Options dialog in the program's window: the panel switch, each button,
// clicks on FitGrid and the dialog's answers, which go to the cell that opened it.

#include "../database/partsfixture.h"
#include "cadstar/connection.h"
#include "cadstar/fitoptions.h"
#include "cadstar/variantpanel.h"
#include "cadstar/varianttablemodel.h"
#include "cadstartesting.h"
#include "platform/twips.h"
#include "shell/statuspanels.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QApplication>
#include <QImage>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using namespace hexlet;
using namespace hexlet::test;

namespace {

using Attrs = QList<QPair<QString, QString>>;

// The design these tests scan, with variants A and B held in the attributes stv_A and stv_B. In
// the table, row 0 is the header and columns 0 and 1 are the reference and the part name, so R1's
// cells are (1,2) and (1,3) and C1's are (2,2) and (2,3). The tests address cells by these
// numbers. U1 has no variant attribute and so gets no row from a scan; being selected, it comes in
// through Add Selection.
QJsonObject boardDesign()
{
    QJsonObject d = testDesign();
    d.insert(QStringLiteral("components"),
             QJsonArray{component("R1", "RES-10K-0805", 0, 0, Attrs{{"stv_A", "Fit"}, {"stv_B", "X99"}}),
                        component("C1", "CAP-100N-0603", 0, 0, Attrs{{"stv_A", "Not-Fitted"}, {"stv_B", "Fit"}}),
                        component("U1", "IC", 0, 0)});
    d.insert(QStringLiteral("selection"), QJsonArray{"U1"});
    return d;
}

// Gives one string per row with the cells joined by a bar, so that a whole table compares in one
// step. Empty cells still show: U1 with two empty variants gives "U1|IC||".
QStringList rowsOf(const VariantTable& t)
{
    QStringList out;
    for (int r = 0; r < t.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < t.columnCount(); ++c)
            cells << t.text(r, c);
        out << cells.join(u'|');
    }
    return out;
}

// The program's window with the Design Variants tab in front, and helpers that work the panel by
// mouse. The window must be shown first, since cell positions and clicks rely on widgets that are
// laid out and visible.
struct Panel : PartsFixture {
    Panel()
    {
        addPart(QStringLiteral("Resistors"), QStringLiteral("RES-4K7"));
        addPart(QStringLiteral("Resistors"), QStringLiteral("RES-1K"));
        s->show();
        s->selectTab(Selector::TabDesignVariants);
        v = &p.parts->variants;
    }
    void attach(const TestCadstar& cad) { p.cadstar().Attach = cad.attacher(); }
    void click(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // visualRect is in the viewport's coordinates and shifts with scrolling, so callers scroll to
    // the cell first and send the click to the viewport, not to the grid.
    QPoint centre(int row, int column) const
    {
        return v->FitGrid->visualRect(v->model().index(row, column)).center();
    }
    void clickCell(int row, int column)
    {
        v->FitGrid->scrollTo(v->model().index(row, column));
        QTest::mouseClick(v->FitGrid->viewport(), Qt::LeftButton, {}, centre(row, column));
    }
    void doubleClickCell(int row, int column)
    {
        v->FitGrid->scrollTo(v->model().index(row, column));
        QTest::mouseClick(v->FitGrid->viewport(), Qt::LeftButton, {}, centre(row, column));
        QTest::mouseDClick(v->FitGrid->viewport(), Qt::LeftButton, {}, centre(row, column));
    }
    // Scans the design and then clears the record of dialogs, so that later counts of shown
    // dialogs start from zero.
    void scan(const TestCadstar& cad)
    {
        attach(cad);
        click(v->btnScanDesign);
        p.dialogs.clear();
    }
    const VariantTable& table() const { return v->table(); }
    // There is no dialog until a cell first needs one, so call this only after a click has opened
    // it. The same object serves later openings, and tests keep the reference across them.
    FitOptions& dialog() const
    {
        EXPECT_NE(v->frmFitOptions(), nullptr);
        return *v->frmFitOptions();
    }

    VariantPanel* v = nullptr;
};

TEST(VariantPanel, HasItsControlsAndThePanelSwitchWritesTheHeader)
{
    Panel f;
    ASSERT_NE(f.v, nullptr);
    EXPECT_EQ(rowsOf(f.table()), QStringList{"Ref.|Part Name"});
    EXPECT_EQ(f.v->FitGrid->objectName(), QStringLiteral("FitGrid"));
    EXPECT_EQ(f.v->FitGrid->toolTip(), QStringLiteral("List of Variants for this design"));
    const QList<std::pair<QPushButton*, const char*>> buttons{
        {f.v->btnScanDesign, "Scan Design"},       {f.v->btnAddCurrentSelection, "Add Selection"},
        {f.v->btnRemoveRow, "Remove Row"},         {f.v->btnAddVariant, "Add Variant"},
        {f.v->btnDeleteVariant, "Remove Variant"}, {f.v->btnAllOnOff, "All On / Off"},
        {f.v->btnApplyVariants, "Apply variants to design"}, {f.v->btnSaveTable, "Save table to file"}};
    for (const auto& [b, caption] : buttons) {
        EXPECT_EQ(b->parentWidget(), f.s->fraVariants);
        EXPECT_EQ(b->text(), QString::fromLatin1(caption));
        EXPECT_FALSE(b->toolTip().isEmpty());
    }
    EXPECT_EQ(f.v->btnAllOnOff->toolTip(), QStringLiteral("Toggle all fields On (fitted) of Off (not-fitted)"));
}

TEST(VariantPanel, ScanFillsTheGridAndShowsProgressInTheStatusBar)
{
    Panel f;
    TestCadstar cad(Via::InProcess, boardDesign());
    f.attach(cad);
    f.click(f.v->btnScanDesign);
    EXPECT_TRUE(f.p.dialogs.shown().empty());
    EXPECT_EQ(rowsOf(f.table()), (QStringList{"Ref.|Part Name|A|B", "R1|RES-10K-0805|Fit|X99",
                                              "C1|CAP-100N-0603|Not-Fitted|Fit"}));
    // The header is an ordinary row of the model, so table and model share row and column numbers.
    EXPECT_EQ(f.v->model().index(1, 2).data().toString(), QStringLiteral("Fit"));
    EXPECT_TRUE(f.v->model().index(1, 0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_EQ(f.s->SB2->panelText(1), QStringLiteral("Ready"));
    EXPECT_FALSE(f.s->PB2->isVisible());
}

TEST(VariantPanel, TheReferenceAndPartNameColumnsStayInViewWhenTheGridScrolls)
{
    Panel f;
    TestCadstar cad(Via::InProcess, boardDesign());
    f.scan(cad);
    for (int i = 0; i < 10; ++i) {
        // The answer is queued before the click, because the input box is answered while the click
        // is still being handled.
        f.p.dialogs.answerInput(QStringLiteral("Variant %1").arg(i));
        f.click(f.v->btnAddVariant);
    }
    QTableView* grid = f.v->FitGrid;
    f.clickCell(1, 1);
    QScrollBar* across = grid->horizontalScrollBar();
    across->setValue(0);
    // What the grid shows of its first two columns, read from the screen.
    const QRect fixedPart(grid->viewport()->mapTo(grid, QPoint(0, 0)),
                          QSize(grid->columnWidth(0) + grid->columnWidth(1), grid->rowHeight(0) * 3));
    // The picture is taken of the grid and not of its viewport, so it includes whatever is drawn
    // over the first two columns; hence the mapTo above.
    const QImage before = grid->grab(fixedPart).toImage();
    // Without room to scroll further than the two columns are wide, the comparison below would
    // prove little.
    ASSERT_GT(across->maximum(), grid->columnWidth(0) + grid->columnWidth(1)) << "the variants are wider than the grid";
    across->setValue(across->maximum());
    QApplication::processEvents();
    EXPECT_EQ(grid->grab(fixedPart).toImage(), before);

    // A variant cell made current is moved out from under them, and a click there still works on the grid.
    f.v->FitGrid->setCurrentIndex(f.v->model().index(1, 2));
    // Column 2 must start to the right of the two fixed columns; otherwise the click that follows
    // would land on them and not on the variant cell.
    EXPECT_GE(grid->columnViewportPosition(2), grid->columnWidth(0) + grid->columnWidth(1));
    f.clickCell(1, 2);
    EXPECT_EQ(f.v->model().index(1, 2).data().toString(), QStringLiteral("Not-Fitted"));
}

TEST(VariantPanel, ScanWithoutCadstarShowsBothMessagesAndKeepsTheTable)
{
    Panel f;
    TestCadstar cad(Via::InProcess, boardDesign());
    f.scan(cad);
    // A default-constructed Application plays the part of no Cadstar found. The failed scan shows
    // two messages, one after the other, so two answers are queued.
    f.p.cadstar().Attach = [] { return cadstar::Application(); };
    f.p.dialogs.answerMessage(Answer::Ok);
    f.p.dialogs.answerMessage(Answer::Ok);
    f.click(f.v->btnScanDesign);
    EXPECT_EQ(f.p.dialogs.messageTexts(),
              (std::vector<QString>{"The Cadstar OLE Server cannot be found\n"
                                    "Please check that Cadstar 3.0.1 or later is running",
                                    "Please ensure a design is open"}));
    // R1 and C1 are left from the first scan: a failed one must not empty the table.
    EXPECT_EQ(f.table().componentCount(), 2);
}

TEST(VariantPanel, ClicksToggleACellAndADoubleClickAsksTheDialog)
{
    Panel f;
    TestCadstar cad(Via::InProcess, boardDesign());
    f.scan(cad);
    f.clickCell(1, 2);
    EXPECT_EQ(f.table().text(1, 2), QStringLiteral("Not-Fitted"));
    f.clickCell(1, 2);
    EXPECT_EQ(f.table().text(1, 2), QStringLiteral("Fit"));
    f.clickCell(0, 2);  // the header is not edited
    f.clickCell(1, 0);
    EXPECT_EQ(rowsOf(f.table()).mid(0, 2), (QStringList{"Ref.|Part Name|A|B", "R1|RES-10K-0805|Fit|X99"}));
    EXPECT_EQ(f.v->frmFitOptions(), nullptr);

    f.doubleClickCell(2, 3);
    EXPECT_EQ(f.table().text(2, 3), QStringLiteral("?????"));
    FitOptions& d = f.dialog();
    EXPECT_TRUE(d.isVisible());
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Options for C1"));
    EXPECT_EQ(d.AltPartName->text(), QStringLiteral("?????"));
    EXPECT_TRUE(d.FitOption[0]->isChecked());
    EXPECT_EQ(d.FitOption[0]->text(), QStringLiteral("Fit"));
    EXPECT_EQ(d.FitOption[1]->text(), QStringLiteral("Not-Fitted"));
    EXPECT_FALSE(d.AltPartName->isEnabled());
    EXPECT_EQ(d.width(), px(kFitOptionsNarrow));
    // Cancel leaves the cell waiting.
    QTest::mouseClick(d.btnCancelFitOption, Qt::LeftButton);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(f.table().text(2, 3), QStringLiteral("?????"));
}

TEST(VariantPanel, FitOptionsAnswersFittedNotFittedOrAnAlternatePart)
{
    Panel f;
    TestCadstar cad(Via::InProcess, boardDesign());
    f.scan(cad);
    f.clickCell(1, 3);  // X99: the dialog opens
    FitOptions& d = f.dialog();
    EXPECT_EQ(d.AltPartName->text(), QStringLiteral("X99"));
    d.FitOption[1]->click();
    QTest::mouseClick(d.btnOKFitOption, Qt::LeftButton);
    EXPECT_EQ(f.table().text(1, 3), QStringLiteral("Not-Fitted"));

    f.doubleClickCell(1, 3);
    EXPECT_TRUE(d.FitOption[0]->isChecked());  // loaded afresh after it was closed
    // The box is disabled at this point, but setText fills it all the same, which lets the test
    // show that the chosen option decides.
    d.AltPartName->setText(QStringLiteral("ignored"));
    QTest::mouseClick(d.btnOKFitOption, Qt::LeftButton);
    EXPECT_EQ(f.table().text(1, 3), QStringLiteral("Fit"));  // whatever the name box holds

    // An alternate part picked from a library.
    f.doubleClickCell(2, 2);
    d.FitOption[2]->click();
    EXPECT_TRUE(d.AltPartName->isEnabled());
    EXPECT_EQ(d.width(), px(kFitOptionsWide));
    ASSERT_EQ(d.lstLibrary->count(), 2);
    EXPECT_EQ(d.lstLibrary->item(1)->text(), QStringLiteral("Resistors"));
    // Clicking a library fills the list of part names, and clicking a name there fills the name
    // box, so the clicks have to come in this order.
    QTest::mouseClick(d.lstLibrary->viewport(), Qt::LeftButton, {},
                      d.lstLibrary->visualItemRect(d.lstLibrary->item(1)).center());
    ASSERT_EQ(d.lstPartNames->count(), 2);
    // The list is sorted by name: RES-4K7 was added first.
    EXPECT_EQ(d.lstPartNames->item(0)->text(), QStringLiteral("RES-1K"));
    QTest::mouseClick(d.lstPartNames->viewport(), Qt::LeftButton, {},
                      d.lstPartNames->visualItemRect(d.lstPartNames->item(1)).center());
    EXPECT_EQ(d.AltPartName->text(), QStringLiteral("RES-4K7"));
    QTest::mouseClick(d.btnOKFitOption, Qt::LeftButton);
    EXPECT_EQ(f.table().text(2, 2), QStringLiteral("RES-4K7"));

    // "Part Alternate" with the name box untouched writes what the cell held when the dialog opened.
    f.doubleClickCell(2, 3);
    d.FitOption[2]->click();
    EXPECT_EQ(d.width(), px(kFitOptionsWide));
    d.FitOption[0]->click();
    EXPECT_EQ(d.width(), px(kFitOptionsNarrow));
    d.FitOption[2]->click();
    QTest::mouseClick(d.btnOKFitOption, Qt::LeftButton);
    EXPECT_EQ(f.table().text(2, 3), QStringLiteral("?????"));
    // An empty library lists nothing.
    f.doubleClickCell(2, 3);
    d.FitOption[2]->click();
    QTest::mouseClick(d.lstLibrary->viewport(), Qt::LeftButton, {},
                      d.lstLibrary->visualItemRect(d.lstLibrary->item(0)).center());
    EXPECT_EQ(d.lstPartNames->count(), 0);
    // The name box is never read as a number: whatever it holds, however long, becomes the cell's text.
    for (const QString& typed : {QStringLiteral("2147483647"), QStringLiteral("-1"), QString(10000, QLatin1Char('9'))}) {
        f.doubleClickCell(2, 3);
        d.FitOption[2]->click();
        // The texts are the largest signed 32-bit number, a negative one and 10000 digits that fit
        // no integer type, so a conversion on the way would show at least on the last.
        d.AltPartName->setText(typed);
        QTest::mouseClick(d.btnOKFitOption, Qt::LeftButton);
        EXPECT_EQ(f.table().text(2, 3), typed);
    }
    EXPECT_TRUE(f.p.dialogs.shown().empty());
}

TEST(VariantPanel, FitOptionsWritesIntoTheCellThatOpenedItNotTheCurrentOne)
{
    Panel f;
    TestCadstar cad(Via::InProcess, boardDesign());
    f.scan(cad);
    f.doubleClickCell(1, 2);
    FitOptions& d = f.dialog();
    // The grid stays usable: a click moves the current cell to a reference...
    f.clickCell(2, 0);
    // The current cell is now C1's reference, yet the answer has to go to (1,2), for which the
    // dialog was opened.
    d.FitOption[1]->click();
    QTest::mouseClick(d.btnOKFitOption, Qt::LeftButton);
    EXPECT_EQ(rowsOf(f.table()), (QStringList{"Ref.|Part Name|A|B", "R1|RES-10K-0805|Not-Fitted|X99",
                                              "C1|CAP-100N-0603|Not-Fitted|Fit"}));

    // ...and a click on another cell that opens the dialog again takes it over, keeping the name box.
    f.doubleClickCell(1, 2);
    d.AltPartName->setText(QStringLiteral("typed"));
    f.clickCell(1, 3);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Options for R1"));
    // The dialog was still open, so its name box keeps what was typed; opened after a close, it is
    // loaded afresh.
    EXPECT_EQ(d.AltPartName->text(), QStringLiteral("typed"));
    d.FitOption[2]->click();
    QTest::mouseClick(d.btnOKFitOption, Qt::LeftButton);
    EXPECT_EQ(f.table().text(1, 3), QStringLiteral("typed"));
    EXPECT_EQ(f.table().text(1, 2), QStringLiteral("?????"));

    // A scan rebuilds the table: the same component and variant are found at their new place...
    f.doubleClickCell(2, 3);
    cad.model()->components[0].attributes->clear();
    f.click(f.v->btnScanDesign);
    EXPECT_EQ(rowsOf(f.table()), (QStringList{"Ref.|Part Name|A|B", "C1|CAP-100N-0603|Not-Fitted|Fit"}));
    d.FitOption[1]->click();
    QTest::mouseClick(d.btnOKFitOption, Qt::LeftButton);
    EXPECT_EQ(f.table().text(1, 3), QStringLiteral("Not-Fitted"));
    // ...and a cell that is gone takes nothing.
    f.doubleClickCell(1, 2);
    cad.model()->components[1].attributes->clear();
    // U1 takes C1's place, so a cell (1,2) exists again but belongs to another component. An
    // answer kept by position would overwrite U1's Fit.
    cad.model()->components[2].attributes->push_back({9, QStringLiteral("stv_A"), QStringLiteral("Fit")});
    f.click(f.v->btnScanDesign);
    d.FitOption[1]->click();
    QTest::mouseClick(d.btnOKFitOption, Qt::LeftButton);
    EXPECT_EQ(rowsOf(f.table()), (QStringList{"Ref.|Part Name|A", "U1|IC|Fit"}));
}

TEST(VariantPanel, TheButtonsWorkOnTheCurrentCell)
{
    Panel f;
    TestCadstar cad(Via::InProcess, boardDesign());
    f.scan(cad);
    // Add Selection adds U1.
    f.click(f.v->btnAddCurrentSelection);
    EXPECT_EQ(rowsOf(f.table()).last(), QStringLiteral("U1|IC||"));
    // Add Variant leaves the current cell in the new header cell, where Remove Row does nothing.
    f.p.dialogs.answerInput(QStringLiteral("C"));
    f.click(f.v->btnAddVariant);
    EXPECT_EQ(f.v->FitGrid->currentIndex(), f.v->model().index(0, 4));
    f.click(f.v->btnRemoveRow);
    EXPECT_EQ(rowsOf(f.table())[0], QStringLiteral("Ref.|Part Name|A|B|C"));
    f.clickCell(2, 1);
    // Remove Row does not take the row out: it writes "." into its variant cells and keeps the
    // reference and part name.
    f.click(f.v->btnRemoveRow);
    f.click(f.v->btnDeleteVariant);  // the part-name column stays
    EXPECT_EQ(rowsOf(f.table())[2], QStringLiteral("C1|CAP-100N-0603|.|.|."));
    f.clickCell(3, 2);  // U1's empty cell opens the dialog; the grid is still usable
    f.dialog().hide();
    // Remove Variant likewise fills column A with "." and keeps the column. In C, R1 and U1 show
    // the Fit that a new variant starts with, while C1's was replaced by Remove Row.
    f.click(f.v->btnDeleteVariant);
    EXPECT_EQ(rowsOf(f.table()), (QStringList{"Ref.|Part Name|A|B|C", "R1|RES-10K-0805|.|X99|Fit",
                                              "C1|CAP-100N-0603|.|.|.", "U1|IC|.||Fit"}));
    // All On / Off: (1,2) is not fitted, so all become fitted.
    f.click(f.v->btnAllOnOff);
    // Cell (1,2) decides for the whole table, and the old content is overwritten: "." and X99 turn
    // into Fit like the empty cell. The second press finds Fit there and sets Not-Fitted
    // throughout.
    EXPECT_EQ(rowsOf(f.table())[3], QStringLiteral("U1|IC|Fit|Fit|Fit"));
    f.click(f.v->btnAllOnOff);
    EXPECT_EQ(rowsOf(f.table())[1], QStringLiteral("R1|RES-10K-0805|Not-Fitted|Not-Fitted|Not-Fitted"));
    EXPECT_TRUE(f.p.dialogs.allAnswersUsed());
    EXPECT_EQ(f.p.dialogs.shown().size(), 1u);  // the name of the variant

    // Apply writes into the design without connecting again.
    f.p.cadstar().Attach = nullptr;
    // With no function left to connect through, Apply has to work on the design kept from the
    // scan.
    f.click(f.v->btnApplyVariants);
    EXPECT_EQ(f.p.dialogs.shown().size(), 1u);
    const auto& u1 = *cad.model()->components[2].attributes;
    // U1 came without variant attributes, so these three were written by Apply, one per variant in
    // column order, with stv_C as the third.
    ASSERT_EQ(u1.size(), 3u);
    EXPECT_EQ(u1[2].name + u'=' + u1[2].value, QStringLiteral("stv_C=Not-Fitted"));
}

TEST(VariantPanel, SaveTableToFileWritesTheGridThroughTheSocketsDesign)
{
    Panel f;
    QJsonObject d = boardDesign();
    d.insert(QStringLiteral("name"), f.p.dir.file(QStringLiteral("board.pcb")));
    TestCadstar cad(Via::Socket, d);
    ASSERT_TRUE(cad.running());
    f.scan(cad);
    f.p.dialogs.answerFile(f.p.dir.file(QStringLiteral("board.tbl")));
    f.click(f.v->btnSaveTable);
    ASSERT_EQ(f.p.dialogs.shown().size(), 1u);
    EXPECT_EQ(f.p.dialogs.shown()[0].file.fileName, f.p.dir.file(QStringLiteral("board.tbl")));
    const QList<QByteArray> lines = f.p.dir.read(QStringLiteral("board.tbl")).split('\n');
    ASSERT_EQ(lines.size(), 8);  // seven lines, each ended by CR LF
    // Splitting at LF leaves the CR on the line, so the line ending is checked too.
    EXPECT_EQ(lines[0], "Table of Product Variants for design " + f.p.dir.file(QStringLiteral("board.pcb")).toUtf8() + '\r');
    EXPECT_TRUE(lines[2].startsWith("Generated by Tarnwick Version SQLite 3."));
    // Cells are padded so that the next column starts 20 characters further on: R1 is followed by
    // 18 blanks, RES-10K-0805 by 8 and Fit by 17.
    EXPECT_EQ(lines[5], QByteArray("R1                  RES-10K-0805        Fit                 X99                  \r"));
}

}  // namespace

namespace {

TEST(FitOptionsDialog, ALibraryThatCannotBeListedIsReported)
{
    Panel f;
    // The dialog is built without the panel, so that the test can pass in a library name, Gone,
    // that has no table in the database.
    FitOptions d(f.db(), f.p.dialogs, nullptr);
    d.open(QStringLiteral("R1"), QStringLiteral("X"), {QStringLiteral("Gone"), QStringLiteral("Resistors")},
           QStringLiteral("Fit"), QStringLiteral("Not-Fitted"));
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Options for R1"));
    d.lstLibrary->setCurrentRow(1);
    d.lstLibrary_Click();
    EXPECT_EQ(d.lstPartNames->count(), 2);
    f.p.dialogs.answerMessage(Answer::Ok);
    d.lstLibrary->setCurrentRow(0);
    d.lstLibrary_Click();
    expectOneMessage(f.p.dialogs, QStringLiteral("An error occurred listing Parts in the engineering database"),
                     QStringLiteral("Database Access Error"), MessageIcon::Information);
    // The two names listed before must not stay in the list when the next library fails.
    EXPECT_EQ(d.lstPartNames->count(), 0);

    QStringList names;
    EXPECT_TRUE(ListLibraryParts(f.db(), QStringLiteral("resistors"), names));
    EXPECT_EQ(names, (QStringList{"RES-1K", "RES-4K7"}));
    // A quote inside the name must not end it and let the rest run as SQL: the listing fails, and
    // the table Caps is still there.
    EXPECT_FALSE(ListLibraryParts(f.db(), QStringLiteral("Resistors\"; DROP TABLE Caps; --"), names));
    EXPECT_TRUE(f.db().hasTable(QStringLiteral("Caps")));
}

}  // namespace
