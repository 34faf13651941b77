/*
 * Shows the records of a library table one at a time in a window and writes the user's changes
 * back. ShowPartInfo reads the matching records into a PartInfoRecordset, which the window keeps
 * with a current index; the navigation buttons only move that index and refill the controls. On
 * update, the controls are gathered into a PartEdits and written to the row whose id was stored
 * with the current record, after which the search is run again. PartInfoWindow keeps at most one
 * loaded window and makes a new one once the old one has begun to unload.
 */
#include "database/partinfo.h"

#include "database/attribcell.h"
#include "database/librarytables.h"
#include "database/partinsert.h"
#include "database/partsearch.h"
#include "platform/dialogs.h"
#include "platform/launcher.h"
#include "platform/twips.h"
#include "shell/controls.h"
#include "shell/filechooser.h"
#include "shell/selector.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlRecord>
#include <QTableWidget>
#include <QToolButton>

namespace hexlet {

using namespace controls;

namespace {

// Sizes here and in build() are in design units, which px() turns into pixels.
constexpr int kAttribColumnWidth = 1450;
constexpr int kAttribRowHeight = 240;

// The index is the option button's number and the text is what the InfoType field stores, so the
// order and spelling must stay in step with chooseInfoOption, chosenInfoType and the comparisons
// in OpenInfoSource.
const char* const kInfoTypes[3] = {"Web", "File", "Other"};

// Which records of a table to read.
struct Filter {
    // `value` is bound to the query's placeholder for ByName and ByRowId and ignored for All.
    enum Kind { All, ByName, ByRowId } kind = All;
    QVariant value;
};

// Copies the records of `table` that `filter` picks, in the order they were stored, with the row id of each.
PartQueryResult readRecords(const EngineDb& db, const QString& table, const Filter& filter, PartInfoRecordset* out)
{
    const std::optional<TableDef> def = db.table(table);
    if (!def)
        return PartQueryResult::QueryFailed;
    // The name to use for the row id depends on the table's own field names, so it is worked out
    // per table.
    const QString rowId = rowIdName(def->fieldNames());
    QString where;
    if (filter.kind == Filter::ByName)
        where = QStringLiteral(" WHERE Part_Name = ?");
    else if (filter.kind == Filter::ByRowId)
        where = QStringLiteral(" WHERE %1 = ?").arg(rowId);
    // The row id is selected after `*`, which makes it the last column, and sorting by it gives
    // the stored order. The filter value is bound rather than put into the text, so quotes in a
    // part name need no escaping.
    std::optional<QSqlQuery> q = db.query(
        QStringLiteral("SELECT *, %1 FROM %2%3 ORDER BY %1").arg(rowId, EngineDb::quoteIdentifier(def->name), where),
        filter.kind == Filter::All ? QVariantList{} : QVariantList{filter.value});
    if (!q)
        return PartQueryResult::QueryFailed;
    PartInfoRecordset rs;
    rs.table = def->name;
    const QSqlRecord record = q->record();
    // Leaves the row id out of the fields: a table of 18 fields gives 19 columns, so n is 18, the
    // fields are columns 0 to 17 and the row id is column 18.
    const int n = record.count() - 1;
    for (int c = 0; c < n; ++c)
        rs.fieldNames << record.fieldName(c);
    while (q->next()) {
        QVariantList row;
        row.reserve(n);
        for (int c = 0; c < n; ++c)
            row << q->value(c);
        rs.rows << row;
        rs.rowIds << q->value(n).toLongLong();
    }
    // next() returns false both at the end and on an error, so the error has to be checked here.
    // `out` is assigned only after that, so a failed read leaves the caller's recordset unchanged.
    if (q->lastError().isValid())
        return PartQueryResult::ReadFailed;
    *out = std::move(rs);
    return PartQueryResult::Ok;
}

// Empty text is stored as a single space. writePartEdits also compares attributes in this form, so
// an attribute already saved as a space is not written again.
QString orSpace(const QString& text) { return text.isEmpty() ? QStringLiteral(" ") : text; }

// A null field is shown as empty text.
QString shown(const QVariant& v) { return v.isNull() ? QString() : v.toString(); }

// Makes the cell's item on first use, so callers never meet a missing one. Row 0 and column 0 get
// the button colour because they stand in for the grid's hidden headers; the grid owns the item.
QTableWidgetItem* gridItem(QTableWidget* grid, int row, int col)
{
    QTableWidgetItem* item = grid->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        if (row == 0 || col == 0)
            item->setBackground(grid->palette().button());
        grid->setItem(row, col, item);
    }
    return item;
}

}  // namespace

