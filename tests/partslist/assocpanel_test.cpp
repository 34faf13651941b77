/*
 * Drives the Associations panel through its own controls, by clicks and typed text, and checks the
 * grids, captions, stored rows and dialogs that follow. Each test builds a Panel, which fills two
 * libraries and brings the panel to the front. Choosing a library fills the parts grid, choosing a
 * row there sets state.SelectedPartName, and the two arrow buttons copy that name into the boxes
 * from which UpdateAssocTable stores a row. A click runs its dialogs to their end before it
 * returns, so the answers are queued before the click and the dialogs shown are checked after it.
 */
#include "../database/partsfixture.h"
#include "cadstar/connection.h"
#include "database/partinfo.h"
#include "database/recordsetmodel.h"
#include "partslist/assocpanel.h"
#include "platform/dialogs.h"
#include "standin-model/designmodel.h"
#include "standin-model/inprocesscadstar.h"

#include <QApplication>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace hexlet::test {
namespace {

// The program window on the parts fixture, its Associations panel shown, with parts in Resistors and Caps.
struct Panel : PartsFixture {
    // The parts go into the database before the tab is selected, so the panel finds both libraries
    // when it is shown.
    Panel()
    {
        // Inserted out of order, so that a grid reading O'Brien-R, R1, R2 shows the list is sorted
        // by name. The apostrophe in the last name makes a query that does not quote its values
        // fail. The Comp value 0805 is what a stored association of these parts is expected to
        // carry.
        for (const char* name : {"R2", "R1", "O'Brien-R"})
            addPart(QStringLiteral("Resistors"), {{QStringLiteral("Part_Name"), QString::fromLatin1(name)},
                                                  {QStringLiteral("Comp"), QStringLiteral("0805")}});
        addPart(QStringLiteral("Caps"), QStringLiteral("C1"));
        // Points into the program's own object, which the fixture p holds, so it is valid no
        // longer than this fixture.
        panel = &p.parts->associations;
        s->selectTab(Selector::TabAssociations);
        // Opening the panel shows no dialog, so a test can count its dialogs from zero.
        EXPECT_TRUE(p.dialogs.shown().empty());
    }

    // The first column of every row a grid shows.
    static QStringList firstColumn(QTableView* grid)
    {
        // Reads through the model, so rows scrolled out of sight are included and a null value
        // comes out as an empty string. The grid must already have a model.
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << grid->model()->index(r, 0).data().toString();
        return out;
    }
    // Makes the first row with exactly this text in its first column the current one, letter case
    // included. The panel follows the current row, so no mouse click is needed. A failed ASSERT
    // here leaves this helper but not the calling test, which runs on with the old row.
    void chooseRow(QTableView* grid, const QString& first)
    {
        // indexOf gives -1 for a missing name, and the check below stops that from becoming an
        // invalid index that would clear the current row.
        const int row = int(firstColumn(grid).indexOf(first));
        ASSERT_GE(row, 0) << first.toStdString();
        grid->setCurrentIndex(grid->model()->index(row, 0));
    }
    // Writes the row straight into the table, behind the panel's back: Comp is fixed at 0805 and
    // the alternate is null. A test that then looks at the associations grid first switches the
    // panel away and back, so that the grid reads the table again.
    void associate(const char* design, const char* associate, int quantity)
    {
        ASSERT_TRUE(db().exec(QStringLiteral("INSERT INTO Associations VALUES (?, ?, ?, ?, ?)"),
                              {QString::fromLatin1(design), QStringLiteral("0805"), QVariant(),
                               QString::fromLatin1(associate), quantity}));
    }

