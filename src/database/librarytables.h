#pragma once
// Library tables: which tables are libraries, their standard fields, finding a table by name, and creating one.

#include "platform/enginedb.h"

#include <QString>

namespace hexlet {

class Dialogs;

// Working tables of the program, which are not libraries.
bool isSpecialTableName(const QString& name, Qt::CaseSensitivity cs);
// A library table has more than eight fields and is none of the special tables. `cs` decides how the special
// names are compared; the Associations panel compares them exactly and lists AllTables.
bool isLibraryTable(const TableDef& table, Qt::CaseSensitivity cs = Qt::CaseInsensitive);
// The sixteen fields every library table starts with, in order.
QList<FieldDef> standardLibraryFields();
// A library table's attribute fields follow the standard fields: the index of the first one.
inline constexpr int kFirstAttributeField = 16;
// A name for the row id that no field of a table with these fields shadows; "rowid" when all of them are shadowed.
QString rowIdName(const QStringList& fields);

// The table named `name` among `tables`, ignoring case, as the engine looks names up; nullptr when none is.
const TableDef* findTable(const QList<TableDef>& tables, const QString& name);

// Creates the library table `name` (with Value as a seventeenth field when it is AllTables), or reports why it
// cannot ("Table already exists" unless `quiet`). "Add new" makes a shared table; the all-libraries search makes
// its AllTables private to this seat, where a shared table of the name does not count.
void createLibraryTable(EngineDb& db, Dialogs& dialogs, const QString& name, bool quiet,
                        TableScope scope = TableScope::Shared);

}  // namespace hexlet
