#pragma once
// The main window: a tab strip over seven stacked panels, the Close and Help buttons, the progress bar and the
// two status bars. Each control carries the name the rest of the program finds it by, as its objectName too.

#include "shell/appstate.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTabBar;
class QTableView;
class QTableWidget;
class QTimer;

namespace hexlet {

class Dialogs;
class Launcher;
class PreferenceControls;
class ProgressSink;
class WindowProgress;
class SingleInstance;
class ProgramFolder;
class StatusPanels;

// What the window calls in the subsystems that come after the shell; empty hooks do nothing.
struct SelectorHooks {
    std::function<void()> ConnectDatabase;
    std::function<void()> RefreshTableList;
    std::function<void()> LoadDesignData;          // the "Load Design data" button's Click handler
    // The panel switch emptied the Parts List panel's variant list and output list.
    std::function<void()> PartsListEmptied;
    std::function<void()> SetVariantTableHeaders;
    std::function<void()> ShowAssociationsPanel;   // lists the library tables and binds the Associations table
    std::function<void()> RefreshAssocGrid;
    // Lists the parts of the library chosen on the Associations panel (field name and search text; both empty for
    // every part); run after a new part was added.
    std::function<void(const QString& field, const QString& text)> ListAssocParts;
    // Reads the search grid's current row into the selected part; leaves SelectedPartName empty when it cannot.
    std::function<void()> ReadSelectedPart;
};

struct Services {
    Dialogs& dialogs;
    Launcher& launcher;
    SingleInstance& instance;
    const ProgramFolder& folder;
};

class Selector : public QWidget {
    Q_OBJECT
public:
    enum Tab { TabPartsList = 1, TabDesignVariants, TabAssociations, TabSelector, TabImportExport,
               TabPreferences, TabAbout };

    Selector(AppState& state, Services services, QWidget* parent = nullptr);
    ~Selector() override;

    AppState& state() { return state_; }
    Dialogs& dialogs() { return services_.dialogs; }
    Launcher& launcher() { return services_.launcher; }
    const ProgramFolder& folder() const { return services_.folder; }
    // Where the preference values meet their controls.
    PreferenceControls& preferenceControls() { return *preferenceControls_; }
    // PB2, the first panel of SB2 and the busy pointer, as the one progress sink the window gives long work.
    ProgressSink& progress();
    SelectorHooks hooks;

    // The Load handler: start-up, then the start panel through the panel switch.
    void Load();
    void InitialiseProgram();
    // The panel switch for the tab now selected in tabMain.
    void tabMain_Click();
    // Selects tab `tab` (1..7) and runs the panel switch for it, as a click on it does.
    void selectTab(int tab);
    void bringToFront(QFrame* panel);
    QFrame* frontPanel() const;
    void HelpPreferences_Click();
    // Starts the help viewer on `topic` of the help file; reports a viewer that cannot be started.
    void openHelp(int topic);

    // Check box values as the program stores them: 0 clear, 1 ticked, 2 greyed.
    static int checkValue(const QCheckBox* box);
    static void setCheckValue(QCheckBox* box, int value);
    // The text of the entry chosen in a list box; empty when none is chosen.
    static QString chosenText(const QListWidget* list);

    // Window frame.
    QTabBar* tabMain = nullptr;
    QFrame* fraBOM = nullptr;
    QFrame* fraVariants = nullptr;
    QFrame* fraAssociations = nullptr;
    QFrame* fraSelector = nullptr;
    QFrame* fraDataIOForm = nullptr;
    QFrame* fraPreferences = nullptr;
    QFrame* fraHelp = nullptr;
    QPushButton* CloseAssocForm = nullptr;
    QPushButton* HelpPreferences = nullptr;
    QProgressBar* PB2 = nullptr;
    StatusPanels* SB2 = nullptr;
    StatusPanels* Status = nullptr;
    QLabel* Version = nullptr;  // hidden; holds the program version

    // Parts List panel.
    QGroupBox* fraOutput = nullptr;
    QTableWidget* OutList = nullptr;
    QComboBox* VariantList = nullptr;

    // Associations panel.
    QTableView* AssocGrid = nullptr;
    QListWidget* AssocLibList = nullptr;