    AssocPanel* panel = nullptr;
};

TEST(AssociationsPanel, ALibraryChosenListsItsPartsAndSearchRefinesThem)
{
    Panel f;
    f.choose(f.s->AssocLibList, QStringLiteral("Resistors"));
    AssocPanel& a = *f.panel;
    // The order differs from the order of insertion (R2, R1, O'Brien-R), so it comes from the
    // listing and not from the table.
    EXPECT_EQ(Panel::firstColumn(a.AssocPartsList),
              (QStringList{QStringLiteral("O'Brien-R"), QStringLiteral("R1"), QStringLiteral("R2")}));
    EXPECT_EQ(a.AssocPartsListCaption->text(), QStringLiteral("Parts in Resistors"));
    EXPECT_EQ(f.p.state.LibraryTableName, QStringLiteral("Resistors"));
    EXPECT_EQ(a.SearchAssocField->count(), kFirstAttributeField + 3);
    EXPECT_EQ(a.SearchAssocField->currentText(), QStringLiteral("Part_Name"));
    QStringList captions;
    for (int c = 0; c < a.AssocPartsList->model()->columnCount(); ++c)
        captions << a.AssocPartsList->model()->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{"Part Name", "Description", "Part No.", "Component", "Comp Alt.", "Symbol",
                                     "Symbol Alt.", "StemName", "Info", "InfoType"}));

    // A lone apostrophe is both a search text and the SQL string delimiter. It must reach the
    // query as data, and it matches inside the name, since O'Brien-R does not begin with it.
    a.SearchAssocString->setText(QStringLiteral("'"));
    QTest::mouseClick(a.btnRefineSearch, Qt::LeftButton);
    EXPECT_EQ(Panel::firstColumn(a.AssocPartsList), QStringList{QStringLiteral("O'Brien-R")});
    // The # works as a wildcard and not as itself: R1 and R2 match although neither holds a #, and
    // O'Brien-R drops out.
    a.SearchAssocString->setText(QStringLiteral("R#"));
    QTest::mouseClick(a.btnRefineSearch, Qt::LeftButton);
    EXPECT_EQ(Panel::firstColumn(a.AssocPartsList), (QStringList{QStringLiteral("R1"), QStringLiteral("R2")}));
    EXPECT_TRUE(f.p.dialogs.shown().empty());

    // A field the library does not have: the grid keeps what it showed.
    a.SearchAssocField->setEditText(QStringLiteral("Colour"));
    // Queued first because the message opens while the click is still being handled.
    f.p.dialogs.answerMessage(Answer::Ok);
    QTest::mouseClick(a.btnRefineSearch, Qt::LeftButton);
    ASSERT_EQ(f.p.dialogs.shown().size(), 1u);
    expectMessage(f.p.dialogs.shown()[0], QStringLiteral("The selected item not be found"),
                  QStringLiteral("Selection Error"), MessageIcon::Information);
    // Still the two rows of the R# search, so the refused field neither emptied the grid nor
    // listed the whole library.
    EXPECT_EQ(Panel::firstColumn(a.AssocPartsList), (QStringList{QStringLiteral("R1"), QStringLiteral("R2")}));

    // An empty search text lists the whole library with the field list reset.
    a.SearchAssocString->clear();
    QTest::mouseClick(a.btnRefineSearch, Qt::LeftButton);
    EXPECT_EQ(Panel::firstColumn(a.AssocPartsList).size(), 3);
    EXPECT_EQ(a.SearchAssocField->currentText(), QStringLiteral("Part_Name"));
}

