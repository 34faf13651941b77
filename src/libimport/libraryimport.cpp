#include "libimport/libraryimport.h"

#include "database/librarytables.h"
#include "database/partsearch.h"
#include "libimport/librarylines.h"
#include "libimport/libraryreader.h"
#include "libimport/librarystore.h"
#include "platform/dialogs.h"
#include "shell/controls.h"
#include "shell/selector.h"
#include "shell/statuspanels.h"
#include "shell/texthelpers.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <functional>
#include <optional>

namespace hexlet {

using controls::setBusyPointer;

namespace {

const QString kDataAccessError = QStringLiteral("Data Access Error");
const QString kReadDataError = QStringLiteral("Read Data Error");
const QString kTablesNotDefined = QStringLiteral("Database tables have not been defined");
const QString kCreatingTables = QStringLiteral("An error occurred creating new tables in the database");
const QString kReadingLibrary = QStringLiteral("An error occurred when reading from the Parts library");
const QString kTableNameNotFound =
    QStringLiteral("The specified table name was not found in the database, please reselect");
constexpr int kLocateLines = 40;

QString libraryPath(const AppState& st) { return st.LibraryDir + st.LibraryFileTitle; }

// Sets PB2 to (lines read ÷ line count) × 98; repaints only when the value shown changes.
class PassProgress {
public:
    PassProgress(QProgressBar* bar, qint64 lineCount) : bar_(bar), lineCount_(lineCount) {}
    void operator()(qint64 linesRead) const
    {
        if (lineCount_ <= 0)
            return;
        const int value = int(std::clamp<double>(double(linesRead) / double(lineCount_) * 98.0, 0.0, 98.0));
        if (value != bar_->value())
            bar_->setValue(value);
    }

private:
    QProgressBar* bar_;
    qint64 lineCount_;
};

bool ticked(const QCheckBox* box) { return Selector::checkValue(box) == 1; }

struct ScannedLibrary {
    qint64 lineCount = 0;
    QStringList names;
};

// The attribute scan for the import or the update: no value when it refused a name (it has said so) or failed
// (`reportFailure` says so).
std::optional<ScannedLibrary> scanLibrary(Selector& s, const std::function<void()>& reportFailure)
{
    ScannedLibrary scan;
    int nameCount = 0;
    switch (ScanLibraryAttributes(s, scan.lineCount, nameCount, scan.names)) {
    case ScanOutcome::Refused:
        return std::nullopt;
    case ScanOutcome::Failed:
        reportFailure();
        return std::nullopt;
    case ScanOutcome::Done:
        break;
    }
    return scan;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------

void LocateLibraryFile(Selector& s)
{
    AppState& st = s.state();
    FileDialogRequest request;
    request.title = QStringLiteral("Locate Parts library file");
    request.filter = QStringLiteral("Parts Library files (*.lib)");
    request.defaultExtension = QStringLiteral(".lib");
    request.initialFolder = st.LibrariesDir;
    const std::optional<QString> chosen = s.dialogs().openFile(request);
    if (!chosen || chosen->isEmpty()) {
        st.LibraryFileTitle.clear();
        return;
    }
    st.LibraryFileTitle = QFileInfo(*chosen).fileName();
    st.LibraryDir = chosen->left(chosen->size() - st.LibraryFileTitle.size());
    s.LibFileNameBox->setText(st.LibraryDir + st.LibraryFileTitle);

    const std::unique_ptr<LibraryLines> lines = LibraryLines::openFile(libraryPath(st));
    if (!lines) {
        st.LibraryFileTitle.clear();
        return;
    }
    QString line;
    for (int i = 0; i < kLocateLines; ++i) {
        if (!lines->next(line)) {
            if (s.dialogs().message(QStringLiteral("Selected file does not contain valid text fields, continue anyway?"),
                                    QString(), MessageIcon::None, MessageButtons::OkCancel)
                != Answer::Ok)
                st.LibraryFileTitle.clear();
            return;
        }
        if (line.startsWith(QLatin1Char('.')))
            return;
    }
}

ScanOutcome ScanLibraryAttributes(Selector& s, qint64& lineCount, int& nameCount, QStringList& names)
{
    AppState& st = s.state();
    nameCount = 0;
    setBusyPointer(true);
    const std::unique_ptr<LibraryLines> lines = LibraryLines::openFile(libraryPath(st));
    if (!lines)
        return ScanOutcome::Failed;
    const AttributeScan scan = scanAttributes(*lines, s.dialogs());
    st.LibraryLine = scan.lastLine;
    switch (scan.result) {
    case AttributeScan::Result::Refused:
        s.dialogs().message(QStringLiteral("Parts library includes attribute name '%1' which conflicts with\n"
                                           "a pre-defined field name in the Engineering Database. Please\n"
                                           "rename the attribute in the Parts library and try again.")
                                .arg(scan.refusedName),
                            QStringLiteral("Attribute Name Error"), MessageIcon::Critical);
        st.DatabaseReady = false;
        return ScanOutcome::Refused;
    case AttributeScan::Result::Failed:
        return ScanOutcome::Failed;
    case AttributeScan::Result::Done:
        break;
    }
    lineCount = scan.lineCount;
    names = scan.names;
    nameCount = int(names.size());
    return ScanOutcome::Done;
}

// ---------------------------------------------------------------------------------------------------------------

void ImportNewLibrary(Selector& s)
{
    AppState& st = s.state();
    if (st.LibraryFileTitle.isEmpty())
        return;
    s.PB2->show();
    struct CommonExit {
        Selector& s;
        ~CommonExit()
        {
            setBusyPointer(false);
            s.PB2->setValue(0);
            s.PB2->hide();
        }
    } commonExit{s};
    const auto fail = [&](const QString& text, const QString& title) {
        s.dialogs().message(text, title, MessageIcon::Critical);
        st.DatabaseReady = false;
    };
    const auto failRead = [&] {
        fail(kReadingLibrary + QStringLiteral("\nreading line >") + st.LibraryLine
                 + QStringLiteral("<\nPlease check that the library does not contain invalid\n"
                                  "characters or has been saved using a formatting editor"),
             kReadDataError);
    };
    const QString tablesNotDefined = kTablesNotDefined + QStringLiteral("\nPlease select Import/Export to load data");

    const qsizetype dot = st.LibraryFileTitle.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        fail(QStringLiteral("Please select a library name"), QStringLiteral("File Access Error"));
        return;
    }
    st.LibraryTableName = st.LibraryFileTitle.left(dot);
    ValidateTableName(st.LibraryTableName, true, s.dialogs());

    EngineDb& db = st.EngineeringDb;
    if (!reopenKeepingResults(s, [&] { return db.open(st.DatabasePath); })) {
        fail(QStringLiteral("Could not connect to Engineering database"), QStringLiteral("File Access Error"));
        return;
    }
    QList<TableDef> tables;
    if (!db.tables(&tables)) {
        fail(tablesNotDefined, kDataAccessError);
        return;
    }
    if (findTable(tables, st.LibraryTableName)) {
        s.dialogs().message(QStringLiteral("Table already exists. Select the Update button to import new records to the \n"
                                           "existing table, or Delete to remove an entire table so that you can import it again"),
                            QStringLiteral("Update Existing Records"), MessageIcon::Critical);
        return;
    }

    const std::optional<ScannedLibrary> scan = scanLibrary(s, [&] { fail(tablesNotDefined, kDataAccessError); });
    if (!scan)
        return;
    const qint64 lineCount = scan->lineCount;
    const QStringList& names = scan->names;
    s.PB2->setValue(0);

    // The table and its rows are written in one transaction, committed at the end, whatever ends the pass: the
    // rows stored before a failure stay.
    TableDef def{st.LibraryTableName, standardLibraryFields()};
    for (const QString& name : std::as_const(names))
        def.fields.append({name, FieldType::Text});
    if (!db.beginTransaction()) {
        fail(kCreatingTables, kDataAccessError);
        return;
    }
    if (!db.createTable(def)) {
        db.rollback();
        fail(kCreatingTables, kDataAccessError);
        return;
    }
    LibraryRowStore store(db);
    const std::unique_ptr<LibraryLines> lines = LibraryLines::openFile(libraryPath(st));
    if (!lines || !store.prepare(def, nullptr)) {
        if (!db.commit())
            db.rollback();
        if (!lines)
            failRead();
        else
            fail(kCreatingTables, kDataAccessError);
        return;
    }

    const ReadingRules rules = ReadingRules::forImport(
        ticked(s.ReplaceQuestionMark), s.ReplaceQMark[0]->isChecked() ? QLatin1Char(' ') : QLatin1Char('_'));
    ReadingPass pass(*lines, rules, s.dialogs());
    const PassProgress progress(s.PB2, lineCount);
    const PassEnd end = pass.run(
        [&](const LibraryDefinition& d) {
            store.takeDefinition(d);
            for (const PartHeader& part : d.parts)
                if (!store.addRow(d, part, nullptr))
                    return false;
            return true;
        },
        progress);
    st.LibraryLine = pass.currentLine();
    const bool committed = db.commit();
    if (!committed)
        db.rollback();

    switch (end) {
    case PassEnd::EndOfFile:
    case PassEnd::EndLine:
        if (!committed)
            fail(kCreatingTables, kDataAccessError);
        break;
    case PassEnd::LineLimit:
    case PassEnd::ReadFailed:
        failRead();
        break;
    case PassEnd::CannotCut:
    case PassEnd::PastEnd:
    case PassEnd::StoreFailed:
        fail(kCreatingTables, kDataAccessError);
        break;
    }
}

// ---------------------------------------------------------------------------------------------------------------

void UpdateExistingLibrary(Selector& s)
{
    AppState& st = s.state();
    s.PB2->setValue(0);
    if (st.LibraryFileTitle.isEmpty())
        return;
    const auto tableNameMessage = [&] {
        s.dialogs().message(kTableNameNotFound, QStringLiteral("Table Name Error"), MessageIcon::Critical);
    };
    const qsizetype dot = st.LibraryFileTitle.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        tableNameMessage();
        return;
    }
    st.LibraryTableName = st.LibraryFileTitle.left(dot);
    ValidateTableName(st.LibraryTableName, false, s.dialogs());

