#pragma once
// The Design Variants panel: the Variant table in FitGrid and its buttons, built into the frame fraVariants, with
// the handlers that read the grid's current cell and run the table's procedures.

#include "cadstar/varianttable.h"

#include <QObject>
#include <optional>

class QPushButton;
class QTableView;

namespace hexlet {

class CadstarState;
class FitOptions;
class Selector;
class VariantTableModel;

class VariantPanel : public QObject {
    Q_OBJECT
public:
    // Builds the controls on the Design Variants panel of `s` and connects them; the panel talks to Cadstar
    // through `cadstar`.
    VariantPanel(Selector& s, CadstarState& cadstar);

    QTableView* FitGrid = nullptr;
    QPushButton* btnScanDesign = nullptr;
    QPushButton* btnAddCurrentSelection = nullptr;
    QPushButton* btnRemoveRow = nullptr;
    QPushButton* btnAddVariant = nullptr;
    QPushButton* btnDeleteVariant = nullptr;
    QPushButton* btnAllOnOff = nullptr;
    QPushButton* btnApplyVariants = nullptr;
    QPushButton* btnSaveTable = nullptr;

    const VariantTable& table() const;
    VariantTableModel& model() { return *model_; }
    // The Fit Options dialog (made when it is first opened; null before).
    FitOptions* frmFitOptions() const { return fitOptions_; }

    void SetVariantTableHeaders();
    void AddSelectionToVariants();
    void ScanDesignVariants();
    void btnAddVariant_Click();
    void EditVariantCell(bool doubleClick);
    void ToggleAllVariants();
    void ApplyVariantsToDesign();
    void ClearVariantRow();
    void ClearVariantColumn();
    void SaveVariantTable();

private:
    void setCurrent(int row, int column);
    void fitColumns();
    void fitOptionsAnswered(const QString& answer);

    Selector& s_;
    CadstarState& cadstar_;
    VariantTableModel* model_ = nullptr;
    FitOptions* fitOptions_ = nullptr;
    // The cell the Fit Options dialog was opened for last.
    std::optional<VariantTable::CellKey> fitTarget_;
};

}  // namespace hexlet