// Follows one association from the parts grid to the table: choose a part, copy it with an arrow
// button, do the same for the associate, set the quantity and store.
TEST(AssociationsPanel, TheArrowButtonsAndAddToListStoreAnAssociation)
{
    Panel f;
    AssocPanel& a = *f.panel;
    f.choose(f.s->AssocLibList, QStringLiteral("Resistors"));
    f.chooseRow(a.AssocPartsList, QStringLiteral("R1"));
    EXPECT_EQ(f.p.state.SelectedPartName, QStringLiteral("R1"));
    QTest::mouseClick(a.AddDesPart, Qt::LeftButton);
    EXPECT_EQ(a.AssocTempPartName->text(), QStringLiteral("R1"));
    // The box is disabled, so a name gets into it through the arrow button and not by typing.
    EXPECT_FALSE(a.AssocTempPartName->isEnabled());

    // The associate part from another library; the design part is still looked up in Resistors.
    f.choose(f.s->AssocLibList, QStringLiteral("Caps"));
    f.chooseRow(a.AssocPartsList, QStringLiteral("C1"));
    QTest::mouseClick(a.AddAssocPart, Qt::LeftButton);
    EXPECT_EQ(a.AssocTempAssocPartName->text(), QStringLiteral("C1"));
    // Filling in the associate part also proposes a quantity of 1, which the edit below replaces.
    EXPECT_EQ(a.AssocTempQty->currentText(), QStringLiteral("1"));
    a.AssocTempQty->setEditText(QStringLiteral("3"));
    QTest::mouseClick(a.UpdateAssocTable, Qt::LeftButton);
    EXPECT_TRUE(f.p.dialogs.shown().empty());
    QAbstractItemModel* grid = f.s->AssocGrid->model();
    ASSERT_EQ(grid->rowCount(), 1);
    QStringList row;
    for (int c = 0; c < grid->columnCount(); ++c)
        row << grid->index(0, c).data().toString();
    // The columns are design part, Comp, alternate, associate part and quantity. 0805 is the Comp
    // of R1 in Resistors, found although Caps is the library chosen by now; the alternate has no
    // value and reads as empty text.
    EXPECT_EQ(row, (QStringList{"R1", "0805", "", "C1", "3"}));

    // A quantity typed as a word is refused.
    a.AssocTempQty->setEditText(QStringLiteral("three"));
    f.p.dialogs.answerMessage(Answer::Ok);
    QTest::mouseClick(a.UpdateAssocTable, Qt::LeftButton);
    EXPECT_EQ(f.p.dialogs.messageTexts(),
              std::vector<QString>{QStringLiteral("Error adding data to the Associations table\n"
                                                  "Please ensure all fields have been filled in")});
    // The row stored before is still alone in the grid: the refused entry added nothing and
    // removed nothing.
    EXPECT_EQ(grid->rowCount(), 1);
}

// Leaving the panel and coming back must keep the library, search and caption as long as the
// library's table exists, and must clear all three grid-related states once it is gone.
TEST(AssociationsPanel, APanelSwitchKeepsTheChosenLibraryOrEmptiesThePartsGrid)
{
    Panel f;
    AssocPanel& a = *f.panel;
    f.choose(f.s->AssocLibList, QStringLiteral("Resistors"));
    a.SearchAssocString->setText(QStringLiteral("R#"));
    QTest::mouseClick(a.btnRefineSearch, Qt::LeftButton);

    // Away and back: the library stays chosen, the grid keeps its search, and its parts can be associated.
    f.s->selectTab(Selector::TabSelector);
    f.s->selectTab(Selector::TabAssociations);
    EXPECT_EQ(Selector::chosenText(f.s->AssocLibList), QStringLiteral("Resistors"));
    // Two rows and not three: the library was not simply listed afresh on return, which would have
    // brought O'Brien-R back.
    EXPECT_EQ(Panel::firstColumn(a.AssocPartsList), (QStringList{QStringLiteral("R1"), QStringLiteral("R2")}));
    EXPECT_EQ(a.AssocPartsListCaption->text(), QStringLiteral("Parts in Resistors"));
    // Storing an association after the switch shows that the panel still knows the library behind
    // the grid, since the design part has to be looked up in it.
    f.chooseRow(a.AssocPartsList, QStringLiteral("R2"));
    QTest::mouseClick(a.AddDesPart, Qt::LeftButton);
    f.chooseRow(a.AssocPartsList, QStringLiteral("R1"));
    QTest::mouseClick(a.AddAssocPart, Qt::LeftButton);
    QTest::mouseClick(a.UpdateAssocTable, Qt::LeftButton);
    EXPECT_TRUE(f.p.dialogs.shown().empty());
    EXPECT_EQ(Panel::firstColumn(f.s->AssocGrid), QStringList{QStringLiteral("R2")});

    // The chosen library's table gone meanwhile: nothing is chosen and the grid shows no parts.
    f.choose(f.s->AssocLibList, QStringLiteral("Caps"));
    ASSERT_EQ(Panel::firstColumn(a.AssocPartsList), QStringList{QStringLiteral("C1")});
    f.s->selectTab(Selector::TabSelector);
    // Dropped while the other panel is in front, so the Associations panel can notice the loss
    // when it is selected again and has no earlier event to react to.
    ASSERT_TRUE(f.db().exec(QStringLiteral("DROP TABLE Caps")));
    f.s->selectTab(Selector::TabAssociations);
    EXPECT_TRUE(f.p.dialogs.shown().empty());
    EXPECT_EQ(Selector::chosenText(f.s->AssocLibList), QString());
    // One of the two libraries is left in the list, yet it is not chosen in place of the lost one:
    // the chosen text above is empty.
    EXPECT_EQ(f.s->AssocLibList->count(), 1);
    EXPECT_EQ(a.AssocPartsList->model()->rowCount(), 0);
    EXPECT_EQ(a.AssocPartsListCaption->text(), QStringLiteral("Parts"));
}

