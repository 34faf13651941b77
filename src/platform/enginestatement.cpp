/*
 * Wraps one prepared SQLite statement, from preparing and binding to stepping and reading columns.
 * The object owns the statement and finalizes it, but only borrows the connection. Bound texts
 * stay in the object's own buffers, which SQLite reads in place. A run goes prepare, bind, step
 * until Done, then reset before new values are bound; column reads are meant for the time after
 * step() has given Row.
 */
#include "platform/enginestatement.h"

#include "platform/engineerror.h"

#include <sqlite3.h>

#include <utility>

namespace hexlet {

namespace {

// The message belongs to the latest call on the connection, so this must run before another one. A
// null `db` is reported as NotOpen.
void setFailure(DbError* error, sqlite3* db, int code)
{
    if (!error)
        return;
    *error = db ? engineError(code, QString::fromUtf8(sqlite3_errmsg(db)))
                : DbError{DbErrorKind::NotOpen, QStringLiteral("No database is open.")};
}

}  // namespace

EngineStatement::~EngineStatement()
{
    if (stmt_)
        sqlite3_finalize(stmt_);
}

// The source is left with a null statement, so its destructor finalizes nothing. Moving the vector
// keeps the text buffers where they are, so pointers already bound stay valid.
EngineStatement::EngineStatement(EngineStatement&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), stmt_(std::exchange(other.stmt_, nullptr)),
      texts_(std::move(other.texts_))
{
}

EngineStatement& EngineStatement::operator=(EngineStatement&& other) noexcept
{
    // Without this test, assigning an object to itself would finalize its own statement.
    if (this != &other) {
        if (stmt_)
            sqlite3_finalize(stmt_);
        db_ = std::exchange(other.db_, nullptr);
        stmt_ = std::exchange(other.stmt_, nullptr);
        texts_ = std::move(other.texts_);
    }
    return *this;
}

bool EngineStatement::prepare(const EngineDb& db, const QString& sql, DbError* error)
{
    if (stmt_) {
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
    }
    // Cleared before the check so that, if the database is not open, a later step() reports
    // NotOpen and not a missing statement.
    db_ = nullptr;
    if (!db.requireOpen(error))
        return false;
    db_ = db.engineHandle();
    const QByteArray text = sql.toUtf8();
    const int code = sqlite3_prepare_v2(db_, text.constData(), int(text.size()), &stmt_, nullptr);
    if (code != SQLITE_OK) {
        setFailure(error, db_, code);
        sqlite3_finalize(stmt_);
        stmt_ = nullptr;
        return false;
    }
    // Parameters count from 1, so two parameters need three slots and slot 0 stays unused.
    texts_.assign(size_t(sqlite3_bind_parameter_count(stmt_)) + 1, QByteArray());
    return true;
}

void EngineStatement::bindNull(int index) { sqlite3_bind_null(stmt_, index); }

// An index outside the statement's parameters is ignored. A statement that has been stepped needs
// reset() first, as SQLite refuses to bind during a run.
void EngineStatement::bindText(int index, QStringView text)
{
    if (index < 1 || size_t(index) >= texts_.size())
        return;
    QByteArray& bytes = texts_[size_t(index)];
    // An ASCII text is its own UTF-8: copied into the buffer the parameter already has, with no new allocation.
    const qsizetype n = text.size();
    const char16_t* in = text.utf16();
    char16_t high = 0;
    // ORing all units together shows in one test whether each is below 0x80: a single "é" (0xE9)
    // sets the 0x80 bit.
    for (qsizetype i = 0; i < n; ++i)
        high |= in[i];
    if (high < 0x80) {
        bytes.resize(n);
        char* out = bytes.data();
        for (qsizetype i = 0; i < n; ++i)
            out[i] = char(in[i]);
    } else {
        bytes = text.toUtf8();
    }
    // SQLITE_STATIC tells SQLite not to copy the bytes, so the buffer in `texts_` must stay
    // unchanged while it is bound.
    sqlite3_bind_text(stmt_, index, bytes.constData(), int(bytes.size()), SQLITE_STATIC);
}

void EngineStatement::bindDouble(int index, double value) { sqlite3_bind_double(stmt_, index, value); }

void EngineStatement::bindInt64(int index, qint64 value) { sqlite3_bind_int64(stmt_, index, value); }

void EngineStatement::bindValue(int index, const QVariant& value)
{
    if (value.isNull()) {
        bindNull(index);
        return;
    }
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool: bindInt64(index, value.toLongLong()); break;
    case QMetaType::Double:
    case QMetaType::Float: bindDouble(index, value.toDouble()); break;
    default: bindText(index, value.toString()); break;
    }
}

EngineStatement::Step EngineStatement::step(DbError* error)
{
    // A connection without a statement means that preparing failed; with neither, the database was
    // not open or prepare() was never called.
    if (!stmt_) {
        if (db_ && error)
            *error = DbError{DbErrorKind::Other, QStringLiteral("No statement is prepared.")};
        else
            setFailure(error, nullptr, SQLITE_MISUSE);
        return Step::Failed;
    }
    const int code = sqlite3_step(stmt_);
    if (code == SQLITE_ROW)
        return Step::Row;
    if (code == SQLITE_DONE)
        return Step::Done;
    // The code and message are read before the reset, which is itself a call on the connection.
    setFailure(error, db_, sqlite3_extended_errcode(db_));
    sqlite3_reset(stmt_);
    return Step::Failed;
}

// A statement that does give a row also counts as success, and the reset drops that row.
bool EngineStatement::run(DbError* error)
{
    const Step s = step(error);
    reset();
    return s != Step::Failed;
}

void EngineStatement::reset()
{
    if (stmt_)
        sqlite3_reset(stmt_);
}

qint64 EngineStatement::columnInt64(int column) const { return sqlite3_column_int64(stmt_, column); }

QVariant EngineStatement::columnValue(int column) const
{
    // The type is asked for before any read, since reading as text may convert the value. A blob
    // takes the default path and is read as text.
    switch (sqlite3_column_type(stmt_, column)) {
    case SQLITE_NULL: return QVariant();
    case SQLITE_INTEGER: return QVariant(qint64(sqlite3_column_int64(stmt_, column)));
    case SQLITE_FLOAT: return QVariant(sqlite3_column_double(stmt_, column));
    default: break;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return QVariant(QString::fromUtf8(text, sqlite3_column_bytes(stmt_, column)));
}

// The view points into SQLite's own memory, so reset(), a new prepare() or destroying the
// statement ends it too.
std::optional<std::string_view> EngineStatement::columnUtf8(int column) const
{
    if (sqlite3_column_type(stmt_, column) != SQLITE_TEXT)
        return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return std::string_view(text, size_t(sqlite3_column_bytes(stmt_, column)));
}

}  // namespace hexlet
