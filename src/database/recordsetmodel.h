#pragma once
// The rows of one query for a data-bound grid. The rows are read whole when the query runs, so that no statement
// stays open on the database between events.

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQueryModel>

namespace hexlet {

class RecordsetModel : public QSqlQueryModel {
    Q_OBJECT
public:
    explicit RecordsetModel(QObject* parent = nullptr) : QSqlQueryModel(parent) {}
    // Column captions by field name (ignoring case); other fields show their own names.
    void setCaptions(const QList<QPair<QString, QString>>& fieldCaptions);
    // Runs `sql` on `db`; false (and the model unchanged) when it fails.
    bool open(const QSqlDatabase& db, const QString& sql, QString* error = nullptr);
    // Runs the same query again on `db`.
    bool refresh(const QSqlDatabase& db, QString* error = nullptr);
    const QString& sql() const { return sql_; }

private:
    void applyCaptions();
    QString sql_;
    QList<QPair<QString, QString>> captions_;
};

}  // namespace hexlet