// Ignores case and returns the first match, or -1 when the table has no such field.
int PartInfoRecordset::fieldIndex(const QString& field) const
{
    for (int i = 0; i < fieldNames.size(); ++i)
        if (fieldNames[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant PartInfoRecordset::value(const QString& field) const
{
    const int i = fieldIndex(field);
    // `current` can be 0 while there are no rows, since setRecordset sets it regardless; this
    // check then gives an invalid value, which the window shows as empty text.
    if (i < 0 || current < 0 || current >= rows.size())
        return {};
    return rows[current][i];
}

PartQueryResult openPartQuery(const EngineDb& db, const QString& table, const QString& partName,
                              PartInfoRecordset* out)
{
    // With no part name, every record of the table is read, and the navigation buttons step
    // through them.
    if (partName.isEmpty())
        return readRecords(db, table, {}, out);
    return readRecords(db, table, {Filter::ByName, partName}, out);
}

bool writePartEdits(EngineDb& db, const QString& table, qint64 rowId, const PartEdits& edits, bool attributesEdited,
                    DbError* error)
{
    const QString quotedTable = EngineDb::quoteIdentifier(table);
    PartInfoRecordset stored;
    // Reads the row again by its id. This shows whether it still exists and gives the attribute
    // values as they are stored now, which the loop below compares against.
    if (readRecords(db, table, {Filter::ByRowId, rowId}, &stored) != PartQueryResult::Ok
        || stored.isEmpty()) {
        if (error)
            *error = {DbErrorKind::Other, QStringLiteral("The record shown is no longer in %1.").arg(table)};
        return false;
    }
    const QString rowIdColumn = rowIdName(stored.fieldNames);

    // The standard fields: one statement, so a refused value saves none of them.
    QVariantList values{orSpace(edits.partNumber), orSpace(edits.description), orSpace(edits.info),
                        orSpace(edits.notes)};
    for (const QString& cost : edits.costs)
        values << (cost.isEmpty() ? QVariant(0) : QVariant(cost));
    // An empty cost is saved as 0 and an empty status as 4, the value the Status box also starts
    // with.
    values << (edits.status.isEmpty() ? QVariant(4) : QVariant(edits.status)) << edits.infoType << rowId;
    // The costs and the status are converted to numbers as the engine converts a value compared with a number, so
    // that a text beyond the range of a Double (a thousand digits, "1e400") is refused rather than stored as an
    // infinity.
    const QString number = EngineDb::comparisonPlaceholder(FieldType::Double);
    if (!db.query(QStringLiteral("UPDATE %1 SET Part_Number = ?, Description = ?, Info = ?, Notes = ?, Cost1 = %3, "
                                 "Cost2 = %3, Cost3 = %3, Cost4 = %3, Status = %3, InfoType = ? WHERE %2 = ?")
                      .arg(quotedTable, rowIdColumn, number),
                  values, error))
        return false;
    // The standard fields are already saved by now; the attributes are left alone unless the
    // caller says they were edited.
    if (!attributesEdited)
        return true;

    for (const auto& [name, text] : edits.attributes) {
        // Attributes are matched by name, not position, so a name the table does not have is
        // skipped.
        const int field = stored.fieldIndex(name);
        if (field < 0)
            continue;
        const QString value = orSpace(text);
        const QVariant old = stored.rows[0][field];
        // Only changed values are written, and the comparison ignores case: a stored "red" with
        // "Red" in the grid counts as unchanged. A null is always replaced, so an attribute that
        // was null and is still empty becomes a single space.
        if (!old.isNull() && old.toString().compare(value, Qt::CaseInsensitive) == 0)
            continue;
        // A field name cannot be bound as a value, so it is quoted into the statement, in the
        // spelling the table uses.
        if (!db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 = ?")
                         .arg(quotedTable, EngineDb::quoteIdentifier(stored.fieldNames[field]), rowIdColumn),
                     {value, rowId}, error))
            return false;
    }
    return true;
}

PartInfoWindow::PartInfoWindow(Selector& s) : QObject(&s), s_(s) {}

// A window that has begun to unload still exists until the event loop deletes it, but it is not
// offered for reuse.
MoreInfo* PartInfoWindow::loaded() const
{
    return window_ && !window_->isUnloading() ? window_.data() : nullptr;
}

// Reuses the loaded window, including one that is only hidden, and otherwise makes a new one. A
// reused window keeps its position and contents until they are set again.
MoreInfo& PartInfoWindow::load()
{
    if (MoreInfo* w = loaded())
        return *w;
    window_ = new MoreInfo(s_);
    return *window_;
}

MoreInfo::MoreInfo(Selector& s)
    : QWidget(&s, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                      Qt::WindowCloseButtonHint),
      s_(s)
{
    setObjectName(QStringLiteral("MoreInfo"));
    setWindowTitle(QStringLiteral("Part Information"));
    setFixedSize(px(7410), px(4650));
    build();
    // The Load handler.
    AttributesEdited = false;
}

// Makes the controls and connects them; no record is read here, so they show only their starting
// values until setRecordset is called.
void MoreInfo::build()
{
    // `box` points at the member that will hold the line edit, so one loop can create the boxes
    // and fill in the members.
    struct Box {
        QLineEdit** box;
        const char* name;
        const char* caption;
        const char* tip;
        int left, top, width;
        int labelWidth;  // up to the next box, so that the longer captions show whole
        bool readOnly;
    };
    const Box boxes[] = {
        {&infPartName, "infPartName", "Part Name", "The unique Part Name identifier", 120, 360, 1755, 1800, false},
        {&infPartNumber, "infPartNumber", "Part Number", "The Part Number", 1920, 360, 1515, 1560, false},
        {&infDescription, "infDescription", "Description", "Part Description (up to 80 characters)", 3480, 360, 3795,
         1680, false},
        {&infComp, "infComp", "Component", "The PCB component (footprint)", 120, 960, 1755, 1800, true},
        {&infCompAlternate, "infCompAlternate", "Component Alternate", "The PCB component (footprint) alternate", 1920,
         960, 1515, 1560, true},
        {&infSymbol, "infSymbol", "Symbol", "The Schematic symbol", 3480, 960, 1515, 1560, true},
        {&infSymbolAlternate, "infSymbolAlternate", "Symbol Alternate", "The Schematic symbol alternate", 5040, 960,
         1275, 1320, true},
        {&infStemName, "infStemName", "Name Stem", "The name stem", 6360, 960, 975, 975, true},
    };
    for (const Box& b : boxes) {
        QLabel* caption = label(this, QString::fromLatin1(b.caption), b.left, b.top - 240, b.labelWidth, 225);
        // A caption wider than its box would run into the next one: a point smaller keeps them apart.
        if (caption->fontMetrics().horizontalAdvance(caption->text()) > px(b.width)) {
            QFont smaller = caption->font();
            // pixelSize() is -1 for a font whose size was set in points, hence the fixed 10 in
            // that case.
            smaller.setPixelSize(smaller.pixelSize() > 0 ? smaller.pixelSize() - 1 : 10);
            caption->setFont(smaller);
        }
        *b.box = lineEdit(this, b.name, QString(), QString::fromLatin1(b.tip), b.left, b.top, b.width, 315);
        if (b.readOnly) {
            (*b.box)->setReadOnly(true);
            // Read-only boxes take the button colour as background, so they look different from
            // those that can be edited.
            QPalette pal = (*b.box)->palette();
            pal.setColor(QPalette::Base, pal.color(QPalette::Button));
            (*b.box)->setPalette(pal);
        }
    }

    auto* rule1 = new QFrame(this);
    rule1->setFrameShape(QFrame::HLine);
    rule1->setFrameShadow(QFrame::Sunken);
    place(rule1, 120, 1425, 6960, 30);
    auto* rule2 = new QFrame(this);
    rule2->setFrameShape(QFrame::HLine);
    rule2->setFrameShadow(QFrame::Sunken);
    place(rule2, 120, 4065, 7080, 30);

    // Row 0 holds the headings and column 0 the attribute names, so values start at row 1, column
    // 1. fillAttributes sets the real number of rows.
    grdAttribs = named(new QTableWidget(2, 2, this), QStringLiteral("grdAttribs"),
                       QStringLiteral("Table of attribute names and values"));
    place(grdAttribs, 120, 1560, 3135, 1935);
    grdAttribs->horizontalHeader()->hide();
    grdAttribs->verticalHeader()->hide();
    grdAttribs->verticalHeader()->setDefaultSectionSize(px(kAttribRowHeight));
    // The grid's own editing is off: a click opens an AttribCell over the cell instead, and that
    // is also what sets AttributesEdited.
    grdAttribs->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdAttribs->setSelectionMode(QAbstractItemView::NoSelection);
    for (int c = 0; c < 2; ++c)
        grdAttribs->setColumnWidth(c, px(kAttribColumnWidth));
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c)
            gridItem(grdAttribs, r, c);
    connect(grdAttribs, &QTableWidget::cellClicked, this, [this](int row, int col) { gridClicked(row, col); });

    QGroupBox* costs = groupBox(this, "fraCostBands", QStringLiteral("Cost Bands "), 3360, 1560, 3015, 675);
    for (int i = 0; i < 4; ++i) {
        // The boxes stand 720 units apart: the first is at 240 with its number at 75, the fourth
        // at 240 + 3 * 720 = 2400.
        const int left = 240 + 720 * i;
        label(costs, QString::number(i + 1), left - 165, 270, 150, 255);
        Cost[i] = lineEdit(costs, nullptr, QString(), QStringLiteral("Value for Cost Band %1").arg(i + 1), left, 240,
                           495, 315);
        Cost[i]->setObjectName(QStringLiteral("Cost%1").arg(i + 1));
    }
    QGroupBox* code = groupBox(this, "fraCode", QStringLiteral("Code"), 6480, 1560, 855, 675);
    Status = named(new QComboBox(code), QStringLiteral("Status"), QStringLiteral("Status code for this part"));
    Status->setEditable(true);
    // A status can be typed as well as picked; NoInsert keeps typed text from being added to the
    // list. The text is not checked here but goes to writePartEdits as it stands.
    Status->setInsertPolicy(QComboBox::NoInsert);
    for (int i = 1; i <= 9; ++i)
        Status->addItem(QString::number(i));
    Status->setEditText(QStringLiteral("4"));
    place(Status, 120, 240, 615, 315);

    label(this, QStringLiteral("Get more information from .."), 3360, 2280, 3975, 225);
    // The button ids match the indexes of kInfoTypes, and the group lets only one option be
    // checked at a time.
    auto* infoGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        InfoOptions[i] = option(this, QStringLiteral("InfoOptions(%1)").arg(i), QString::fromLatin1(kInfoTypes[i]), {},
                                3360, 2520 + 240 * i, 840, 255);
        infoGroup->addButton(InfoOptions[i], i);
    }
    InfoOptions[0]->setChecked(true);
    infInformation =
        lineEdit(this, "infInformation", QString(),
                 QStringLiteral("Web site name, file name or textual description of location of datasheet"), 4200, 2520,
                 3135, 315);
    // Lets eventFilter below see double-clicks on this box.
    infInformation->installEventFilter(this);
    BrowseSourceFile = button(this, "BrowseSourceFile", QStringLiteral("Browse"), {}, 4200, 2880, 855, 315);
    Command2 = button(this, "Command2", QStringLiteral("Open"), QStringLiteral("Open the web site or file"), 6480, 2880,
                      855, 315);

    label(this, QStringLiteral("Notes"), 3360, 3390, 780, 225);
    Notes = named(new QPlainTextEdit(this), QStringLiteral("Notes"), QStringLiteral("Engineer's notes about this part"));
    Notes->setLineWrapMode(QPlainTextEdit::NoWrap);
    Notes->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Notes->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    place(Notes, 4200, 3360, 3135, 615);

    CloseInfoForm = button(this, "CloseInfoForm", QStringLiteral("Close"), QStringLiteral("Close this window"), 120,
                           4200, 1095, 315);
    UpdatePartButton = button(this, "UpdatePartButton", QStringLiteral("Update"),
                              QStringLiteral("Update the Engineering database with your changes"), 2280, 4200, 1095, 315);
    AddNewPartButton = button(this, "AddNewPartButton", QStringLiteral("Add New"),
                              QStringLiteral("Add a new part to the Engineering database"), 4200, 4200, 1095, 315);
    MoreInfoHelp = button(this, "MoreInfoHelp", QStringLiteral("Help"), QStringLiteral("Open the Help file"), 6480, 4200,
                          855, 315);

    auto* bar = named(new QFrame(this), QStringLiteral("Item"));
    bar->setFrameShape(QFrame::Panel);
    bar->setFrameShadow(QFrame::Sunken);
    place(bar, 5160, 0, 1935, 375);
    Item = bar;
    struct Nav {
        const char* name;
        const char* text;
        int left;
    };
    const Nav navs[] = {{"ItemFirst", "|<", 0}, {"ItemPrevious", "<", 300}, {"ItemNext", ">", 1335},
                        {"ItemLast", ">|", 1635}};
    for (const Nav& n : navs) {
        auto* b = named(new QToolButton(bar), QString::fromLatin1(n.name));
        b->setText(QString::fromLatin1(n.text));
        place(b, n.left, 0, 300, 375);
        connect(b, &QToolButton::clicked, this, [this, which = QByteArray(n.name)] {
            // Worked out at each click, because the recordset can be replaced while the window
            // lives. The buttons may ask for an index one past either end; moveToRecord brings it
            // back into range.
            const int last = int(recordset_.rows.size()) - 1;
            if (which == "ItemFirst")
                moveToRecord(0);
            else if (which == "ItemPrevious")
                moveToRecord(recordset_.current - 1);
            else if (which == "ItemNext")
                moveToRecord(recordset_.current + 1);
            else
                moveToRecord(last);
        });
    }
    itemCaption_ = label(bar, QStringLiteral("Item"), 330, 60, 975, 255);
    itemCaption_->setAlignment(Qt::AlignCenter);

    connect(CloseInfoForm, &QPushButton::clicked, this, [this] { unload(); });
    connect(UpdatePartButton, &QPushButton::clicked, this, [this] { UpdatePartAndRefresh(*this); });
    // The window is hidden, not unloaded, so the next load() returns this same window. The search
    // is repeated only while a database is ready.
    connect(AddNewPartButton, &QPushButton::clicked, this, [this] {
        InsertNewPart(*this);
        if (s_.state().DatabaseReady)
            SearchParts(s_, false);
        hide();
    });
    connect(Command2, &QPushButton::clicked, this, [this] { OpenInfoSource(); });
    connect(BrowseSourceFile, &QPushButton::clicked, this, [this] {
        // Cancel leaves the name the dialog was given.
        QString chosen = infInformation->text();
        BrowseForFile(s_, chosen, QStringLiteral("SourceFileName"), infInformation->text());
        infInformation->setText(chosen);
    });
    connect(MoreInfoHelp, &QPushButton::clicked, this, [this] { s_.openHelp(2); });
}