TEST(AssociationsPanel, TheQuantityBoxTakesOnlyASixteenBitWholeNumber)
{
    Panel f;
    AssocPanel& a = *f.panel;
    f.choose(f.s->AssocLibList, QStringLiteral("Resistors"));
    f.chooseRow(a.AssocPartsList, QStringLiteral("R1"));
    QTest::mouseClick(a.AddDesPart, Qt::LeftButton);
    // SelectedPartName is still R1, so R1 becomes its own associate. Both quantities accepted
    // below are then stored for this same pair, which shows that a repeated pair is not refused.
    QTest::mouseClick(a.AddAssocPart, Qt::LeftButton);
    // The text must be a plain whole number that fits sixteen signed bits. 32767 is the largest
    // that does, 2147483647 fits only 32 bits, and 1e9 is refused although its value is whole. An
    // empty box and ten thousand nines get the same message as a word.
    const struct {
        QString typed;
        const char* stored;  // nullptr: refused with the two-line message
    } cases[] = {
        {QStringLiteral("2147483647"), nullptr}, {QStringLiteral("-1"), "-1"},  // a whole number, as the table takes
        {QStringLiteral("1e9"), nullptr},        {QString(), nullptr},
        {QStringLiteral("abc"), nullptr},        {QString(10000, QLatin1Char('9')), nullptr},
        {QStringLiteral("32767"), "32767"},
    };
    // Taken once and read after every store, so the test relies on the grid refreshing this same
    // model object instead of being given another.
    QAbstractItemModel* grid = f.s->AssocGrid->model();
    for (const auto& c : cases) {
        // Cut to 20 characters with the full length behind, so the case of ten thousand nines is
        // reported as twenty nines and (10000).
        const std::string label = c.typed.left(20).toStdString() + " (" + std::to_string(c.typed.size()) + ")";
        // Forgets the dialogs of the case before, so that the checks below see those of this case
        // alone.
        f.p.dialogs.clear();
        const int before = grid->rowCount();
        a.AssocTempQty->setEditText(c.typed);
        if (!c.stored)
            f.p.dialogs.answerMessage(Answer::Ok);
        QTest::mouseClick(a.UpdateAssocTable, Qt::LeftButton);
        if (c.stored) {
            EXPECT_TRUE(f.p.dialogs.shown().empty()) << label;
            ASSERT_EQ(grid->rowCount(), before + 1) << label;
            // The count before the click is the index of the new row, as rows are added at the
            // end: -1 lands in row 0, and 32767, stored with one row present, in row 1. Column 4
            // is the quantity.
            EXPECT_EQ(grid->index(before, 4).data().toString(), QString::fromLatin1(c.stored)) << label;
        } else {
            EXPECT_EQ(f.p.dialogs.messageTexts(),
                      std::vector<QString>{QStringLiteral("Error adding data to the Associations table\n"
                                                          "Please ensure all fields have been filled in")})
                << label;
            EXPECT_EQ(grid->rowCount(), before) << label;
        }
    }
}

