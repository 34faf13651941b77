/*
 * Rows travel in two stages: selectKeys turns a selection into an ordered list of row ids, and
 * page fetches the values behind them in blocks when data or value asks. show, clear and
 * setBoundFields change what is displayed inside a model reset, and each ends in placeColumns,
 * which rebuilds the column mapping and drops the cached pages. That mapping fixes the layout of
 * the cached values, so neither may outlive a change of the keys or the bound fields. open and
 * refresh select first and call show only on success, so a failed selection leaves the rows in
 * place.
 */
#include "database/recordsetmodel.h"

#include "database/librarytables.h"
#include "platform/enginestatement.h"

#include <algorithm>

namespace hexlet {

namespace {

// Pages kept read: enough for the rows on screen and a scroll back and forth.
constexpr size_t kPagesKept = 4;

int indexIgnoringCase(const QStringList& names, const QString& name)
{
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// "SELECT f1, f2, ... FROM table WHERE rowid = ?" for the fields of `wanted` that the table has; `present`
// gets, for each wanted field, its column in the statement or -1.
QString rowStatement(const Keyset& keys, const QStringList& wanted, QVector<int>* present)
{
    // A wanted field's index is taken before its column is added. With table fields A, B, C and
    // wanted c, X, a, the statement selects C, A and `present` becomes 0, -1, 1.
    QStringList columns;
    present->clear();
    for (const QString& f : wanted) {
        const int i = indexIgnoringCase(keys.fields, f);
        present->append(i < 0 ? -1 : int(columns.size()));
        if (i >= 0)
            columns << EngineDb::quoteIdentifier(keys.fields[i]);
    }
    // With none of the wanted fields in the table the statement still needs a column; selecting
    // NULL keeps it valid, and a step still tells whether the row exists.
    if (columns.isEmpty())
        columns << QStringLiteral("NULL");
    return QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
        .arg(columns.join(u", "), EngineDb::quoteIdentifier(keys.table), keys.rowId);
}

}  // namespace

std::optional<Keyset> selectKeys(const EngineDb& db, const RowSelection& selection, DbError* error)
{
    const std::optional<TableDef> def = db.table(selection.table, error);
    if (!def)
        return std::nullopt;
    // The selection is stored with its result so that refresh can run it again.
    Keyset keys;
    keys.selection = selection;
    keys.table = def->name;
    keys.fields = def->fieldNames();
    keys.rowId = rowIdName(keys.fields);
    // `where` and `orderBy` enter the SQL as they stand, so names in them must already be quoted
    // where they need it; only `values` are bound.
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(keys.rowId, EngineDb::quoteIdentifier(keys.table));
    if (!selection.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + selection.where;
    sql += QStringLiteral(" ORDER BY ") + (selection.orderBy.isEmpty() ? keys.rowId : selection.orderBy);
    EngineStatement st;
    if (!st.prepare(db, sql, error))
        return std::nullopt;
    for (int i = 0; i < selection.values.size(); ++i)
        st.bindValue(i + 1, selection.values[i]);
    // A failure part way through discards the keys gathered so far: the caller gets the complete
    // list or none.
    for (;;) {
        switch (st.step(error)) {
        case EngineStatement::Step::Row:
            keys.keys.push_back(st.columnInt64(0));
            continue;
        case EngineStatement::Step::Done:
            st.reset();
            keys.keys.shrink_to_fit();
            if (error)
                *error = {};
            return keys;
        case EngineStatement::Step::Failed:
            return std::nullopt;
        }
    }
}

void RecordsetModel::setCaptions(const QList<QPair<QString, QString>>& fieldCaptions)
{
    captions_ = fieldCaptions;
    // Captions touch only the header, so no reset is needed; with no columns the range would run
    // from 0 to -1, hence the check.
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

void RecordsetModel::setBoundFields(const QStringList& fields)
{
    beginResetModel();
    bound_ = fields;
    placeColumns();
    endResetModel();
}

// Call this between beginResetModel and endResetModel, once keys_ and bound_ have their new
// values. With table fields Part_Name, Cost1 and bound fields cost1, X, COST1, read_ becomes Cost1
// alone and columnRead_ 0, -1, 0: a field shown twice is read once.
void RecordsetModel::placeColumns()
{
    pages_.clear();
    read_.clear();
    columnRead_.clear();
    const QStringList& columns = bound_.isEmpty() ? keys_.fields : bound_;
    for (const QString& f : columns) {
        const int i = indexIgnoringCase(keys_.fields, f);
        if (i < 0) {
            columnRead_.append(-1);
            continue;
        }
        int r = indexIgnoringCase(read_, f);
        if (r < 0) {
            r = int(read_.size());
            read_ << keys_.fields[i];
        }
        columnRead_.append(r);
    }
}

void RecordsetModel::show(const EngineDb& db, Keyset keys, TableHold hold)
{
    beginResetModel();
    db_ = &db;
    keys_ = std::move(keys);
    // Replaces the hold of the rows shown before; a caller that passes none leaves the model
    // without one until keepHold.
    hold_ = std::move(hold);
    placeColumns();
    endResetModel();
}

bool RecordsetModel::open(const EngineDb& db, const RowSelection& selection, DbError* error)
{
    std::optional<Keyset> keys = selectKeys(db, selection, error);
    if (!keys)
        return false;
    show(db, std::move(*keys));
    return true;
}

void RecordsetModel::clear()
{
    beginResetModel();
    db_ = nullptr;
    keys_ = Keyset();
    hold_ = TableHold();
    placeColumns();
    endResetModel();
}

bool RecordsetModel::refresh(DbError* error)
{
    // Nothing to select again counts as success.
    if (!db_ || keys_.table.isEmpty())
        return true;
    std::optional<Keyset> keys = selectKeys(*db_, keys_.selection, error);
    if (!keys)
        return false;
    // show would overwrite the hold with an empty one, so it is taken out and handed back. This
    // waits until the selection has succeeded, so a failure leaves it where it was.
    TableHold keep = std::move(hold_);
    show(*db_, std::move(*keys), std::move(keep));
    return true;
}

// Returns the block holding `row`, from the cache or read now, or null when it cannot be read. The
// pointer lasts only until the next call, which may reorder or erase pages_. `row` must be in
// range.
const RecordsetModel::Page* RecordsetModel::page(int row) const
{
    // Pages start at multiples of kPageRows: row 130 gives 130 - 2 = 128.
    const int first = row - row % kPageRows;
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (pages_[i].first == first) {
            // The page used last goes to the end, so the one dropped is the one used longest ago.
            std::rotate(pages_.begin() + i, pages_.begin() + i + 1, pages_.end());
            return &pages_.back();
        }
    }
    if (!db_ || !db_->isOpen())
        return nullptr;
    QVector<int> present;
    const QString sql = rowStatement(keys_, read_, &present);
    EngineStatement st;
    if (!st.prepare(*db_, sql))
        return nullptr;
    // The last page may be short: of 150 rows, the page starting at 128 holds 22.
    const int rows = std::min(kPageRows, rowCount() - first);
    const int n = int(read_.size());
    Page p;
    p.first = first;
    p.values.resize(qsizetype(rows) * n);
    for (int r = 0; r < rows; ++r) {
        st.bindInt64(1, keys_.keys[size_t(first + r)]);
        const EngineStatement::Step step = st.step();
        if (step == EngineStatement::Step::Failed)
            return nullptr;  // read again when next asked
        // A row id that finds no record leaves its cells as the invalid values resize put there.
        // read_ holds only names taken from the table's fields, so present[c] is not -1 here,
        // unlike in readRow.
        if (step == EngineStatement::Step::Row)
            for (int c = 0; c < n; ++c)
                p.values[qsizetype(r) * n + c] = st.columnValue(present[c]);
        // The statement must be reset before the next row id can be bound to it.
        st.reset();
    }
    if (pages_.size() >= kPagesKept)
        pages_.erase(pages_.begin());
    pages_.push_back(std::move(p));
    return &pages_.back();
}

QVariant RecordsetModel::value(int row, const QString& field) const
{
    if (row < 0 || row >= rowCount())
        return {};
    const int r = indexIgnoringCase(read_, field);
    if (r < 0)
        return {};
    const Page* p = page(row);
    if (!p)
        return {};
    // Values lie row after row, read_.size() to each: with five read fields, row 130 on the page
    // starting at 128 and r = 3 gives 2 * 5 + 3 = 13.
    return p->values[qsizetype(row - p->first) * read_.size() + r];
}

std::optional<QVariantList> RecordsetModel::readRow(int row, const QStringList& fields) const
{
    if (row < 0 || row >= rowCount() || !db_ || !db_->isOpen())
        return std::nullopt;
    QVector<int> present;
    EngineStatement st;
    if (!st.prepare(*db_, rowStatement(keys_, fields, &present)))
        return std::nullopt;
    st.bindInt64(1, rowId(row));
    // A deleted record yields Done instead of Row, so it ends here just as a failed read does.
    if (st.step() != EngineStatement::Step::Row)
        return std::nullopt;
    QVariantList values;
    for (int c : present)
        values << (c < 0 ? QVariant() : st.columnValue(c));
    st.reset();
    // What is shown of the row is what was read now.
    for (Page& p : pages_) {
        // Only a cached page that covers the row is patched, and in it only the fields that are
        // shown; the others are returned to the caller but not kept.
        if (row < p.first || row >= p.first + kPageRows)
            continue;
        for (int i = 0; i < fields.size(); ++i) {
            const int r = indexIgnoringCase(read_, fields[i]);
            if (r >= 0)
                p.values[qsizetype(row - p.first) * read_.size() + r] = values[i];
        }
    }
    return values;
}

int RecordsetModel::rowOf(const QString& table, qint64 id) const
{
    // Row ids identify records only within one table, so an equal id from another table must not
    // match.
    if (keys_.table.compare(table, Qt::CaseInsensitive) != 0)
        return -1;
    const auto found = std::find(keys_.keys.begin(), keys_.keys.end(), id);
    return found == keys_.keys.end() ? -1 : int(found - keys_.keys.begin());
}

int RecordsetModel::rowCount(const QModelIndex& parent) const
{
    // Cells have no children, so a valid parent has no rows.
    return parent.isValid() ? 0 : int(keys_.keys.size());
}

int RecordsetModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return bound_.isEmpty() ? int(keys_.fields.size()) : int(bound_.size());
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // -1 marks a bound field the table lacks; its cells stay empty without a page being read.
    const int r = index.column() < columnRead_.size() ? columnRead_[index.column()] : -1;
    if (r < 0)
        return {};
    const Page* p = page(index.row());
    if (!p)
        return {};
    return p->values[qsizetype(index.row() - p->first) * read_.size() + r];
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= columnCount())
        return {};
    // The name shown without a caption is the bound spelling when fields are bound, otherwise the
    // table's own.
    const QString name = bound_.isEmpty() ? keys_.fields[section] : bound_[section];
    for (const auto& [field, caption] : captions_)
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return caption;
    return name;
}

}  // namespace hexlet
