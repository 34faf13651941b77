/*
 * Runs the part search of the Selector panel: it turns the panel's boxes into criteria, shows the
 * records found in the grid and on the status bar, and reads or deletes the part picked there.
 * Choosing a library goes through LinkLibraryTable, which refills the field boxes and then calls
 * SearchParts; both search paths end in showResult, which alone puts a new result into the grid.
 * The AppState carries what the steps share, above all LibraryTableName and SelectedPartName, so a
 * part has to be read into it before DeletePart runs. connectSearchPanel ties the controls to
 * these procedures, and reopenKeepingResults carries the shown rows over to a new database
 * connection.
 */
#include "database/partsearch.h"

#include "database/librarytables.h"
#include "database/recordsetmodel.h"
#include "platform/dialogs.h"
#include "platform/enginestatement.h"
#include "platform/transactionguard.h"
#include "shell/controls.h"
#include "shell/selector.h"
#include "shell/statuspanels.h"
#include "shell/windowprogress.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableView>
#include <optional>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace hexlet {

namespace {

// Stands in LibraryTableName in place of a library's name after a search over the listed libraries
// that reported allTablesUsed.
const QString kAllTables = QStringLiteral("AllTables");

// The grid's columns: field, caption.
const QList<QPair<QString, QString>>& gridColumns()
{
    // Built once, on the first call. searchResults takes both the bound fields and the captions
    // from this list, so one entry here adds a column together with its caption.
    static const QList<QPair<QString, QString>> columns = {
        {QStringLiteral("Part_Name"), QStringLiteral("Part Name")},
        {QStringLiteral("Description"), QStringLiteral("Description")},
        {QStringLiteral("Value"), QStringLiteral("Value")},
        {QStringLiteral("Comp"), QStringLiteral("Component")},
        {QStringLiteral("Part_Number"), QStringLiteral("Part No.")},
        {QStringLiteral("Status"), QStringLiteral("Code")},
        {QStringLiteral("Symbol"), QStringLiteral("Symbol")},
        {QStringLiteral("Symbol_Alternate"), QStringLiteral("Symbol_Alternate")},
        {QStringLiteral("Info"), QStringLiteral("Info")},
        {QStringLiteral("InfoType"), QStringLiteral("InfoType")},
        {QStringLiteral("Cost1"), QStringLiteral("Cost1")},
        {QStringLiteral("Cost2"), QStringLiteral("Cost2")},
        {QStringLiteral("Cost3"), QStringLiteral("Cost3")},
        {QStringLiteral("Cost4"), QStringLiteral("Cost4")},
        {QStringLiteral("Notes"), QStringLiteral("Notes")},
        {QStringLiteral("StemName"), QStringLiteral("StemName")},
        {QStringLiteral("Comp_Alternate"), QStringLiteral("Comp_Alternate")},
    };
    return columns;
}

void selectionError(Selector& s)
{
    s.dialogs().message(QStringLiteral("A search string, field name or result for your query could not be found"),
                        QStringLiteral("Selection Error"), MessageIcon::Information);
}

void dataAccessError(Selector& s, const QString& text)
{
    s.dialogs().message(text, QStringLiteral("Data Access Error"), MessageIcon::Critical);
}

// False also after SearchAllLibraries, which clears the choice: single-library searches and
// DeletePart then do no database work until a library is chosen again.
bool libraryChosen(const Selector& s) { return !Selector::chosenText(s.PartType).isEmpty(); }

// The view's row header keeps the room it took for the most rows it ever showed, whatever it shows later (Qt
// keeps a list's capacity when it is emptied): after a large result, a fresh header of the same settings lets that
// memory go.
constexpr int kRowsWorthAFreshHeader = 20000;

// The settings are copied before the header is handed over, because QTableView deletes the row
// header it owned when it is given another one; `old` must not be used after setVerticalHeader.
void freshRowHeader(QTableView* view)
{
    const QHeaderView* old = view->verticalHeader();
    auto* header = new QHeaderView(Qt::Vertical, view);
    header->setObjectName(old->objectName());
    header->setDefaultSectionSize(old->defaultSectionSize());
    header->setMinimumSectionSize(old->minimumSectionSize());
    header->setDefaultAlignment(old->defaultAlignment());
    header->setHighlightSections(old->highlightSections());
    header->setSectionsClickable(old->sectionsClickable());
    header->setHidden(old->isHidden());
    view->setVerticalHeader(header);
}

// Empties the grid and shows `result` in it and on the status bar, or the Selection Error message.
void showResult(Selector& s, SearchResult result)
{
    // The order matters: the old rows go first, then a failure is reported, and only then are new
    // rows shown. A search that failed after emptying the grid therefore leaves it empty, while
    // one that failed without `emptied` leaves the former rows standing.
    RecordsetModel& grid = searchResults(s);
    if (result.emptied) {
        // Read before clear(), which takes the row count away. With 20000 rows the header is kept;
        // with 20001 it is replaced.
        const bool wasLarge = grid.rowCount() > kRowsWorthAFreshHeader;
        grid.clear();
        if (wasLarge) {
            freshRowHeader(s.DBGrid);
#ifdef __GLIBC__
            // The allocator keeps what a large result freed for later use; give it back to the system.
            malloc_trim(0);
#endif
        }
        s.DBGrid->setCurrentIndex({});
    }
    if (result.failed) {
        // Returning here leaves the status bar with the text it had, since there is no count to
        // show.
        selectionError(s);
        return;
    }
    // Counted before the rows are moved into the grid, as the status text below still needs the
    // number. A search that finds nothing reports 0 there and makes no record current.
    const int rows = result.count();
    if (rows > 0) {
        grid.show(s.state().EngineeringDb, std::move(result.rows), std::move(result.hold));
        // A new result starts on its first record.
        s.DBGrid->setCurrentIndex(grid.index(0, 0));
    }
    s.Status->setPanelText(1, foundText(rows));
}

// The criteria as the controls give them now: the first `count` of the four.
QList<SearchCriterion> criteriaShown(const Selector& s, int count)
{
    // `count` may be at most 4, the number of box rows. The texts are read from the boxes whether
    // they are visible or not, so the caller decides by `count` if the hidden rows take part.
    QList<SearchCriterion> criteria;
    for (int i = 0; i < count; ++i)
        criteria.append({s.FieldCombo[i]->currentText(), s.Match[i]->currentText(), s.Field[i]->text()});
    return criteria;
}

// The entries in list order, chosen or not.
QStringList listedLibraries(const Selector& s)
{
    QStringList names;
    for (int i = 0; i < s.PartType->count(); ++i)
        names << s.PartType->item(i)->text();
    return names;
}

// Runs the action on a double click and then lets the event go on to the watched widget, so the
// widget's own handling of it still takes place.
class DoubleClickFilter : public QObject {
public:
    DoubleClickFilter(QObject* parent, std::function<void()> action) : QObject(parent), action_(std::move(action)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonDblClick)
            action_();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> action_;
};

void searchClick(Selector& s)
{
    if (s.state().DatabaseReady)
        SearchParts(s, false);
}

// Rows 1 to 3 are the extra criteria; row 0 is left alone. Hiding a row does not empty it.
void showComplexRows(Selector& s, bool shown)
{
    for (int i = 1; i < 4; ++i) {
        s.Field[i]->setVisible(shown);
        s.FieldCombo[i]->setVisible(shown);
        s.Match[i]->setVisible(shown);
    }
}

}  // namespace