// Both rows have the design part R1, so deleting by part name alone would take the wrong row or
// both. The test passes only if the row that is current goes.
TEST(AssociationsPanel, DeleteAssociationRemovesTheRowCurrentInTheGrid)
{
    Panel f;
    f.associate("R1", "Spacer", 1);
    f.associate("R1", "Washer", 2);
    // The rows were written past the panel, so the switch is needed before the grid shows them.
    f.s->selectTab(Selector::TabSelector);
    f.s->selectTab(Selector::TabAssociations);
    QTableView* grid = f.s->AssocGrid;
    ASSERT_EQ(grid->model()->rowCount(), 2);
    EXPECT_EQ(grid->currentIndex().row(), 0);  // the grid shows a current row
    // Row 0 is current without any choice, so row 1 is chosen here to tell the user's choice from
    // the default.
    grid->setCurrentIndex(grid->model()->index(1, 0));
    f.p.dialogs.answerMessage(Answer::Yes);
    QTest::mouseClick(f.panel->DeleteAssociationButton, Qt::LeftButton);
    ASSERT_EQ(f.p.dialogs.shown().size(), 1u);
    expectMessage(f.p.dialogs.shown()[0], QStringLiteral("Confirm deletion of association for R1"),
                  QStringLiteral("Confirm Deletion"), MessageIcon::None, MessageButtons::YesNo);
    // No part was chosen in the parts grid in this test, so the name was taken from the row in the
    // associations grid.
    EXPECT_EQ(f.p.state.SelectedPartName, QStringLiteral("R1"));
    ASSERT_EQ(grid->model()->rowCount(), 1);
    // Column 3 is the associate part. Washer was in the current row and is gone, and Spacer is
    // left.
    EXPECT_EQ(grid->model()->index(0, 3).data().toString(), QStringLiteral("Spacer"));
}

// The column widths after a panel switch serve as the reference: adding or deleting a row must
// leave the grid with the same widths at once, without the switch.
TEST(AssociationsPanel, TheAssociationsGridFitsItsColumnsAfterAddAndDeleteAsThePanelSwitchDoes)
{
    Panel f;
    AssocPanel& a = *f.panel;
    QTableView* grid = f.s->AssocGrid;
    f.s->show();
    const auto widths = [grid] {
        QList<int> w;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            w << grid->columnWidth(c);
        return w;
    };
    // Reloads the grid by the switch and then measures it. Widths to be compared with the result
    // must be saved before this is called, because it changes the grid.
    const auto widthsAfterSwitch = [&] {
        f.s->selectTab(Selector::TabSelector);
        f.s->selectTab(Selector::TabAssociations);
        return widths();
    };
    // A name of 27 characters, long enough to need a wider associate column than the short names
    // do.
    f.addPart(QStringLiteral("Caps"), QStringLiteral("CAP-100N-0805-X7R-50V-10PCT"));
    f.choose(f.s->AssocLibList, QStringLiteral("Resistors"));
    f.chooseRow(a.AssocPartsList, QStringLiteral("O'Brien-R"));
    QTest::mouseClick(a.AddDesPart, Qt::LeftButton);
    f.choose(f.s->AssocLibList, QStringLiteral("Caps"));
    f.chooseRow(a.AssocPartsList, QStringLiteral("CAP-100N-0805-X7R-50V-10PCT"));
    QTest::mouseClick(a.AddAssocPart, Qt::LeftButton);

    QTest::mouseClick(a.UpdateAssocTable, Qt::LeftButton);
    ASSERT_EQ(grid->model()->rowCount(), 1);
    const QList<int> added = widths();
    // The associate part in column 3 must be readable in full, so equal widths alone are not
    // enough: two grids could agree and both cut the name.
    EXPECT_GE(added[3], grid->fontMetrics().horizontalAdvance(QStringLiteral("CAP-100N-0805-X7R-50V-10PCT")));
    EXPECT_EQ(added, widthsAfterSwitch());

    // This row is the one left after the deletion. Its one-letter associate lets column 3 become
    // narrower, which the comparison with the earlier width needs.
    f.associate("R1", "W", 1);
    f.s->selectTab(Selector::TabSelector);
    f.s->selectTab(Selector::TabAssociations);
    f.chooseRow(grid, QStringLiteral("O'Brien-R"));
    f.p.dialogs.answerMessage(Answer::Yes);
    QTest::mouseClick(a.DeleteAssociationButton, Qt::LeftButton);
    ASSERT_EQ(grid->model()->rowCount(), 1);
    const QList<int> deleted = widths();
    EXPECT_LT(deleted[3], added[3]);
    EXPECT_EQ(deleted, widthsAfterSwitch());
    // The dialogs were not cleared in this test, so the single one is the deletion's question and
    // adding the association showed none.
    EXPECT_EQ(f.p.dialogs.shown().size(), 1u);
}