    s.PB2->show();
    setBusyPointer(true);
    s.SB2->setPanelText(1, QStringLiteral("Updating library .."));
    s.SB2->repaint();
    struct CommonExit {
        Selector& s;
        ~CommonExit()
        {
            setBusyPointer(false);
            s.PB2->setValue(0);
            s.SB2->setPanelText(1, QStringLiteral("Ready"));
        }
    } commonExit{s};
    const auto fail = [&](const QString& text, const QString& title) {
        s.dialogs().message(text, title, MessageIcon::Information);
        st.DatabaseReady = false;
    };
    const QString tablesNotDefined = kTablesNotDefined + QStringLiteral("\nPlease select Import to load a new table");

    EngineDb& db = st.EngineeringDb;
    QList<TableDef> tables;
    if (!db.tables(&tables)) {
        fail(tablesNotDefined, kDataAccessError);
        return;
    }
    const TableDef* found = findTable(tables, st.LibraryTableName);
    if (!found) {
        tableNameMessage();
        return;
    }
    const QString tableName = found->name;

    const std::optional<ScannedLibrary> scan = scanLibrary(s, [&] { fail(tablesNotDefined, kDataAccessError); });
    if (!scan)
        return;
    const qint64 lineCount = scan->lineCount;
    const QStringList& names = scan->names;

