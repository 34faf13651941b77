#pragma once
// The cores of library table and field maintenance: adding and deleting library tables, listing, adding and
// deleting their attribute fields, and compacting the database into its backup. Each takes the database, the
// names it acts on and the dialogs, and no window; the Import/Export panel's handlers (maintenance.h) read the
// controls, call them and show the result.

#include <QString>
#include <QStringList>
#include <optional>

namespace hexlet {

class Dialogs;
class EngineDb;
class ProgressSink;

// "Add new" library table: validates `name` for a new table (asking again while it fails) and creates the
// library table, reporting a name that exists or cannot be made. The caller reconnects the database.
void addLibraryTable(EngineDb& db, Dialogs& dialogs, QString name);

enum class DeleteTableResult {
    Refused,    // the active library, or no name: reported, nothing asked
    Declined,   // the user answered No
    Deleted,
    Failed,     // the engine refused (the table is held open): reported
};
// DeleteLibraryTable's core: `name` is the table chosen in the table list, `activeLibrary` the library chosen on
// the Selector panel (either may be empty). The table list is relisted after Declined and Deleted.
DeleteTableResult deleteLibraryTable(EngineDb& db, Dialogs& dialogs, const QString& name,
                                     const QString& activeLibrary);

// The attribute fields of `table` (the fields after the sixteen standard ones), in field order; no value when
// no such table can be read.
std::optional<QStringList> libraryFields(const EngineDb& db, const QString& table);

// "Add new" field: appends the Text field `field` to `table`; an empty `field` adds nothing. A table that cannot
// be found or a field that cannot be added is reported ("Add Field Error") and gives false.
bool addLibraryField(EngineDb& db, Dialogs& dialogs, const QString& table, const QString& field);

// "Delete field": drops `field` (empty when none is chosen) from `table` with its values. A failure is reported
// ("Delete Field Error") and gives false.
bool deleteLibraryField(EngineDb& db, Dialogs& dialogs, const QString& table, const QString& field);

enum class CompactResult {
    Cancelled,  // the user did not answer OK: nothing changed, the program goes on
    Ended,      // the user answered OK: the compaction ran (or failed, reported) and the program must end
};
// Compacts the database file `databasePath` into its backup and copies the backup over it. `db` is the open
// database, closed before the file is touched.
CompactResult CompactAndBackupDatabase(EngineDb& db, Dialogs& dialogs, const QString& databasePath,
                                       ProgressSink& progress);

// The backup's name: the database's name with its last three characters replaced by "mds".
QString backupFileName(const QString& databasePath);

}  // namespace hexlet
