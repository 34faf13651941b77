#include "database/recordsetmodel.h"

#include <QSqlError>
#include <QSqlQuery>

namespace hexlet {

void RecordsetModel::setCaptions(const QList<QPair<QString, QString>>& fieldCaptions)
{
    captions_ = fieldCaptions;
    if (fields_.count() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, fields_.count() - 1);
}

void RecordsetModel::setBoundFields(const QStringList& fields)
{
    beginResetModel();
    bound_ = fields;
    boundSource_.clear();
    for (const QString& f : bound_)
        boundSource_.append(fieldIndex(f));
    endResetModel();
}

bool RecordsetModel::open(const QSqlDatabase& db, const QString& sql, QString* error)
{
    return open(db, sql, {}, error);
}

bool RecordsetModel::open(const QSqlDatabase& db, const QString& sql, const QVariantList& values, QString* error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    const auto fail = [&] {
        if (error)
            *error = q.lastError().text();
        return false;
    };
    if (!q.prepare(sql))
        return fail();
    for (const QVariant& v : values)
        q.addBindValue(v);
    if (!q.exec())
        return fail();
    QVector<QVector<QVariant>> rows;
    const QSqlRecord fields = q.record();
    const int n = fields.count();
    while (q.next()) {
        QVector<QVariant> row(n);
        for (int c = 0; c < n; ++c)
            row[c] = q.value(c);
        rows.append(std::move(row));
    }
    if (q.lastError().isValid())
        return fail();
    q.finish();
    beginResetModel();
    sql_ = sql;
    values_ = values;
    fields_ = fields;
    rows_ = std::move(rows);
    hold_ = TableHold();
    for (int i = 0; i < bound_.size(); ++i)
        boundSource_[i] = fieldIndex(bound_[i]);
    endResetModel();
    return true;
}

void RecordsetModel::clear()
{
    beginResetModel();
    sql_.clear();
    values_.clear();
    fields_ = QSqlRecord();
    rows_.clear();
    hold_ = TableHold();
    boundSource_.fill(-1);
    endResetModel();
}

bool RecordsetModel::refresh(const QSqlDatabase& db, QString* error)
{
    if (sql_.isEmpty())
        return true;
    TableHold keep = std::move(hold_);
    const bool ok = open(db, sql_, values_, error);
    hold_ = std::move(keep);
    return ok;
}

int RecordsetModel::fieldIndex(const QString& field) const
{
    for (int c = 0; c < fields_.count(); ++c)
        if (fields_.fieldName(c).compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int RecordsetModel::sourceColumn(int column) const
{
    if (bound_.isEmpty())
        return column < fields_.count() ? column : -1;
    return column < boundSource_.size() ? boundSource_[column] : -1;
}

QVariant RecordsetModel::value(int row, const QString& field) const
{
    const int c = fieldIndex(field);
    if (row < 0 || row >= rows_.size() || c < 0)
        return {};
    return rows_[row][c];
}

QStringList RecordsetModel::fieldNames() const
{
    QStringList names;
    for (int c = 0; c < fields_.count(); ++c)
        names << fields_.fieldName(c);
    return names;
}

int RecordsetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int RecordsetModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return bound_.isEmpty() ? fields_.count() : int(bound_.size());
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    const int c = sourceColumn(index.column());
    if (c < 0)
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return rows_[index.row()][c];
    return {};
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= columnCount())
        return {};
    const QString name = bound_.isEmpty() ? fields_.fieldName(section) : bound_[section];
    for (const auto& [field, caption] : captions_)
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return caption;
    return name;
}

}  // namespace hexlet