    // Selector panel.
    QListWidget* PartType = nullptr;
    std::array<QComboBox*, 4> FieldCombo{};  // Field1Combo .. Field4Combo
    std::array<QString, 4> searchFieldTexts() const;
    std::array<QLineEdit*, 4> Field{};       // Field1 .. Field4: the search values
    std::array<QComboBox*, 4> Match{};       // Match1 .. Match4: the operators
    static QStringList matchOperators();     // "includes", ">=", ">", "=", "<", "<="
    QPushButton* Search = nullptr;
    QPushButton* btnClearParameters = nullptr;
    QPushButton* btnSearchAllLibraries = nullptr;
    QTableView* DBGrid = nullptr;            // the search results
    QPushButton* AddPart = nullptr;          // "Add to design"
    QPushButton* GetMoreInfoButton = nullptr;
    QPushButton* DeletePartButton = nullptr;

    // Import/Export panel.
    QGroupBox* Libraries = nullptr;
    QComboBox* TableListCombo = nullptr;
    QPushButton* UpdateLibraryButton = nullptr;
    QPushButton* ImportLibraryButton = nullptr;
    QLineEdit* LibFileNameBox = nullptr;
    QCheckBox* ReplaceQuestionMark = nullptr;
    std::array<QRadioButton*, 2> ReplaceQMark{};  // (0) "Space", (1) "Underscore"
    QGroupBox* fraUpdateFields = nullptr;
    QCheckBox* chkUpdPartNo = nullptr;
    QCheckBox* chkUpdDesc = nullptr;
    QCheckBox* chkUpdComp = nullptr;
    QCheckBox* chkUpdCompAlt = nullptr;
    QCheckBox* chkUpdSym = nullptr;
    QCheckBox* chkUpdSymAlt = nullptr;
    QCheckBox* chkUpdAttribs = nullptr;
    std::array<QCheckBox*, 7> updateFieldBoxes() const;

    // Preferences panel.
    QGroupBox* User = nullptr;
    QLineEdit* TextEditor = nullptr;
    QLineEdit* Browser = nullptr;
    QLineEdit* PDFViewer = nullptr;
    QLineEdit* Databasename = nullptr;
    QLineEdit* SettingsPath = nullptr;
    QLineEdit* LibrariesPath = nullptr;
    QPushButton* bntBrowseEditor = nullptr;       // the "..." buttons of the boxes above
    QPushButton* btnWebBrowser = nullptr;
    QPushButton* btnBrowsePDFViewer = nullptr;
    QPushButton* BrowseDatabaseName = nullptr;
    QPushButton* BrowseSettingsFileDir = nullptr;
    QPushButton* Command4 = nullptr;
    QGroupBox* StartUpTab = nullptr;
    std::array<QRadioButton*, 2> StartUp{};        // (0) "Parts List", (1) "Selector"
    QLineEdit* FitName = nullptr;
    QLineEdit* OmitName = nullptr;
    std::array<QRadioButton*, 2> TabFileFormat{};  // (0) "C.S.V.", (1) "Column"
    QLineEdit* TabFieldWidth = nullptr;
    QCheckBox* chkAutoLoadDesign = nullptr;
    QCheckBox* chkCrossCheckParts = nullptr;
    QCheckBox* chkUpdateAttributes = nullptr;
    QCheckBox* chkComplexSearch = nullptr;
    QLineEdit* UserName = nullptr;

    // About panel.
    QLabel* VersionLabel = nullptr;

    // The folder picker frmDirSelect while it exists (it is made when opened and deleted when closed).
    QPointer<QDialog> dirSelectWindow;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildFrame();
    void buildPartsList();
    void buildVariants();
    void buildAssociations();
    void buildSelectorPanel();
    void buildImportExport();
    void buildPreferences();
    void buildAbout();
    void connectPreferences();
    void emptyOutList();
    void showClock();
    QFrame* newPanel(const char* name);

    AppState& state_;
    Services services_;
    QList<QFrame*> panels_;
    std::unique_ptr<WindowProgress> progress_;
    PreferenceControls* preferenceControls_ = nullptr;
    QTimer* clock_ = nullptr;
};

// The window's caption before start-up appends the version.
inline constexpr char kDesignCaption[] = "Brackwen Hexlet Version ";
QString makerWebAddress();

}  // namespace hexlet
