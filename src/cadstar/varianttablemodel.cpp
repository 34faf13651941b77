/*
 * Presents table_ to the view and announces writes to it. Reads pass through data(), which takes
 * text from the table but derives font and shading from the cell's position alone. That is why
 * setCell and cellsChanged signal only the display role, and only after the table has changed.
 */
#include "cadstar/varianttablemodel.h"

#include <QBrush>
#include <QFont>
#include <QGuiApplication>
#include <QPalette>

namespace hexlet {

bool VariantTableModel::setCell(int row, int column, const QString& value)
{
    // A refused write returns before the signal, so views are told nothing about a cell that kept
    // its value.
    if (!table_.setCell(row, column, value))
        return false;
    const QModelIndex at = index(row, column);
    emit dataChanged(at, at, {Qt::DisplayRole});
    return true;
}

void VariantTableModel::cellsChanged(int firstRow, int firstColumn)
{
    // With no rows or columns the bottom-right index would be built from -1 and be invalid, so an
    // empty table signals nothing.
    if (table_.rowCount() == 0 || table_.columnCount() == 0)
        return;
    emit dataChanged(index(qMax(0, firstRow), qMax(0, firstColumn)),
                     index(table_.rowCount() - 1, table_.columnCount() - 1), {Qt::DisplayRole});
}

int VariantTableModel::rowCount(const QModelIndex& parent) const
{
    // Cells have no children: a valid parent gets 0, as the flat table model contract asks.
    return parent.isValid() ? 0 : table_.rowCount();
}

int VariantTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : table_.columnCount();
}

QVariant VariantTableModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !table_.contains(index.row(), index.column()))
        return {};
    const bool fixed = index.row() == 0 || index.column() < kFirstVariantColumn;
    switch (role) {
    case Qt::DisplayRole:
        return table_.text(index.row(), index.column());
    case Qt::FontRole:
        if (index.row() == 0 || index.column() == 0) {
            QFont f = QGuiApplication::font();
            f.setBold(true);
            return f;
        }
        return {};
    case Qt::BackgroundRole:
        if (fixed)
            return QBrush(QGuiApplication::palette().color(QPalette::Button));
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags VariantTableModel::flags(const QModelIndex& index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

}  // namespace hexlet
