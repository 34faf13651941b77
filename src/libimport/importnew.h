#pragma once
// "Import new": one parts-library file becomes a new library table, with the sixteen standard fields, one text
// field per attribute name of the file and one row per part name. Shows its own messages and returns normally
// in every case.

#include "libimport/importresult.h"
#include "libimport/libraryfile.h"

#include <QChar>
#include <QString>
#include <functional>
#include <optional>

namespace hexlet {

class Dialogs;
class EngineDb;
class ProgressSink;

struct ImportRequest {
    LibraryFile file;       // the chosen library file; an empty title ends the import at once
    QString databasePath;   // the Engineering database, which the import opens again
    // Opens the database again in place of db.open(databasePath): the window's handler keeps the search grid's
    // all-libraries rows through the reopen.
    std::function<bool()> reopen;
    // The table's name in place of the file title's; the demo database tool's TABLE argument.
    std::optional<QString> tableName;
    bool replaceQuestionMark = false;      // "Replace ? in Value field"
    QChar replacement = QLatin1Char(' ');  // the first "?" of a VAL value becomes this ("Space" or "Underscore")
};

// Creates the table named after the file (or request.tableName) in `db`, reopened from request.databasePath,
// and fills it. The rows stored before a failure stay.
LibraryImportResult importNewLibrary(const ImportRequest& request, EngineDb& db, Dialogs& dialogs,
                                     ProgressSink& progress);

}  // namespace hexlet
