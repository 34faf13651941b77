#pragma once
// Finding parts: choosing a library, the single-library and all-libraries searches, and the selected part.
//
// The searches have cores that take the query as a value and the database, and return what the grid is to show;
// the handlers of the Selector panel read the controls into the query, run the core and show its result.

#include "database/recordsetmodel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace hexlet {

class Dialogs;
class Selector;

// One search criterion as typed: a field name, an operator ("includes" in any case, ">=", ">", "=", "<", "<=")
// and a value.
struct SearchCriterion {
    QString field;
    QString op;
    QString value;
};

// A search of one library by its criteria (the first alone, or all four together).
struct LibraryQuery {
    QString library;
    QList<SearchCriterion> criteria;
};

// A search of every library, in list order, by the four criteria.
struct AllLibrariesQuery {
    QStringList libraries;
    QList<SearchCriterion> criteria;
};

// What a search leaves for the grid and the status bar.
struct SearchResult {
    bool emptied = false;        // the grid was emptied first (the always-empty query could be read)
    bool failed = false;         // the search ended with the Selection Error message
    bool allTablesUsed = false;  // the all-libraries search got as far as AllTables, the library searched now
    Keyset rows;                 // the rows found, when it did not fail
    TableHold hold;              // keeps the rows' table in use while they are shown
    int count() const { return int(rows.keys.size()); }
};

// The single-library search: every field of the rows of the library that meet the criteria, by Part_Name.
SearchResult searchLibrary(EngineDb& db, const LibraryQuery& query);
// The all-libraries search: the rows of every library that meet the four criteria, gathered in this seat's
// AllTables, library by library. `dialogs` shows what creating AllTables has to say.
SearchResult searchAllLibraries(EngineDb& db, Dialogs& dialogs, const AllLibrariesQuery& query);
// The status text of a result: "Found N matches", or "No matching records".
QString foundText(int rows);

// The selected part as the grid's current row gives it.
struct SelectedPart {
    QString name;
    QString comp;
    QString compAlternate;
    QString symbol;
    QString symbolAlternate;
    QString stemName;
};
// Reads `row` of the grid's rows afresh by its row id; no value when there is no such row or it cannot be read.
std::optional<SelectedPart> readGridPart(const RecordsetModel& grid, int row);

// The library LinkLibraryTable makes current: the chosen one; with none chosen or for all libraries the second
// listed, or the only one when only one is listed (empty with none).
QString libraryToLink(const QStringList& listed, const QString& chosen, bool allLibraries);

// What deleting a part came to.
enum class PartDeletion { Declined, Deleted, Failed };
// Deletes the first record of `library` whose Part_Name is `partName` (ignoring case, taken as it stands), once
// the user has said Yes to "Confirm deletion of ..." through `dialogs`. Failed when the records cannot be read
// (nothing asked) or, after Yes, there is no such record or it cannot be deleted.
PartDeletion deletePart(EngineDb& db, Dialogs& dialogs, const QString& library, const QString& partName);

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
// Connects the Selector panel's search controls, the complex-search box and the part buttons to their handlers.
void connectSearchPanel(Selector& s);

}  // namespace hexlet
