#pragma once
// "Update existing": brings a library table up to date from its parts-library file. Attribute fields the table
// lacks are appended, parts it lacks are added as "Import new" adds them, and a part it holds once has the
// chosen fields rewritten where the file's value differs. Shows its own messages and returns normally in every
// case.

#include "libimport/importresult.h"
#include "libimport/libraryfile.h"
#include "libimport/librarystore.h"

namespace hexlet {

class Dialogs;
class EngineDb;
class ProgressSink;

struct UpdateRequest {
    LibraryFile file;    // the chosen library file; an empty title ends the update at once
    UpdateChoice fields; // the "Update Fields " boxes
};

// Updates the table of the open database `db` named after the file. Everything done before a failure stays.
LibraryImportResult updateExistingLibrary(const UpdateRequest& request, EngineDb& db, Dialogs& dialogs,
                                          ProgressSink& progress);

}  // namespace hexlet
