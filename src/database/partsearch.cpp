#include "database/partsearch.h"

#include "database/librarytables.h"
#include "database/recordsetmodel.h"
#include "platform/dialogs.h"
#include "shell/controls.h"
#include "shell/selector.h"
#include "shell/statuspanels.h"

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

namespace hexlet {

namespace {

const QString kEmptyQuery = QStringLiteral("SELECT * FROM Associations WHERE 'Part_Name' LIKE 'daftnothing';");
const QString kAllTables = QStringLiteral("AllTables");

// The grid's columns: field, caption.
const QList<QPair<QString, QString>>& gridColumns()
{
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

// The fields an all-libraries search copies into AllTables, in order; Value is copied where it can be.
const QStringList& copiedFields()
{
    static const QStringList fields = {
        QStringLiteral("Part_Name"), QStringLiteral("Part_Number"), QStringLiteral("Description"),
        QStringLiteral("Comp"),      QStringLiteral("Comp_Alternate"), QStringLiteral("Symbol"),
        QStringLiteral("Symbol_Alternate"), QStringLiteral("Cost1"), QStringLiteral("Cost2"),
        QStringLiteral("Cost3"),     QStringLiteral("Cost4"),       QStringLiteral("Notes"),
        QStringLiteral("Status")};
    return fields;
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

bool libraryChosen(const Selector& s) { return !Selector::chosenText(s.PartType).isEmpty(); }

struct Criterion {
    QString field;
    QString op;
    QString value;
};

std::optional<QList<Criterion>> readCriteria(const Selector& s, int count)
{
    QList<Criterion> criteria;
    for (int i = 0; i < count; ++i) {
        Criterion c{s.FieldCombo[i]->currentText(), s.Match[i]->currentText(), s.Field[i]->text()};
        if (c.op.compare(QLatin1String("includes"), Qt::CaseInsensitive) == 0)
            c.op = QStringLiteral("includes");
        else if (!Selector::matchOperators().contains(c.op))
            return std::nullopt;
        criteria.append(c);
    }
    return criteria;
}

// The WHERE clause of `criteria` on `table`, with its values appended to `values`.
QString whereClause(const std::optional<TableDef>& table, const QList<Criterion>& criteria, QVariantList* values)
{
    QStringList conditions;
    for (const Criterion& c : criteria) {
        const QString field = EngineDb::quoteIdentifier(c.field);
        if (c.value.isEmpty()) {
            conditions << field + QStringLiteral(" LIKE '*'");
        } else if (c.op == QLatin1String("includes")) {
            conditions << field + QStringLiteral(" LIKE ?");
            values->append(QStringLiteral("*%1*").arg(c.value));
        } else {
            FieldType type = FieldType::Text;
            if (table) {
                const int index = table->fieldIndex(c.field);
                if (index >= 0)
                    type = table->fields[index].type;
            }
            conditions << QStringLiteral("%1 %2 %3").arg(field, c.op, EngineDb::comparisonPlaceholder(type));
            values->append(c.value);
        }
    }
    return conditions.join(QStringLiteral(" AND "));
}

QString selectStatement(const QString& table, const QString& where)
{
    return QStringLiteral("SELECT * FROM %1 WHERE %2 ORDER BY Part_Name").arg(EngineDb::quoteIdentifier(table), where);
}

void showFound(Selector& s, int rows)
{
    s.Status->setPanelText(1, rows > 0 ? QStringLiteral("Found %1 matches").arg(rows)
                                       : QStringLiteral("No matching records"));
}

// Shows the always-empty result; false when it cannot be read (no Associations table).
bool emptyGrid(Selector& s)
{
    RecordsetModel& results = searchResults(s);
    if (!results.open(s.state().EngineeringDb.connection(), kEmptyQuery))
        return false;
    s.DBGrid->setCurrentIndex({});
    return true;
}

// Makes the first row the grid's current row, as a new result starts on its first record.
void toFirstRow(Selector& s)
{
    const QAbstractItemModel* m = s.DBGrid->model();
    if (m && m->rowCount() > 0)
        s.DBGrid->setCurrentIndex(m->index(0, 0));
}

void searchLibrary(Selector& s)
{
    if (!libraryChosen(s))
        return;
    AppState& st = s.state();
    if (!emptyGrid(s)) {
        selectionError(s);
        return;
    }
    const auto criteria = readCriteria(s, s.chkComplexSearch->isChecked() ? 4 : 1);
    if (!criteria) {
        selectionError(s);
        return;
    }
    const std::optional<TableDef> table = st.EngineeringDb.table(st.LibraryTableName);
    QVariantList values;
    const QString sql = selectStatement(st.LibraryTableName, whereClause(table, *criteria, &values));
    // A result without rows shows as the empty grid does.
    RecordsetModel& results = searchResults(s);
    if (!results.open(st.EngineeringDb.connection(), sql, values)) {
        selectionError(s);
        return;
    }
    // The grid keeps the table in use while it shows its rows.
    if (results.rowCount() > 0)
        results.keepHold(st.EngineeringDb.hold(st.LibraryTableName));
    toFirstRow(s);
    showFound(s, results.rowCount());
}

void searchAll(Selector& s)
{
    AppState& st = s.state();
    EngineDb& db = st.EngineeringDb;
    if (!emptyGrid(s)) {
        selectionError(s);
        return;
    }
    const auto criteria = readCriteria(s, 4);
    if (!criteria) {
        selectionError(s);
        return;
    }
    st.LibraryTableName = kAllTables;
    // AllTables is this seat's own table: other seats searching at the same time keep theirs.
    if (db.hasPrivateTable(kAllTables))
        db.dropTable(kAllTables);
    CreateLibraryTable(s, kAllTables, true, TableScope::Private);

    QStringList copied;
    for (const QString& f : copiedFields())
        copied << EngineDb::quoteIdentifier(f);
    for (int i = 0; i < s.PartType->count(); ++i) {
        const QString library = s.PartType->item(i)->text();
        const std::optional<TableDef> table = db.table(library);
        QStringList into = copied;
        QStringList from = copied;
        if (table && table->fieldIndex(QStringLiteral("Value")) >= 0) {
            // A value that AllTables cannot store is left out of its row.
            into << EngineDb::quoteIdentifier(QStringLiteral("Value"));
            from << QStringLiteral("CASE WHEN typeof(\"Value\") = 'text' AND \"Value\" <> '' THEN \"Value\" "
                                   "WHEN typeof(\"Value\") IN ('integer', 'real') THEN CAST(\"Value\" AS TEXT) END");
        }
        QVariantList values;
        const QString where = whereClause(table, *criteria, &values);
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE %5 ORDER BY Part_Name")
                                .arg(EngineDb::quoteIdentifier(kAllTables), into.join(u", "), from.join(u", "),
                                     EngineDb::quoteIdentifier(library), where);
        if (!db.exec(sql, values)) {
            selectionError(s);
            return;
        }
    }

    RecordsetModel& results = searchResults(s);
    if (!results.open(db.connection(), QStringLiteral("SELECT * FROM AllTables"))) {
        selectionError(s);
        return;
    }
    const int rows = results.rowCount();
    if (rows > 0) {
        toFirstRow(s);
    } else {
        results.clear();
        // Nothing shows the table: it goes until the next search makes it again.
        db.dropTable(kAllTables);
    }
    showFound(s, rows);
}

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

void showComplexRows(Selector& s, bool shown)
{
    for (int i = 1; i < 4; ++i) {
        s.Field[i]->setVisible(shown);
        s.FieldCombo[i]->setVisible(shown);
        s.Match[i]->setVisible(shown);
    }
}

}  // namespace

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
    if (allLibraries)
        searchAll(s);
    else
        searchLibrary(s);
}

void LinkLibraryTable(Selector& s, bool allLibraries)
{
    AppState& st = s.state();
    if (allLibraries || !libraryChosen(s))
        st.LibraryTableName = s.PartType->count() > 1 ? s.PartType->item(1)->text() : QString();
    else
        st.LibraryTableName = Selector::chosenText(s.PartType);
    const QString name = st.LibraryTableName;
    for (QComboBox* combo : s.FieldCombo)
        combo->clear();

    QList<TableDef> tables;
    if (!st.EngineeringDb.isOpen() || !st.EngineeringDb.tables(&tables)) {
        dataAccessError(s, QStringLiteral("Database tables have not been defined\nPlease select Import/Export to load data"));
        return;
    }
    const TableDef* table = nullptr;
    for (const TableDef& t : tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            table = &t;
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

void SearchAllLibraries(Selector& s)
{
    s.Status->setPanelText(1, QStringLiteral("Searching ...."));
    controls::setBusyPointer(true);
    const std::array<QString, 4> fieldNames = s.searchFieldTexts();
    std::array<QString, 4> operators;
    for (int i = 0; i < 4; ++i)
        operators[i] = s.Match[i]->currentText();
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
    controls::setBusyPointer(false);
}

void ReadSelectedPart(Selector& s)
{
    AppState& st = s.state();
    const QModelIndex current = s.DBGrid->currentIndex();
    const RecordsetModel* results = qobject_cast<RecordsetModel*>(s.DBGrid->model());
    if (!results || !current.isValid() || current.row() >= results->rowCount()) {
        s.dialogs().message(QStringLiteral("Nothing selected"), QStringLiteral("Selection Error"),
                            MessageIcon::Information);
        st.SelectedPartName.clear();
        return;
    }
    const int row = current.row();
    const auto text = [&](const char* field) { return results->value(row, QString::fromLatin1(field)).toString(); };
    st.SelectedPartName = text("Part_Name");
    st.SelectedComp = text("Comp");
    st.SelectedCompAlternate = text("Comp_Alternate");
    st.SelectedSymbol = text("Symbol");
    st.SelectedSymbolAlternate = text("Symbol_Alternate");
    st.SelectedStemName = text("StemName");
    st.NewComponentRef = st.SelectedStemName + QLatin1Char('1');
}

void DeletePart(Selector& s)
{
    AppState& st = s.state();
    EngineDb& db = st.EngineeringDb;
    if (!libraryChosen(s)) {
        s.dialogs().message(QStringLiteral("An error occurred attempting to delete the part"),
                            QStringLiteral("Processing Error"), MessageIcon::Information);
        return;
    }
    st.LibraryTableName = Selector::chosenText(s.PartType);
    const auto unable = [&] {
        s.dialogs().message(QStringLiteral("Unable to delete record"), QStringLiteral("Access Error"),
                            MessageIcon::Critical);
    };
    const QString table = EngineDb::quoteIdentifier(st.LibraryTableName);
    // The record goes by its row id, under a name that none of the table's fields shadows.
    const std::optional<TableDef> def = db.table(st.LibraryTableName);
    const QString rowId = rowIdName(def ? def->fieldNames() : QStringList());
    std::optional<QSqlQuery> q =
        db.query(QStringLiteral("SELECT %1 FROM %2 WHERE Part_Name = ? COLLATE NOCASE").arg(rowId, table),
                 {st.SelectedPartName});
    if (!q) {
        unable();
        return;
    }
    const std::optional<qint64> first = q->next() ? std::optional<qint64>(q->value(0).toLongLong()) : std::nullopt;
    q->finish();
    q.reset();
    if (s.dialogs().message(QStringLiteral("Confirm deletion of ") + st.SelectedPartName,
                            QStringLiteral("Confirm Delete"), MessageIcon::None, MessageButtons::YesNo)
        != Answer::Yes)
        return;
    std::optional<QSqlQuery> deleted;
    if (!first || !(deleted = db.query(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, rowId), {*first}))
        || deleted->numRowsAffected() != 1) {
        unable();
        return;
    }
    deleted.reset();
    SearchParts(s, false);
}

void connectSearchPanel(Selector& s)
{
    // A change of the chosen entry, by mouse or keyboard; the list taking the focus makes an entry current
    // without choosing it, and links nothing.
    QObject::connect(s.PartType, &QListWidget::itemSelectionChanged, &s, [&s] {
        if (libraryChosen(s))
            LinkLibraryTable(s, false);
    });
    QObject::connect(s.Search, &QPushButton::clicked, &s, [&s] { searchClick(s); });
    for (int i = 0; i < 3; ++i)
        s.Field[i]->installEventFilter(new DoubleClickFilter(s.Field[i], [&s] { searchClick(s); }));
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
    showComplexRows(s, s.chkComplexSearch->isChecked());

    // Any double click on the grid, on a row or on its empty part, as an empty grid must say "Nothing selected".
    s.DBGrid->viewport()->installEventFilter(
        new DoubleClickFilter(s.DBGrid->viewport(), [&s] { s.GetMoreInfoButton->click(); }));
    QObject::connect(s.DeletePartButton, &QPushButton::clicked, &s, [&s] {
        ReadSelectedPart(s);
        if (!s.state().SelectedPartName.isEmpty())
            DeletePart(s);
    });
    searchResults(s);
}

}  // namespace hexlet
