#pragma once
// Finding parts: choosing a library, the single-library and all-libraries searches, and the selected part.

#include <QString>

namespace hexlet {

class RecordsetModel;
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
// Deletes the part SelectedPartName from the library chosen in PartType, after asking, and searches again.
void DeletePart(Selector& s);

// The model behind DBGrid: every field of the rows found, shown in the grid's seventeen columns.
RecordsetModel& searchResults(Selector& s);
// Connects the Selector panel's search controls, the complex-search box and the part buttons to their handlers.
void connectSearchPanel(Selector& s);

}  // namespace hexlet
