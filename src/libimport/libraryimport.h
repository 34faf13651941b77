#pragma once
// "Import new" and "Update existing": choosing a parts-library file, the attribute scan, and turning the file
// into a new library table or bringing an existing one up to date. Each procedure shows its own messages and
// returns normally in every case.

#include <QString>
#include <QStringList>

namespace hexlet {

class Selector;

// The open dialog for a library file and a quick look at its first 40 lines. Sets LibraryFileTitle, LibraryDir
// and LibFileNameBox; leaves LibraryFileTitle empty when there is nothing to read (dialog cancelled, the file
// cannot be opened, the plausibility question answered with Cancel).
void LocateLibraryFile(Selector& s);

enum class ScanOutcome {
    Done,
    Refused,  // a bracket attribute names a standard field: the message was shown, DatabaseReady cleared
    Failed,   // the file could not be read or a line could not be cut: the caller reports it
};
// The attribute scan of LibraryDir + LibraryFileTitle: the number of lines, and the attribute names in the order
// of first appearance. Sets the hourglass pointer, which the caller sets back.
ScanOutcome ScanLibraryAttributes(Selector& s, qint64& lineCount, int& nameCount, QStringList& names);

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
