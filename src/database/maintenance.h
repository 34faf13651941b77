#pragma once
// Library table and field maintenance on the Import/Export panel: adding and deleting library tables, listing,
// adding and deleting their attribute fields, compacting the database into its backup, and the disabled
// "External Data source " frame.

#include <QObject>
#include <QString>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace hexlet {

class Selector;

class LibraryMaintenance : public QObject {
    Q_OBJECT
public:
    // Builds the controls on the Import/Export panel and connects them.
    explicit LibraryMaintenance(Selector& s);
    // The maintenance of `s`, once it was built.
    static LibraryMaintenance* of(Selector& s);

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

private:
    void buildExternalDataSource();
    Selector& s_;
};

// The backup's name: the database's name with its last three characters replaced by "mds".
QString backupFileName(const QString& databasePath);

}  // namespace hexlet
