#pragma once
// Finding parts: choosing a library, the single-library and all-libraries searches, and the selected part.
//
// The handlers of the Selector panel read the controls into a query, run the search's core (searchcore.h) and
// show its result.

#include "database/searchcore.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace hexlet {

class Dialogs;
class Selector;

// Searches the library LibraryTableName (false) or every library of PartType (true) and shows the rows in DBGrid.
void SearchParts(Selector& s, bool allLibraries);
// Makes the chosen library (or, for all libraries, the second one listed) current and searches it.
void LinkLibraryTable(Selector& s, bool allLibraries);
// Empties the four search values and resets the operators to "includes".
void ClearSearchParameters(Selector& s);
// The "Search All Libraries" button: searches every library with the criteria as they stand.
void SearchAllLibraries(Selector& s);
// Reads DBGrid's current row into the selected part; shows "Nothing selected" and empties SelectedPartName when
// there is none.
void ReadSelectedPart(Selector& s);
// What "More information", "Delete Part" and "Add to design" start with: reads the selected part (through the
// window's hook where one is set) and tells whether there is one to act on.
bool selectedPartRead(Selector& s);
// Deletes the part SelectedPartName from the library chosen in PartType, after asking, and searches again.
void DeletePart(Selector& s);

// Opens the database anew through `reopen` (false when that fails, and nothing changed). The rows of an
// all-libraries search live in this seat's own AllTables, which goes with the old connection: the grid's rows
// are taken over into the new connection's AllTables under the same row ids, so the grid goes on showing them.
bool reopenKeepingResults(Selector& s, const std::function<bool()>& reopen);

// The model behind DBGrid: the rows found, shown in the grid's seventeen columns.
RecordsetModel& searchResults(Selector& s);
// Makes the grid's row that shows the record `rowId` of `table` its current row, or leaves no row current when
// the grid does not show that record (any more).
void makeCurrentRecord(Selector& s, const QString& table, qint64 rowId);
// Connects the Selector panel's search controls, the complex-search box and the part buttons to their handlers.
void connectSearchPanel(Selector& s);

}  // namespace hexlet
