#pragma once
// One "Create Parts List" run: the request's checks, the variant, BOMData re-created and filled from DesignData,
// the library tables and Associations, then the Parts List file, built whole and put in place only once it is
// complete, and shown in the text editor. Every failure shows its message and leaves an earlier file as it was.

#include "cadstar/automation.h"
#include "partslist/partslistrequest.h"

#include <functional>

namespace hexlet {

class Dialogs;
class EngineDb;
class Launcher;
class ProgressSink;

// What a run works with besides its request.
struct PartsListServices {
    EngineDb& db;
    // The design of the last design load, as it left it; asked for its name, title and type, never reconnected.
    const cadstar::Design& design;
    Dialogs& dialogs;
    ProgressSink& progress;
    Launcher& launcher;
    // What the window does besides the progress sink when BOMData cannot be made (the caption of "Load Design
    // data"); may be empty.
    std::function<void()> resetAfterTableFailure;
};

enum class PartsListEnd {
    Refused,   // a check refused the request, or the user kept the existing file; nothing changed
    Stopped,   // ended with a message before the file (no variant chosen, no rows, BOMData not made)
    Failed,    // ended with one of the run's failure messages; an existing file is as it was
    Written,   // the file is written and shown
    NotShown,  // the file is written, but the text editor could not be started
};

PartsListEnd CreateBOM(const PartsListRequest& request, PartsListServices& services);

}  // namespace hexlet
