/*
 * Adds the library and field maintenance controls to the Selector's panels and wires them to
 * functions that work on its open database. The methods pick the table and field from the lists,
 * pass them on, and refresh what is shown afterwards. The table box drives the field list, and
 * listedTable_ remembers which table that list belongs to, so a field is taken for deletion only
 * while the two agree.
 */
#include "database/maintenance.h"

#include "database/connectdatabase.h"
#include "database/librarytables.h"
#include "platform/dialogs.h"
#include "platform/enginedb.h"
#include "platform/twips.h"
#include "shell/controls.h"
#include "shell/selector.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

namespace hexlet {

using namespace controls;

namespace {

// The entry chosen in the combo box: the current entry while the box still shows it; empty otherwise.
QString chosenEntry(const QComboBox* combo)
{
    const int i = combo->currentIndex();
    // The box's text can differ from its current entry. With "Resistors" current and "Resist"
    // typed, the result is empty, so the deletion is not handed a library the box no longer shows.
    return i >= 0 && combo->itemText(i) == combo->currentText() ? combo->itemText(i) : QString();
}

}  // namespace

// The Selector is the QObject parent and deletes this object with itself, which keeps the
// reference s_ usable for as long as the slots can run.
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
    // The reconnect follows whatever the deletion's outcome. It reopens the database and, when
    // that succeeds, refills the main library list with no library chosen.
    connect(btnDeleteTable, &QPushButton::clicked, this, [this] {
        DeleteLibraryTable();
        ConnectDatabase(s_);
    });
    // The user's choice of an entry lists its fields. Whatever else sets the box's text (refilling the list when
    // the panel is shown or a library was deleted, typing) makes the field list follow it, so that the field
    // buttons never act on a table the list does not show.
    connect(s.TableListCombo, &QComboBox::activated, this, [this] { ListLibraryFields(); });
    // Refilling the box makes each added library current in turn, so the field list follows
    // through all of them and ends on the last. When the user picks a different entry both slots
    // run, and only the one on activated reports a failure.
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
    // Disabled in its own right, so enabling the outer frame alone would leave the formats
    // disabled.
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
        // The id is the option's index, not its place on screen: ODBC stands second, at 510, but
        // has id 2, while Custom ASCII stands third with id 1.
        formats->addButton(r, o.index);
        // ODBC starts checked; Custom ASCII is switched off individually, besides the frames
        // around it.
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
    // The name goes on exactly as typed, and the lists are reconnected whether or not a table was
    // made.
    addLibraryTable(s_.state().EngineeringDb, s_.dialogs(), NewTableName->text());
    ConnectDatabase(s_);
}

void LibraryMaintenance::DeleteLibraryTable()
{
    const DeleteTableResult result = deleteLibraryTable(s_.state().EngineeringDb, s_.dialogs(),
                                                        chosenEntry(s_.TableListCombo),
                                                        Selector::chosenText(s_.PartType));
    // Declining refills the box too, which moves its choice to the last library listed. Any other
    // result leaves the box and its choice as they were.
    if (result == DeleteTableResult::Declined || result == DeleteTableResult::Deleted)
        RefreshTableList(s_);
}

void LibraryMaintenance::ListLibraryFields()
{
    // Emptied before the lookup, so a failure leaves neither old fields nor an old table name for
    // DeleteField to act on.
    showFields(QString(), {});
    const QString table = s_.TableListCombo->currentText();
    // No value means the fields could not be had, which is reported; a list that is merely empty
    // would be shown as it is.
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
    // An empty box is not looked up at all. This runs on every change of the text, so a half-typed
    // name that yields no fields just empties the list, without the message ListLibraryFields
    // would show.
    const std::optional<QStringList> fields =
        table.isEmpty() ? std::nullopt : libraryFields(s_.state().EngineeringDb, table);
    if (fields)
        showFields(table, *fields);
    else
        showFields(QString(), {});
}

// The list and listedTable_ change together here. Filling lstFields elsewhere without setting the
// name would break the check in DeleteField.
void LibraryMaintenance::showFields(const QString& table, const QStringList& fields)
{
    lstFields->clear();
    lstFields->addItems(fields);
    listedTable_ = table;
}

void LibraryMaintenance::AddNewField()
{
    // On failure the typed field name stays in the box for another attempt; on success it is
    // cleared and the fields are read again from the database.
    if (!addLibraryField(s_.state().EngineeringDb, s_.dialogs(), s_.TableListCombo->currentText(),
                         NewFieldName->text()))
        return;
    NewFieldName->clear();
    ListLibraryFields();
}

void LibraryMaintenance::DeleteField()
{
    // Table names are compared ignoring case, as findTable does: fields listed for "Resistors"
    // still count when the box reads "resistors".
    const QString table = s_.TableListCombo->currentText();
    // The chosen entry is a field of the listed table; should the box name another, nothing is dropped.
    const bool listed = listedTable_.compare(table, Qt::CaseInsensitive) == 0;
    // On a mismatch the call below still runs, but with an empty field name instead of the
    // selected one.
    const QString field = listed ? Selector::chosenText(lstFields) : QString();
    if (deleteLibraryField(s_.state().EngineeringDb, s_.dialogs(), table, field))
        ListLibraryFields();
}

void LibraryMaintenance::CompactAndBackupDatabase()
{
    AppState& st = s_.state();
    // The qualifier is needed: inside the class the plain name finds this method, not the free
    // function that does the work. Of its results only Ended closes the main window.
    if (hexlet::CompactAndBackupDatabase(st.EngineeringDb, s_.dialogs(), st.DatabasePath, s_.progress())
        == CompactResult::Ended)
        s_.close();
}

}  // namespace hexlet
