#include "database/maintenance.h"

#include "database/librarytables.h"
#include "platform/dialogs.h"
#include "platform/enginedb.h"
#include "platform/progresssink.h"
#include "platform/twips.h"
#include "shell/controls.h"
#include "shell/selector.h"
#include "shell/texthelpers.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSaveFile>

namespace hexlet {

using namespace controls;

namespace {

// The entry chosen in the combo box: the current entry while the box still shows it; empty otherwise.
QString chosenEntry(const QComboBox* combo)
{
    const int i = combo->currentIndex();
    return i >= 0 && combo->itemText(i) == combo->currentText() ? combo->itemText(i) : QString();
}

// Copies `source` beside `target` and renames the copy over it, so that `target` always names either its old
// content or the whole of the new.
bool replaceWithCopy(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            break;
        }
    }
    return in.error() == QFileDevice::NoError && out.commit();
}

}  // namespace

QString backupFileName(const QString& databasePath)
{
    return databasePath.left(std::max<qsizetype>(0, databasePath.size() - 3)) + QStringLiteral("mds");
}

LibraryMaintenance::LibraryMaintenance(Selector& s) : QObject(&s), s_(s)
{
    QGroupBox* frame = s.Libraries;
    btnDeleteTable = button(frame, "btnDeleteTable", QStringLiteral("Delete library"),
                            QStringLiteral("Delete the selected Library table (you will be prompted to Confirm this "
                                           "action)"),
                            4320, 720, 1215, 315);
    AddNewTableButton = button(frame, "AddNewTableButton", QStringLiteral("Add new"),
                               QStringLiteral("Add the new Library table name to the Engineering database"), 5640, 720,
                               1215, 315);
    NewTableName = lineEdit(frame, "NewTableName", QString(),
                            QStringLiteral("Enter a new Library table name for Associate Parts"), 5640, 1020, 1215, 315);
    label(frame, QStringLiteral("Fields"), 4260, 1500, 1275, 225);
    lstFields = named(new QListWidget(frame), QStringLiteral("lstFields"));
    place(lstFields, 4260, 1740, 1275, 1035);
    btnDeleteField = button(frame, "btnDeleteField", QStringLiteral("Delete field"), {}, 5580, 1740, 1275, 315);
    btnCreateField = button(frame, "btnCreateField", QStringLiteral("Add new"), {}, 5580, 2160, 1275, 315);
    NewFieldName = lineEdit(frame, "NewFieldName", QString(), {}, 5580, 2460, 1275, 315);
    CompactDatabase = button(s.fraDataIOForm, "CompactDatabase", QStringLiteral("Compact and Backup Database"),
                             QStringLiteral("Creates a backup of the database and compacts the file to save space and "
                                            "run faster"),
                             1920, 3180, 2655, 315);
    buildExternalDataSource();

    connect(AddNewTableButton, &QPushButton::clicked, this, [this] { AddNewTable(); });
    connect(btnDeleteTable, &QPushButton::clicked, this, [this] {
        DeleteLibraryTable();
        ConnectDatabase(s_);
    });
    // The user's choice of an entry lists its fields. Whatever else sets the box's text (refilling the list when
    // the panel is shown or a library was deleted, typing) makes the field list follow it, so that the field
    // buttons never act on a table the list does not show.
    connect(s.TableListCombo, &QComboBox::activated, this, [this] { ListLibraryFields(); });
    connect(s.TableListCombo, &QComboBox::currentTextChanged, this, [this] { followTableName(); });
    connect(btnCreateField, &QPushButton::clicked, this, [this] { AddNewField(); });
    connect(btnDeleteField, &QPushButton::clicked, this, [this] { DeleteField(); });
    connect(CompactDatabase, &QPushButton::clicked, this, [this] { CompactAndBackupDatabase(); });
}