TEST(AssociationsPanel, CreateNewPartAddsThePartAndListsTheLibraryAgain)
{
    Panel f;
    AssocPanel& a = *f.panel;
    f.choose(f.s->AssocLibList, QStringLiteral("Resistors"));
    f.chooseRow(a.AssocPartsList, QStringLiteral("R1"));
    QTest::mouseClick(a.AddNewPart, Qt::LeftButton);
    // Gives the part window once the click has loaded it. The check that follows guards the
    // pointer before its controls are used.
    MoreInfo* w = f.p.parts->partInfo.loaded();
    ASSERT_TRUE(w && w->isVisible());
    EXPECT_TRUE(w->AddNewPartButton->isEnabled());
    EXPECT_EQ(w->infPartName->text(), QStringLiteral("R1"));  // the template

    // The name of the template in other letter case is refused, and the window hidden all the same.
    w->infPartName->setText(QStringLiteral("r1"));
    f.p.dialogs.answerMessage(Answer::Ok);
    QTest::mouseClick(w->AddNewPartButton, Qt::LeftButton);
    EXPECT_EQ(f.p.dialogs.messageTexts(), std::vector<QString>{QStringLiteral("Part name already exists in this table")});
    EXPECT_FALSE(w->isVisible());

    // With a library chosen on the Selector panel, the search grid is refreshed too.
    f.choose(f.s->PartType, QStringLiteral("Resistors"));
    // The window was hidden and not destroyed, so the test goes on using w for the second opening.
    QTest::mouseClick(a.AddNewPart, Qt::LeftButton);
    w->infPartName->setText(QStringLiteral("R900"));
    w->infPartNumber->setText(QStringLiteral("PN-900"));
    QTest::mouseClick(w->AddNewPartButton, Qt::LeftButton);
    // Still the one message from the refused name r1: the successful addition shows no dialog.
    EXPECT_EQ(f.p.dialogs.shown().size(), 1u);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(f.stored(QStringLiteral("Resistors"), QStringLiteral("R900"), QStringLiteral("Part_Number")).toString(),
              QStringLiteral("PN-900"));
    // The template is not written; the parts grid lists the library again, now with the new part.
    EXPECT_EQ(f.stored(QStringLiteral("Resistors"), QStringLiteral("R1"), QStringLiteral("Comp")).toString(),
              QStringLiteral("0805"));
    EXPECT_EQ(Panel::firstColumn(a.AssocPartsList),
              (QStringList{QStringLiteral("O'Brien-R"), QStringLiteral("R1"), QStringLiteral("R2"),
                           QStringLiteral("R900")}));
    EXPECT_EQ(a.SearchAssocField->currentText(), QStringLiteral("Part_Name"));
    // The Selector panel's search ran again.
    ASSERT_NE(f.s->DBGrid->model(), nullptr);
    EXPECT_TRUE(Panel::firstColumn(f.s->DBGrid).contains(QStringLiteral("R900")));
}

