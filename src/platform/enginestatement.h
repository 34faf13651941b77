#pragma once
// A statement of the Engineering database prepared once and run many times straight through the engine, for bulk
// work such as the library import, where going through QSqlQuery for every row would cost more than the work
// itself. It runs on the connection of an open EngineDb (inside its transactions) and sees the same collation and
// functions. Values are bound by position, from 1.

#include "platform/enginedb.h"

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QVariant>
#include <optional>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace hexlet {

class EngineStatement {
public:
    EngineStatement() = default;
    ~EngineStatement();
    EngineStatement(EngineStatement&& other) noexcept;
    EngineStatement& operator=(EngineStatement&& other) noexcept;
    EngineStatement(const EngineStatement&) = delete;
    EngineStatement& operator=(const EngineStatement&) = delete;

    // Prepares `sql` on the connection of `db`, which must stay open while the statement lives.
    bool prepare(const EngineDb& db, const QString& sql, DbError* error = nullptr);

    void bindNull(int index);
    void bindText(int index, QStringView text);
    void bindDouble(int index, double value);
    void bindInt64(int index, qint64 value);
    // A null QVariant binds NULL; numbers bind as numbers; anything else as its text.
    void bindValue(int index, const QVariant& value);

    enum class Step { Row, Done, Failed };
    // Runs the statement to its next row.
    Step step(DbError* error = nullptr);
    // Runs a statement that gives no rows and makes it ready to run again; false when it failed.
    bool run(DbError* error = nullptr);
    // Makes the statement ready to run again; the bound values stay.
    void reset();

    qint64 columnInt64(int column) const;  // columns from 0
    // NULL gives a null QVariant, a text a QString, numbers qint64 or double.
    QVariant columnValue(int column) const;
    // A text column's UTF-8, valid until the statement steps again; nothing for any other value.
    std::optional<std::string_view> columnUtf8(int column) const;

private:
    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    std::vector<QByteArray> texts_;  // the UTF-8 of the texts bound, kept until they are bound again
};

}  // namespace hexlet