    // Appended fields and added or edited rows go into one transaction, committed at whatever end: everything
    // done before a failure stays.
    if (!db.beginTransaction()) {
        fail(tablesNotDefined, kDataAccessError);
        return;
    }
    const auto commit = [&db] {
        if (!db.commit()) {
            db.rollback();
            return false;
        }
        return true;
    };
    // Attribute fields the table lacks, looked for from its 11th field on.
    std::optional<TableDef> table = *found;
    for (const QString& name : std::as_const(names)) {
        bool present = false;
        for (qsizetype i = 10; i < table->fields.size() && !present; ++i)
            present = table->fields[i].name.compare(name, Qt::CaseInsensitive) == 0;
        if (present)
            continue;
        if (db.addField(tableName, {name, FieldType::Text}))
            table = db.table(tableName);
        else
            table.reset();
        if (!table) {
            commit();
            fail(tablesNotDefined, kDataAccessError);
            return;
        }
    }

    const UpdateChoice choice{ticked(s.chkUpdPartNo), ticked(s.chkUpdDesc),   ticked(s.chkUpdComp),
                              ticked(s.chkUpdCompAlt), ticked(s.chkUpdSym),   ticked(s.chkUpdSymAlt),
                              ticked(s.chkUpdAttribs)};
    LibraryRowStore store(db);
    const std::unique_ptr<LibraryLines> lines = LibraryLines::openFile(libraryPath(st));
    std::optional<ReadingPass> pass;
    if (lines)
        pass.emplace(*lines, ReadingRules::forUpdate(), s.dialogs());
    const auto readError = [&] {
        const qint64 at = pass ? pass->linesRead() : 0;
        const QString line = pass ? pass->currentLine() : QString();
        fail(kReadingLibrary + QStringLiteral("\nat line %1 : ").arg(at) + line, kReadDataError);
    };
    if (!lines || !store.prepare(*table, nullptr)) {
        commit();
        readError();
        return;
    }

