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

bool RecordsetModel::open(const QSqlDatabase& db, const QString& sql, QString* error)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    QVector<QVector<QVariant>> rows;
    const QSqlRecord fields = q.record();
    const int n = fields.count();
    while (q.next()) {
        QVector<QVariant> row(n);
        for (int c = 0; c < n; ++c)
            row[c] = q.value(c);
        rows.append(std::move(row));
    }
    if (q.lastError().isValid()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    beginResetModel();
    sql_ = sql;
    fields_ = fields;
    rows_ = std::move(rows);
    endResetModel();
    return true;
}

bool RecordsetModel::refresh(const QSqlDatabase& db, QString* error)
{
    if (sql_.isEmpty())
        return true;
    return open(db, sql_, error);
}

int RecordsetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(rows_.size()); }

int RecordsetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : fields_.count(); }

QVariant RecordsetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size() || index.column() >= fields_.count())
        return {};
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return rows_[index.row()][index.column()];
    return {};
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    if (section < 0 || section >= fields_.count())
        return {};
    const QString name = fields_.fieldName(section);
    for (const auto& [field, caption] : captions_)
        if (name.compare(field, Qt::CaseInsensitive) == 0)
            return caption;
    return name;
}

}  // namespace hexlet