// The grid's model, made on the first call and owned by the grid; later calls return the same
// object, so its rows survive between them. A grid with no model, or one of another type, gets a
// new one.
RecordsetModel& searchResults(Selector& s)
{
    if (auto* m = qobject_cast<RecordsetModel*>(s.DBGrid->model()))
        return *m;
    auto* m = new RecordsetModel(s.DBGrid);
    m->setObjectName(QStringLiteral("Data"));
    QStringList fields;
    for (const auto& [field, caption] : gridColumns())
        fields << field;
    m->setBoundFields(fields);
    m->setCaptions(gridColumns());
    s.DBGrid->setModel(m);
    return *m;
}

void SearchParts(Selector& s, bool allLibraries)
{
    AppState& st = s.state();
    if (allLibraries) {
        // All four criteria are passed, whatever the complex search box says; the single-library
        // search below uses only the first unless that box is ticked.
        SearchResult result =
            searchAllLibraries(st.EngineeringDb, s.dialogs(), {listedLibraries(s), criteriaShown(s, 4)});
        if (result.allTablesUsed)
            st.LibraryTableName = kAllTables;
        showResult(s, std::move(result));
        return;
    }
    if (!libraryChosen(s))
        return;
    const int used = s.chkComplexSearch->isChecked() ? 4 : 1;
    showResult(s, searchLibrary(st.EngineeringDb, {st.LibraryTableName, criteriaShown(s, used)}));
}

