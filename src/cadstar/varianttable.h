#pragma once
// The Variant table as a value: a header row, then one row per component (its reference and part name), one
// column per variant; each variant cell holds the fitted name, the not-fitted name, an alternate part's name,
// "?????" (waiting for the Fit Options dialog), "." (no entry: the attribute is removed when applying) or nothing.
// Cells are addressed as the grid shows them, (row, column) from 0: row 0 is the header, column 0 the reference,
// column 1 the part name, columns 2 on the variants. References and variant names are found by hash, ignoring case;
// where a name repeats, the last one counts.

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace hexlet {

inline constexpr int kFirstVariantColumn = 2;
inline constexpr int kMaxVariantColumns = 18;  // "Add Variant" adds up to 16 variants
inline constexpr int kMaxVariantNameLength = 25;
inline const QString kNoEntry = QStringLiteral(".");
inline const QString kAwaitingOptions = QStringLiteral("?????");

class VariantTable {
public:
    // One cell known by what it stands for, not by its place, which a scan rebuilds: the component's reference
    // and the variant's name, with the count of the columns of that name before it (names may repeat).
    struct CellKey {
        QString reference;
        QString variant;
        int occurrence = 0;
        bool operator==(const CellKey&) const = default;
    };

    int rowCount() const { return int(rows_.size()) + 1; }
    int columnCount() const { return int(variants_.size()) + kFirstVariantColumn; }
    int componentCount() const { return int(rows_.size()); }
    int variantCount() const { return int(variants_.size()); }
    bool contains(int row, int column) const
    {
        return row >= 0 && column >= 0 && row < rowCount() && column < columnCount();
    }
    // Empty outside the table.
    QString text(int row, int column) const;
    QString reference(int row) const { return text(row, 0); }
    QString variant(int column) const { return text(0, column); }

    // Writes "Ref." and "Part Name" into the header.
    void setHeaders();
    // Back to the header row alone, with "Ref." and "Part Name".
    void clear();
    // Appends a component row with empty variant cells; its row.
    int addRow(const QString& reference, const QString& partName);
    // Appends a variant column with empty cells; its column.
    int addColumn(const QString& name);
    // The row of the reference, the column of the variant (ignoring case, the last match); -1 when there is none.
    int rowOf(const QString& reference) const;
    int columnOf(const QString& variant) const;
    // Writes the part name of a component row; false (and nothing written) for any other row.
    bool setPartName(int row, const QString& partName);
    // Writes a variant cell of a component row; false (and nothing written) for any other cell.
    bool setCell(int row, int column, const QString& value);

    std::optional<CellKey> keyOf(int row, int column) const;
    // The cell's place, when the table still holds it.
    std::optional<std::pair<int, int>> find(const CellKey& key) const;

    // "Remove Row": the row's variant cells become "."; nothing for the header row.
    bool clearRow(int row);
    // "Remove Variant": the column's component cells become "."; nothing for the reference and part-name columns.
    bool clearColumn(int column);
    // Every component cell of the column takes `value`.
    void fillColumn(int column, const QString& value);
    // "All On / Off": when cell (1,2) holds `fitted` (ignoring case) every variant cell becomes `notFitted`,
    // otherwise `fitted`; false, changing nothing, without a cell (1,2).
    bool toggleAll(const QString& fitted, const QString& notFitted);

private:
    struct Row {
        QString reference;
        QString partName;
        std::vector<QString> cells;  // may be shorter than the variants: the missing cells are empty
    };
    static QString key(const QString& name) { return name.toCaseFolded(); }

    QString refHeader_;
    QString partHeader_;
    std::vector<QString> variants_;
    std::vector<Row> rows_;
    QHash<QString, int> rowByReference_;  // folded reference -> index in rows_ of the last such row
    QHash<QString, int> columnByName_;    // folded variant name -> index in variants_ of the last such column
};

// What a click (or double click) on a cell does to it, as the cell editing decides.
enum class CellEdit { Nothing, Changed, OpenOptions };
// A double click first writes "?????"; then the fitted name becomes the not-fitted one and back (ignoring case),
// and any other text asks for the Fit Options dialog. The header row and the reference and part-name columns are
// not edited.
CellEdit editCell(VariantTable& table, int row, int column, bool doubleClick, const QString& fitted,
                  const QString& notFitted);

}  // namespace hexlet
