#include "libimport/importnew.h"

#include "database/librarytables.h"
#include "libimport/librarylines.h"
#include "libimport/libraryreader.h"
#include "libimport/librarystore.h"
#include "libimport/passprogress.h"
#include "platform/dialogs.h"
#include "platform/enginedb.h"
#include "platform/keepingdialogs.h"
#include "platform/progresssink.h"
#include "platform/transactionguard.h"
#include "shell/texthelpers.h"

#include <memory>

namespace hexlet {

namespace {

const QString kDataAccessError = QStringLiteral("Data Access Error");
const QString kCreatingTables = QStringLiteral("An error occurred creating new tables in the database");

bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace

LibraryImportResult importNewLibrary(const ImportRequest& request, EngineDb& db, Dialogs& dialogs,
                                     ProgressSink& progress)
{
    LibraryImportResult result;
    if (request.file.title.isEmpty())
        return result;
    progress.showProgress(true);
    struct CommonExit {
        ProgressSink& progress;
        ~CommonExit()
        {
            progress.setBusy(false);
            progress.setProgress(0);
            progress.showProgress(false);
        }
    } commonExit{progress};
    const auto fail = [&](const QString& text, const QString& title) {
        dialogs.message(text, title, MessageIcon::Critical);
        result.failed = true;
    };
    const auto failRead = [&] {
        fail(QStringLiteral("An error occurred when reading from the Parts library\nreading line >")
                 + result.lastLine.value_or(QString())
                 + QStringLiteral("<\nPlease check that the library does not contain invalid\n"
                                  "characters or has been saved using a formatting editor"),
             QStringLiteral("Read Data Error"));
    };
    const QString tablesNotDefined =
        QStringLiteral("Database tables have not been defined\nPlease select Import/Export to load data");

    // The table is named after the file: its title up to the first ".".
    QString tableName;
    if (request.tableName) {
        tableName = *request.tableName;
    } else {
        const qsizetype dot = request.file.title.indexOf(QLatin1Char('.'));
        if (dot < 0) {
            fail(QStringLiteral("Please select a library name"), QStringLiteral("File Access Error"));
            return result;
        }
        tableName = request.file.title.left(dot);
    }
    ValidateTableName(tableName, true, dialogs);
    result.tableName = tableName;

    if (!(request.reopen ? request.reopen() : db.open(request.databasePath))) {
        fail(QStringLiteral("Could not connect to Engineering database"), QStringLiteral("File Access Error"));
        return result;
    }
    QList<TableDef> tables;
    if (!db.tables(&tables)) {
        fail(tablesNotDefined, kDataAccessError);
        return result;
    }
    for (const TableDef& t : std::as_const(tables)) {
        if (sameName(t.name, tableName)) {
            dialogs.message(QStringLiteral("Table already exists. Select the Update button to import new records to the \n"
                                           "existing table, or Delete to remove an entire table so that you can import it again"),
                            QStringLiteral("Update Existing Records"), MessageIcon::Critical);
            return result;
        }
    }

    // The new table takes the sixteen standard fields and one per name: a file naming more attributes than that
    // leaves room for cannot give a table, and the scan stops at the first name too many.
    const QList<FieldDef> standard = standardLibraryFields();
    const LibraryScan scan = ScanLibraryAttributes(request.file.path(), engineFieldLimit(db) - standard.size(),
                                                   dialogs, progress);
    result.lastLine = scan.lastLine;
    switch (scan.outcome) {
    case ScanOutcome::Refused:
        result.failed = true;
        return result;
    case ScanOutcome::Failed:
        fail(tablesNotDefined, kDataAccessError);
        return result;
    case ScanOutcome::TooManyNames:
        fail(kCreatingTables, kDataAccessError);
        return result;
    case ScanOutcome::Done:
        break;
    }
    progress.setProgress(0);

    // The table and its rows are written in one transaction, committed at whatever end the pass comes to (and
    // before any message), so that the rows stored before a failure stay. The table is whole or not there. Its
    // Part_Name index is built once the rows are in, before that commit: one sort costs less than keeping the
    // index in order row by row. (Should the memory bound commit part of the rows first, the table shows without
    // its index until then; the update builds it when it finds it missing.)
    TableDef def{tableName, standard};
    for (const QString& name : scan.names)
        def.fields.append({name, FieldType::Text});
    TransactionGuard guard(db);
    if (!guard.begun()) {
        fail(kCreatingTables, kDataAccessError);
        return result;
    }
    if (!db.createTable(def, nullptr, TableScope::Shared, OwnIndex::AfterBulkInsert)) {
        guard.rollback();
        fail(kCreatingTables, kDataAccessError);
        return result;
    }
    LibraryRowStore store(db);
    const std::unique_ptr<LibraryLines> lines = LibraryLines::openFile(request.file.path());
    if (!lines || !store.prepare(def, nullptr)) {
        db.buildOwnIndexes(tableName);
        // The import fails either way; the commit only decides whether the empty table stays.
        static_cast<void>(guard.commit());
        if (!lines)
            failRead();
        else
            fail(kCreatingTables, kDataAccessError);
        return result;
    }

    const ReadingRules rules = ReadingRules::forImport(request.replaceQuestionMark, request.replacement);
    KeepingDialogs passDialogs(dialogs, guard);
    ReadingPass pass(*lines, rules, passDialogs);
    const PassEnd end = pass.run(
        [&](const LibraryDefinition& d) {
            store.takeDefinition(d);
            for (const PartHeader& part : d.parts)
                if (!guard.beginWrite() || !store.addRow(d, part, nullptr) || !guard.keepWithinMemoryBound())
                    return false;
            return true;
        },
        PassProgress(progress, scan.lineCount));
    result.lastLine = pass.currentLine();
    const bool indexed = db.buildOwnIndexes(tableName);
    const bool committed = guard.commit() && indexed;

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
    return result;
}

}  // namespace hexlet