// An empty Application stands for a Cadstar that is not running. The report is not given up: after
// the message the save dialog still opens, with no name proposed.
TEST(AssociationsPanel, TheReportButtonWithoutCadstarProposesNoName)
{
    Panel f;
    f.associate("R1", "Spacer", 2);
    f.p.cadstar().Attach = [] { return cadstar::Application(); };
    // Format 1 writes columns of the given width, as the file checked below shows; the field width
    // has no effect on the comma-separated format.
    f.s->TabFileFormat[1]->setChecked(true);
    f.s->TabFieldWidth->setText(QStringLiteral("8"));
    const QString out = f.p.dir.file(QStringLiteral("assoc.tab"));
    f.p.dialogs.answerMessage(Answer::Ok);
    f.p.dialogs.answerFile(out);
    QTest::mouseClick(f.panel->btnSaveAssocSettings, Qt::LeftButton);
    ASSERT_EQ(f.p.dialogs.shown().size(), 2u);
    EXPECT_EQ(f.p.dialogs.shown()[0].text,
              QStringLiteral("The Cadstar OLE Server cannot be found\nPlease check that Cadstar 3.0.1 or later is running"));
    EXPECT_EQ(f.p.dialogs.shown()[1].kind, ShownDialog::Kind::SaveFile);
    EXPECT_EQ(f.p.dialogs.shown()[1].file.fileName, QString());
    // With a width of 8 the first four columns are cut or padded to 8 characters: Part Name loses
    // its last letter, R1 gets six spaces and the missing alternate becomes eight spaces. The
    // quantity comes last and is neither cut nor padded.
    EXPECT_EQ(f.p.dir.read(QStringLiteral("assoc.tab")),
              QByteArray("Part NamComp    Alt.    AssociatQuantity\r\n"
                         "R1      0805            Spacer  2\r\n"));
}

TEST(AssociationsPanel, AReportWidthBeyondSixteenBitsIsRefusedAndTheProgramRunsOn)
{
    Panel f;
    f.associate("R1", "Spacer", 2);
    f.p.cadstar().Attach = [] { return cadstar::Application(); };
    f.s->TabFileFormat[1]->setChecked(true);
    const QString out = f.p.dir.file(QStringLiteral("assoc.tab"));
    // The first two values are too large for sixteen bits and the third is negative. None of them
    // may lead to a file or leave the window disabled.
    for (const QString& width : {QStringLiteral("2147483647"), QStringLiteral("40000"), QStringLiteral("-1")}) {
        f.p.dialogs.clear();
        f.s->TabFieldWidth->setText(width);
        // The answers follow the order of the dialogs: the Cadstar message, the file name, then
        // the refusal of the width, which comes after a file has been named.
        f.p.dialogs.answerMessage(Answer::Ok);  // Cadstar cannot be found
        f.p.dialogs.answerFile(out);
        f.p.dialogs.answerMessage(Answer::Ok);
        QTest::mouseClick(f.panel->btnSaveAssocSettings, Qt::LeftButton);
        ASSERT_EQ(f.p.dialogs.shown().size(), 3u) << width.toStdString();
        expectMessage(f.p.dialogs.shown()[2], QStringLiteral("The field width must be a whole number"),
                      QStringLiteral("Field Width Error"), MessageIcon::Information);
        EXPECT_FALSE(f.p.dir.exists(QStringLiteral("assoc.tab"))) << width.toStdString();
        EXPECT_TRUE(f.s->isEnabled());
    }
}

