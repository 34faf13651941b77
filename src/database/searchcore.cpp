#include "database/searchcore.h"

#include "database/librarytables.h"
#include "platform/dialogs.h"
#include "shell/searchoperators.h"

#include <QSqlQuery>

namespace hexlet {

namespace {

const QString kAllTables = QStringLiteral("AllTables");
const QString kAssociations = QStringLiteral("Associations");

// The fields an all-libraries search copies into AllTables, in order; Value is copied where it can be.
const QStringList& copiedFields()
{
    static const QStringList fields = {
        QStringLiteral("Part_Name"), QStringLiteral("Part_Number"), QStringLiteral("Description"),
        QStringLiteral("Comp"),      QStringLiteral("Comp_Alternate"), QStringLiteral("Symbol"),
        QStringLiteral("Symbol_Alternate"), QStringLiteral("Cost1"), QStringLiteral("Cost2"),
        QStringLiteral("Cost3"),     QStringLiteral("Cost4"),       QStringLiteral("Notes"),
        QStringLiteral("Status")};
    return fields;
}

// The criteria with their operators checked: "includes" in any case becomes "includes"; no value when an
// operator is none of the six.
std::optional<QList<SearchCriterion>> checkedCriteria(QList<SearchCriterion> criteria)
{
    for (SearchCriterion& c : criteria) {
        if (c.op.compare(QLatin1String("includes"), Qt::CaseInsensitive) == 0)
            c.op = QStringLiteral("includes");
        else if (!searchOperators().contains(c.op))
            return std::nullopt;
    }
    return criteria;
}

// The WHERE clause of `criteria` on `table`, with its values appended to `values`.
QString whereClause(const std::optional<TableDef>& table, const QList<SearchCriterion>& criteria,
                    QVariantList* values)
{
    QStringList conditions;
    for (const SearchCriterion& c : criteria) {
        const QString field = EngineDb::quoteIdentifier(c.field);
        if (c.value.isEmpty()) {
            conditions << field + QStringLiteral(" LIKE '*'");
        } else if (c.op == QLatin1String("includes")) {
            conditions << field + QStringLiteral(" LIKE ?");
            values->append(QStringLiteral("*%1*").arg(c.value));
        } else {
            FieldType type = FieldType::Text;
            if (table) {
                const int index = table->fieldIndex(c.field);
                if (index >= 0)
                    type = table->fields[index].type;
            }
            conditions << QStringLiteral("%1 %2 %3").arg(field, c.op, EngineDb::comparisonPlaceholder(type));
            values->append(c.value);
        }
    }
    return conditions.join(QStringLiteral(" AND "));
}

// The always-empty query that empties the grid; it needs the Associations table.
bool gridCanBeEmptied(const EngineDb& db)
{
    return selectKeys(db, {kAssociations, QStringLiteral("'Part_Name' LIKE 'daftnothing'")}).has_value();
}

}  // namespace

SearchResult searchLibrary(EngineDb& db, const LibraryQuery& query)
{
    SearchResult result;
    result.emptied = gridCanBeEmptied(db);
    const auto criteria = checkedCriteria(query.criteria);
    if (!result.emptied || !criteria) {
        result.failed = true;
        return result;
    }
    const std::optional<TableDef> table = db.table(query.library);
    QVariantList values;
    const QString where = whereClause(table, *criteria, &values);
    std::optional<Keyset> keys = selectKeys(db, {query.library, where, values, QStringLiteral("Part_Name")});
    if (!keys) {
        result.failed = true;
        return result;
    }
    result.rows = std::move(*keys);
    // The grid keeps the library in use while it shows its rows.
    if (!result.rows.keys.empty())
        result.hold = db.hold(result.rows.table);
    return result;
}

SearchResult searchAllLibraries(EngineDb& db, Dialogs& dialogs, const AllLibrariesQuery& query)
{
    SearchResult result;
    result.emptied = gridCanBeEmptied(db);
    const auto criteria = checkedCriteria(query.criteria);
    if (!result.emptied || !criteria) {
        result.failed = true;
        return result;
    }
    result.allTablesUsed = true;
    // AllTables is this seat's own table: other seats searching at the same time keep theirs.
    if (db.hasPrivateTable(kAllTables))
        db.dropTable(kAllTables);
    createLibraryTable(db, dialogs, kAllTables, true, TableScope::Private);

    QStringList copied;
    for (const QString& f : copiedFields())
        copied << EngineDb::quoteIdentifier(f);
    // One statement per library copies its rows, by Part_Name, after the rows of the libraries before it.
    for (const QString& library : query.libraries) {
        const std::optional<TableDef> table = db.table(library);
        QStringList into = copied;
        QStringList from = copied;
        if (table && table->fieldIndex(QStringLiteral("Value")) >= 0) {
            // A value that AllTables cannot store is left out of its row.
            into << EngineDb::quoteIdentifier(QStringLiteral("Value"));
            from << QStringLiteral("CASE WHEN typeof(\"Value\") = 'text' AND \"Value\" <> '' THEN \"Value\" "
                                   "WHEN typeof(\"Value\") IN ('integer', 'real') THEN CAST(\"Value\" AS TEXT) END");
        }
        QVariantList values;
        const QString where = whereClause(table, *criteria, &values);
        const QString sql = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4 WHERE %5 ORDER BY Part_Name")
                                .arg(EngineDb::quoteIdentifier(kAllTables), into.join(u", "), from.join(u", "),
                                     EngineDb::quoteIdentifier(library), where);
        if (!db.exec(sql, values)) {
            result.failed = true;
            return result;
        }
    }

    // The rows come back in the order they were added.
    std::optional<Keyset> keys = selectKeys(db, {kAllTables});
    if (!keys) {
        result.failed = true;
        return result;
    }
    result.rows = std::move(*keys);
    // Nothing shows an empty table: it goes until the next search makes it again. While the grid shows its
    // rows it stays; no other seat sees it.
    if (result.rows.keys.empty())
        db.dropTable(kAllTables);
    return result;
}

QString foundText(int rows)
{
    return rows > 0 ? QStringLiteral("Found %1 matches").arg(rows) : QStringLiteral("No matching records");
}

std::optional<SelectedPart> readGridPart(const RecordsetModel& grid, int row)
{
    const std::optional<QVariantList> v =
        grid.readRow(row, {QStringLiteral("Part_Name"), QStringLiteral("Comp"), QStringLiteral("Comp_Alternate"),
                           QStringLiteral("Symbol"), QStringLiteral("Symbol_Alternate"), QStringLiteral("StemName")});
    if (!v)
        return std::nullopt;
    // A NULL reads as empty text.
    const auto text = [&](int i) { return (*v)[i].isNull() ? QString() : (*v)[i].toString(); };
    return SelectedPart{text(0), text(1), text(2), text(3), text(4), text(5)};
}

QString libraryToLink(const QStringList& listed, const QString& chosen, bool allLibraries)
{
    if (!allLibraries && !chosen.isEmpty())
        return chosen;
    // The second entry; a list of one has only that one to link.
    if (listed.size() == 1)
        return listed.front();
    return listed.size() > 1 ? listed[1] : QString();
}

PartDeletion deletePart(EngineDb& db, Dialogs& dialogs, const QString& library, const QString& partName)
{
    const QString table = EngineDb::quoteIdentifier(library);
    // The record goes by its row id, under a name that none of the table's fields shadows.
    const std::optional<TableDef> def = db.table(library);
    const QString rowId = rowIdName(def ? def->fieldNames() : QStringList());
    std::optional<QSqlQuery> q =
        db.query(QStringLiteral("SELECT %1 FROM %2 WHERE Part_Name = ? COLLATE NOCASE").arg(rowId, table),
                 {partName});
    if (!q)
        return PartDeletion::Failed;
    const std::optional<qint64> first = q->next() ? std::optional<qint64>(q->value(0).toLongLong()) : std::nullopt;
    q->finish();
    q.reset();
    if (dialogs.message(QStringLiteral("Confirm deletion of ") + partName, QStringLiteral("Confirm Delete"),
                        MessageIcon::None, MessageButtons::YesNo)
        != Answer::Yes)
        return PartDeletion::Declined;
    std::optional<QSqlQuery> deleted;
    if (!first || !(deleted = db.query(QStringLiteral("DELETE FROM %1 WHERE %2 = ?").arg(table, rowId), {*first}))
        || deleted->numRowsAffected() != 1)
        return PartDeletion::Failed;
    return PartDeletion::Deleted;
}

}  // namespace hexlet
