#pragma once
// Library table and field maintenance on the Import/Export panel: adding and deleting library tables, listing,
// adding and deleting their attribute fields, compacting the database into its backup, and the disabled
// "External Data source " frame.
//
// The handlers read the controls, call the procedures' cores (maintenancecore.h) and show the result in the panel.

#include "database/maintenancecore.h"

#include <QObject>
#include <QString>

class QGroupBox;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace hexlet {

class Selector;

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