TEST(AssociationsPanel, TheReportProposesTheOpenDesignsNameWithTheExtensionTab)
{
    const struct {
        const char* designName;
        const char* proposed;
        const char* folder;
    } cases[] = {{"/designs/board.pcb", "/designs/board.tab", "/designs"}, {"", "", ""}};  // "" is untitled
    for (const auto& c : cases) {
        // A new program for each case, so neither the attached design nor the dialogs of one case
        // reach the next.
        Panel f;
        const QJsonObject design{{"version", "4.0.2"}, {"type", 1}, {"name", c.designName},
                                 {"title", QJsonArray{"Board"}}, {"components", QJsonArray{}}};
        QString why;
        std::optional<cadstar::DesignModel> m =
            cadstar::DesignModel::fromJson(QJsonDocument(design).toJson(), QString(), &why);
        ASSERT_TRUE(m.has_value()) << why.toStdString();
        auto model = std::make_shared<cadstar::DesignModel>(std::move(*m));
        // The lambda holds its own shared pointer, so the design lives as long as Attach can be
        // called.
        f.p.cadstar().Attach = [model] { return cadstar::inProcessCadstar(model); };
        // No value means the save dialog is cancelled. Cadstar is found here, so this dialog comes
        // first and the message about the file second.
        f.p.dialogs.answerFile(std::nullopt);
        f.p.dialogs.answerMessage(Answer::Ok);
        QTest::mouseClick(f.panel->btnSaveAssocSettings, Qt::LeftButton);
        ASSERT_EQ(f.p.dialogs.shown().size(), 2u) << c.designName;
        // The extension is replaced and the folder kept, so /designs/board.pcb gives
        // /designs/board.tab. An untitled design gives neither a name nor a folder.
        EXPECT_EQ(f.p.dialogs.shown()[0].file.fileName, QString::fromLatin1(c.proposed));
        EXPECT_EQ(f.p.dialogs.shown()[0].file.initialFolder, QString::fromLatin1(c.folder));
        // Cancelled: nothing is written.
        EXPECT_EQ(f.p.dialogs.shown()[1].text, QStringLiteral("Could not open file for output"));
    }
}

TEST(AssociationsPanel, APartNameWiderThanItsBoxShowsFromItsFirstLetter)
{
    // The font belongs to the whole application, so it is saved here and put back at the end for
    // the tests that run later in the same process.
    const QFont before = QApplication::font();
    applyProgramFont();
    Panel f;
    AssocPanel& a = *f.panel;
    f.s->show();
    const QString name = QStringLiteral("CONN-HDR-1X4-RIGHT-ANGLE");
    // Set directly, because the arrow buttons copy this state and the long name need not exist in
    // a library.
    f.p.state.SelectedPartName = name;
    QTest::mouseClick(a.AddDesPart, Qt::LeftButton);
    QTest::mouseClick(a.AddAssocPart, Qt::LeftButton);
    for (QLineEdit* box : {a.AssocTempPartName, a.AssocTempAssocPartName}) {
        // A name that fits would pass the checks below without showing anything, so the test first
        // makes sure that it overflows.
        ASSERT_GT(box->fontMetrics().horizontalAdvance(name), box->width()) << "the name must be wider than the box";
        EXPECT_EQ(box->text(), name);
        // QLineEdit leaves the cursor at the end after setText, so position 0 shows that the panel
        // moves it back.
        EXPECT_EQ(box->cursorPosition(), 0) << box->objectName().toStdString();
        // The box's view begins at the name's first letter: the text is not scrolled to its end.
        EXPECT_LT(box->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(),
                  box->fontMetrics().horizontalAdvance(QLatin1Char('C')));
    }
    QApplication::setFont(before);
}

TEST(AssociationsPanel, EveryCaptionFitsItsControl)
{
    // In the font the program shows its controls in.
    const QFont before = QApplication::font();
    applyProgramFont();
    Panel f;
    // With a library chosen the caption reads Parts in Resistors, which is longer than the plain
    // Parts and so the harder one to fit.
    f.choose(f.s->AssocLibList, QStringLiteral("Resistors"));
    // findChildren searches at every depth, so labels inside nested frames are measured as well.
    for (QLabel* l : f.s->fraAssociations->findChildren<QLabel*>())
        EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->width()) << l->text().toStdString();
    // A button must be at least 6 pixels wider than its text, while a label may be filled exactly.
    for (QPushButton* b : f.s->fraAssociations->findChildren<QPushButton*>())
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()) + 6, b->width()) << b->text().toStdString();
    for (QPushButton* b : {f.panel->btnSaveAssocSettings, f.panel->DeleteAssociationButton, f.panel->UpdateAssocTable,
                           f.panel->AddNewPart})
        EXPECT_FALSE(b->toolTip().isEmpty()) << b->objectName().toStdString();
    QApplication::setFont(before);
}

}  // namespace
}  // namespace hexlet::test
