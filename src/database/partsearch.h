#pragma once
// Finding parts: choosing a library, the single-library and all-libraries searches, and the selected part.

#include <QString>

namespace hexlet {

class Selector;

// Searches the library LibraryTableName (false) or every library of PartType (true) and shows the rows in DBGrid.
void SearchParts(Selector& s, bool allLibraries);
// Makes the chosen library (or, for all libraries, the second one listed) current and searches it.
void LinkLibraryTable(Selector& s, bool allLibraries);
// Empties the four search values and resets the operators to "includes".
void ClearSearchParameters(Selector& s);
// Reads DBGrid's current row into the selected part; shows "Nothing selected" and empties SelectedPartName when
// there is none.
void ReadSelectedPart(Selector& s);

}  // namespace hexlet
