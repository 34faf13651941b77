/*
 * Builds the associations panel inside a frame owned by the selector window and connects its
 * controls to the procedures that list, add, delete and report part associations. Choosing a
 * library fills the parts grid, and making a part current there puts its name in the shared
 * SelectedPartName, from which the two ">" buttons fill the design and associate boxes. Adding
 * reads those boxes, and a successful add or delete reads the associations grid again. That grid
 * has to be opened once by ShowAssociationsPanel before it can be refreshed, which assocBound_
 * records.
 */
#include "partslist/assocpanel.h"

#include "database/librarytables.h"
#include "database/recordsetmodel.h"
#include "partslist/associations.h"
#include "partslist/assocreport.h"
#include "platform/dialogs.h"
#include "platform/twips.h"
#include "shell/controls.h"
#include "shell/selector.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>
#include <algorithm>
#include <limits>

namespace hexlet {

using namespace controls;

namespace {

constexpr int kCaptionHeight = 255;

// A data-bound grid's caption bar: the top of the grid's place, the grid below it.
QLabel* gridCaption(QWidget* parent, QTableView* grid, const char* name, const QString& text, int l, int t, int w, int h)
{
    auto* caption = named(new QLabel(text, parent), QString::fromLatin1(name));
    caption->setFrameShape(QFrame::Box);
    caption->setAlignment(Qt::AlignCenter);
    caption->setAutoFillBackground(true);
    caption->setBackgroundRole(QPalette::Button);
    place(caption, l, t, w, kCaptionHeight);
    place(grid, l, t + kCaptionHeight, w, h - kCaptionHeight);
    grid->verticalHeader()->setDefaultSectionSize(px(240));
    grid->verticalHeader()->setMinimumWidth(px(200));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return caption;
}

// The line is centred on `top`: 2160 gives a strip from 2145 to 2175.
QFrame* rule(QWidget* parent, int top)
{
    auto* r = new QFrame(parent);
    r->setFrameShape(QFrame::HLine);
    r->setFrameShadow(QFrame::Sunken);
    place(r, 120, top - 15, 6975, 30);
    return r;
}

// Makes the first row current when the grid has rows and none is, as the grid shows a current row.
void keepCurrentRow(QTableView* grid, int preferred)
{
    QAbstractItemModel* m = grid->model();
    if (!m || m->rowCount() == 0)
        return;
    // Clamping lets callers pass a row that may not exist: with four rows, -1 gives row 0 and the
    // largest int gives row 3. The test for an empty model above has to come first, since
    // std::clamp needs a lower bound no greater than the upper one.
    const int row = std::clamp(preferred, 0, m->rowCount() - 1);
    grid->setCurrentIndex(m->index(row, 0));
}

void selectionFailed(Dialogs& dialogs)
{
    dialogs.message(QStringLiteral("The selected item not be found"), QStringLiteral("Selection Error"),
                    MessageIcon::Information);
}

}  // namespace

// The selector becomes the QObject parent and so deletes the panel, which keeps a reference to it.
// Either callback may be empty; both are tested before they are called. build() runs last because
// it uses s_.
AssocPanel::AssocPanel(Selector& s, std::function<void()> showNewPart, std::function<ReportCadstar()> connectCadstar)
    : QObject(&s), s_(s), showNewPart_(std::move(showNewPart)), connectCadstar_(std::move(connectCadstar))
{
    setObjectName(QStringLiteral("AssocPanel"));
    build();
}

// Creates the controls, then connects them. The selector's frame, library list and associations
// grid must exist already, as they are used here and not created.
void AssocPanel::build()
{
    QWidget* panel = s_.fraAssociations;

    AssocData = new RecordsetModel(this);
    AssocData->setObjectName(QStringLiteral("AssocData"));
    // The same field list that the insert fills, in the same order. Captions replace only what the
    // header shows; cells are still asked for by field name, such as Part_Name.
    AssocData->setBoundFields(associationFields());
    AssocData->setCaptions({{QStringLiteral("Part_Name"), QStringLiteral("Design Part")},
                            {QStringLiteral("Comp"), QStringLiteral("Comp")},
                            {QStringLiteral("Comp_Alternate"), QStringLiteral("Alt")},
                            {QStringLiteral("Associate_Part_Name"), QStringLiteral("Associate Part")},
                            {QStringLiteral("Quantity"), QStringLiteral("Qty")}});
    s_.AssocGrid->setModel(AssocData);
    AssocGridCaption = gridCaption(panel, s_.AssocGrid, "AssocGridCaption", QStringLiteral("Part Associations List"), 120,
                                   120, 5295, 1875);

    btnSaveAssocSettings = button(panel, "btnSaveAssocSettings", QStringLiteral("Create report file"),
                                  QStringLiteral("Save the part association table to a file"), 5520, 480, 1575, 315);
    DeleteAssociationButton = button(panel, "DeleteAssociationButton", QStringLiteral("Delete Association"),
                                     QStringLiteral("Delete the selected association"), 5520, 1500, 1575, 435);
    rule(panel, 2160);
    label(panel, QStringLiteral("Create new Association"), 2280, 2280, 3135, 225, true);

    AssocParts = new RecordsetModel(this);
    AssocParts->setObjectName(QStringLiteral("AssocParts"));
    // The grid shows these fields only, while the search box is filled with all fields of the
    // chosen library, so a search may go by a field that has no column here.
    AssocParts->setBoundFields({QStringLiteral("Part_Name"), QStringLiteral("Description"), QStringLiteral("Part_Number"),
                                QStringLiteral("Comp"), QStringLiteral("Comp_Alternate"), QStringLiteral("Symbol"),
                                QStringLiteral("Symbol_Alternate"), QStringLiteral("StemName"), QStringLiteral("Info"),
                                QStringLiteral("InfoType")});
    AssocParts->setCaptions({{QStringLiteral("Part_Name"), QStringLiteral("Part Name")},
                             {QStringLiteral("Part_Number"), QStringLiteral("Part No.")},
                             {QStringLiteral("Comp"), QStringLiteral("Component")},
                             {QStringLiteral("Comp_Alternate"), QStringLiteral("Comp Alt.")},
                             {QStringLiteral("Symbol_Alternate"), QStringLiteral("Symbol Alt.")}});
    AssocPartsList = named(new QTableView(panel), QStringLiteral("AssocPartsList"),
                           QStringLiteral("Contents of the selected parts library"));
    // The model has to be set before the connections below are made: a view gets its selection
    // model from setModel, and a later setModel would replace the one connected to.
    AssocPartsList->setModel(AssocParts);
    AssocPartsListCaption =
        gridCaption(panel, AssocPartsList, "AssocPartsListCaption", QStringLiteral("Parts"), 1680, 2520, 3735, 2475);

    label(panel, QStringLiteral("Search .."), 120, 3810, 855, 225, true);
    label(panel, QStringLiteral("Field"), 1005, 3810, 570, 225);
    SearchAssocField = named(new QComboBox(panel), QStringLiteral("SearchAssocField"));
    // A field name may be typed as well as picked. One that the library lacks makes assocPartsList
    // return no value, which ends in the selection error. NoInsert keeps typed names out of the
    // list.
    SearchAssocField->setEditable(true);
    SearchAssocField->setInsertPolicy(QComboBox::NoInsert);
    place(SearchAssocField, 120, 4080, 1455, 315);
    label(panel, QStringLiteral("includes .."), 120, 4440, 1455, 225);
    SearchAssocString = lineEdit(panel, "SearchAssocString", QString(), {}, 120, 4680, 735, 315);
    btnRefineSearch = button(panel, "btnRefineSearch", QStringLiteral("Search"), {}, 840, 4680, 735, 315);

    label(panel, QStringLiteral("Design Part"), 5820, 2520, 1275, 225);
    AddDesPart = button(panel, "AddDesPart", QStringLiteral(">"), {}, 5520, 2760, 315, 315);
    AssocTempPartName =
        lineEdit(panel, "AssocTempPartName", QString(), QStringLiteral("The selected design part"), 5820, 2760, 1275, 315);
    // Both part name boxes are disabled, so names enter only through the ">" buttons. This keeps
    // the design part in step with DesignPartLibrary, which is recorded at the same moment.
    AssocTempPartName->setEnabled(false);
    label(panel, QStringLiteral("Associate Part"), 5820, 3120, 1275, 225);
    AddAssocPart = button(panel, "AddAssocPart", QStringLiteral(">"), {}, 5520, 3360, 315, 315);
    AssocTempAssocPartName = lineEdit(panel, "AssocTempAssocPartName", QString(),
                                      QStringLiteral("The selected associate part"), 5820, 3360, 1275, 315);
    AssocTempAssocPartName->setEnabled(false);
    label(panel, QStringLiteral("Quantity"), 5820, 3885, 750, 225);
    AssocTempQty = named(new QComboBox(panel), QStringLiteral("AssocTempQty"));
    // The list offers 1 to 5, but another quantity can be typed; the text is checked only when the
    // association is added.
    AssocTempQty->setEditable(true);
    AssocTempQty->setInsertPolicy(QComboBox::NoInsert);
    for (int i = 1; i <= 5; ++i)
        AssocTempQty->addItem(QString::number(i));
    AssocTempQty->setEditText(QStringLiteral("1"));
    place(AssocTempQty, 6600, 3840, 510, 315);
    UpdateAssocTable = button(panel, "UpdateAssocTable", QStringLiteral("Add to List"),
                              QStringLiteral("Update the Part Associate Tabel with the current values"), 5520, 4560, 1575,
                              435);
    AddNewPart = button(panel, "AddNewPart", QStringLiteral("Create new Part"),
                        QStringLiteral("Add a new Part to the currently selected library"), 3840, 5160, 1575, 315);

    // Once the entry is chosen (the current entry changes before its selection does).
    connect(s_.AssocLibList, &QListWidget::itemSelectionChanged, this, [this] {
        // The signal also comes when the selection is emptied. Listing with no library name would
        // show the selection error for something the user did not ask for.
        if (!Selector::chosenText(s_.AssocLibList).isEmpty())
            AssocLibList_Click();
    });
    connect(AssocPartsList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // The current row also becomes invalid, for instance when the grid loses its rows,
                // and there is then no name to read.
                if (current.isValid())
                    ReadSelectedAssocPart();
            });
    connect(btnRefineSearch, &QPushButton::clicked, this,
            [this] { ListAssocParts(SearchAssocField->currentText(), SearchAssocString->text()); });
    connect(AddDesPart, &QPushButton::clicked, this, [this] { SetDesignPart(); });
    connect(AddAssocPart, &QPushButton::clicked, this, [this] { SetAssociatePart(); });
    connect(UpdateAssocTable, &QPushButton::clicked, this, [this] { AddAssociation(); });
    connect(DeleteAssociationButton, &QPushButton::clicked, this, [this] { DeleteAssociation(); });
    connect(AddNewPart, &QPushButton::clicked, this, [this] {
        // Calling an empty std::function throws, so without a callback the button does nothing.
        if (showNewPart_)
            showNewPart_();
    });
    connect(btnSaveAssocSettings, &QPushButton::clicked, this, [this] { WriteAssociationsReport(); });
}

