/*
 * Answers which library holds a part and what its record says, querying the database once per
 * remembered answer. Both look-ups fold names with engineCaseKey, so spellings the database treats
 * as equal share one entry. CrossCheckPart builds on libraryOf and adds the question to the user;
 * the question's answer is not remembered, so a missing part asks again on each call.
 */
#include "cadstar/crosscheck.h"

#include "database/librarytables.h"
#include "platform/dialogs.h"

#include <QSqlRecord>

namespace hexlet {

QString engineCaseKey(const QString& text)
{
    QString key = text;
    for (QChar& c : key)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
            c = QChar(c.unicode() + ('a' - 'A'));
    return key;
}

PartLibraryCheck::PartLibraryCheck(EngineDb& db, QStringList libraries) : db_(db), libraries_(std::move(libraries)) {}

QString PartLibraryCheck::libraryOf(const QString& partName)
{
    const QString key = engineCaseKey(partName);
    const auto known = holder_.constFind(key);
    if (known != holder_.constEnd())
        return *known;
    QString table;
    // Equality, not LIKE: a part named with "#", "*", "?" or "[" is looked for as it is.
    for (const QString& library : libraries_) {
        // A table name cannot be a bound value, so it is quoted into the text, while the part name
        // is bound.
        auto q = db_.query(QStringLiteral("SELECT 1 FROM %1 WHERE Part_Name = ? LIMIT 1")
                                     .arg(EngineDb::quoteIdentifier(library)),
                                 {partName});
        // The loop goes on after a hit, so a later library wins: if the first and third of three
        // hold the part, the third is returned.
        if (q && q->next())
            table = library;
    }
    holder_.insert(key, table);
    return table;
}

void PartLibraryCheck::CrossCheckPart(const QString& partName, bool& stop, QString& table, Dialogs& dialogs,
                                      const std::function<bool()>& beforeQuestion)
{
    table = libraryOf(partName);
    stop = table.isEmpty();
    if (!stop)
        return;
    if (beforeQuestion && !beforeQuestion()) {
        stop = false;
        return;
    }
    const Answer a = dialogs.message(QStringLiteral("Part ") + partName +
                                         QStringLiteral(" exists in the design but not in the database\n"
                                                        "Do you want to stop this operation and update libraries now?"),
                                     QStringLiteral("Part not found in database"), MessageIcon::None,
                                     MessageButtons::YesNo);
    // After No the operation goes on with an empty table name, which the caller must expect.
    stop = a == Answer::Yes;
}

// The returned pointer leads into the hash, whose entries may move on an insert, so use it before
// asking for another record.
const LibraryPartRecord* PartLibraryCheck::record(const QString& table, const QString& partName, DbError* error)
{
    // The line break keeps the two parts apart: without it, table "ab" with part "c" and table "a"
    // with part "bc" would share a key.
    const QString key = engineCaseKey(table) + QLatin1Char('\n') + engineCaseKey(partName);
    auto known = records_.find(key);
    if (known == records_.end()) {
        std::optional<LibraryPartRecord> found;
        DbError e;
        auto q = db_.query(QStringLiteral("SELECT * FROM %1 WHERE Part_Name = ? LIMIT 1")
                               .arg(EngineDb::quoteIdentifier(table)),
                           {partName}, &e);
        if (q && q->next()) {
            const QSqlRecord r = q->record();
            LibraryPartRecord rec;
            // Read by position, with a guard for a table of one field, which gives a null part
            // number.
            rec.partNumber = r.count() > 1 ? r.value(1) : QVariant();
            rec.description = r.value(QStringLiteral("Description"));
            for (int i = kFirstAttributeField; i < r.count(); ++i) {
                rec.attributeNames << r.fieldName(i);
                rec.attributeValues << r.value(i);
            }
            found = std::move(rec);
        } else if (!q) {
            // A failing query is not remembered: the next component asks again.
            if (error)
                *error = e;
            return nullptr;
        }
        // When the query ran but found no row, the empty optional is stored, so the absence is
        // remembered too.
        known = records_.insert(key, std::move(found));
    }
    // Reached for new and remembered absences alike, so the error is set on every such call.
    if (!known->has_value()) {
        if (error)
            *error = DbError{DbErrorKind::Other, QStringLiteral("no record of %1 in %2").arg(partName, table)};
        return nullptr;
    }
    return &**known;
}

}  // namespace hexlet
