#pragma once
// Library table and field maintenance on the Import/Export panel: adding and deleting library tables, listing,
// adding and deleting their attribute fields, compacting the database into its backup, and the disabled
// "External Data source " frame.
//
// Each procedure has a core that takes the database, the names it acts on and the dialogs, and no window; the
// panel's handlers read the controls, call the core and show its result in the panel.

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace hexlet {

class Dialogs;
class EngineDb;
class ProgressSink;
class Selector;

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

// The maintenance controls of the Import/Export panel and their handlers. Made once where the program is wired
// together, as a child of the main window.
class LibraryMaintenance : public QObject {
    Q_OBJECT
public:
    // Builds the controls on the Import/Export panel and connects them.
    explicit LibraryMaintenance(Selector& s);

    QPushButton* btnDeleteTable = nullptr;
    QPushButton* AddNewTableButton = nullptr;
    QLineEdit* NewTableName = nullptr;
    QListWidget* lstFields = nullptr;
    QPushButton* btnDeleteField = nullptr;
    QPushButton* btnCreateField = nullptr;
    QLineEdit* NewFieldName = nullptr;
    QPushButton* CompactDatabase = nullptr;
    QGroupBox* MRP = nullptr;  // "External Data source ", disabled

    // "Add new" library table.
    void AddNewTable();
    void DeleteLibraryTable();
    void ListLibraryFields();
    // "Add new" field.
    void AddNewField();
    // "Delete field".
    void DeleteField();
    // Compacts the database into its backup, puts the compacted copy in place and ends the program.
    void CompactAndBackupDatabase();

    // The table whose fields lstFields shows; empty when it shows none.
    const QString& listedTable() const { return listedTable_; }

private:
    void buildExternalDataSource();
    // Keeps lstFields on the table TableListCombo names: its fields when the name is a table's, else nothing.
    void followTableName();
    void showFields(const QString& table, const QStringList& fields);
    Selector& s_;
    QString listedTable_;
};

}  // namespace hexlet