// Fills the library list afresh and opens the associations grid; it can be called each time the
// panel is shown. The chosen library has to be read before the list is cleared, since clearing
// loses the selection. If the database is not open or its tables cannot be read, the list stays
// empty, the parts grid is cleared and the associations grid is left as it was.
void AssocPanel::ShowAssociationsPanel()
{
    AppState& st = s_.state();
    // The library chosen before stays chosen while its table is there, and the parts grid goes on showing its
    // parts; otherwise the grid is emptied, so that it never shows the parts of a library not chosen.
    const QString chosen = Selector::chosenText(s_.AssocLibList);
    {
        // Filling the list chooses no library.
        const QSignalBlocker quiet(s_.AssocLibList);
        s_.AssocLibList->clear();
    }
    QList<TableDef> tables;
    if (!st.EngineeringDb.isOpen() || !st.EngineeringDb.tables(&tables)) {
        clearAssocParts();
        s_.dialogs().message(QStringLiteral("Error accessing the Engineering Database"),
                             QStringLiteral("Database Access Error"), MessageIcon::Critical);
        return;
    }
    {
        // Without the block, setCurrentRow would send the selection signal and list the whole
        // library again, undoing a search the parts grid still shows.
        const QSignalBlocker quiet(s_.AssocLibList);
        for (const TableDef& t : tables)
            if (isLibraryTable(t, Qt::CaseSensitive)) {
                s_.AssocLibList->addItem(t.name);
                if (!chosen.isEmpty() && t.name == chosen)
                    s_.AssocLibList->setCurrentRow(s_.AssocLibList->count() - 1);
            }
    }
    // Still empty when nothing was chosen before or when the chosen library's table is no longer
    // listed.
    if (Selector::chosenText(s_.AssocLibList).isEmpty())
        clearAssocParts();
    if (!AssocData->open(st.EngineeringDb, associationRows())) {
        s_.dialogs().message(QStringLiteral("Error retrieving Associations from the Engineering Database"),
                             QStringLiteral("Database Access Error"), MessageIcon::Critical);
        return;
    }
    // Set only after a successful open, so that RefreshAssocGrid and AddAssociation know there is
    // a recordset to read again.
    assocBound_ = true;
    s_.AssocGrid->resizeColumnsToContents();
    keepCurrentRow(s_.AssocGrid, 0);
}

