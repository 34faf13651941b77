/*
 * Lets the user pick a parts-library file and reads it ahead of an import, first for plausibility
 * and later for its attribute names. The choice and the scan each open their own LibraryLines on
 * the path, so the scan starts at the file's first line whatever the quick look consumed. A file
 * that is not to be read is marked by an emptied title, while the scan reports through its
 * outcome. The field limit asked of the engine lets the importer work out how many names the scan
 * may collect.
 */
#include "libimport/libraryfile.h"

#include "libimport/librarylines.h"
#include "platform/dialogs.h"
#include "platform/enginedb.h"
#include "platform/progresssink.h"

#include <QFileInfo>
#include <QSqlDriver>
#include <sqlite3.h>

namespace hexlet {

namespace {

constexpr int kLocateLines = 40;
constexpr int kDefaultFieldLimit = 2000;  // SQLite's own default

}  // namespace

LocatedLibrary locateLibraryFile(const QString& librariesDir, Dialogs& dialogs)
{
    FileDialogRequest request;
    request.title = QStringLiteral("Locate Parts library file");
    request.filter = QStringLiteral("Parts Library files (*.lib)");
    request.defaultExtension = QStringLiteral(".lib");
    request.initialFolder = librariesDir;
    const std::optional<QString> chosen = dialogs.openFile(request);
    LocatedLibrary located;
    // Cancelling leaves both `chosen` false and the title empty.
    if (!chosen || chosen->isEmpty())
        return located;
    located.chosen = true;
    located.file.title = QFileInfo(*chosen).fileName();
    // Cutting the name off the end keeps the separator, so dir + title gives the chosen path
    // again: "C:/libs/ttl.lib" splits into "C:/libs/" and "ttl.lib".
    located.file.dir = chosen->left(chosen->size() - located.file.title.size());
    // Taken while the title is still set, since the steps below may clear it and the name box
    // should show the file even then.
    located.shownName = located.file.path();

    const std::unique_ptr<LibraryLines> lines = LibraryLines::openFile(located.file.path());
    if (!lines) {
        located.file.title.clear();
        return located;
    }
    QString line;
    for (int i = 0; i < kLocateLines; ++i) {
        // A read failure ends up here as well as a short file, and an empty file asks at once.
        if (!lines->next(line)) {
            if (dialogs.message(QStringLiteral("Selected file does not contain valid text fields, continue anyway?"),
                                QString(), MessageIcon::None, MessageButtons::OkCancel)
                != Answer::Ok)
                located.file.title.clear();
            return located;
        }
        if (line.startsWith(QLatin1Char('.')))
            return located;
    }
    // Forty lines without a leading "." pass without a question; only a file of 39 lines or fewer
    // can ask.
    return located;
}

LibraryScan ScanLibraryAttributes(const QString& path, qsizetype maxNames, Dialogs& dialogs, ProgressSink& progress)
{
    LibraryScan result;
    progress.setBusy(true);
    const std::unique_ptr<LibraryLines> lines = LibraryLines::openFile(path);
    if (!lines) {
        result.outcome = ScanOutcome::Failed;
        return result;
    }
    const AttributeScan scan = scanAttributes(*lines, dialogs, maxNames);
    // Copied before the outcome is looked at, so a failed scan still tells which line it reached;
    // the count and names are filled only on Done.
    result.lastLine = scan.lastLine;
    switch (scan.result) {
    case AttributeScan::Result::Refused:
        dialogs.message(QStringLiteral("Parts library includes attribute name '%1' which conflicts with\n"
                                       "a pre-defined field name in the Engineering Database. Please\n"
                                       "rename the attribute in the Parts library and try again.")
                            .arg(scan.refusedName),
                        QStringLiteral("Attribute Name Error"), MessageIcon::Critical);
        result.outcome = ScanOutcome::Refused;
        return result;
    case AttributeScan::Result::Failed:
        result.outcome = ScanOutcome::Failed;
        return result;
    case AttributeScan::Result::TooManyNames:
        result.outcome = ScanOutcome::TooManyNames;
        return result;
    case AttributeScan::Result::Done:
        break;
    }
    result.lineCount = scan.lineCount;
    result.names = scan.names;
    return result;
}

int engineFieldLimit(const EngineDb& db)
{
    const QVariant handle = db.isOpen() ? db.connection().driver()->handle() : QVariant();
    // The QVariant stores a sqlite3*, so data() points to that pointer and is read through one
    // more level. A closed database gives an invalid variant and ends in the default limit.
    sqlite3* h = handle.isValid() ? *static_cast<sqlite3* const*>(handle.data()) : nullptr;
    // A new limit of -1 asks for the current value without changing it.
    return h ? sqlite3_limit(h, SQLITE_LIMIT_COLUMN, -1) : kDefaultFieldLimit;
}

}  // namespace hexlet