void LibraryMaintenance::buildExternalDataSource()
{
    MRP = groupBox(s_.fraDataIOForm, "MRP", QStringLiteral("External Data source "), 120, 3540, 6975, 1935);
    label(MRP, QStringLiteral("Data file"), 180, 360, 700, 225);
    lineEdit(MRP, "SourceFile", QString(), {}, 900, 300, 3255, 315);
    button(MRP, "btnBrowseDataSourceFile", QStringLiteral("Browse"), {}, 4140, 300, 795, 315);

    QGroupBox* format = groupBox(MRP, "fraFormat", QStringLiteral("Format "), 5280, 240, 1575, 1095);
    format->setEnabled(false);
    auto* formats = new QButtonGroup(format);
    const struct {
        int index;
        const char* caption;
        int top;
    } options[] = {{0, "CSV", 240}, {2, "ODBC", 510}, {1, "Custom ASCII", 780}};
    for (const auto& o : options) {
        QRadioButton* r = option(format, QStringLiteral("DataFormat(%1)").arg(o.index),
                                 QString::fromLatin1(o.caption), {}, 120, o.top, 1395, 255);
        formats->addButton(r, o.index);
        r->setChecked(o.index == 2);
        r->setEnabled(o.index != 1);
    }
    button(MRP, "btnProcessDataFile", QStringLiteral("Import / Update"), {}, 5280, 1440, 1575, 315)->setEnabled(false);

    QGroupBox* mapping = groupBox(MRP, "fraMapping", QStringLiteral("Mapping "), 120, 720, 4935, 1035);
    checkBox(mapping, "chkUseFormatMap", QStringLiteral("Use map file"), false, {}, 120, 240, 1695, 255);
    button(mapping, "btnCreateMapFile", QStringLiteral("Create"), {}, 3120, 240, 795, 315);
    button(mapping, "btnEditMapFile", QStringLiteral("Edit"), {}, 4020, 240, 795, 315);
    label(mapping, QStringLiteral("Map file"), 120, 660, 660, 225);
    lineEdit(mapping, "MapFileName", QString(), {}, 780, 600, 3255, 315);
    button(mapping, "btnBrowseMapFile", QStringLiteral("Browse"), {}, 4020, 600, 795, 315);
    // Nothing enables the frame, so none of its controls takes input.
    MRP->setEnabled(false);
}

void LibraryMaintenance::AddNewTable()
{
    addLibraryTable(s_.state().EngineeringDb, s_.dialogs(), NewTableName->text());
    ConnectDatabase(s_);
}

void LibraryMaintenance::DeleteLibraryTable()
{
    const DeleteTableResult result = deleteLibraryTable(s_.state().EngineeringDb, s_.dialogs(),
                                                        chosenEntry(s_.TableListCombo),
                                                        Selector::chosenText(s_.PartType));
    if (result == DeleteTableResult::Declined || result == DeleteTableResult::Deleted)
        RefreshTableList(s_);
}

void LibraryMaintenance::ListLibraryFields()
{
    showFields(QString(), {});
    const QString table = s_.TableListCombo->currentText();
    const std::optional<QStringList> fields = libraryFields(s_.state().EngineeringDb, table);
    if (!fields) {
        s_.dialogs().message(QStringLiteral("Could not refresh the list of fields in the selected library\n"
                                            "Please reselect"),
                             QStringLiteral("Error Accessing Field List"), MessageIcon::Information);
        return;
    }
    showFields(table, *fields);
}

void LibraryMaintenance::followTableName()
{
    const QString table = s_.TableListCombo->currentText();
    const std::optional<QStringList> fields =
        table.isEmpty() ? std::nullopt : libraryFields(s_.state().EngineeringDb, table);
    if (fields)
        showFields(table, *fields);
    else
        showFields(QString(), {});
}

void LibraryMaintenance::showFields(const QString& table, const QStringList& fields)
{
    lstFields->clear();
    lstFields->addItems(fields);
    listedTable_ = table;
}

void LibraryMaintenance::AddNewField()
{
    if (!addLibraryField(s_.state().EngineeringDb, s_.dialogs(), s_.TableListCombo->currentText(),
                         NewFieldName->text()))
        return;
    NewFieldName->clear();
    ListLibraryFields();
}

void LibraryMaintenance::DeleteField()
{
    const QString table = s_.TableListCombo->currentText();
    // The chosen entry is a field of the listed table; should the box name another, nothing is dropped.
    const bool listed = listedTable_.compare(table, Qt::CaseInsensitive) == 0;
    const QString field = listed ? Selector::chosenText(lstFields) : QString();
    if (deleteLibraryField(s_.state().EngineeringDb, s_.dialogs(), table, field))
        ListLibraryFields();
}

void LibraryMaintenance::CompactAndBackupDatabase()
{
    AppState& st = s_.state();
    if (hexlet::CompactAndBackupDatabase(st.EngineeringDb, s_.dialogs(), st.DatabasePath, s_.progress())
        == CompactResult::Ended)
        s_.close();
}

void addLibraryTable(EngineDb& db, Dialogs& dialogs, QString name)
{
    ValidateTableName(name, true, dialogs);
    createLibraryTable(db, dialogs, name, false, TableScope::Shared);
}

