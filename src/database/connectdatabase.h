#pragma once
// Opening the Engineering database for the main window and listing its library tables in the window's lists.

#include "platform/enginedb.h"

#include <QString>

namespace hexlet {

class Selector;

// Opens the database DatabasePath names and fills the library list and the four search-field lists; reports a
// database that cannot be opened or holds no tables, and then clears DatabaseReady.
void ConnectDatabase(Selector& s);
// Lists the library tables of the open database in the Selector's library list again, as they are now, without
// reopening it and without a word when the catalogue cannot be read; the library chosen stays chosen.
void RelistLibraries(Selector& s);
// Lists the library tables in the Import/Export panel's table box.
void RefreshTableList(Selector& s);
// createLibraryTable on the window's database, with its dialogs.
void CreateLibraryTable(Selector& s, const QString& name, bool quiet, TableScope scope = TableScope::Shared);

}  // namespace hexlet
