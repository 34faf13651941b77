#pragma once
// The part search's cores: the single-library and all-libraries searches, the selected part read from the grid's
// rows, and the deletion of a part. They take the query as a value and the database, and return what the grid is
// to show; the Selector panel's handlers (partsearch.h) read the controls, run them and show the result.

#include "database/recordsetmodel.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace hexlet {

class Dialogs;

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

}  // namespace hexlet
