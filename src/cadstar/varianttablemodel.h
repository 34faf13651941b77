#pragma once
// Shows the Variant table in FitGrid: the header row and the reference and part-name columns as the grid's fixed
// cells (shaded), the header and the references bold. The procedures change the table through change(), which
// holds the grid's updates until they are done.

#include "cadstar/varianttable.h"

#include <QAbstractTableModel>

namespace hexlet {

class VariantTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit VariantTableModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    const VariantTable& table() const { return table_; }
    // Runs `work` on the table and shows the grid anew once it is done.
    template <typename F>
    decltype(auto) change(F&& work)
    {
        beginResetModel();
        struct End {
            VariantTableModel* m;
            ~End() { m->endResetModel(); }
        } end{this};
        return work(table_);
    }
    // Runs `work` on the table's cells (no rows or columns added) and shows the cells anew, keeping the current
    // cell.
    template <typename F>
    decltype(auto) edit(F&& work)
    {
        struct End {
            VariantTableModel* m;
            ~End() { m->cellsChanged(0, 0); }
        } end{this};
        return work(table_);
    }
    // Writes one variant cell and shows it.
    bool setCell(int row, int column, const QString& value);
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    void cellsChanged(int firstRow, int firstColumn);

    VariantTable table_;
};

}  // namespace hexlet
