/*
 * Decides whether a value is certain to pass a field's check, and switches SQLite's check
 * constraints off for the lifetime of an object. The two parts do not call each other: the caller
 * tests its values first and then writes while the object lives.
 */
#include "platform/uncheckedwrites.h"

#include "platform/valuekind.h"

#include <sqlite3.h>

#include <limits>

namespace hexlet {

namespace {

bool wholeWithin(const QVariant& value, qint64 low, qint64 high)
{
    switch (valueTypeId(value)) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Bool: {
        const qint64 v = value.toLongLong();
        return v >= low && v <= high;
    }
    // Compared unsigned, because a value above the qint64 maximum would turn negative as a qint64.
    // The cast of `high` relies on callers passing no negative one.
    case QMetaType::ULongLong: return value.toULongLong() <= quint64(high) && low <= 0;
    default: return false;
    }
}

bool isNumber(const QVariant& value)
{
    switch (valueTypeId(value)) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
    case QMetaType::Double:
    case QMetaType::Float: return true;
    default: return false;
    }
}

bool setIgnoreChecks(sqlite3* handle, bool ignore)
{
    return handle
           && sqlite3_exec(handle, ignore ? "PRAGMA ignore_check_constraints = ON" : "PRAGMA ignore_check_constraints = OFF",
                           nullptr, nullptr, nullptr)
                  == SQLITE_OK;
}

}  // namespace

bool passesFieldCheck(FieldType type, const QVariant& value)
{
    if (isNullValue(value))
        return true;
    switch (type) {
    case FieldType::Text:
        // A number's text is never empty; a text is bound as its own text.
        if (isNumber(value))
            return true;
        if (const QString* text = heldText(value))
            return !text->isEmpty();
        return false;
    case FieldType::Double: return isNumber(value);
    case FieldType::Byte: return wholeWithin(value, 0, 255);
    case FieldType::Integer: return wholeWithin(value, -32768, 32767);
    case FieldType::Long:
        return wholeWithin(value, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max());
    // Any whole number passes, not just 0 and 1, but a double does not, even 1.0.
    case FieldType::Boolean: return wholeWithin(value, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    }
    return false;
}

UncheckedWrites::UncheckedWrites(EngineDb& db) : db_(db)
{
    active_ = db_.isOpen() && setIgnoreChecks(db_.engineHandle(), true);
}

// Switches the checks on whatever they were before, so two of these objects on one connection must
// not overlap: the first to go ends the effect for both.
UncheckedWrites::~UncheckedWrites()
{
    if (active_ && db_.isOpen())
        setIgnoreChecks(db_.engineHandle(), false);
}

}  // namespace hexlet
