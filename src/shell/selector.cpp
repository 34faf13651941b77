/*
 * Builds the main window in code and runs its tabs. The constructor creates the frame and seven
 * panels that share one rectangle, then connects the preferences once the controls exist. Load
 * initialises the program from the control file and selects the start tab. A tab change, whether
 * by the user or through selectTab, ends in tabMain_Click, which saves the preferences, brings one
 * panel to the front and calls the hooks that fill it. The shared AppState carries the
 * preferences, the help topic and the flag of a running design load between these steps.
 */
#include "shell/selector.h"

#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "platform/programfolder.h"
#include "platform/singleinstance.h"
#include "platform/systemformat.h"
#include "platform/twips.h"
#include "shell/controlfileio.h"
#include "shell/controls.h"
#include "shell/preferencecontrols.h"
#include "shell/preferences.h"
#include "shell/searchoperators.h"
#include "shell/statuspanels.h"
#include "shell/windowprogress.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <exception>

#ifndef HEXLET_MAKER_WEB_ADDRESS
// Used only if the build defines no address. A replacement must also be a string literal, because
// makerWebAddress wraps it in QStringLiteral.
#define HEXLET_MAKER_WEB_ADDRESS "www.brackwen.example"
#endif

namespace hexlet {

using namespace controls;

QString makerWebAddress() { return QStringLiteral(HEXLET_MAKER_WEB_ADDRESS); }

namespace {

// These measures are twips. The place helper is given them as they stand, while Qt calls such as
// setGeometry need them passed through px first.
constexpr int kWindowWidth = 7425;
constexpr int kPanelLeft = 120;
constexpr int kPanelTop = 480;
constexpr int kPanelWidth = 7215;
// The panels end at 480 + 5535 = 6015, which leaves 75 twips above the row of buttons at 6090.
constexpr int kPanelHeight = 5535;
constexpr int kBottomRowTop = 6090;
constexpr int kRowHeight = 315;
constexpr int kStatusTop = 6480;
constexpr int kStatusHeight = 330;
// Derived, so that the window ends exactly under the status bar: 6480 + 330 = 6810.
constexpr int kWindowHeight = kStatusTop + kStatusHeight;
// Used both for the panels of SB2 and for the place of the progress bar over the second one, so
// that the two stay aligned.
constexpr int kSb2Panel1 = 1500;
constexpr int kSb2Panel2 = 1320;

// Two option buttons that exclude each other, apart from any other options of their parent.
void pair(QWidget* parent, QRadioButton* first, QRadioButton* second)
{
    auto* group = new QButtonGroup(parent);
    group->addButton(first, 0);
    group->addButton(second, 1);
    // The first option is the design-time choice. PreferenceControls reads it as true when it is
    // created, which agrees with the defaults in Preferences.
    first->setChecked(true);
}

// Draws a hexagon with a letter at the size asked for. The window icon uses 32 pixels, the About
// panel 48 and 16.
QPixmap programPixmap(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x1f, 0x5f, 0x8f));
    p.setPen(Qt::NoPen);
    QPolygonF hex;
    for (int i = 0; i < 6; ++i) {
        // The corners lie at -30, 30, 90, 150, 210 and 270 degrees, so the hexagon stands on a
        // point. A radius of 0.48 of the size keeps it just inside the edge: at 48 pixels it
        // reaches about 23 from the centre at 24.
        const double a = (60.0 * i - 30.0) * 3.14159265358979 / 180.0;
        hex << QPointF(size / 2.0 + size * 0.48 * std::cos(a), size / 2.0 + size * 0.48 * std::sin(a));
    }
    p.drawPolygon(hex);
    p.setPen(Qt::white);
    QFont f;
    f.setBold(true);
    // Integer arithmetic, rounded down: size 32 gives a letter of 19 pixels and size 16 one of 9.
    f.setPixelSize(size * 6 / 10);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("H"));
    return pm;
}

}  // namespace