    bool editFailed = false;
    QString failedPart;  // the part whose edited row could not be stored
    const PassProgress progress(s.PB2, lineCount);
    const PassEnd end = pass->run(
        [&](const LibraryDefinition& d) {
            store.takeDefinition(d);
            LibraryRowStore::StoredRow row;
            for (const PartHeader& part : d.parts) {
                switch (store.find(part.name, &row, nullptr)) {
                case LibraryRowStore::Found::Failed:
                    return false;
                case LibraryRowStore::Found::None:
                    if (!store.addRow(d, part, nullptr))
                        return false;
                    break;
                case LibraryRowStore::Found::One:
                    if (!store.editRow(row, d, part, choice, nullptr)) {
                        editFailed = true;
                        failedPart = part.name;
                        return false;
                    }
                    break;
                case LibraryRowStore::Found::Many:
                    break;
                }
            }
            return true;
        },
        progress);
    const bool committed = commit();
    if (end == PassEnd::StoreFailed && editFailed) {
        fail(QStringLiteral("An error occurred when updating the library entry\nfor Part ") + failedPart,
             QStringLiteral("Update Error"));
    } else if (end != PassEnd::EndOfFile || !committed) {
        readError();
    }
}

// ---------------------------------------------------------------------------------------------------------------

void ImportLibraryButton_Click(Selector& s)
{
    LocateLibraryFile(s);
    ImportNewLibrary(s);
}

void UpdateLibraryButton_Click(Selector& s)
{
    LocateLibraryFile(s);
    UpdateExistingLibrary(s);
}

void wireLibraryImport(Selector& s)
{
    QObject::connect(s.ImportLibraryButton, &QPushButton::clicked, &s, [&s] { ImportLibraryButton_Click(s); });
    QObject::connect(s.UpdateLibraryButton, &QPushButton::clicked, &s, [&s] { UpdateLibraryButton_Click(s); });
}

}  // namespace hexlet
