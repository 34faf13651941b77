#include "database/recordsetmodel.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace hexlet {

void RecordsetModel::setCaptions(const QList<QPair<QString, QString>>& fieldCaptions)
{
    captions_ = fieldCaptions;
    applyCaptions();
}

bool RecordsetModel::open(const QSqlDatabase& db, const QString& sql, QString* error)
{
    QSqlQuery q(db);
    q.setForwardOnly(false);
    if (!q.exec(sql)) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    sql_ = sql;
    setQuery(std::move(q));
    while (canFetchMore())
        fetchMore();
    applyCaptions();
    return true;
}

bool RecordsetModel::refresh(const QSqlDatabase& db, QString* error)
{
    if (sql_.isEmpty())
        return true;
    return open(db, sql_, error);
}

void RecordsetModel::applyCaptions()
{
    const QSqlRecord rec = record();
    for (int c = 0; c < rec.count(); ++c)
        for (const auto& [field, caption] : captions_)
            if (rec.fieldName(c).compare(field, Qt::CaseInsensitive) == 0)
                setHeaderData(c, Qt::Horizontal, caption);
}

}  // namespace hexlet