// Empties the grid and resets its caption together, so that the caption never names a library
// whose parts are gone. The search boxes and the part names already taken over are left alone.
void AssocPanel::clearAssocParts()
{
    AssocParts->clear();
    AssocPartsListCaption->setText(QStringLiteral("Parts"));
}

// Reads the rows again and makes `row` current, or the nearest row there is. Callers take the row
// number before the refresh, because the grid's current index need not survive it.
void AssocPanel::showAssociationsAgain(int row)
{
    AssocData->refresh();
    // The columns fit what the grid now holds, as when the panel is shown.
    s_.AssocGrid->resizeColumnsToContents();
    keepCurrentRow(s_.AssocGrid, row);
}

void AssocPanel::RefreshAssocGrid()
{
    if (!assocBound_)
        return;
    // With no current row this passes -1, which keepCurrentRow turns into the first row.
    showAssociationsAgain(s_.AssocGrid->currentIndex().row());
}

// Lists the chosen library's parts, narrowed when both `field` and `text` are given.
// LibraryTableName is set before the look-up, so it changes even if the listing then fails. When
// the library or field is not found, the grid keeps the rows it had.
void AssocPanel::ListAssocParts(const QString& field, const QString& text)
{
    AppState& st = s_.state();
    const QString library = Selector::chosenText(s_.AssocLibList);
    st.LibraryTableName = library;
    const std::optional<AssocPartRows> list = assocPartsList(st.EngineeringDb, library, field, text);
    if (!list) {
        selectionFailed(s_.dialogs());
        return;
    }
    // Fields come only with an unnarrowed listing, so a search leaves the field the user picked in
    // place. The edit text is set after the items because filling an empty combo box makes its
    // first item current.
    if (list->fields) {
        SearchAssocField->clear();
        SearchAssocField->addItems(*list->fields);
        SearchAssocField->setEditText(QStringLiteral("Part_Name"));
    }
    if (!AssocParts->open(st.EngineeringDb, list->rows)) {
        selectionFailed(s_.dialogs());
        return;
    }
    AssocPartsList->resizeColumnsToContents();
    // A long value in one row widens its column no further than half the grid.
    for (int c = 0; c < AssocParts->columnCount(); ++c)
        AssocPartsList->setColumnWidth(c, qMin(AssocPartsList->columnWidth(c), px(1800)));
}

