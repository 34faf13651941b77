#pragma once
// The Parts List panel: the controls of the frame fraBOM and its "Format " frame fraOutput, and their handlers.
// Each handler reads its controls into a value, calls the core (outputlist.h, settingsfile.h) and shows the
// result. The panel switch's refresh (emptying OutList and VariantList) stays with the main window.

#include "cadstar/automation.h"
#include "partslist/outputlist.h"
#include "partslist/partslistrequest.h"
#include "partslist/settingsfile.h"

#include <QObject>
#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace hexlet {

class Selector;

class PartsListPanel : public QObject {
    Q_OBJECT
public:
    // Builds the panel's controls into the window's fraBOM and fraOutput; the panel is a child of the window.
    explicit PartsListPanel(Selector& s);

    // Later work the panel's buttons call: the Parts List run ("Create Parts List"). Empty does nothing. The
    // "Load Design data" button runs the window's LoadDesignData hook, as the panel switch does.
    std::function<void()> CreateBOM;

    QPushButton* btnLoadDesignData = nullptr;
    QPushButton* bntCreateBOM = nullptr;
    QPushButton* bntLoadSettings = nullptr;
    QPushButton* bntSaveSettings = nullptr;
    std::array<QRadioButton*, 2> BOMFormat{};  // (0) "Comma Separated Variable (CSV)", (1) "Column"
    QCheckBox* chkDesignName = nullptr;
    QCheckBox* chkDesignTitle = nullptr;
    QCheckBox* chkDate = nullptr;
    QCheckBox* chkTime = nullptr;
    QCheckBox* chkItemNumber = nullptr;
    QCheckBox* chkIncludeFieldNames = nullptr;
    QListWidget* AttribList = nullptr;
    QPushButton* btnAdd1 = nullptr;
    QPushButton* bntAddAll = nullptr;
    QPushButton* btnArrowUp = nullptr;
    QPushButton* btnArrowDown = nullptr;
    QPushButton* btnRemoveAll = nullptr;
    QPushButton* btnRemove1 = nullptr;
    QCheckBox* chkAllVariants = nullptr;
    QCheckBox* chkNonFitList = nullptr;
    QCheckBox* chkQuantitySum = nullptr;
    QLineEdit* BoardQuantity = nullptr;
    QCheckBox* chkCostSum = nullptr;
    QComboBox* CostOption = nullptr;
    QLineEdit* txtBOMFileName = nullptr;

    // The nine switch boxes in the settings file's order.
    std::array<QCheckBox*, kSettingsSwitches> switchBoxes() const;

    // The controls as values, and back.
    FieldList fieldList() const;
    OutListState outList() const;
    void showOutList(const OutListState& list);
    PartsListSettings settings() const;
    // What "Create Parts List" is asked for: this panel's controls, the library list PartType, "Update
    // attributes" and the text editor, read now.
    PartsListRequest request() const;
    // The Parts List run on the request read now, with the design of the last design load (asked for its name,
    // title and type; never connected again).
    void CreatePartsList(const cadstar::Design& design);

    // Handlers.
    void btnAdd1_Click();
    void bntAddAll_Click();
    void btnArrowUp_Click();
    void btnArrowDown_Click();
    void btnRemove1_Click();
    void btnRemoveAll_Click();
    void EditOutListWidth();
    void EditOutListCell();
    void BOMFormat_Click();
    void bntCreateBOM_Click();
    void bntLoadSettings_Click();
    void bntSaveSettings_Click();
    // The path "null" (ignoring case) asks for the file and writes the chosen name back; an empty path does
    // nothing; any other path is read.
    void LoadSettingsFile(QString& path);
    void SaveSettingsFile();
    // The end of a design load enables "Create Parts List" (and fraOutput), a load that did not reach its end
    // disables it.
    void enableOutput(bool enabled);
    // The panel switch emptied the variant and output lists: after a design with variants, "Create Parts List"
    // waits for the next design load, since a list without the variants would list every component, the
    // not-fitted ones too.
    void listsEmptied();
    // What CreateBOMDataTable leaves the window in after it failed: normal pointer, the load button's caption,
    // "Ready" in the status bar.
    void resetAfterTableFailure();

private:
    void build();
    void connectHandlers();
    void edit(const std::function<void(OutListState&)>& core);

    Selector& s_;
    bool loadListedVariants_ = false;  // the last design load that reached its end listed variants
};

}  // namespace hexlet
