#pragma once
// Adding a new part to a library from the Part Information window.

#include "database/partinfo.h"

#include <QString>

namespace hexlet {

class Dialogs;
class EngineDb;
class MoreInfo;

// What "Add New" writes: the part name as typed and the boxes of the window (the attribute grid is not read).
struct NewPart {
    QString partName;
    PartEdits boxes;
};

// Adds `part` to `library` once its name is found new there (ignoring case): the name as typed; Part_Number,
// Description, Info and Notes a single space when empty; the costs converted by the database, 0 when empty; the
// status 4 when empty; the chosen information type; Comp, Comp_Alternate, Symbol and Symbol_Alternate a single
// space; StemName and the attributes left NULL. The test and the insertion run in one write transaction, so two
// seats cannot both add one name. Every refusal and failure is shown through `dialogs`, and nothing is written.
// True when the part was added.
bool insertNewPart(EngineDb& db, const QString& library, const NewPart& part, Dialogs& dialogs);

// "Add New": the part the window's boxes describe, into the library chosen on the Associations panel at this
// moment; afterwards the Associations panel lists that library again (through the window's ListAssocParts hook).
void InsertNewPart(MoreInfo& w);

}  // namespace hexlet
