/*
 * Decides which tables count as libraries, by field count and name, and creates new ones from a
 * fixed list of standard fields. Creation reads the catalogue first, settles name clashes by
 * scope, and reports failures through the dialogs instead of a return value.
 */
#include "database/librarytables.h"

#include "platform/dialogs.h"


namespace hexlet {

namespace {

// AllTables is in this list but not in the one below, so only the panel's exact comparison lets it
// through as a library.
const char* const kSpecialTables[] = {"Associations", "DesignData", "BOMData", "AllTables", "DesPartQuery"};

bool isAssociationsPanelExcluded(const QString& name)
{
    for (const char* special : {"Associations", "DesignData", "BOMData", "DesPartQuery"})
        if (name == QLatin1String(special))
            return true;
    return false;
}

}  // namespace

bool isSpecialTableName(const QString& name, Qt::CaseSensitivity cs)
{
    for (const char* special : kSpecialTables)
        if (name.compare(QLatin1String(special), cs) == 0)
            return true;
    return false;
}

bool isLibraryTable(const TableDef& table, Qt::CaseSensitivity cs)
{
    // A table of 8 fields is out whatever its name; one of 9 goes on to the name test.
    if (table.fields.size() <= 8)
        return false;
    // The case setting picks the list as well as the comparison. With nine or more fields,
    // "bomdata" passes the exact test but is turned down by the one ignoring case.
    if (cs == Qt::CaseSensitive)
        return !isAssociationsPanelExcluded(table.name);
    return !isSpecialTableName(table.name, Qt::CaseInsensitive);
}

QList<FieldDef> standardLibraryFields()
{
    QList<FieldDef> f;
    for (const char* name : {"Part_Name", "Part_Number", "Description", "Comp", "Comp_Alternate", "Symbol",
                             "Symbol_Alternate", "StemName", "Info", "InfoType"})
        f.append({QString::fromLatin1(name), FieldType::Text});
    for (const char* name : {"Cost1", "Cost2", "Cost3", "Cost4"})
        f.append({QString::fromLatin1(name), FieldType::Double});
    f.append({QStringLiteral("Notes"), FieldType::Text});
    f.append({QStringLiteral("Status"), FieldType::Byte});
    // 10 text, 4 cost and 2 closing fields make 16; adding a field here without moving the
    // constant would shift where attributes start.
    Q_ASSERT(f.size() == kFirstAttributeField);
    return f;
}

QString rowIdName(const QStringList& fields)
{
    // SQLite accepts these three names for the row id, but a column of the same name hides it. A
    // table with a field "RowID" gets "_rowid_".
    for (const char* name : {"rowid", "_rowid_", "oid"})
        if (!fields.contains(QLatin1String(name), Qt::CaseInsensitive))
            return QString::fromLatin1(name);
    return QStringLiteral("rowid");
}

// The result points into the caller's list, so it must not outlive that list or a change to it.
const TableDef* findTable(const QList<TableDef>& tables, const QString& name)
{
    for (const TableDef& t : tables)
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

void createLibraryTable(EngineDb& db, Dialogs& dialogs, const QString& name, bool quiet, TableScope scope)
{
    QList<TableDef> tables;
    if (!db.tables(&tables)) {
        dialogs.message(QStringLiteral("Error accessing the Engineering Database"),
                        QStringLiteral("Database Access Error"), MessageIcon::Critical);
        return;
    }
    // A private table is looked for among this seat's own tables only: it may take the name of a shared one.
    if (findTable(tables, name) && (scope == TableScope::Shared || db.hasPrivateTable(name))) {
        if (!quiet)
            dialogs.message(QStringLiteral("Table already exists"), QStringLiteral("Table Name Error"),
                            MessageIcon::Information);
        return;
    }
    TableDef def{name, standardLibraryFields()};
    // Value lands at index 16, the position of the first attribute field.
    if (name.compare(QLatin1String("AllTables"), Qt::CaseInsensitive) == 0)
        def.fields.append({QStringLiteral("Value"), FieldType::Text});
    // An empty name is caught before the engine is asked and shares the message of a failed
    // creation.
    if (name.isEmpty() || !db.createTable(def, nullptr, scope)) {
        dialogs.message(QStringLiteral("Unable to create new library\n\nPlease ensure you have entered a\n"
                                       "valid name for the new library"),
                        QStringLiteral("Database Modification Error"), MessageIcon::Critical);
    }
}


}  // namespace hexlet