void AssocPanel::AssocLibList_Click()
{
    // Two empty texts ask for every part, which also refills the search-field list for the newly
    // chosen library.
    ListAssocParts(QString(), QString());
    const QString library = Selector::chosenText(s_.AssocLibList);
    s_.state().LibraryTableName = library;
    AssocPartsListCaption->setText(QStringLiteral("Parts in ") + library);
}

void AssocPanel::ReadSelectedAssocPart()
{
    const QVariant name = AssocParts->value(AssocPartsList->currentIndex().row(), QStringLiteral("Part_Name"));
    // An invalid value means no cell could be read and is reported, leaving SelectedPartName as it
    // was. A null in the database is still a valid value and gives an empty name. Since isNull is
    // true for both, validity has to be tested first.
    if (!name.isValid()) {
        s_.dialogs().message(QStringLiteral("An error occurred getting the table selection"),
                             QStringLiteral("Selection Error"), MessageIcon::Information);
        return;
    }
    s_.state().SelectedPartName = name.isNull() ? QString() : name.toString();
}

namespace {

// A part name wider than its display box shows from its first letter.
void showPartName(QLineEdit* box, const QString& name)
{
    box->setText(name);
    box->setCursorPosition(0);
}

}  // namespace

// Records the library along with the name, because the associate part may come from another one.
// If the design part is taken from library A and B is then chosen for the associate part, the add
// still looks the design part up in A.
void AssocPanel::SetDesignPart()
{
    showPartName(AssocTempPartName, s_.state().SelectedPartName);
    DesignPartLibrary = Selector::chosenText(s_.AssocLibList);
}