DeleteTableResult deleteLibraryTable(EngineDb& db, Dialogs& dialogs, const QString& name,
                                     const QString& activeLibrary)
{
    if (name.compare(activeLibrary, Qt::CaseInsensitive) == 0) {
        dialogs.message(QStringLiteral("Cannot delete active table. Select another table\n"
                                       "on the main form and then try again"),
                        QStringLiteral("Error"), MessageIcon::Critical);
        return DeleteTableResult::Refused;
    }
    if (name.isEmpty()) {
        dialogs.message(QStringLiteral("No Library name selected"), QStringLiteral("Library Selection Error"),
                        MessageIcon::Information);
        return DeleteTableResult::Refused;
    }
    const Answer answer =
        dialogs.message(QStringLiteral("Confirm deletion of database table '%1'\nand all of its contents").arg(name),
                        QStringLiteral("Confirm Table Deletion"), MessageIcon::Exclamation, MessageButtons::YesNo);
    if (answer != Answer::Yes)
        return DeleteTableResult::Declined;
    // A table that this seat's search grid or another seat holds open is refused by the engine.
    if (!db.dropTable(name)) {
        dialogs.message(QStringLiteral("File locking error, table can not be deleted. Please ensure all \n"
                                       " users are logged off then restart the application and try again."),
                        QStringLiteral("File Access Error"), MessageIcon::Critical);
        return DeleteTableResult::Failed;
    }
    return DeleteTableResult::Deleted;
}

std::optional<QStringList> libraryFields(const EngineDb& db, const QString& table)
{
    const std::optional<TableDef> def = db.isOpen() ? db.table(table) : std::nullopt;
    if (!def)
        return std::nullopt;
    QStringList fields;
    for (int i = kFirstAttributeField; i < def->fields.size(); ++i)
        fields << def->fields[i].name;
    return fields;
}

bool addLibraryField(EngineDb& db, Dialogs& dialogs, const QString& tableName, const QString& fieldName)
{
    const std::optional<TableDef> table = db.isOpen() ? db.table(tableName) : std::nullopt;
    if (!table || (!fieldName.isEmpty() && !db.addField(table->name, {fieldName, FieldType::Text}))) {
        dialogs.message(QStringLiteral("Sorry, the field name '%1' could not be added to the '%2' library\n"
                                       "Please check that the field name has not already been defined \n"
                                       "and that the library is not selected in the Selector panel")
                            .arg(fieldName, tableName),
                        QStringLiteral("Add Field Error"), MessageIcon::Information);
        return false;
    }
    return true;
}

bool deleteLibraryField(EngineDb& db, Dialogs& dialogs, const QString& table, const QString& field)
{
    if (field.isEmpty() || !db.dropField(table, field)) {
        dialogs.message(QStringLiteral("Could not delete the specified field\n"
                                       "Please ensure the table is not locked or being accessed by another user"),
                        QStringLiteral("Delete Field Error"), MessageIcon::Information);
        return false;
    }
    return true;
}

CompactResult CompactAndBackupDatabase(EngineDb& db, Dialogs& dialogs, const QString& databasePath,
                                       ProgressSink& progress)
{
    if (dialogs.message(QStringLiteral("Please ensure all users are logged off!"), QStringLiteral("Close Database"),
                        MessageIcon::None, MessageButtons::OkCancel)
        != Answer::Ok)
        return CompactResult::Cancelled;
    const QString database = databasePath;
    const QString backup = backupFileName(database);
    const int lockWait = db.lockWaitMs();
    // What another seat wrote meanwhile would be lost: the compaction goes on only while no other seat has the
    // database open, and keeps them out until it is done.
    EngineDb seat;
    seat.setLockWaitMs(lockWait);
    const SeatExclusion alone = seat.open(database) ? seat.excludeOtherSeats() : SeatExclusion();
    seat.close();
    db.close();

    progress.setBusy(true);
    bool done = alone.holds() && (!QFile::exists(backup) || QFile::remove(backup));
    if (done) {
        // The compaction reads the database through a connection of its own, closed before the copy is put in
        // place; the database file is not touched until the compacted backup is complete.
        EngineDb source;
        source.setLockWaitMs(lockWait);
        done = source.open(database) && source.compactInto(backup);
        source.close();
    }
    done = done && replaceWithCopy(backup, database);
    progress.setBusy(false);
    if (done)
        dialogs.message(QStringLiteral("The engineering database has been backed up to: \n%1\n\n"
                                       "Please restart the program now")
                            .arg(backup),
                        QStringLiteral("Compress and Backup Operation Complete"), MessageIcon::Information);
    else
        dialogs.message(QStringLiteral("An error occurred attempting to compress and backup the database\n"
                                       "Please check that you have write access permission to the file\n\n"
                                       "Please restart the program now"),
                        QStringLiteral("Could not complete operation"), MessageIcon::Information);
    return CompactResult::Ended;
}

}  // namespace hexlet
