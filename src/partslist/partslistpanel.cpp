/*
 * Builds the parts list controls inside two frames of the window and turns clicks into edits of
 * the output list, settings files or a parts list run. The list is stored in the grid itself: an
 * edit copies the grid into an OutListState, lets a core function change the copy and writes the
 * copy back. A settings file takes another way in, as its reader sets the controls one value at a
 * time through PanelTarget. The grid, the variant box and the frames belong to the window and are
 * shared with it, so their contents can change between two handlers.
 */
#include "partslist/partslistpanel.h"

#include "partslist/createbom.h"
#include "platform/dialogs.h"
#include "platform/twips.h"
#include "shell/controls.h"
#include "shell/selector.h"
#include "shell/statuspanels.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace hexlet {

using namespace controls;

namespace {

// The small pictures of "Load Design data" and " Move Up".
QIcon loadPicture()
{
    QPixmap pm(12, 12);
    // A new QPixmap has undefined contents, so it is filled before painting; transparent lets the
    // button's own background show around the drawing.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0x1f, 0x5f, 0x8f), 1.5));
    p.setBrush(QColor(0xcf, 0xe3, 0xf3));
    p.drawRect(QRectF(1.5, 3.5, 9, 7));
    // An arrow into the box: the shaft starts above the box's top edge (y 3.5) and ends inside it
    // at (6, 7), where the two short strokes meet it as the head.
    p.drawLine(QPointF(6, 0.5), QPointF(6, 7));
    p.drawLine(QPointF(3.5, 4.5), QPointF(6, 7));
    p.drawLine(QPointF(8.5, 4.5), QPointF(6, 7));
    return QIcon(pm);
}

QIcon upPicture()
{
    QPixmap pm(10, 10);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x1f, 0x5f, 0x8f));
    p.drawPolygon(QPolygonF{QPointF(5, 1), QPointF(9.5, 8.5), QPointF(0.5, 8.5)});
    return QIcon(pm);
}

QFrame* line(QWidget* parent, bool vertical, int l, int t, int length)
{
    auto* f = new QFrame(parent);
    f->setFrameShape(vertical ? QFrame::VLine : QFrame::HLine);
    f->setFrameShadow(QFrame::Sunken);
    // The frame is 3 thick and starts 1 before the given coordinate, so the sunken line in its
    // middle falls on that coordinate. Both numbers stand outside px, so they stay the same
    // whatever px returns.
    if (vertical)
        f->setGeometry(px(l) - 1, px(t), 3, px(length));
    else
        f->setGeometry(px(l), px(t) - 1, px(length), 3);
    return f;
}

QTableWidgetItem* cellItem(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    return item;
}

void setCellText(QTableWidget* grid, int row, int column, const QString& text)
{
    // A cell that was never filled has no item, and item() then returns null. Such a cell gets a
    // new item, which the grid owns from then on; an existing item keeps its alignment and only
    // changes its text.
    if (QTableWidgetItem* item = grid->item(row, column))
        item->setText(text);
    else
        grid->setItem(row, column, cellItem(text));
}

// The reader of a settings file puts what it reads straight into the panel's controls.
class PanelTarget final : public SettingsTarget {
public:
    PanelTarget(PartsListPanel& panel, Selector& s) : panel_(panel), s_(s) {}
    void clearOutListTexts() override
    {
        // Blanks the cells but keeps the number of rows. Rows that the file does not fill again
        // therefore stay in the grid as blank rows: with three rows and a file of two, the third
        // ends up blank.
        for (int r = 0; r < s_.OutList->rowCount(); ++r)
            for (int c = 0; c < kOutListColumns; ++c)
                setCellText(s_.OutList, r, c, QString());
    }
    void setOutRow(int index, const OutRow& row) override
    {
        // The grid only grows here, and before the cells are set, because an item cannot be put
        // into a row that does not exist. The reader counts index up from 0, so at most one row is
        // added per call.
        if (index >= s_.OutList->rowCount())
            s_.OutList->setRowCount(index + 1);
        for (int c = 0; c < kOutListColumns; ++c)
            setCellText(s_.OutList, index, c, row.cell(c));
    }
    // Checks the wanted button instead of unchecking the other, since an exclusive group does not
    // let its checked button be unchecked directly. If the choice changes, BOMFormat_Click runs
    // and the file name follows.
    void setCsvFormat(bool csv) override { panel_.BOMFormat[csv ? 0 : 1]->setChecked(true); }
    void setSwitch(int index, int value) override
    {
        // The index is a position in switchBoxes and is not checked here, so it must lie from 0 to
        // kSettingsSwitches - 1. Setting a summary box also raises its stateChanged handler, which
        // enables or disables the field beside it.
        Selector::setCheckValue(panel_.switchBoxes()[size_t(index)], value);
    }
    void setVariant(const QString& text) override
    {
        QComboBox* list = s_.VariantList;
        const int found = list->findText(text, Qt::MatchFixedString);  // ignoring case
        // This comes before setEditText because selecting index -1 empties the text of an editable
        // box. A name that is not listed thus ends up as typed text with no entry selected, while
        // a listed one appears in the list's own spelling.
        list->setCurrentIndex(found);
        if (found < 0)
            list->setEditText(text);
    }

private:
    PartsListPanel& panel_;
    Selector& s_;
};

}  // namespace

