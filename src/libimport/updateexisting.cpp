#include "libimport/updateexisting.h"

#include "libimport/librarylines.h"
#include "libimport/libraryreader.h"
#include "libimport/passprogress.h"
#include "platform/dialogs.h"
#include "platform/enginedb.h"
#include "platform/keepingdialogs.h"
#include "platform/progresssink.h"
#include "platform/transactionguard.h"
#include "shell/texthelpers.h"

#include <QSet>
#include <memory>

namespace hexlet {

namespace {

const QString kDataAccessError = QStringLiteral("Data Access Error");
// Attribute fields are looked for from the table's 11th field on.
constexpr qsizetype kFirstMatchedField = 10;

}  // namespace

LibraryImportResult updateExistingLibrary(const UpdateRequest& request, EngineDb& db, Dialogs& dialogs,
                                          ProgressSink& progress)
{
    LibraryImportResult result;
    progress.setProgress(0);
    if (request.file.title.isEmpty())
        return result;
    const auto tableNameMessage = [&] {
        dialogs.message(QStringLiteral("The specified table name was not found in the database, please reselect"),
                        QStringLiteral("Table Name Error"), MessageIcon::Critical);
    };
    const qsizetype dot = request.file.title.indexOf(QLatin1Char('.'));
    if (dot < 0) {
        tableNameMessage();
        return result;
    }
    QString tableName = request.file.title.left(dot);
    ValidateTableName(tableName, false, dialogs);
    result.tableName = tableName;

    progress.showProgress(true);
    progress.setBusy(true);
    progress.setStatus(QStringLiteral("Updating library .."));
    struct CommonExit {
        ProgressSink& progress;
        ~CommonExit()
        {
            progress.setBusy(false);
            progress.setProgress(0);
            progress.setStatus(QStringLiteral("Ready"));
        }
    } commonExit{progress};
    const auto fail = [&](const QString& text, const QString& title) {
        dialogs.message(text, title, MessageIcon::Information);
        result.failed = true;
    };
    const QString tablesNotDefined =
        QStringLiteral("Database tables have not been defined\nPlease select Import to load a new table");

    std::optional<TableDef> table;
    {
        QList<TableDef> tables;
        if (!db.tables(&tables)) {
            fail(tablesNotDefined, kDataAccessError);
            return result;
        }
        for (const TableDef& t : std::as_const(tables))
            if (t.name.compare(tableName, Qt::CaseInsensitive) == 0)
                table = t;
    }
    if (!table) {
        tableNameMessage();
        return result;
    }

    // Every name takes a field of its own from the 11th on: a file naming more attributes than that leaves room
    // for cannot be taken, and the scan stops at the first name too many.
    const int fieldLimit = engineFieldLimit(db);
    const LibraryScan scan =
        ScanLibraryAttributes(request.file.path(), fieldLimit - kFirstMatchedField, dialogs, progress);
    result.lastLine = scan.lastLine;
    switch (scan.outcome) {
    case ScanOutcome::Refused:
        result.failed = true;
        return result;
    case ScanOutcome::Failed:
    case ScanOutcome::TooManyNames:
        fail(tablesNotDefined, kDataAccessError);
        return result;
    case ScanOutcome::Done:
        break;
    }

    // Appended fields and added or edited rows go into one transaction, committed at whatever end (and before
    // any message): everything done before a failure stays.
    TransactionGuard guard(db);
    if (!guard.begun()) {
        fail(tablesNotDefined, kDataAccessError);
        return result;
    }
    // Before a failure's message: what was done so far stays when it can. The update fails either way.
    const auto keepBeforeFailure = [&guard] { static_cast<void>(guard.commit()); };

    // The attribute fields the table lacks, found by name ignoring case; none is appended when they would take
    // the table past the engine's field limit.
    QSet<QString> present;
    for (qsizetype i = kFirstMatchedField; i < table->fields.size(); ++i)
        present.insert(table->fields[i].name.toCaseFolded());
    QStringList missing;
    for (const QString& name : scan.names)
        if (!present.contains(name.toCaseFolded()))
            missing.append(name);
    if (table->fields.size() + missing.size() > fieldLimit) {
        keepBeforeFailure();
        fail(tablesNotDefined, kDataAccessError);
        return result;
    }
    for (const QString& name : std::as_const(missing)) {
        if (!db.addField(table->name, {name, FieldType::Text})) {
            keepBeforeFailure();
            fail(tablesNotDefined, kDataAccessError);
            return result;
        }
    }
    if (!missing.isEmpty())
        table = db.table(table->name);
    if (!table) {
        keepBeforeFailure();
        fail(tablesNotDefined, kDataAccessError);
        return result;
    }

    // The look-up of each part by name goes through the table's Part_Name index; a table whose import ended
    // before its index was built gets it now (without it the look-ups still work, only slower).
    db.buildOwnIndexes(table->name);
    LibraryRowStore store(db);
    const std::unique_ptr<LibraryLines> lines = LibraryLines::openFile(request.file.path());
    std::optional<ReadingPass> pass;
    KeepingDialogs passDialogs(dialogs, guard);
    if (lines)
        pass.emplace(*lines, ReadingRules::forUpdate(), passDialogs);
    const auto readError = [&] {
        const qint64 at = pass ? pass->linesRead() : 0;
        const QString line = pass ? pass->currentLine() : QString();
        fail(QStringLiteral("An error occurred when reading from the Parts library\nat line %1 : ").arg(at) + line,
             QStringLiteral("Read Data Error"));
    };
    if (!lines || !store.prepare(*table, nullptr)) {
        keepBeforeFailure();
        readError();
        return result;
    }

    bool editFailed = false;
    QString failedPart;  // the part whose edited row could not be stored
    const PassEnd end = pass->run(
        [&](const LibraryDefinition& d) {
            store.takeDefinition(d);
            LibraryRowStore::StoredRow row;
            for (const PartHeader& part : d.parts) {
                if (!guard.beginWrite())
                    return false;
                switch (store.find(part.name, &row, nullptr)) {
                case LibraryRowStore::Found::Failed:
                    return false;
                case LibraryRowStore::Found::None:
                    if (!store.addRow(d, part, nullptr))
                        return false;
                    break;
                case LibraryRowStore::Found::One:
                    if (!store.editRow(row, d, part, request.fields, nullptr)) {
                        editFailed = true;
                        failedPart = part.name;
                        return false;
                    }
                    break;
                case LibraryRowStore::Found::Many:
                    continue;
                }
                if (!guard.keepWithinMemoryBound())
                    return false;
            }
            return true;
        },
        PassProgress(progress, scan.lineCount));
    const bool committed = guard.commit();
    if (end == PassEnd::StoreFailed && editFailed) {
        fail(QStringLiteral("An error occurred when updating the library entry\nfor Part ") + failedPart,
             QStringLiteral("Update Error"));
    } else if (end != PassEnd::EndOfFile || !committed) {
        readError();
    }
    return result;
}

}  // namespace hexlet