void LinkLibraryTable(Selector& s, bool allLibraries)
{
    AppState& st = s.state();
    // Set before anything is checked, so the name stays in the state even when the linking fails
    // below. The field boxes are emptied next, and a failure leaves them empty.
    st.LibraryTableName = libraryToLink(listedLibraries(s), Selector::chosenText(s.PartType), allLibraries);
    const QString name = st.LibraryTableName;
    for (QComboBox* combo : s.FieldCombo)
        combo->clear();

    QList<TableDef> tables;
    if (!st.EngineeringDb.isOpen() || !st.EngineeringDb.tables(&tables)) {
        dataAccessError(s, QStringLiteral("Database tables have not been defined\nPlease select Import/Export to load data"));
        return;
    }
    const TableDef* table = findTable(tables, name);
    if (!table) {
        dataAccessError(s, QStringLiteral("Could not link to table") + name);
        return;
    }
    if (table->fields.isEmpty()) {
        dataAccessError(s, QStringLiteral("Could not access fields in table ") + name);
        return;
    }
    const QStringList fields = table->fieldNames();
    const char* defaults[4] = {"Part_Name", "Description", "Comp", "Symbol"};
    for (int i = 0; i < 4; ++i) {
        s.FieldCombo[i]->addItems(fields);
        // Set after the entries are added, because filling an empty combo box makes its first
        // entry current. The text is put in whether or not the table has such a field.
        s.FieldCombo[i]->setEditText(QString::fromLatin1(defaults[i]));
    }
    SearchParts(s, false);
}

void ClearSearchParameters(Selector& s)
{
    for (int i = 0; i < 4; ++i) {
        s.Field[i]->clear();
        s.Match[i]->setEditText(QStringLiteral("includes"));
        s.Match[i]->lineEdit()->setCursorPosition(0);
    }
}

// Linking comes first and resets the field boxes to their defaults, so the user's field names and
// operators are saved before it and put back before the search. For example, "Value" in the second
// box becomes "Description" while linking and is "Value" again when the criteria are read.
void SearchAllLibraries(Selector& s)
{
    WindowProgress progress(s.PB2, s.Status);
    progress.setStatus(QStringLiteral("Searching ...."));
    progress.setBusy(true);
    const std::array<QString, 4> fieldNames = s.searchFieldTexts();
    std::array<QString, 4> operators;
    for (int i = 0; i < 4; ++i)
        operators[i] = s.Match[i]->currentText();
    // While a library is still chosen, this also searches that one library, and the search of all
    // libraries follows it.
    LinkLibraryTable(s, true);
    for (int i = 0; i < 4; ++i) {
        s.FieldCombo[i]->setEditText(fieldNames[i]);
        s.Match[i]->setEditText(operators[i]);
    }
    {
        // Clearing the choice is not a choice of a library.
        const QSignalBlocker quiet(s.PartType);
        s.PartType->setCurrentRow(-1);
        s.PartType->clearSelection();
    }
    if (s.state().DatabaseReady)
        SearchParts(s, true);
    progress.setBusy(false);
}

void ReadSelectedPart(Selector& s)
{
    AppState& st = s.state();
    const QModelIndex current = s.DBGrid->currentIndex();
    const RecordsetModel* grid = qobject_cast<RecordsetModel*>(s.DBGrid->model());
    const std::optional<SelectedPart> part =
        grid && current.isValid() ? readGridPart(*grid, current.row()) : std::nullopt;
    if (!part) {
        s.dialogs().message(QStringLiteral("Nothing selected"), QStringLiteral("Selection Error"),
                            MessageIcon::Information);
        // An empty name is the sign of "nothing selected" that selectedPartRead tests. The other
        // Selected fields keep their earlier values, so they mean something only while the name is
        // not empty.
        st.SelectedPartName.clear();
        return;
    }
    st.SelectedPartName = part->name;
    st.SelectedComp = part->comp;
    st.SelectedCompAlternate = part->compAlternate;
    st.SelectedSymbol = part->symbol;
    st.SelectedSymbolAlternate = part->symbolAlternate;
    st.SelectedStemName = part->stemName;
    // The first reference for the part's stem: "R" gives "R1", and an empty stem gives "1".
    st.NewComponentRef = st.SelectedStemName + QLatin1Char('1');
}

