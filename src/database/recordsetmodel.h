#pragma once
// The rows of one query for a data-bound grid. The rows are copied when the query runs, so no statement stays
// open on the database between events, and the grid keeps showing them whatever later happens to the
// connection.

#include "platform/enginedb.h"

#include <QAbstractTableModel>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QVariant>
#include <QVector>

namespace hexlet {

class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RecordsetModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}
    // Column captions by field name (ignoring case); other fields show their own names.
    void setCaptions(const QList<QPair<QString, QString>>& fieldCaptions);
    // Shows these fields as the columns, in this order, whatever the query returns; a field the query does not
    // return shows empty cells. Without bound fields the columns are the query's own.
    void setBoundFields(const QStringList& fields);
    // Runs `sql` on `db`; false (and the model unchanged) when it fails.
    bool open(const QSqlDatabase& db, const QString& sql, QString* error = nullptr);
    bool open(const QSqlDatabase& db, const QString& sql, const QVariantList& values, QString* error = nullptr);
    // No recordset: no rows, and the bound columns only.
    void clear();
    // Keeps `hold` for as long as the model shows these rows: the table stays in use meanwhile.
    void keepHold(TableHold hold) { hold_ = std::move(hold); }
    // The value of `field` (ignoring case) in `row`; invalid when the row or the field is not there.
    QVariant value(int row, const QString& field) const;
    // The fields the query returned, in order.
    QStringList fieldNames() const;
    // Runs the same query again on `db`.
    bool refresh(const QSqlDatabase& db, QString* error = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    int sourceColumn(int column) const;
    int fieldIndex(const QString& field) const;

    QString sql_;
    QVariantList values_;
    QStringList bound_;
    QVector<int> boundSource_;  // for each bound column, the query's column or -1
    TableHold hold_;
    QSqlRecord fields_;
    QVector<QVector<QVariant>> rows_;
    QList<QPair<QString, QString>> captions_;
};

}  // namespace hexlet
