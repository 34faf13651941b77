#pragma once
// The Import/Export panel's library buttons, "Import new" and "Update existing", and the procedures they run as
// the main window calls them: each reads the panel's controls and the program's state into a request, runs the
// procedure's core (libraryfile.h, importnew.h, updateexisting.h) with the window's progress bar and status
// bar, and keeps what it leaves in the program's state.

namespace hexlet {

class Selector;

// The open dialog for a library file and a quick look at its first 40 lines. Sets LibraryFileTitle, LibraryDir
// and LibFileNameBox; leaves LibraryFileTitle empty when there is nothing to read (dialog cancelled, the file
// cannot be opened, the plausibility question answered with Cancel).
void LocateLibraryFile(Selector& s);
// Creates the table named after the chosen file and fills it with one row per part name.
void ImportNewLibrary(Selector& s);
// Appends missing attribute fields to the existing table named after the chosen file, adds the parts it lacks
// and rewrites the chosen fields of each part it holds once.
void UpdateExistingLibrary(Selector& s);

// The Import/Export panel's buttons: LocateLibraryFile, then the import or the update.
void ImportLibraryButton_Click(Selector& s);
void UpdateLibraryButton_Click(Selector& s);
void wireLibraryImport(Selector& s);

}  // namespace hexlet
