#pragma once
// The rows of one query for a data-bound grid. The rows are copied when the query runs, so no statement stays
// open on the database between events, and the grid keeps showing them whatever later happens to the
// connection.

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
    // Runs `sql` on `db`; false (and the model unchanged) when it fails.
    bool open(const QSqlDatabase& db, const QString& sql, QString* error = nullptr);
    // Runs the same query again on `db`.
    bool refresh(const QSqlDatabase& db, QString* error = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QString sql_;
    QSqlRecord fields_;
    QVector<QVector<QVariant>> rows_;
    QList<QPair<QString, QString>> captions_;
};

}  // namespace hexlet
