#pragma once
// What "Import new" and "Update existing" leave for the program's shared state once they have ended.

#include <QString>
#include <optional>

namespace hexlet {

struct LibraryImportResult {
    std::optional<QString> tableName;  // the library table worked on, once it was named (LibraryTableName)
    bool failed = false;               // a failure that turns searching off (DatabaseReady cleared)
    std::optional<QString> lastLine;   // the line read last from the file, once one was read (LibraryLine)
};

}  // namespace hexlet