// Success is judged by the state, not by a return value, so a hook that takes over the reading has
// to set or clear SelectedPartName itself. A part with an empty name counts as not read.
bool selectedPartRead(Selector& s)
{
    if (s.hooks.ReadSelectedPart)
        s.hooks.ReadSelectedPart();
    else
        ReadSelectedPart(s);
    return !s.state().SelectedPartName.isEmpty();
}

// Private tables belong to one connection and vanish with it. The rows of the grid's table are
// therefore copied into memory, the connection is reopened, and the table is made and filled
// again. The result is false only when `reopen` fails; rows that could not be carried over merely
// empty the grid.
bool reopenKeepingResults(Selector& s, const std::function<bool()>& reopen)
{
    EngineDb& db = s.state().EngineeringDb;
    RecordsetModel& grid = searchResults(s);
    const QString table = grid.table();
    const QStringList fields = grid.fieldNames();
    const bool carry = grid.rowCount() > 0 && db.isOpen() && db.hasPrivateTable(table);
    std::vector<QVariantList> rows;
    if (carry) {
        // The row id comes first, then the fields. Two fields give three columns, read here as 0
        // to 2 and bound below as 1 to 3. Writing the id back lets each record keep it in the new
        // table.
        QStringList columns{rowIdName(fields)};
        for (const QString& f : fields)
            columns << EngineDb::quoteIdentifier(f);
        EngineStatement read;
        bool ok = read.prepare(db, QStringLiteral("SELECT %1 FROM temp.%2").arg(columns.join(u", "),
                                                                               EngineDb::quoteIdentifier(table)));
        while (ok) {
            const EngineStatement::Step step = read.step();
            if (step != EngineStatement::Step::Row) {
                // Done is the normal end. Any other step is a failure, and the rows read so far
                // are then dropped, so a partial result is never carried over.
                ok = step == EngineStatement::Step::Done;
                break;
            }
            QVariantList row;
            for (int c = 0; c < columns.size(); ++c)
                row << read.columnValue(c);
            rows.push_back(std::move(row));
        }
        if (!ok)
            rows.clear();
    }
    // Taken before the reopening, as comparing the two ids is how a connection that stayed open is
    // recognised.
    const quint64 before = db.connectionId();
    if (!reopen())
        return false;
    // A connection that a running procedure still uses stays open: the grid's table is still there.
    if (db.connectionId() == before)
        return true;
    if (rows.empty()) {
        // Nothing to take over: a grid whose table the new connection lacks has nothing left to read.
        if (!table.isEmpty() && !db.hasTable(table))
            grid.clear();
        return true;
    }

    // The outcome is not looked at here: without the table, preparing the INSERT fails and the
    // grid is emptied at the end.
    createLibraryTable(db, s.dialogs(), table, true, TableScope::Private);
    QStringList columns{rowIdName(fields)}, marks{QStringLiteral("?")};
    for (const QString& f : fields) {
        columns << EngineDb::quoteIdentifier(f);
        marks << QStringLiteral("?");
    }
    // All rows go in together. A row that fails ends the loop and skips the commit, and the guard
    // rolls back what was written.
    TransactionGuard guard(db, TransactionGuard::OnExit::Rollback);
    EngineStatement insert;
    bool ok = guard.begun()
              && insert.prepare(db, QStringLiteral("INSERT INTO temp.%1 (%2) VALUES (%3)")
                                        .arg(EngineDb::quoteIdentifier(table), columns.join(u", "), marks.join(u", ")));
    for (size_t r = 0; ok && r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size(); ++c)
            insert.bindValue(c + 1, rows[r][c]);
        ok = insert.run();
    }
    ok = ok && guard.commit();
    // The refresh is tried only after a successful commit. The first record then becomes the
    // current one, whichever was current before.
    if (!ok || !grid.refresh())
        grid.clear();
    else if (grid.rowCount() > 0)
        s.DBGrid->setCurrentIndex(grid.index(0, 0));
    return true;
}

