/*
 * Stores the table as a list of variant names and a list of component rows, with two hash maps
 * that lead from a case-folded name to a list index. Callers use grid positions, which the methods
 * translate: cell (3, 4) is rows_[2].cells[2]. Rows and columns are only appended, or cleared all
 * together, so the indexes in the maps stay valid. A new way to delete or reorder entries would
 * have to rebuild the maps.
 */
#include "cadstar/varianttable.h"

namespace hexlet {

QString VariantTable::text(int row, int column) const
{
    if (!contains(row, column))
        return {};
    if (row == 0) {
        if (column == 0)
            return refHeader_;
        if (column == 1)
            return partHeader_;
        return variants_[size_t(column - kFirstVariantColumn)];
    }
    const Row& r = rows_[size_t(row - 1)];
    if (column == 0)
        return r.reference;
    if (column == 1)
        return r.partName;
    const size_t at = size_t(column - kFirstVariantColumn);
    return at < r.cells.size() ? r.cells[at] : QString();
}

void VariantTable::setHeaders()
{
    refHeader_ = QStringLiteral("Ref.");
    partHeader_ = QStringLiteral("Part Name");
}

void VariantTable::clear()
{
    // The lists and maps must be emptied together, or a lookup could return a row or column that
    // no longer exists.
    variants_.clear();
    rows_.clear();
    rowByReference_.clear();
    columnByName_.clear();
    setHeaders();
}

int VariantTable::addRow(const QString& reference, const QString& partName)
{
    rows_.push_back(Row{reference, partName, {}});
    // Inserting replaces an earlier entry with the same folded reference, which makes the last row
    // win. The map holds the list index, while the method returns the grid row: the first
    // component has index 0 and row 1.
    rowByReference_.insert(key(reference), int(rows_.size()) - 1);
    return int(rows_.size());
}

bool VariantTable::setPartName(int row, const QString& partName)
{
    if (row < 1 || row >= rowCount())
        return false;
    rows_[size_t(row - 1)].partName = partName;
    return true;
}

// Existing rows are not touched; their cell lists grow when setCell first writes that far. The
// first variant has index 0 and column 2.
int VariantTable::addColumn(const QString& name)
{
    variants_.push_back(name);
    columnByName_.insert(key(name), int(variants_.size()) - 1);
    return int(variants_.size()) - 1 + kFirstVariantColumn;
}

int VariantTable::rowOf(const QString& reference) const
{
    const auto it = rowByReference_.constFind(key(reference));
    return it == rowByReference_.constEnd() ? -1 : *it + 1;
}

int VariantTable::columnOf(const QString& variant) const
{
    const auto it = columnByName_.constFind(key(variant));
    return it == columnByName_.constEnd() ? -1 : *it + kFirstVariantColumn;
}

bool VariantTable::setCell(int row, int column, const QString& value)
{
    if (!contains(row, column) || row < 1 || column < kFirstVariantColumn)
        return false;
    std::vector<QString>& cells = rows_[size_t(row - 1)].cells;
    const size_t at = size_t(column - kFirstVariantColumn);
    // Grows the row just far enough: writing column 5 of a row without cells makes four, the first
    // three empty.
    if (cells.size() <= at)
        cells.resize(at + 1);
    cells[at] = value;
    return true;
}

// Counts the earlier columns of the same folded name. With variants "A", "B" and "a" in columns 2
// to 4, column 4 gets occurrence 1 and column 2 gets 0.
std::optional<VariantTable::CellKey> VariantTable::keyOf(int row, int column) const
{
    if (!contains(row, column) || row < 1 || column < kFirstVariantColumn)
        return std::nullopt;
    const QString name = key(variant(column));
    int occurrence = 0;
    for (int c = kFirstVariantColumn; c < column; ++c)
        if (key(variant(c)) == name)
            ++occurrence;
    return CellKey{reference(row), variant(column), occurrence};
}

// The reverse of keyOf: it passes k.occurrence columns of that name and returns the next one. When
// the table now has fewer such columns, or no such reference, the result is empty.
std::optional<std::pair<int, int>> VariantTable::find(const CellKey& k) const
{
    const int row = rowOf(k.reference);
    if (row < 1)
        return std::nullopt;
    const QString name = key(k.variant);
    int occurrence = 0;
    for (int c = kFirstVariantColumn; c < columnCount(); ++c) {
        if (key(variant(c)) != name)
            continue;
        if (occurrence == k.occurrence)
            return std::pair{row, c};
        ++occurrence;
    }
    return std::nullopt;
}

// The row itself stays, so row numbers and map entries still hold, and a later apply finds the "."
// cells and removes the attributes.
bool VariantTable::clearRow(int row)
{
    if (row < 1 || row >= rowCount())
        return false;
    for (int c = kFirstVariantColumn; c < columnCount(); ++c)
        setCell(row, c, kNoEntry);
    return true;
}

bool VariantTable::clearColumn(int column)
{
    if (column < kFirstVariantColumn || column >= columnCount())
        return false;
    fillColumn(column, kNoEntry);
    return true;
}

void VariantTable::fillColumn(int column, const QString& value)
{
    for (int r = 1; r < rowCount(); ++r)
        setCell(r, column, value);
}

bool VariantTable::toggleAll(const QString& fitted, const QString& notFitted)
{
    // Cell (1,2) exists only with at least one component and one variant.
    if (!contains(1, kFirstVariantColumn))
        return false;
    // One cell decides for the whole table, so a mixed table becomes uniform; alternate part names
    // and "." are overwritten as well.
    const QString value = text(1, kFirstVariantColumn).compare(fitted, Qt::CaseInsensitive) == 0 ? notFitted : fitted;
    for (int c = kFirstVariantColumn; c < columnCount(); ++c)
        fillColumn(c, value);
    return true;
}

CellEdit editCell(VariantTable& table, int row, int column, bool doubleClick, const QString& fitted,
                  const QString& notFitted)
{
    if (table.columnCount() < 3 || column < kFirstVariantColumn || row < 1 || !table.contains(row, column))
        return CellEdit::Nothing;
    if (doubleClick)
        table.setCell(row, column, kAwaitingOptions);
    const QString now = table.text(row, column);
    if (now.compare(notFitted, Qt::CaseInsensitive) == 0) {
        table.setCell(row, column, fitted);
        return CellEdit::Changed;
    }
    if (now.compare(fitted, Qt::CaseInsensitive) == 0) {
        table.setCell(row, column, notFitted);
        return CellEdit::Changed;
    }
    return CellEdit::OpenOptions;
}

}  // namespace hexlet