// No library is kept for the associate part, since only its name is stored and addAssociation does
// not look it up.
void AssocPanel::SetAssociatePart() { showPartName(AssocTempAssocPartName, s_.state().SelectedPartName); }

// Passes the boxes on as they stand; addAssociation checks them and shows any message. On failure
// the boxes and the grid stay unchanged, so the user can correct the entry and try again.
void AssocPanel::AddAssociation()
{
    const NewAssociation a{DesignPartLibrary, AssocTempPartName->text(), AssocTempAssocPartName->text(),
                           AssocTempQty->currentText()};
    if (!addAssociation(s_.state().EngineeringDb, a, s_.dialogs()))
        return;
    // With no recordset opened yet there is nothing to refresh, so the panel is shown in full,
    // which reads the new row too but makes the first row current.
    if (!assocBound_) {
        ShowAssociationsPanel();
        return;
    }
    // The new row is the last one stored.
    showAssociationsAgain(std::numeric_limits<int>::max());
}

// Deletes the row that is current in the associations grid. With no usable row `chosen` stays
// empty, and deleteAssociation answers that with its access error, so no separate message is
// needed here.
void AssocPanel::DeleteAssociation()
{
    std::optional<ChosenAssociation> chosen;
    // The row the user chose, by its row id.
    const QModelIndex current = s_.AssocGrid->currentIndex();
    const QVariant name = AssocData->value(current.row(), QStringLiteral("Part_Name"));
    if (current.isValid() && name.isValid()) {
        // The row id tells apart associations with the same contents, which can exist because
        // adding does not look for duplicates. The design part goes along so that the delete can
        // check the row still holds it.
        chosen = ChosenAssociation{AssocData->rowId(current.row()), name.isNull() ? QString() : name.toString()};
        s_.state().SelectedPartName = chosen->designPart;
    }
    if (!deleteAssociation(s_.state().EngineeringDb, chosen, s_.dialogs()))
        return;
    // The old row number makes the row that moved up into its place current. After deleting row 3
    // of rows 0 to 3, it is clamped to row 2.
    showAssociationsAgain(current.row());
}

void AssocPanel::WriteAssociationsReport()
{
    // The connection shows its own message when Cadstar or its design cannot be reached; the report goes on
    // either way, without a default name when the design's name cannot be read.
    const ReportCadstar cadstar = connectCadstar_ ? connectCadstar_() : ReportCadstar{};
    // The format and field width come from the selector's own controls, not from this panel. The
    // width is passed as typed, without a check here.
    AssocReportRequest request;
    request.columnFormat = s_.TabFileFormat[1]->isChecked();
    request.fieldWidth = s_.TabFieldWidth->text();
    request.defaultFileName = defaultReportFileName(cadstar.connected, cadstar.designName.value_or(QString()));
    writeAssociationsReport(s_.state().EngineeringDb, request, s_.dialogs());
}

}  // namespace hexlet