// Deletes by the name in the state, so selectedPartRead has to run first, as the Delete button
// does. Only a completed deletion searches again, with the criteria still in the boxes; a declined
// one changes nothing in the grid.
void DeletePart(Selector& s)
{
    AppState& st = s.state();
    if (!libraryChosen(s)) {
        s.dialogs().message(QStringLiteral("An error occurred attempting to delete the part"),
                            QStringLiteral("Processing Error"), MessageIcon::Information);
        return;
    }
    st.LibraryTableName = Selector::chosenText(s.PartType);
    switch (deletePart(st.EngineeringDb, s.dialogs(), st.LibraryTableName, st.SelectedPartName)) {
    case PartDeletion::Declined:
        return;
    case PartDeletion::Failed:
        s.dialogs().message(QStringLiteral("Unable to delete record"), QStringLiteral("Access Error"),
                            MessageIcon::Critical);
        return;
    case PartDeletion::Deleted:
        SearchParts(s, false);
        return;
    }
}

void makeCurrentRecord(Selector& s, const QString& table, qint64 rowId)
{
    RecordsetModel& grid = searchResults(s);
    const int row = grid.rowOf(table, rowId);
    if (row >= 0) {
        s.DBGrid->setCurrentIndex(grid.index(row, 0));
        return;
    }
    // The record is not among the rows shown. With no current row left, a following
    // ReadSelectedPart answers "Nothing selected" instead of taking some other part.
    s.DBGrid->setCurrentIndex({});
    s.DBGrid->clearSelection();
}

// To be called once per Selector: a second call would connect everything again, and each click
// would then act twice.
void connectSearchPanel(Selector& s)
{
    // A change of the chosen entry, by mouse or keyboard; the list taking the focus makes an entry current
    // without choosing it, and links nothing.
    QObject::connect(s.PartType, &QListWidget::itemSelectionChanged, &s, [&s] {
        // The signal also comes when the selection is cleared, and then there is no library to
        // link.
        if (libraryChosen(s))
            LinkLibraryTable(s, false);
    });
    QObject::connect(s.Search, &QPushButton::clicked, &s, [&s] { searchClick(s); });
    for (int i = 0; i < 3; ++i)
        s.Field[i]->installEventFilter(new DoubleClickFilter(s.Field[i], [&s] { searchClick(s); }));
    // The fourth box searches on each change of its text, without waiting for a double click.
    // Clearing it from code counts as a change too if it held text.
    QObject::connect(s.Field[3], &QLineEdit::textChanged, &s, [&s] { searchClick(s); });
    QObject::connect(s.btnClearParameters, &QPushButton::clicked, &s, [&s] {
        ClearSearchParameters(s);
        SearchParts(s, false);
    });
    QObject::connect(s.btnSearchAllLibraries, &QPushButton::clicked, &s, [&s] { SearchAllLibraries(s); });
    QObject::connect(s.chkComplexSearch, &QCheckBox::toggled, &s, [&s](bool ticked) {
        showComplexRows(s, ticked);
        if (!ticked)
            ClearSearchParameters(s);
    });
    // Brings the rows in line with the box at the start, since toggled is not sent until the box
    // changes.
    showComplexRows(s, s.chkComplexSearch->isChecked());

    // Any double click on the grid, on a row or on its empty part, as an empty grid must say "Nothing selected".
    s.DBGrid->viewport()->installEventFilter(
        new DoubleClickFilter(s.DBGrid->viewport(), [&s] { s.GetMoreInfoButton->click(); }));
    QObject::connect(s.DeletePartButton, &QPushButton::clicked, &s, [&s] {
        // The current row is read at the moment of the click, so the deletion does not act on a
        // part read earlier.
        if (selectedPartRead(s))
            DeletePart(s);
    });
    // Attaches the model now, so the grid has its columns before the first search.
    searchResults(s);
}

}  // namespace hexlet