// The window has no maximise button, in keeping with its fixed size. buildFrame comes first, so
// that its pane lies beneath the panels made later. connectPreferences has to follow
// buildImportExport and buildPreferences, whose controls it uses.
Selector::Selector(AppState& state, Services services, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      state_(state), services_(services)
{
    setObjectName(QStringLiteral("Selector"));
    setWindowTitle(QString::fromLatin1(kDesignCaption));
    setWindowIcon(QIcon(programPixmap(32)));
    setFixedSize(px(kWindowWidth), px(kWindowHeight));
    buildFrame();
    buildPartsList();
    buildVariants();
    buildAssociations();
    buildSelectorPanel();
    buildImportExport();
    buildPreferences();
    buildAbout();
    connectPreferences();
    // No panel is in front until the start-up's panel switch brings one there.
    for (QFrame* p : panels_)
        p->hide();
}

// Defaulted here, where windowprogress.h is included, because a unique_ptr such as progress_ needs
// the complete type when it destroys its object.
Selector::~Selector() = default;

// Valid from buildFrame on, for as long as the window lives.
ProgressSink& Selector::progress() { return *progress_; }

// Gives each panel the same rectangle and enters it in panels_. bringToFront and frontPanel work
// from that list, so a panel made any other way would neither be hidden nor found.
QFrame* Selector::newPanel(const char* name)
{
    auto* f = named(new QFrame(this), QString::fromLatin1(name));
    f->setFrameShape(QFrame::NoFrame);
    f->setAutoFillBackground(true);
    place(f, kPanelLeft, kPanelTop, kPanelWidth, kPanelHeight);
    panels_ << f;
    return f;
}

void Selector::buildFrame()
{
    // The captions double as keys: tabMain_Click compares them to choose a panel, so a caption
    // changed here must be changed there as well. Their order is the one that selectTab counts
    // from 1.
    tabMain = named(new QTabBar(this), QStringLiteral("tabMain"));
    for (const char* caption :
         {"Parts List", "Design Variants", "Associations", "Selector", "Import/Export", "Preferences", "About"})
        tabMain->addTab(QString::fromLatin1(caption));
    tabMain->setExpanding(false);
    tabMain->setStyleSheet(QStringLiteral(
        "QTabBar::tab { padding: 3px 5px; margin-right: 1px; border: 1px solid #a0a0a0; border-bottom: none;"
        " border-top-left-radius: 3px; border-top-right-radius: 3px; background: #e2e2e2; }"
        "QTabBar::tab:selected { background: #f6f6f6; }"));
    tabMain->setDrawBase(false);
    // The height comes from the size hint, so the tabs and their style sheet must already be set.
    tabMain->setGeometry(px(60), px(60), px(kWindowWidth - 120), tabMain->sizeHint().height());
    auto* pane = named(new QFrame(this), QStringLiteral("tabPane"));
    pane->setFrameShape(QFrame::StyledPanel);
    // QRect::bottom is the last row inside the rectangle, so + 1 gives the first row below the
    // tabs. If bottom is 27, the pane starts at 28, and the same 28 is taken off its height, so
    // that it ends 45 twips below the panels.
    pane->setGeometry(px(60), tabMain->geometry().bottom() + 1, px(kWindowWidth - 120),
                      px(kPanelTop + kPanelHeight + 45) - tabMain->geometry().bottom() - 1);
    // Connected only after the tabs were added. The first addTab makes a tab current and emits
    // currentChanged, which would run tabMain_Click before the panels and preferenceControls_
    // exist.
    connect(tabMain, &QTabBar::currentChanged, this, [this] { tabMain_Click(); });

    // A hidden label that holds the version text; tabMain_Click copies it into the About panel
    // when that is shown.
    Version = named(new QLabel(QStringLiteral("2.2.0"), this), QStringLiteral("Version"));
    Version->hide();

    CloseAssocForm = named(new QPushButton(QStringLiteral("Close"), this), QStringLiteral("CloseAssocForm"),
                           QStringLiteral("Close the application"));
    place(CloseAssocForm, 120, kBottomRowTop, 975, kRowHeight);
    // Goes through closeEvent, so the button and the window's own close box end the program in the
    // same way.
    connect(CloseAssocForm, &QPushButton::clicked, this, [this] { close(); });

    HelpPreferences = named(new QPushButton(QStringLiteral("Help"), this), QStringLiteral("HelpPreferences"),
                            QStringLiteral("Open the Help file"));
    place(HelpPreferences, 1200, kBottomRowTop, 975, kRowHeight);
    connect(HelpPreferences, &QPushButton::clicked, this, [this] { HelpPreferences_Click(); });

    SB2 = named(new StatusPanels({px(kSb2Panel1), px(kSb2Panel2), px(1200), px(900)}, this), QStringLiteral("SB2"),
                QStringLiteral("Status bar"));
    place(SB2, 2280, kBottomRowTop - 8, kWindowWidth - 2280 - 75, kRowHeight + 15);
    SB2->setPanelText(1, QStringLiteral("Status"));
    SB2->setPanelText(2, QStringLiteral("Progress Bar"));

    PB2 = named(new QProgressBar(this), QStringLiteral("PB2"), QStringLiteral("Progress bar"));
    PB2->setRange(0, 100);
    PB2->setValue(0);
    PB2->setTextVisible(false);
    // Over the second panel of SB2.
    PB2->setGeometry(SB2->x() + 1 + px(kSb2Panel1) + 2, SB2->y() + 2, px(kSb2Panel2), SB2->height() - 4);
    PB2->hide();
    // Created after both widgets, since it is handed the progress bar and the status bar.
    progress_ = std::make_unique<WindowProgress>(PB2, SB2);

    Status = named(new StatusPanels({0}, this), QStringLiteral("Status"),
                   QStringLiteral("Display status information about the current selection or operation"));
    Status->setGeometry(0, px(kStatusTop), px(kWindowWidth), px(kStatusHeight));

    clock_ = new QTimer(this);
    connect(clock_, &QTimer::timeout, this, [this] { showClock(); });
    clock_->start(1000);
    // Fills the date and time at once; the timer's first tick comes only a second later.
    showClock();
}

void Selector::showClock()
{
    // Read once for both panels, so that the date and the time cannot fall on different sides of
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    SB2->setPanelText(3, systemShortDate(now.date()));
    SB2->setPanelText(4, systemLongTime(now.time()));
}

void Selector::buildPartsList()
{
    fraBOM = newPanel("fraBOM");
    fraOutput = groupBox(fraBOM, "fraOutput", QStringLiteral("Format "), 120, 480, 6975, 4575);
    label(fraOutput, QStringLiteral("Output name"), 4440, 1140, 1695, 225);
    label(fraOutput, QStringLiteral("Width"), 6300, 1140, 495, 255);
    OutList = named(new QTableWidget(1, 4, fraOutput), QStringLiteral("OutList"),
                    QStringLiteral("Click to select a field or Double click to edit the field name"));
    OutList->horizontalHeader()->hide();
    OutList->verticalHeader()->hide();
    OutList->verticalHeader()->setDefaultSectionSize(px(240));
    place(OutList, 4380, 1380, 2415, 1755);
    label(fraOutput, QStringLiteral("Variant"), 120, 3480, 735, 195, true);
    VariantList = named(new QComboBox(fraOutput), QStringLiteral("VariantList"),
                        QStringLiteral("Select the variant name"));
    place(VariantList, 840, 3420, 1095, 315);
    // Gives the list the same single blank row at the start that a later switch to this tab gives
    // it.
    emptyOutList();
}

// Brings the list back to one row of blank cells. clearContents deletes the items but keeps the
// rows, hence setRowCount; the new items then belong to the table. The four widths match the four
// columns the table is created with, and the first two alone, 1900 + 650 = 2550 twips, exceed the
// list's 2415, so the rest is reached by scrolling.
void Selector::emptyOutList()
{
    OutList->clearContents();
    OutList->setRowCount(1);
    const int widths[4] = {1900, 650, 1500, 1500};
    for (int c = 0; c < 4; ++c) {
        OutList->setColumnWidth(c, px(widths[c]));
        auto* item = new QTableWidgetItem;
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        OutList->setItem(0, c, item);
    }
}

void Selector::buildVariants()
{
    fraVariants = newPanel("fraVariants");
}

void Selector::buildAssociations()
{
    fraAssociations = newPanel("fraAssociations");
    AssocGrid = named(new QTableView(fraAssociations), QStringLiteral("AssocGrid"),
                      QStringLiteral("List of part asociations in the Associations table"));
    place(AssocGrid, 120, 120, 5295, 1875);
    AssocGrid->verticalHeader()->setDefaultSectionSize(px(240));
    AssocGrid->verticalHeader()->setMinimumWidth(px(200));
    label(fraAssociations, QStringLiteral("Select Library"), 120, 2280, 1455, 225);
    AssocLibList = named(new QListWidget(fraAssociations), QStringLiteral("AssocLibList"),
                         QStringLiteral("List of parts library tables"));
    place(AssocLibList, 120, 2520, 1455, 1230);
}

void Selector::buildSelectorPanel()
{
    fraSelector = newPanel("fraSelector");
    label(fraSelector, QStringLiteral("Select Library"), 120, 240, 2055, 225);
    PartType = named(new QListWidget(fraSelector), QStringLiteral("PartType"),
                     QStringLiteral("List of Parts Library tables"));
    place(PartType, 120, 480, 2055, 1230);
    label(fraSelector, QStringLiteral("Search field name "), 2280, 240, 2000, 225);
    const char* defaults[4] = {"Part_Name", "Description", "Comp", "Symbol"};
    const char* tips[4] = {"Field name for 1st search option", "Field name for 2nd search option",
                           "Field name for 3rd search option", "Field name for 4th search option"};
    const int tops[4] = {480, 840, 1140, 1440};
    for (int i = 0; i < 4; ++i) {
        auto* c = named(new QComboBox(fraSelector), QStringLiteral("Field%1Combo").arg(i + 1),
                        QString::fromLatin1(tips[i]));
        c->setEditable(true);
        // Text typed into the box and confirmed with Enter is not added to its list.
        c->setInsertPolicy(QComboBox::NoInsert);
        // The list itself is still empty here; these texts are what searchFieldTexts returns until
        // something changes them.
        c->setEditText(QString::fromLatin1(defaults[i]));
        place(c, 2280, tops[i], 2000, 315);
        // Only the first of the four search rows starts visible, in step with the complex search
        // box, which is clear at design time.
        c->setVisible(i == 0);
        FieldCombo[i] = c;
    }
    label(fraSelector, QStringLiteral("For Data"), 4320, 240, 735, 225);
    label(fraSelector, QStringLiteral("Matching"), 5100, 240, 1000, 225);
    for (int i = 0; i < 4; ++i) {
        const char* valueTips[4] = {"Value for 1st search option", "Value for 2nd search option",
                                    "Value for 3rd search option", "Value for 4th search option"};
        Field[i] = lineEdit(fraSelector, nullptr, QString(), QString::fromLatin1(valueTips[i]), 4320, tops[i], 735,
                            315);
        // Named here rather than in the call above, which gets a null name, because the name is
        // built from the row number: Field1 to Field4.
        Field[i]->setObjectName(QStringLiteral("Field%1").arg(i + 1));
        Field[i]->setVisible(i == 0);
        auto* m = named(new QComboBox(fraSelector), QStringLiteral("Match%1").arg(i + 1),
                        i == 0 ? QStringLiteral("Set match parameters") : QString());
        m->setEditable(true);
        m->setInsertPolicy(QComboBox::NoInsert);
        m->addItems(matchOperators());
        m->setEditText(QStringLiteral("includes"));
        // A little wider than laid out, so that "includes" shows whole beside the box's arrow.
        place(m, 5100, tops[i], 1000, 315);
        // Puts the cursor at the front, so that the text shows from its first letter.
        m->lineEdit()->setCursorPosition(0);
        m->setVisible(i == 0);
        Match[i] = m;
    }
    Search = button(fraSelector, "Search", QStringLiteral("Search"),
                    QStringLiteral("Search the selected library for Parts which match the selection criteria"), 6120,
                    480, 975, 315);
    btnClearParameters = button(fraSelector, "btnClearParameters", QStringLiteral("Clear All"),
                                QStringLiteral("Clear all selection critieria"), 6120, 840, 975, 315);
    btnSearchAllLibraries =
        button(fraSelector, "btnSearchAllLibraries", QStringLiteral("Search All\nLibraries"),
               QStringLiteral("Search all libraries for Parts which match the selection criteria NOTE: This can take "
                              "some time!"),
               6120, 1200, 975, 495);

    label(fraSelector, QStringLiteral("Search Results"), 120, 1650, 5900, 210, true);
    DBGrid = named(new QTableView(fraSelector), QStringLiteral("DBGrid"));
    place(DBGrid, 120, 1860, 6975, 2955);
    // One whole row at a time and no editing, so the selection in this grid stands for a single
    // part.
    DBGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid->verticalHeader()->setDefaultSectionSize(px(255));

    AddPart = button(fraSelector, "AddPart", QStringLiteral("Add to design"), {}, 120, 4920, 1455, 315);
    GetMoreInfoButton = button(fraSelector, "GetMoreInfoButton", QStringLiteral("More information"),
                               QStringLiteral("Display more information about the selected part"), 3000, 4920, 1455,
                               315);
    DeletePartButton = button(fraSelector, "DeletePartButton", QStringLiteral("Delete Part"),
                              QStringLiteral("Delete the selected Part from the Engineering database"), 5760, 4920,
                              1335, 315);
}

QStringList Selector::matchOperators()
{
    return searchOperators();
}

void Selector::buildImportExport()
{
    fraDataIOForm = newPanel("fraDataIOForm");
    Libraries = groupBox(fraDataIOForm, "Libraries", QStringLiteral("Libraries "), 120, 180, 6975, 2895);
    TableListCombo = named(new QComboBox(Libraries), QStringLiteral("TableListCombo"),
                           QStringLiteral("Select an existing Library table to delete"));
    TableListCombo->setEditable(true);
    TableListCombo->setInsertPolicy(QComboBox::NoInsert);
    place(TableListCombo, 4320, 240, 2535, 315);
    UpdateLibraryButton = button(Libraries, "UpdateLibraryButton", QStringLiteral("Update existing"),
                                 QStringLiteral("Update the selected Parts Library"), 120, 300, 1335, 315);
    ImportLibraryButton = button(Libraries, "ImportLibraryButton", QStringLiteral("Import new"),
                                 QStringLiteral("Import the selected Parts library"), 2040, 300, 1215, 315);
    LibFileNameBox = lineEdit(Libraries, "LibFileNameBox", QString(),
                              QStringLiteral("Name of Parts library to Import / Update"), 2040, 720, 1995, 315);
    ReplaceQuestionMark = checkBox(Libraries, "ReplaceQuestionMark", QStringLiteral("Replace ? in Value field"),
                                   false, QStringLiteral("Replace the ? line feed character with a Space or Underscore"),
                                   2040, 1080, 2280, 375);
    ReplaceQMark[0] = option(Libraries, QStringLiteral("ReplaceQMark(0)"), QStringLiteral("Space"), {}, 2280, 1440,
                             855, 255);
    ReplaceQMark[1] = option(Libraries, QStringLiteral("ReplaceQMark(1)"), QStringLiteral("Underscore"), {}, 2280,
                             1680, 1155, 255);
    // Grouped under Libraries, and the first option is ticked here, which makes "Space" the
    // design-time replacement.
    pair(Libraries, ReplaceQMark[0], ReplaceQMark[1]);

    // A little wider than the original's 1695 twips, so that every caption shows whole in this font.
    fraUpdateFields = groupBox(Libraries, "fraUpdateFields", QStringLiteral("Update Fields "), 120, 660, 1860, 2115);
    // Each row holds the address of a member pointer, which the loop below fills with the new
    // check box. A new row also needs a place in updateFieldBoxes, in the UpdateFields array and
    // among the keys.
    struct Box {
        QCheckBox** box;
        const char* name;
        const char* caption;
        int top, width;
        const char* what;
    };
    const Box boxes[] = {
        {&chkUpdPartNo, "chkUpdPartNo", "Part Number", 240, 1395, "Part Number field"},
        {&chkUpdDesc, "chkUpdDesc", "Description", 480, 1155, "Description field"},
        {&chkUpdComp, "chkUpdComp", "Component", 720, 1215, "Component field"},
        {&chkUpdCompAlt, "chkUpdCompAlt", "Comp Alternate", 960, 1395, "Component Alternate field"},
        {&chkUpdSym, "chkUpdSym", "Symbol", 1200, 1275, "Symbol field"},
        {&chkUpdSymAlt, "chkUpdSymAlt", "Sym. Alternate", 1440, 1395, "Symbol Alternate field"},
        {&chkUpdAttribs, "chkUpdAttribs", "Attributes", 1680, 1215, "User Attribute fields"},
    };
    // The width is raised to at least 1620 twips. As the widest row asks for 1395, every box gets
    // 1620, which from its left edge at 120 still fits the group's 1860.
    for (const Box& b : boxes)
        *b.box = checkBox(fraUpdateFields, b.name, QString::fromLatin1(b.caption), true,
                          QStringLiteral("Update the %1 in the database with the information found in the Parts library")
                              .arg(QString::fromLatin1(b.what)),
                          120, b.top, std::max(b.width, 1620), 285);
}

// Reads the boxes as they stand now. Preferences::SearchField may lag behind them, because typing
// in a search field box stores nothing.
std::array<QString, 4> Selector::searchFieldTexts() const
{
    return {FieldCombo[0]->currentText(), FieldCombo[1]->currentText(), FieldCombo[2]->currentText(),
            FieldCombo[3]->currentText()};
}

// The position in this array is the index into Preferences::UpdateFields and the distance of the
// key from UpdateField0. A changed order would bind boxes to the wrong values and swap them in the
// control file.
std::array<QCheckBox*, 7> Selector::updateFieldBoxes() const
{
    return {chkUpdPartNo, chkUpdDesc, chkUpdComp, chkUpdCompAlt, chkUpdSym, chkUpdSymAlt, chkUpdAttribs};
}

void Selector::buildPreferences()
{
    fraPreferences = newPanel("fraPreferences");
    User = groupBox(fraPreferences, "User", QStringLiteral("Applications and File locations "), 120, 60, 6975, 2460);
    // As in the table of update boxes, box and button are addresses of member pointers that the
    // loop fills, so one row creates the caption, the text box and the browse button together.
    struct Row {
        QLineEdit** box;
        const char* name;
        const char* caption;
        const char* text;
        const char* tip;
        QPushButton** button;
        const char* buttonName;
        const char* buttonTip;
    };
    const Row rows[] = {
        {&TextEditor, "TextEditor", "Parts List Viewer application", "xdg-open",
         "Name and location of the text editor used to Parts List", &bntBrowseEditor, "bntBrowseEditor",
         "Browse to locate the text editor application"},
        {&Browser, "Browser", "Web Browser for More Info menu", "",
         "Name and location of the web browser to use when opening a web link", &btnWebBrowser, "btnWebBrowser",
         "Browse to locate the internet web browser application"},
        {&PDFViewer, "PDFViewer", "File Viewer for More Info menu", "",
         "Name and location of the application used to view Part information (eg Adobe Acrobat for PDF file)",
         &btnBrowsePDFViewer, "btnBrowsePDFViewer", "Browse to locate the file viewer application"},
        {&Databasename, "Databasename", "Database file", "", "Name and location of the Engineering database",
         &BrowseDatabaseName, "BrowseDatabaseName", "Browse to locate the Engineering database"},
        {&SettingsPath, "SettingsPath", "Setting files path", "", "Default path to load and save Settings files",
         &BrowseSettingsFileDir, "BrowseSettingsFileDir", ""},
        {&LibrariesPath, "LibrariesPath", "Libraries path", "", "Default path to load Cadstar Parts library files",
         &Command4, "Command4", ""},
    };
    int top = 300;
    for (const Row& r : rows) {
        // Set 30 twips lower than the box, so that the caption lines up better with the text
        // inside it.
        label(User, QString::fromLatin1(r.caption), 120, top + 30, 2460, 255);
        *r.box = lineEdit(User, r.name, QString::fromLatin1(r.text), QString::fromLatin1(r.tip), 2640, top, 3735, 315);
        *r.button = button(User, r.buttonName, QStringLiteral("..."), QString::fromLatin1(r.buttonTip), 6480, top,
                           375, 315);
        // Row k stands at 300 + 345 * k. The sixth and last is at 2025 and ends at 2340, inside
        // the group's height of 2460; a seventh would run past it.
        top += 345;
    }

    StartUpTab = groupBox(fraPreferences, "StartUpTab", QStringLiteral("Options "), 120, 2640, 6975, 2820);
    StartUpTab->setToolTip(QStringLiteral("Set the local User name for multi-seat installations"));
    label(StartUpTab, QStringLiteral("When program starts display  .."), 120, 300, 3000, 255);
    auto* startFrame = named(new QFrame(StartUpTab), QStringLiteral("fraStartUp"),
                             QStringLiteral("Select tab to display when program starts"));
    place(startFrame, 240, 540, 2880, 300);
    StartUp[0] = option(startFrame, QStringLiteral("StartUp(0)"), QStringLiteral("Parts List"), {}, 0, 15, 1335, 255);
    StartUp[1] = option(startFrame, QStringLiteral("StartUp(1)"), QStringLiteral("Selector"), {}, 1440, 15, 1200, 255);
    // The options sit in a frame of their own, but the group made here is what ties them together.
    // The first one chosen means that the program starts with the Parts List.
    pair(startFrame, StartUp[0], StartUp[1]);

    label(StartUpTab, QStringLiteral("Variant attribute names "), 120, 960, 3000, 255);
    label(StartUpTab, QStringLiteral("Fit"), 240, 1290, 555, 255);
    FitName = lineEdit(StartUpTab, "FitName", QStringLiteral("Fit"),
                       QStringLiteral("Enter your preferred attribute name for fitted parts"), 840, 1260, 1935, 315);
    label(StartUpTab, QStringLiteral("Omit"), 240, 1650, 555, 255);
    OmitName = lineEdit(StartUpTab, "OmitName", QStringLiteral("Not-Fitted"),
                        QStringLiteral("Enter your preferred attribute name for non-fitted parts"), 840, 1620, 1935,
                        315);
    label(StartUpTab, QStringLiteral("User Name"), 120, 2130, 1095, 255);
    UserName = lineEdit(StartUpTab, "UserName", QStringLiteral("Single"), QStringLiteral("User name for this client"),
                        1260, 2100, 1515, 315);

    label(StartUpTab, QStringLiteral("Associations Report file format "), 3240, 300, 3600, 255);
    TabFileFormat[0] = option(StartUpTab, QStringLiteral("TabFileFormat(0)"), QStringLiteral("C.S.V."),
                              QStringLiteral("Output the Associations table report in comma-separated format"), 3360,
                              555, 1095, 255);
    TabFileFormat[1] = option(StartUpTab, QStringLiteral("TabFileFormat(1)"), QStringLiteral("Column"),
                              QStringLiteral("Output the Associations table report in column format"), 4560, 555,
                              1095, 255);
    pair(StartUpTab, TabFileFormat[0], TabFileFormat[1]);
    label(StartUpTab, QStringLiteral("width"), 3360, 900, 600, 255);
    TabFieldWidth = lineEdit(StartUpTab, "TabFieldWidth", QStringLiteral("20"),
                             QStringLiteral("Field width of Associations Report in column format"), 3990, 870, 555, 315);
    // Matches the "C.S.V." option that pair has just chosen; connectPreferences enables the box
    // when "Column" is chosen.
    TabFieldWidth->setEnabled(false);
    label(StartUpTab, QStringLiteral("characters"), 4620, 900, 1200, 255);

    // The states given to these four check boxes are real defaults: PreferenceControls copies them
    // into the preferences when it is created, so they hold until the control file or the user
    // sets others.
    chkAutoLoadDesign = checkBox(StartUpTab, "chkAutoLoadDesign", QStringLiteral("Load design when Parts List selected"),
                                 false, QStringLiteral("Load Design data automatically when Parts List option selected"),
                                 3240, 1290, 3660, 285);
    chkCrossCheckParts = checkBox(StartUpTab, "chkCrossCheckParts", QStringLiteral("Cross check Part names during load"),
                                  true, QStringLiteral("Check if Part names in the design exist in the database"), 3240,
                                  1620, 3660, 285);
    chkUpdateAttributes = checkBox(StartUpTab, "chkUpdateAttributes",
                                   QStringLiteral("Update part Attributes during load"), true,
                                   QStringLiteral("Update parts with Attribute values from the database"), 3240, 1950,
                                   3660, 285);
    chkComplexSearch = checkBox(StartUpTab, "chkComplexSearch", QStringLiteral("Enable complex search"), false,
                                QStringLiteral("Display multiple search fields on Selector dialog"), 3240, 2280, 3660,
                                285);
}

// Runs after the controls are built, because the constructor of PreferenceControls reads them
// straight away. The new object is a child of this window, which deletes it.
void Selector::connectPreferences()
{
    // The boxes, check boxes and options that store a preference value do so through the one binding.
    preferenceControls_ = new PreferenceControls(*this, state_.preferences());
    // Only a warning: the text stays in the box, and the binding, connected earlier, has already
    // stored it. The test is on the whole text, so "." or a single space warns while "Fit." does
    // not.
    for (QLineEdit* box : {FitName, OmitName}) {
        connect(box, &QLineEdit::textChanged, this, [this](const QString& t) {
            if (t == QLatin1String(".") || t == QLatin1String(" "))
                dialogs().message(QStringLiteral("Invalid characters, please enter alpha-numeric characters only"),
                                  QStringLiteral("Data Error"), MessageIcon::Information);
        });
    }
    // Also runs when show sets the option from the stored value, so the width box follows the
    // control file as well as the mouse. Both buttons are connected, and either signal reads the
    // state of "Column".
    for (QRadioButton* r : TabFileFormat)
        connect(r, &QRadioButton::toggled, this, [this] { TabFieldWidth->setEnabled(TabFileFormat[1]->isChecked()); });
    connectPreferenceButtons(*this);
}

void Selector::buildAbout()
{
    fraHelp = newPanel("fraHelp");
    auto* pic = new QLabel(fraHelp);
    pic->setPixmap(programPixmap(48));
    place(pic, 240, 240, 720, 720);
    QLabel* product = label(fraHelp, QStringLiteral("Brackwen Hexlet"), 1200, 300, 4000, 375, true);
    QFont f = product->font();
    // pixelSize is -1 for a font that is set in points, and 16 then stands in. Otherwise the title
    // is half as large again: 12 becomes 18.
    f.setPixelSize(f.pixelSize() > 0 ? f.pixelSize() * 3 / 2 : 16);
    product->setFont(f);
    label(fraHelp, QStringLiteral("Version: "), 1200, 780, 900, 255);
    // Stays empty until tabMain_Click fills it when the About tab is chosen.
    VersionLabel = named(label(fraHelp, QString(), 2100, 780, 1500, 255), QStringLiteral("VersionLabel"));
    QLabel* hint = label(fraHelp,
                         QStringLiteral("To obtain help on any topic select the Help button for information about the "
                                        "current menu then click on the individual menu item"),
                         1200, 1260, 5700, 735);
    hint->setWordWrap(true);
    label(fraHelp, QStringLiteral("Sales: sales@brackwen.example"), 1200, 2280, 5700, 255);
    label(fraHelp, QStringLiteral("Web: ") + makerWebAddress(), 1200, 2640, 5700, 255);
    label(fraHelp, QStringLiteral("Support: support@brackwen.example"), 1200, 3000, 5700, 255);
    label(fraHelp, QStringLiteral("Downloads: %1/download").arg(makerWebAddress()), 1200, 3360, 5700, 255);
    auto* phone = named(new QLabel(fraHelp), QStringLiteral("imgTelephone"), QStringLiteral("Telephone +44 1632 960123"));
    phone->setPixmap(programPixmap(16));
    place(phone, 1200, 3780, 300, 300);
}

// Spelled out because the stored numbers differ from Qt's: here 1 is ticked and 2 greyed, while
// Qt::Checked is 2 and Qt::PartiallyChecked is 1. A plain cast would swap the two states in the
// control file.
int Selector::checkValue(const QCheckBox* box)
{
    switch (box->checkState()) {
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    case Qt::Unchecked: break;
    }
    return 0;
}

// The inverse of checkValue for 0, 1 and 2. Any other number, such as 7 or -1, clears the box.
void Selector::setCheckValue(QCheckBox* box, int value)
{
    box->setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

// A list can have a current item that is not selected, and an empty list has none at all; both
// give an empty string, so callers need one test only.
QString Selector::chosenText(const QListWidget* list)
{
    const QListWidgetItem* item = list->currentItem();
    return item && item->isSelected() ? item->text() : QString();
}

// InitialiseProgram has to come first: it reads the control file, which can set StartPartsList,
// and the tab switch that follows writes the control file. In the other order the design-time
// states would overwrite the saved ones. Topic 1 holds only until that switch sets the panel's own
// topic.
void Selector::Load()
{
    state_.HelpTopic = 1;
    InitialiseProgram();
    // The start panel comes to the front through the panel switch, whether or not the tab was already selected.
    selectTab(state_.StartPartsList ? TabPartsList : TabSelector);
}

void Selector::InitialiseProgram()
{
    try {
        // Only a notice; the start-up goes on beside the other instance.
        if (services_.instance.anotherInstanceRunning())
            dialogs().message(QStringLiteral("A previous instance of Hexlet is already running"),
                              QStringLiteral("Application Warning"), MessageIcon::Information);
        ReadControlFile(*this);
        // Tested after ReadControlFile. Both a path and DatabaseReady are needed: a path alone
        // leads to the message, and the connect hook is not called.
        if (!state_.DatabasePath.isEmpty() && state_.DatabaseReady) {
            if (hooks.ConnectDatabase)
                hooks.ConnectDatabase();
        } else {
            dialogs().message(QStringLiteral("The Database file name was not read from control file. Please check the\n"
                                             "'Database file' setup in Preferences then close and restart the program"),
                              QStringLiteral("Database Access Error"), MessageIcon::Information);
        }
    } catch (const std::exception&) {
        // The exception ends here, so Load still goes on to select a start panel after a failure.
        dialogs().message(QStringLiteral("An error occurred loading the INI file or database"),
                          QStringLiteral("File Access Error"), MessageIcon::Information);
    }
}

// Takes a tab number from 1, while QTabBar counts from 0. setCurrentIndex signals only a real
// change, so at the start tab 1, already current, would bring up no panel. Blocking the signal and
// calling the handler directly gives exactly one run in either case.
void Selector::selectTab(int tab)
{
    {
        // The inner block ends the blocking before tabMain_Click runs, so signals of the tab bar
        // work again during the handler.
        const QSignalBlocker block(tabMain);
        tabMain->setCurrentIndex(tab - 1);
    }
    tabMain_Click();
}

// Hides the others rather than just raising the panel, because frontPanel returns the first one it
// finds not hidden.
void Selector::bringToFront(QFrame* panel)
{
    for (QFrame* p : panels_)
        if (p != panel)
            p->hide();
    panel->show();
    panel->raise();
}

// isVisibleTo ignores whether the window itself is on screen, so the answer is right before the
// window is shown. Null until the first panel switch, since the constructor hides the panels.
QFrame* Selector::frontPanel() const
{
    for (QFrame* p : panels_)
        if (p->isVisibleTo(this))
            return p;
    return nullptr;
}

// Saves first and switches afterwards, so edits made on the panel being left are in the control
// file before a hook runs. It also runs when selectTab asks for the tab that is already current.
void Selector::tabMain_Click()
{
    // The one step here that passes the texts of the two variant name boxes on to the names in
    // use; until a switch, edits in those boxes stay pending.
    state_.FittedName = state_.FitName;
    state_.NotFittedName = state_.OmitName;
    // The box can hold text that its handler never stored: the design-time "xdg-open" was set
    // before the handlers were connected, and an empty chooser answer clears the path but not the
    // box. Taking the text now puts it into the file written next.
    preferenceControls_->take(PreferenceKey::EditorPath);
    // The search field texts are passed in because their boxes do not store them on their own.
    WriteControlFile(*this, searchFieldTexts());

    const QString caption = tabMain->tabText(tabMain->currentIndex());
    // A hook may be unset, and calling an empty std::function throws.
    const auto run = [](const std::function<void()>& hook) {
        if (hook)
            hook();
    };
    if (caption == QLatin1String("Parts List")) {
        bringToFront(fraBOM);
        // The user name box keeps its text; the Import/Export panel puts the name back into it.
        state_.CurrentUserName = UserName->text().isEmpty() ? QStringLiteral("User") : UserName->text();
        // Entry k of VariantList is the column Variant k of the rows a running load stores: its lists stay.
        if (!state_.DesignLoadRunning) {
            VariantList->clear();
            VariantList->setEditText(QString());
            emptyOutList();
            // Called after the lists are cleared, so whoever listens finds them already empty.
            run(hooks.PartsListEmptied);
        }
        // Each panel's topic is its tab number plus one: 2 for the Parts List up to 8 for About.
        // openHelp receives it when Help is pressed.
        state_.HelpTopic = 2;
        // Only a ticked box counts; the greyed state 2 does not start a load.
        if (state_.AutoLoadDesign == 1)
            run(hooks.LoadDesignData);
    } else if (caption == QLatin1String("Design Variants")) {
        bringToFront(fraVariants);
        state_.HelpTopic = 3;
        run(hooks.SetVariantTableHeaders);
    } else if (caption == QLatin1String("Associations")) {
        bringToFront(fraAssociations);
        state_.HelpTopic = 4;
        run(hooks.ShowAssociationsPanel);
    } else if (caption == QLatin1String("Selector")) {
        // Nothing is reset in this branch, so the search criteria stay as they were left.
        bringToFront(fraSelector);
        state_.HelpTopic = 5;
    } else if (caption == QLatin1String("Import/Export")) {
        bringToFront(fraDataIOForm);
        state_.HelpTopic = 6;
        // Each box's Change handler stores the same value again.
        for (PreferenceKey key : {PreferenceKey::EditorPath, PreferenceKey::ViewerPath, PreferenceKey::BrowserPath,
                                  PreferenceKey::CurrentUserName, PreferenceKey::DatabasePath})
            preferenceControls_->show(key);
        run(hooks.RefreshAssocGrid);
        run(hooks.RefreshTableList);
    } else if (caption == QLatin1String("Preferences")) {
        bringToFront(fraPreferences);
        state_.HelpTopic = 7;
        run(hooks.RefreshTableList);
    } else if (caption == QLatin1String("About")) {
        bringToFront(fraHelp);
        state_.HelpTopic = 8;
        VersionLabel->setText(Version->text());
    }
}

void Selector::HelpPreferences_Click() { openHelp(state_.HelpTopic); }

// Topic 5 is passed as the argument -N5, ahead of the help file's path. A failed start ends in a
// message and is not reported to the caller.
void Selector::openHelp(int topic)
{
    const QStringList args{QStringLiteral("-N%1").arg(topic), folder().filePath(QStringLiteral("bwhex.hlp"))};
    if (!launcher().start(QStringLiteral("winhlp32"), args))
        dialogs().message(QStringLiteral("An error occurred trying to open the Help file"), QStringLiteral("File Error"),
                          MessageIcon::Information);
}

void Selector::closeEvent(QCloseEvent* event)
{
    // The program ends at once: nothing is asked and nothing saved.
    event->accept();
    // Needed because another window, such as the folder picker, which is not modal, may still be
    // open and would otherwise keep the program running.
    QCoreApplication::quit();
}

}  // namespace hexlet
