/*
 * Sorts a failure by the type mismatch words first, then by the result code, then by how the
 * message starts.
 */
#include "platform/engineerror.h"

#include "platform/enginefunctions.h"

#include <sqlite3.h>

namespace hexlet {

DbError engineError(int code, const QString& text)
{
    DbError e;
    e.text = text;
    if (text.contains(QLatin1String(kTypeMismatchText))) {
        e.kind = DbErrorKind::TypeMismatch;
        return e;
    }
    // The low byte of an extended code is its primary code: 2067 & 0xFF gives 19,
    // SQLITE_CONSTRAINT. A negative code matches no case, so its message decides.
    switch (code < 0 ? -1 : (code & 0xFF)) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        e.kind = DbErrorKind::Locked;
        return e;
    case SQLITE_CONSTRAINT:
        e.kind = DbErrorKind::Constraint;
        return e;
    case SQLITE_NOTADB:
        e.kind = DbErrorKind::NotADatabase;
        return e;
    default:
        break;
    }
    if (text.startsWith(QLatin1String("no such table")))
        e.kind = DbErrorKind::NoSuchTable;
    else if (text.startsWith(QLatin1String("no such column")))
        e.kind = DbErrorKind::NoSuchField;
    else
        e.kind = DbErrorKind::Other;
    return e;
}

}  // namespace hexlet
