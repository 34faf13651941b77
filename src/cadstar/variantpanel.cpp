/*
 * Builds the grid and buttons inside the frame fraVariants and routes their clicks to the table's
 * methods and procedures, with one model holding the table behind the grid. Most handlers hand the
 * table to a procedure through the model, and those that can widen it then fit the columns again.
 * Scanning and adding a selection run the connection step first, because they read the shared
 * Cadstar state right after it. An edit that needs the Fit Options dialog ends later, in a
 * callback that looks the cell up again by key.
 */
#include "cadstar/variantpanel.h"

#include "cadstar/cadstarcontrols.h"
#include "cadstar/cadstarstate.h"
#include "cadstar/fitoptions.h"
#include "cadstar/variantfile.h"
#include "cadstar/variantprocedures.h"
#include "cadstar/varianttablemodel.h"
#include "platform/twips.h"
#include "shell/controls.h"
#include "shell/fixedcolumns.h"
#include "shell/selector.h"
#include "shell/windowprogress.h"

#include <QDateTime>
#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>

namespace hexlet {

using namespace controls;

// The selector is the QObject parent, so the panel is deleted with it. `cadstar` is kept as a
// reference and has to outlive the panel.
VariantPanel::VariantPanel(Selector& s, CadstarState& cadstar) : QObject(&s), s_(s), cadstar_(cadstar)
{
    setObjectName(QStringLiteral("VariantPanel"));
    QWidget* panel = s.fraVariants;
    model_ = new VariantTableModel(this);
    FitGrid = named(new QTableView(panel), QStringLiteral("FitGrid"), QStringLiteral("List of Variants for this design"));
    FitGrid->setModel(model_);
    FitGrid->horizontalHeader()->hide();
    FitGrid->verticalHeader()->hide();
    FitGrid->verticalHeader()->setDefaultSectionSize(px(240));
    FitGrid->horizontalHeader()->setDefaultSectionSize(px(1200));
    FitGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    FitGrid->setSelectionBehavior(QAbstractItemView::SelectItems);
    // The view opens no editor of its own; a click changes a cell only through EditVariantCell,
    // which applies the table's rules.
    FitGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    place(FitGrid, 120, 300, 5535, 4395);
    // The reference and part-name columns stay in view when the variants scroll sideways.
    new FixedColumns(FitGrid, kFirstVariantColumn);

    btnScanDesign = button(panel, "btnScanDesign", QStringLiteral("Scan Design"),
                           QStringLiteral("Scan the current design and fill the Variant table with the results"), 5760,
                           420, 1335, 315);
    btnAddCurrentSelection = button(panel, "btnAddCurrentSelection", QStringLiteral("Add Selection"),
                                    QStringLiteral("Add the current design selection to the Variant table"), 5760,
                                    1260, 1335, 315);
    btnRemoveRow = button(panel, "btnRemoveRow", QStringLiteral("Remove Row"),
                          QStringLiteral("Remove the selected row from the Variant table"), 5760, 1680, 1335, 315);
    btnAddVariant = button(panel, "btnAddVariant", QStringLiteral("Add Variant"), QStringLiteral("Add a new Variant name"),
                           5760, 2760, 1335, 315);
    btnDeleteVariant = button(panel, "btnDeleteVariant", QStringLiteral("Remove Variant"),
                              QStringLiteral("Remove the selected column from the Variant table"), 5760, 3180, 1335, 315);
    btnAllOnOff = button(panel, "btnAllOnOff", QStringLiteral("All On / Off"),
                         QStringLiteral("Toggle all fields On (fitted) of Off (not-fitted)"), 5760, 4080, 1335, 315);
    btnApplyVariants = button(panel, "btnApplyVariants", QStringLiteral("Apply variants to design"),
                              QStringLiteral("Apply the Variant table selections to the design"), 120, 4800, 2055, 315);
    btnSaveTable = button(panel, "btnSaveTable", QStringLiteral("Save table to file"),
                          QStringLiteral("Save the Variant table to a file"), 3600, 4800, 2055, 315);

    connect(btnScanDesign, &QPushButton::clicked, this, [this] { ScanDesignVariants(); });
    connect(btnAddCurrentSelection, &QPushButton::clicked, this, [this] { AddSelectionToVariants(); });
    connect(btnRemoveRow, &QPushButton::clicked, this, [this] { ClearVariantRow(); });
    connect(btnAddVariant, &QPushButton::clicked, this, [this] { btnAddVariant_Click(); });
    connect(btnDeleteVariant, &QPushButton::clicked, this, [this] { ClearVariantColumn(); });
    connect(btnAllOnOff, &QPushButton::clicked, this, [this] { ToggleAllVariants(); });
    connect(btnApplyVariants, &QPushButton::clicked, this, [this] { ApplyVariantsToDesign(); });
    connect(btnSaveTable, &QPushButton::clicked, this, [this] { SaveVariantTable(); });
    connect(FitGrid, &QTableView::clicked, this, [this] { EditVariantCell(false); });
    connect(FitGrid, &QTableView::doubleClicked, this, [this] { EditVariantCell(true); });
}

const VariantTable& VariantPanel::table() const { return model_->table(); }

// The minimum is px(600) for the reference column and px(1200) for the others; a longer text
// widens its column. The cast is needed because QTableView makes sizeHintForColumn protected,
// while it is public in QAbstractItemView.
void VariantPanel::fitColumns()
{
    // Wide enough for what the first rows hold (the header reads only a sample of a long table).
    for (int c = 0; c < model_->columnCount(); ++c)
        FitGrid->setColumnWidth(c, qMax(px(c == 0 ? 600 : 1200), static_cast<QAbstractItemView*>(FitGrid)->sizeHintForColumn(c)));
}

void VariantPanel::setCurrent(int row, int column)
{
    FitGrid->setCurrentIndex(model_->index(row, column));
}

void VariantPanel::SetVariantTableHeaders()
{
    model_->edit([](VariantTable& t) { t.setHeaders(); });
}

void VariantPanel::AddSelectionToVariants()
{
    // This has to come before the state is read. Without a connection the handler stops here and
    // the table stays as it was.
    ConnectToCadstar(s_, cadstar_);
    const CadstarState& c = cadstar_;
    if (!c.CadstarConnected)
        return;
    // Taken before the table changes and put back afterwards. New components are appended below,
    // so the old row and column numbers still name the same cell.
    const QModelIndex current = FitGrid->currentIndex();
    WindowProgress progress(s_.PB2, s_.SB2);
    model_->change([&](VariantTable& t) { addSelectionToVariants(t, c.CadstarDesign, s_.dialogs(), progress); });
    fitColumns();
    if (current.isValid())
        setCurrent(current.row(), current.column());
}

void VariantPanel::ScanDesignVariants()
{
    WindowProgress progress(s_.PB2, s_.SB2);
    // Set before the connection step, so that the busy pointer covers the time spent connecting as
    // well as the scan.
    progress.setBusy(true);
    ConnectToCadstar(s_, cadstar_);
    const CadstarState& c = cadstar_;
    // Called even when the connection failed: scanDesignVariants gets the flag, keeps the table
    // and decides whether a message is shown.
    model_->change([&](VariantTable& t) {
        scanDesignVariants(t, c.CadstarDesign, c.CadstarConnected, s_.dialogs(), progress);
    });
    fitColumns();
}

void VariantPanel::btnAddVariant_Click()
{
    // The result is the new column, or -1 when the name was refused or not given; then neither
    // widths nor the current cell change. On success the current cell moves to the new column's
    // header, so that "Remove Variant" would act on that column next.
    const int column = model_->change([&](VariantTable& t) { return addVariant(t, s_.dialogs(), s_.state().FittedName); });
    if (column >= 0) {
        fitColumns();
        setCurrent(0, column);
    }
}

void VariantPanel::EditVariantCell(bool doubleClick)
{
    const QModelIndex current = FitGrid->currentIndex();
    if (!current.isValid())
        return;
    const int row = current.row();
    const int column = current.column();
    // The table decides what the click does. Nothing and Changed are complete at this point; only
    // OpenOptions goes on to the dialog.
    const CellEdit edit = model_->edit([&](VariantTable& t) {
        return editCell(t, row, column, doubleClick, s_.state().FittedName, s_.state().NotFittedName);
    });
    const VariantTable& t = model_->table();
    if (edit != CellEdit::OpenOptions)
        return;
    // The key is kept instead of the row and column, because the table may be rebuilt before the
    // answer arrives. It is never empty here, since OpenOptions comes back only for a variant cell
    // of a component row.
    fitTarget_ = t.keyOf(row, column);
    // One dialog serves all cells. Its callback captures no cell but reads fitTarget_, so
    // fitTarget_ must be set before each opening.
    if (!fitOptions_) {
        fitOptions_ = new FitOptions(s_.state().EngineeringDb, s_.dialogs(), &s_);
        fitOptions_->onAnswer = [this](const QString& answer) { fitOptionsAnswered(answer); };
    }
    // Collected at each opening, so the dialog gets the entries PartType holds at that moment.
    QStringList libraries;
    for (int i = 0; i < s_.PartType->count(); ++i)
        libraries << s_.PartType->item(i)->text();
    fitOptions_->open(t.reference(row), t.text(row, column), libraries, s_.state().FittedName,
                      s_.state().NotFittedName);
}

// Writes the answer to wherever the remembered cell is now. When its component or variant has gone
// from the table, the answer is dropped.
void VariantPanel::fitOptionsAnswered(const QString& answer)
{
    if (!fitTarget_)
        return;
    if (const auto at = model_->table().find(*fitTarget_))
        model_->setCell(at->first, at->second, answer);
}

void VariantPanel::ToggleAllVariants()
{
    setBusyPointer(true);
    model_->edit([this](VariantTable& t) { return t.toggleAll(s_.state().FittedName, s_.state().NotFittedName); });
    setBusyPointer(false);
}

// No connection step runs here: the design is the one that an earlier scan or "Add Selection" left
// in the shared state.
void VariantPanel::ApplyVariantsToDesign()
{
    WindowProgress progress(s_.PB2, s_.SB2);
    applyVariantsToDesign(model_->table(), cadstar_.CadstarDesign, s_.dialogs(), progress);
}

void VariantPanel::ClearVariantRow()
{
    // With no current cell nothing happens, and the table itself refuses the header row.
    const QModelIndex current = FitGrid->currentIndex();
    if (current.isValid())
        model_->edit([&](VariantTable& t) { return t.clearRow(current.row()); });
}

void VariantPanel::ClearVariantColumn()
{
    const QModelIndex current = FitGrid->currentIndex();
    if (current.isValid())
        model_->edit([&](VariantTable& t) { return t.clearColumn(current.column()); });
}

void VariantPanel::SaveVariantTable()
{
    WindowProgress progress(s_.PB2, s_.SB2);
    saveVariantTable(model_->table(), cadstar_.CadstarDesign, s_.state().EngineeringDb.versionText(),
                     &QDateTime::currentDateTime, s_.dialogs(), progress);
}

}  // namespace hexlet