PartsListPanel::PartsListPanel(Selector& s) : QObject(&s), s_(s)
{
    setObjectName(QStringLiteral("PartsListPanel"));
    // The window must already hold fraBOM, fraOutput, OutList and VariantList, since build uses
    // them at once. It has to run before connectHandlers, which connects to buttons and boxes that
    // are null until then.
    build();
    connectHandlers();
}

void PartsListPanel::build()
{
    QFrame* bom = s_.fraBOM;
    QGroupBox* out = s_.fraOutput;

    btnLoadDesignData = button(bom, "btnLoadDesignData", QStringLiteral("Load Design data"),
                               QStringLiteral("Load data from the current Cadstar design"), 120, 120, 1635, 315);
    btnLoadDesignData->setIcon(loadPicture());
    btnLoadDesignData->setIconSize(QSize(12, 12));
    bntCreateBOM = button(bom, "bntCreateBOM", QStringLiteral("Create Parts List"),
                          QStringLiteral("Create the Parts List output"), 120, 5160, 1455, 315);
    // Stays off until enableOutput(true) is called.
    bntCreateBOM->setEnabled(false);
    bntLoadSettings = button(bom, "bntLoadSettings", QStringLiteral("Load settings "),
                             QStringLiteral("Load settings from a file"), 4560, 5160, 1215, 315);
    bntSaveSettings = button(bom, "bntSaveSettings", QStringLiteral("Save settings"),
                             QStringLiteral("Save the current settings to a file"), 5880, 5160, 1215, 315);

    // Layout.
    // A little lower than the other areas' labels would put it, so that the frame's caption row leaves it whole.
    label(out, QStringLiteral("Layout"), 120, 240, 735, 225, true);
    BOMFormat[1] = option(out, QStringLiteral("BOMFormat(1)"), QStringLiteral("Column"),
                          QStringLiteral("Output the file in Column format"), 120, 420, 855, 255);
    BOMFormat[0] = option(out, QStringLiteral("BOMFormat(0)"), QStringLiteral("Comma Separated Variable (CSV)"),
                          QStringLiteral("Output the file in CSV (Comma Separated Variable) format"), 120, 660, 2835,
                          255);
    // The group keeps exactly one of the two checked, so the state of BOMFormat[0] alone tells the
    // format everywhere else. The ids equal the array indexes.
    auto* formats = new QButtonGroup(out);
    formats->addButton(BOMFormat[0], 0);
    formats->addButton(BOMFormat[1], 1);
    BOMFormat[1]->setChecked(true);

    // Header. Its first column and the line before it stand a little right of their places, so that the CSV
    // caption ends clear of the line.
    label(out, QStringLiteral("Header"), 3060, 240, 1455, 255, true);
    chkDesignName = checkBox(out, "chkDesignName", QStringLiteral("Design Name"), true,
                             QStringLiteral("Output the design name and variant name"), 3060, 480, 1335, 255);
    chkDesignTitle = checkBox(out, "chkDesignTitle", QStringLiteral("Design Title"), false,
                              QStringLiteral("Output the design title"), 3060, 720, 1215, 255);
    chkDate = checkBox(out, "chkDate", QStringLiteral("Date"), true, QStringLiteral("Output the current date"), 4440,
                       480, 735, 255);
    chkTime = checkBox(out, "chkTime", QStringLiteral("Time"), true, QStringLiteral("output the current time"), 4440,
                       720, 735, 255);
    chkItemNumber = checkBox(out, "chkItemNumber", QStringLiteral("Item Number"), true,
                             QStringLiteral("output the item number"), 5520, 480, 1380, 255);
    chkIncludeFieldNames = checkBox(out, "chkIncludeFieldNames", QStringLiteral("Field Names"), true,
                                    QStringLiteral("Output the field names"), 5520, 720, 1380, 255);

    // Fields.
    label(out, QStringLiteral("Fields"), 120, 1080, 1515, 255, true);
    AttribList = named(new QListWidget(out), QStringLiteral("AttribList"),
                       QStringLiteral("Click to select a field name or double click to add to the Output selection"));
    AttribList->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list starts with the fixed entries alone; fieldList reads whatever the list holds at the
    // time of a click.
    AttribList->addItems(FieldList::fixedEntries());
    place(AttribList, 120, 1320, 2655, 1815);
    btnAdd1 = button(out, "btnAdd1", QStringLiteral("> Add item"), QStringLiteral("Add the selected item to the Output list"),
                     2940, 1200, 1335, 275);
    bntAddAll = button(out, "bntAddAll", QStringLiteral(">> Add all"), QStringLiteral("Add All fields to the Output list"),
                       2940, 1500, 1335, 275);
    btnArrowUp = button(out, "btnArrowUp", QStringLiteral(" Move Up"), QStringLiteral("Move the selected name Up the order"),
                        2940, 1920, 1335, 275);
    btnArrowUp->setIcon(upPicture());
    btnArrowUp->setIconSize(QSize(10, 10));
    btnArrowDown = button(out, "btnArrowDown", QStringLiteral("Move Down"),
                          QStringLiteral("Move the selected name Down the order"), 2940, 2220, 1335, 275);
    btnRemoveAll = button(out, "btnRemoveAll", QStringLiteral("Remove all <<"),
                          QStringLiteral("Remove All fields from the output list"), 2940, 2640, 1335, 275);
    btnRemove1 = button(out, "btnRemove1", QStringLiteral("Remove item <"),
                        QStringLiteral("Remove the selected item from the Output list"), 2940, 2940, 1335, 275);

    // The output list: cells are edited through the width and heading questions only.
    s_.OutList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    s_.OutList->setSelectionMode(QAbstractItemView::SingleSelection);
    s_.OutList->setCurrentCell(0, 0);

    // Variant.
    s_.VariantList->setEditable(true);
    s_.VariantList->setInsertPolicy(QComboBox::NoInsert);
    chkAllVariants = checkBox(out, "chkAllVariants", QStringLiteral("None"), false,
                              QStringLiteral("Output all parts regardless of variant"), 2040, 3420, 735, 375);

    // Trailer. The two summary boxes stand a little right of their place, so that "Non-fit items list" shows
    // whole beside them.
    label(out, QStringLiteral("Trailer"), 3000, 3360, 1515, 255, true);
    chkNonFitList = checkBox(out, "chkNonFitList", QStringLiteral("Non-fit items list"), true,
                             QStringLiteral("Output a list of non-fitted items in a design variant"), 3000, 3600, 1695,
                             255);
    chkQuantitySum = checkBox(out, "chkQuantitySum", QStringLiteral("Quantity summary"), false,
                              QStringLiteral("Output a quantity summary"), 4515, 3540, 1695, 315);
    label(out, QStringLiteral("x"), 6240, 3600, 135, 315);
    BoardQuantity = lineEdit(out, "BoardQuantity", QStringLiteral("1"), QStringLiteral("Set the number of boards to quantify"),
                             6360, 3540, 435, 255);
    BoardQuantity->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Matches the unticked chkQuantitySum. The handler that keeps the two in step is connected
    // only after build, so the starting state is set by hand; the same holds for CostOption below.
    BoardQuantity->setEnabled(false);
    chkCostSum = checkBox(out, "chkCostSum", QStringLiteral("Cost summary"), false, QStringLiteral("Output a cost summary"),
                          4515, 3900, 1695, 315);
    CostOption = named(new QComboBox(out), QStringLiteral("CostOption"), QStringLiteral("Select the cost band"));
    CostOption->addItems({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    CostOption->setCurrentIndex(0);
    CostOption->setEnabled(false);
    place(CostOption, 6360, 3900, 495, 315);

    // File name.
    label(out, QStringLiteral("File name"), 120, 3900, 975, 255, true);
    txtBOMFileName = lineEdit(out, "txtBOMFileName", QString(), QStringLiteral("The output file name"), 120, 4140, 2715,
                              315);

    // Thin lines between the Layout, Header, Fields, Variant and Trailer areas.
    line(out, true, 3015, 240, 780);
    line(out, false, 120, 1050, 6735);
    line(out, false, 120, 3300, 6735);
    line(out, true, 2955, 3360, 1110);
}

void PartsListPanel::connectHandlers()
{
    connect(btnAdd1, &QPushButton::clicked, this, [this] { btnAdd1_Click(); });
    // The first click of a double click has already made the item current and selected, so
    // btnAdd1_Click finds it in the same way as after a click on the button.
    connect(AttribList, &QListWidget::itemDoubleClicked, this, [this] { btnAdd1_Click(); });
    connect(bntAddAll, &QPushButton::clicked, this, [this] { bntAddAll_Click(); });
    connect(btnArrowUp, &QPushButton::clicked, this, [this] { btnArrowUp_Click(); });
    connect(btnArrowDown, &QPushButton::clicked, this, [this] { btnArrowDown_Click(); });
    connect(btnRemove1, &QPushButton::clicked, this, [this] { btnRemove1_Click(); });
    connect(btnRemoveAll, &QPushButton::clicked, this, [this] { btnRemoveAll_Click(); });
    // The row and column that the signal carries are dropped, because outList reads the current
    // cell, which the click has just set. A double click raises cellClicked for its first click,
    // so EditOutListWidth also runs before EditOutListCell.
    connect(s_.OutList, &QTableWidget::cellClicked, this, [this] { EditOutListWidth(); });
    connect(s_.OutList, &QTableWidget::cellDoubleClicked, this, [this] { EditOutListCell(); });
    // Raised whenever the chosen option changes, by a click or by a settings file.
    connect(BOMFormat[0], &QRadioButton::toggled, this, [this] { BOMFormat_Click(); });
    // Only the value 1 opens the field, which is the same test that request applies to the box.
    // The field is therefore open just when a quantity summary would be asked for.
    connect(chkQuantitySum, &QCheckBox::stateChanged, this,
            [this] { BoardQuantity->setEnabled(Selector::checkValue(chkQuantitySum) == 1); });
    connect(chkCostSum, &QCheckBox::stateChanged, this,
            [this] { CostOption->setEnabled(Selector::checkValue(chkCostSum) == 1); });
    connect(btnLoadDesignData, &QPushButton::clicked, this, [this] {
        // The hook is looked up at the click, not when connecting, so it may be set or replaced
        // after the panel has been built.
        if (s_.hooks.LoadDesignData)
            s_.hooks.LoadDesignData();
    });
    connect(bntCreateBOM, &QPushButton::clicked, this, [this] { bntCreateBOM_Click(); });
    connect(bntLoadSettings, &QPushButton::clicked, this, [this] { bntLoadSettings_Click(); });
    connect(bntSaveSettings, &QPushButton::clicked, this, [this] { bntSaveSettings_Click(); });
}

std::array<QCheckBox*, kSettingsSwitches> PartsListPanel::switchBoxes() const
{
    // The order must match settingsSwitchKeys, because the settings reader passes positions and
    // not keys: index 5 is chkQuantitySum here and IncTotalQty there. chkAllVariants is left out,
    // so a settings file neither stores nor changes it.
    return {chkDesignName, chkDesignTitle, chkDate,       chkTime,      chkIncludeFieldNames,
            chkQuantitySum, chkCostSum,    chkItemNumber, chkNonFitList};
}

FieldList PartsListPanel::fieldList() const
{
    FieldList f;
    // Drops whatever a new FieldList starts with, so that the result holds the widget's texts and
    // nothing else.
    f.entries.clear();
    for (int i = 0; i < AttribList->count(); ++i)
        f.entries << AttribList->item(i)->text();
    // The count of fixed fields comes from the window's state, not from the widget, so the two
    // must be kept in step whenever AttribList is filled.
    f.fixedCount = s_.state().FixedFieldCount;
    return f;
}

OutListState PartsListPanel::outList() const
{
    const QTableWidget* grid = s_.OutList;
    OutListState list;
    list.rows.clear();
    for (int r = 0; r < grid->rowCount(); ++r) {
        OutRow row;
        // A cell without an item leaves the matching cell of the row at its default.
        for (int c = 0; c < kOutListColumns; ++c)
            if (const QTableWidgetItem* item = grid->item(r, c))
                row.setCell(c, item->text());
        list.rows.append(row);
    }
    // The grid always has a current cell while it has rows; the first one until a click sets another.
    list.row = grid->currentRow() >= 0 ? grid->currentRow() : 0;
    // A grid without rows gives 0 and 0 as well, although that cell does not exist. This is why
    // showOutList asks hasCurrentCell before it uses the pair.
    list.column = grid->currentColumn() >= 0 ? grid->currentColumn() : 0;
    return list;
}

void PartsListPanel::showOutList(const OutListState& list)
{
    QTableWidget* grid = s_.OutList;
    // Sets the number of rows first: surplus rows go with their items, and new ones must exist
    // before their cells can be filled.
    grid->setRowCount(int(list.rows.size()));
    for (int r = 0; r < list.rows.size(); ++r)
        for (int c = 0; c < kOutListColumns; ++c)
            setCellText(grid, r, c, list.rows[r].cell(c));
    // Done last, when the row is sure to exist. The core may have moved the current cell together
    // with its row, and setting it here makes the next click on a button act on that row.
    if (list.hasCurrentCell())
        grid->setCurrentCell(list.row, list.column);
}

PartsListSettings PartsListPanel::settings() const
{
    PartsListSettings v;
    v.rows = outList().rows;
    v.csv = BOMFormat[0]->isChecked();
    const auto boxes = switchBoxes();
    // Keeps the full value of each box, whereas request reduces it to yes or no.
    for (size_t i = 0; i < boxes.size(); ++i)
        v.switches[i] = Selector::checkValue(boxes[i]);
    // Stored as text and not as an index, because setVariant looks the name up again in whatever
    // list the window holds when the file is loaded.
    v.variant = s_.VariantList->currentText();
    return v;
}

PartsListRequest PartsListPanel::request() const
{
    // Everything is copied out of the controls, so changing them during the run has no effect on a
    // request already taken.
    PartsListRequest r;
    r.outRows = outList().rows;
    r.fields = fieldList();
    r.csv = BOMFormat[0]->isChecked();
    // Any value other than 1 counts as not ticked.
    const auto ticked = [](const QCheckBox* box) { return Selector::checkValue(box) == 1; };
    r.designName = ticked(chkDesignName);
    r.designTitle = ticked(chkDesignTitle);
    r.date = ticked(chkDate);
    r.time = ticked(chkTime);
    r.itemNumber = ticked(chkItemNumber);
    r.fieldNames = ticked(chkIncludeFieldNames);
    r.allVariants = ticked(chkAllVariants);
    r.nonFitList = ticked(chkNonFitList);
    r.quantitySum = ticked(chkQuantitySum);
    r.costSum = ticked(chkCostSum);
    const QComboBox* variants = s_.VariantList;
    for (int i = 0; i < variants->count(); ++i)
        r.variants << variants->itemText(i);
    r.chosenVariant = variants->currentIndex();
    r.chosenVariantText = variants->currentText();
    r.boardQuantity = BoardQuantity->text();
    r.costOption = CostOption->currentText();  // read even while the box is disabled
    r.fileName = txtBOMFileName->text();
    r.updateAttributes = ticked(s_.chkUpdateAttributes);
    for (int i = 0; i < s_.PartType->count(); ++i)
        r.libraries << s_.PartType->item(i)->text();
    r.editorPath = s_.state().EditorPath;
    // One reading of the clock serves both the date and the time, so the two cannot fall on
    // different sides of midnight.
    r.now = QDateTime::currentDateTime();
    return r;
}

// The button does not call this directly: bntCreateBOM_Click runs the CreateBOM hook, and the
// design comes from whoever calls this method.
void PartsListPanel::CreatePartsList(const cadstar::Design& design)
{
    const PartsListRequest r = request();
    PartsListServices services{s_.state().EngineeringDb, design,         s_.dialogs(),
                               s_.progress(),           s_.launcher(), [this] { resetAfterTableFailure(); }};
    // The qualifier is needed because the member CreateBOM, a std::function, hides the free
    // function of that name inside the class.
    hexlet::CreateBOM(r, services);
}

void PartsListPanel::edit(const std::function<void(OutListState&)>& core)
{
    // The core must change only the list it is given, since showOutList then rewrites every cell
    // of the grid and would undo a direct change to it. The grid is written back even if the core
    // changed nothing, for example after a cancelled question.
    OutListState list = outList();
    core(list);
    showOutList(list);
}

void PartsListPanel::btnAdd1_Click()
{
    const QListWidgetItem* item = AttribList->currentItem();
    // An item can be current without being selected. Both that case and a list with no current
    // item give -1, so AddItem gets a row number only for an item the user sees highlighted.
    const int selected = item && item->isSelected() ? AttribList->row(item) : -1;
    const FieldList fields = fieldList();
    edit([&](OutListState& l) { AddItem(l, fields, selected, s_.dialogs()); });
}

void PartsListPanel::bntAddAll_Click()
{
    const FieldList fields = fieldList();
    edit([&](OutListState& l) { AddAll(l, fields); });
}

void PartsListPanel::btnArrowUp_Click() { edit(MoveUp); }
void PartsListPanel::btnArrowDown_Click() { edit(MoveDown); }
void PartsListPanel::btnRemove1_Click() { edit([this](OutListState& l) { RemoveItem(l, s_.dialogs()); }); }
void PartsListPanel::btnRemoveAll_Click() { edit(RemoveAll); }
// Without the qualifier the call would find this member instead of the free function that does the
// work; the same goes for the next line.
void PartsListPanel::EditOutListWidth() { edit([this](OutListState& l) { hexlet::EditOutListWidth(l, s_.dialogs()); }); }
void PartsListPanel::EditOutListCell() { edit([this](OutListState& l) { hexlet::EditOutListCell(l, s_.dialogs()); }); }

void PartsListPanel::BOMFormat_Click()
{
    // toggled is raised after the state has changed, so isChecked already tells the new format.
    // Loading a settings file with the format already chosen does not come here and leaves the
    // name as it is.
    txtBOMFileName->setText(swapFileExtension(txtBOMFileName->text(), BOMFormat[0]->isChecked()));
}

void PartsListPanel::bntCreateBOM_Click()
{
    if (CreateBOM)
        CreateBOM();
}

void PartsListPanel::bntLoadSettings_Click()
{
    // "null" is the marker that makes LoadSettingsFile ask for a file. It needs a variable because
    // the chosen path is written back into it; here that path is simply dropped.
    QString path = QStringLiteral("null");
    LoadSettingsFile(path);
}

void PartsListPanel::bntSaveSettings_Click() { SaveSettingsFile(); }

void PartsListPanel::LoadSettingsFile(QString& path)
{
    if (QString::compare(path, QLatin1String("null"), Qt::CaseInsensitive) == 0) {
        // The output list goes to no rows before the question; Cancel leaves it so.
        s_.OutList->setRowCount(0);
        const std::optional<QString> chosen = askSettingsFile(s_.SettingsPath->text(), s_.dialogs());
        if (!chosen)
            return;
        // Written back before the file is read, so the caller learns the chosen name even if
        // reading fails.
        path = *chosen;
    }
    // Catches an empty path passed by the caller, as askSettingsFile does not return an empty
    // name. The output list is untouched in this case.
    if (path.isEmpty())
        return;
    // With a path given by the caller the grid still has its old rows here, and PanelTarget blanks
    // and refills them; after the question it starts from no rows.
    PanelTarget target(*this, s_);
    readSettingsFile(path, target, s_.dialogs());
}

void PartsListPanel::SaveSettingsFile()
{
    // The controls are read before the save dialog opens, while this request is being put
    // together.
    hexlet::SaveSettingsFile(SaveSettingsRequest{txtBOMFileName->text(), s_.state().SettingsDir, settings()},
                             s_.dialogs());
}

void PartsListPanel::enableOutput(bool enabled)
{
    s_.fraOutput->setEnabled(enabled);
    // The button lies on fraBOM, outside fraOutput, so disabling that frame does not reach it.
    bntCreateBOM->setEnabled(enabled);
    // The variants are counted at this moment, so VariantList must be filled before this is called
    // with true. A call with false clears the flag.
    loadListedVariants_ = enabled && s_.VariantList->count() > 0;
}

void PartsListPanel::listsEmptied()
{
    // VariantList is already empty by now and can no longer tell whether there were variants,
    // hence the flag kept by enableOutput. After a design without variants the button stays as it
    // is.
    if (loadListedVariants_)
        bntCreateBOM->setEnabled(false);
}

void PartsListPanel::resetAfterTableFailure()
{
    setBusyPointer(false);
    // Must be the same caption that build gives the button.
    btnLoadDesignData->setText(QStringLiteral("Load Design data"));
    s_.SB2->setPanelText(1, QStringLiteral("Ready"));
}

}  // namespace hexlet