bool MoreInfo::eventFilter(QObject* watched, QEvent* event)
{
    // A double-click opens the text through the launcher whichever option is checked, and a
    // failure is reported as a missing browser. Returning true keeps the event from the box, which
    // would otherwise select a word.
    if (watched == infInformation && event->type() == QEvent::MouseButtonDblClick) {
        s_.launcher().openItem(itemArgument(infInformation->text()), this, [this] { sourceNotOpened(true); });
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void MoreInfo::closeEvent(QCloseEvent* event)
{
    event->accept();
    unload();
}

void MoreInfo::unload()
{
    // Runs once: the flag is set before anything else, so a second call does nothing and loaded()
    // stops returning this window at once.
    if (unloading_)
        return;
    unloading_ = true;
    // A window being unloaded is no longer the loaded one: the next showing loads a new window.
    hide();
    // Deletion waits for the event loop, because unload() may be running inside a click handler of
    // one of this window's own buttons.
    deleteLater();
}

void MoreInfo::setMode(bool existingPart)
{
    // Kept for moveToRecord, which fills the attribute grid and the info option only for an
    // existing part.
    existingPart_ = existingPart;
    AddNewPartButton->setEnabled(!existingPart);
    UpdatePartButton->setEnabled(existingPart);
    infPartName->setEnabled(!existingPart);
    if (!existingPart)
        for (QLineEdit* box : {infStemName, infComp, infCompAlternate, infSymbol, infSymbolAlternate})
            box->setEnabled(false);
}

// Takes over the records and shows the first. With no records, all lookups come back empty and the
// boxes are cleared.
void MoreInfo::setRecordset(PartInfoRecordset recordset)
{
    recordset_ = std::move(recordset);
    recordset_.current = 0;
    showRecord();
}

// Fills the boxes from the current record; a field the table lacks shows as empty. The attribute
// grid and the info options are not touched here, so callers refresh them separately.
void MoreInfo::showRecord()
{
    const auto text = [this](const char* field) { return shown(recordset_.value(QString::fromLatin1(field))); };
    infPartName->setText(text("Part_Name"));
    infPartNumber->setText(text("Part_Number"));
    infDescription->setText(text("Description"));
    infComp->setText(text("Comp"));
    infCompAlternate->setText(text("Comp_Alternate"));
    infSymbol->setText(text("Symbol"));
    infSymbolAlternate->setText(text("Symbol_Alternate"));
    infStemName->setText(text("StemName"));
    for (int i = 0; i < 4; ++i)
        Cost[i]->setText(shown(recordset_.value(QStringLiteral("Cost%1").arg(i + 1))));
    Status->setEditText(text("Status"));
    infInformation->setText(text("Info"));
    Notes->setPlainText(text("Notes"));
    // Long texts show from their start.
    for (QLineEdit* box : findChildren<QLineEdit*>())
        box->setCursorPosition(0);
}

void MoreInfo::fillAttributes()
{
    const int fields = int(recordset_.fieldNames.size());
    // With no record or too few fields, the grid keeps the rows it had.
    if (recordset_.isEmpty() || fields < kFirstAttributeField - 1)
        return;
    // One row for the headings plus one per attribute. With sixteen standard fields and 18 in all,
    // that is 18 - 15 = 3 rows: field 16 goes to row 1 and field 17 to row 2.
    grdAttribs->setRowCount(fields - (kFirstAttributeField - 1));
    for (int f = kFirstAttributeField; f < fields; ++f) {
        const int row = f - (kFirstAttributeField - 1);
        gridItem(grdAttribs, row, 0)->setText(recordset_.fieldNames[f]);
        gridItem(grdAttribs, row, 1)->setText(shown(recordset_.rows[recordset_.current][f]));
    }
    // The first value cell becomes the current one, so a cell chosen in the previous record is not
    // carried over to a grid that may have fewer rows.
    row_ = 1;
    col_ = 1;
}

void MoreInfo::setGridHeader()
{
    for (int c = 0; c < 2; ++c)
        grdAttribs->setColumnWidth(c, px(kAttribColumnWidth));
    // fillAttributes can leave the grid without rows, and then there is no heading row to write
    // to.
    if (grdAttribs->rowCount() < 1)
        return;
    gridItem(grdAttribs, 0, 0)->setText(QStringLiteral("Attribute Name"));
    gridItem(grdAttribs, 0, 1)->setText(QStringLiteral("Value"));
}

void MoreInfo::chooseInfoOption()
{
    // A missing field and a null value both read as null, so the field is looked for first:
    // without it, the option stays as it is.
    if (recordset_.fieldIndex(QStringLiteral("InfoType")) < 0)
        return;
    const QVariant v = recordset_.value(QStringLiteral("InfoType"));
    int chosen = 0;
    // Null selects "Other"; text that matches none of the three leaves 0, which is "Web".
    if (v.isNull())
        chosen = 2;
    else
        for (int i = 0; i < 3; ++i)
            if (v.toString().compare(QLatin1String(kInfoTypes[i]), Qt::CaseInsensitive) == 0)
                chosen = i;
    InfoOptions[chosen]->setChecked(true);
}

QString MoreInfo::chosenInfoType() const
{
    for (int i = 0; i < 3; ++i)
        if (InfoOptions[i]->isChecked())
            return QString::fromLatin1(kInfoTypes[i]);
    return QString::fromLatin1(kInfoTypes[0]);
}

// Collects what the controls show now, unchecked and unconverted; writePartEdits deals with empty
// texts and numbers.
PartEdits MoreInfo::edits() const
{
    PartEdits e;
    e.partNumber = infPartNumber->text();
    e.description = infDescription->text();
    e.info = infInformation->text();
    e.notes = Notes->toPlainText();
    // The box shows line ends as LF; notes stored with CR LF keep them.
    if (recordset_.value(QStringLiteral("Notes")).toString().contains(QLatin1String("\r\n")))
        e.notes.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    for (int i = 0; i < 4; ++i)
        e.costs[i] = Cost[i]->text();
    e.status = Status->currentText();
    e.infoType = chosenInfoType();
    // Starts at 1 to pass over the headings. A row with an empty name may be included;
    // writePartEdits finds no field for it and skips it.
    for (int r = 1; r < grdAttribs->rowCount(); ++r) {
        const QTableWidgetItem* name = grdAttribs->item(r, 0);
        const QTableWidgetItem* value = grdAttribs->item(r, 1);
        e.attributes.append({name ? name->text() : QString(), value ? value->text() : QString()});
    }
    return e;
}

void MoreInfo::moveToRecord(int index)
{
    if (recordset_.isEmpty())
        return;
    // Keeps the index within the records: with five, "next" on the last asks for 5 and gets 4, and
    // "previous" on the first asks for -1 and gets 0. Nothing is saved on a move, so texts typed
    // but not updated are replaced by those of the new record.
    recordset_.current = std::clamp(index, 0, int(recordset_.rows.size()) - 1);
    showRecord();
    if (existingPart_) {
        fillAttributes();
        setGridHeader();
        chooseInfoOption();
    }
}

void MoreInfo::gridClicked(int row, int col)
{
    // The header row and the name column are fixed: a click there leaves the current cell where it was.
    if (row >= 1 && col >= 1) {
        row_ = row;
        col_ = col;
    }
    ShowAttributeCellEditor();
}

void MoreInfo::ShowAttributeCellEditor()
{
    // With only the heading row, or none, there is no value to edit.
    if (grdAttribs->rowCount() < 2)
        return;
    // Only one editor is open at a time.
    if (cellEditor_)
        cellEditor_->unload();
    auto* editor = new AttribCell(this);
    cellEditor_ = editor;
    // Over the current cell: the editor's text box covers it.
    const QRect cell = grdAttribs->visualRect(grdAttribs->model()->index(row_, col_));
    // The cell's rectangle is relative to the grid's viewport, while the editor is placed in
    // screen coordinates.
    editor->move(grdAttribs->viewport()->mapToGlobal(cell.topLeft()) - QPoint(px(30), px(30)));
    editor->show();
    // Set before textChanged is connected, so putting the old value into the editor does not write
    // it back to the grid.
    editor->Text1->setText(gridItem(grdAttribs, row_, col_)->text());
    // Set as soon as an editor opens, even if nothing is typed. That costs little, since
    // writePartEdits still compares each value with the stored one.
    AttributesEdited = true;
    // The row and column are captured by value, so the editor keeps writing to the cell it was
    // opened for even if the current cell changes.
    connect(editor, &AttribCell::textChanged, this, [this, row = row_, col = col_](const QString& text) {
        gridItem(grdAttribs, row, col)->setText(text);
    });
    connect(editor, &AttribCell::unloaded, this, [this, editor] {
        // A newer editor may already have taken the place of this one, and its pointer must then
        // be kept.
        if (cellEditor_ == editor)
            cellEditor_ = nullptr;
    });
    editor->activateWindow();
    editor->Text1->setFocus(Qt::MouseFocusReason);
}

void MoreInfo::OpenInfoSource()
{
    const QString text = infInformation->text();
    if (text.isEmpty())
        return;
    const QString type = chosenInfoType();
    if (type == QLatin1String("Other")) {
        s_.dialogs().message(QStringLiteral("Use the 'Other' information source to hold any text (up to 50 characters)"),
                             QString(), MessageIcon::None);
        return;
    }
    const bool web = type == QLatin1String("Web");
    // "Web" uses the browser set in the program's state and "File" the viewer. With no path set,
    // the launcher opens the item itself and reports failure through the callback; a chosen
    // program reports it through the return value of start().
    const QString chosen = web ? s_.state().BrowserPath : s_.state().ViewerPath;
    const QString item = itemArgument(text);
    if (chosen.isEmpty())
        s_.launcher().openItem(item, this, [this, web] { sourceNotOpened(web); });
    else if (!s_.launcher().start(chosen, {item}))
        sourceNotOpened(web);
}

void MoreInfo::sourceNotOpened(bool web)
{
    s_.dialogs().message(web ? QStringLiteral("Web Browser not found")
                             : QStringLiteral("File not found or program execution error, please check"),
                         QStringLiteral("Application Error"), MessageIcon::Information);
}

// Opens the window for the part selected in the Selector, either to edit it or as the starting
// point for a new one. The table comes from PartType for an existing part and from AssocLibList
// for a new one.
void ShowPartInfo(PartInfoWindow& info, bool existingPart)
{
    Selector& s = info.selector();
    // A window being reused may still carry the flag from earlier edits; a new one starts with it
    // cleared.
    if (MoreInfo* loaded = info.loaded())
        loaded->AttributesEdited = false;
    const QString table = Selector::chosenText(existingPart ? s.PartType : s.AssocLibList);
    if (table.isEmpty()) {
        if (existingPart)
            s.dialogs().message(QStringLiteral("Sorry, cannot show More Info as a result of a Search All operation\n\n"
                                               "Please select a Library name then try again"),
                                QString(), MessageIcon::Information);
        else
            s.dialogs().message(QStringLiteral("You must select a Library before adding new Parts"),
                                QStringLiteral("Selection Error"), MessageIcon::Information);
        return;
    }
    // The window is shown before the query runs, so on a query or read error it stays open behind
    // the message with whatever it held before.
    MoreInfo& w = info.load();
    w.show();
    w.raise();
    w.activateWindow();
    w.setMode(existingPart);

    PartInfoRecordset records;
    switch (openPartQuery(s.state().EngineeringDb, table, s.state().SelectedPartName, &records)) {
    case PartQueryResult::QueryFailed:
        s.dialogs().message(QStringLiteral("Database query error"), QStringLiteral("Data Access Error"),
                            MessageIcon::Information);
        return;
    case PartQueryResult::ReadFailed:
        s.dialogs().message(QStringLiteral("An error occurred reading fields from the database"),
                            QStringLiteral("Data Access Error"), MessageIcon::Information);
        return;
    case PartQueryResult::Ok:
        break;
    }
    // Read before the move below, after which `records` can no longer be relied on.
    const bool found = !records.isEmpty();
    w.setRecordset(std::move(records));
    if (!found)
        return;
    // The attributes come first because they set the number of rows the headings are written into.
    // For a new part the attributes and the info option are not loaded from the record.
    if (existingPart)
        w.fillAttributes();
    w.setGridHeader();
    if (existingPart)
        w.chooseInfoOption();
}

void UpdatePartInformation(MoreInfo& w, bool attributesEdited)
{
    Selector& s = w.selector();
    const PartInfoRecordset& rs = w.recordset();
    // The row is found by the table and row id kept with the record, not by the part's name. An
    // empty recordset writes nothing and gets the same message as a failed write.
    const bool written = !rs.isEmpty() && writePartEdits(s.state().EngineeringDb, rs.table, rs.rowIds[rs.current],
                                                         w.edits(), attributesEdited);
    if (!written)
        s.dialogs().message(QStringLiteral("An error occurred updating the Part Information, please try again"),
                            QStringLiteral("Data Access Error"), MessageIcon::Information);
}

void UpdatePartAndRefresh(MoreInfo& w)
{
    // The part shown stays the search grid's current row, or no row is current once the search has lost it.
    const PartInfoRecordset& rs = w.recordset();
    // The table and row id are noted before the update and the search, to find the same row in the
    // refreshed grid. With no record they are empty and 0.
    const QString table = rs.isEmpty() ? QString() : rs.table;
    const qint64 rowId = rs.isEmpty() ? 0 : rs.rowIds[rs.current];
    UpdatePartInformation(w, w.AttributesEdited);
    Selector& s = w.selector();
    if (!s.state().DatabaseReady)
        return;
    SearchParts(s, false);
    makeCurrentRecord(s, table, rowId);
}

void GetMoreInfoButton_Click(PartInfoWindow& info)
{
    Selector& s = info.selector();
    // Without a selected part that can be read, no window is loaded.
    if (!selectedPartRead(s))
        return;
    MoreInfo& w = info.load();
    // Moved before it is shown, so that it does not appear in one place and jump to another.
    // ShowPartInfo calls load() again and gets this same window.
    w.move(s.pos() + QPoint(px(1000), px(1000)));
    ShowPartInfo(info, true);
}

void connectPartInfo(PartInfoWindow& info)
{
    // With `info` as the context object, the connection ends when it is destroyed, so the captured
    // reference is not used after that.
    QObject::connect(info.selector().GetMoreInfoButton, &QPushButton::clicked, &info,
                     [&info] { GetMoreInfoButton_Click(info); });
}

}  // namespace hexlet
