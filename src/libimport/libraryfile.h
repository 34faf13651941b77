#pragma once
// Choosing a parts-library file and the attribute scan that runs before "Import new" and "Update existing": the
// open dialog with a quick look at the file's first lines, and one pass over the whole file that counts its
// lines and collects its attribute names.

#include "libimport/libraryreader.h"

#include <QString>
#include <QStringList>

namespace hexlet {

class Dialogs;
class EngineDb;
class ProgressSink;

// A library file: its folder, ending with a separator, and its name without the folder. An empty title means
// there is nothing to read.
struct LibraryFile {
    QString dir;    // LibraryDir
    QString title;  // LibraryFileTitle
    QString path() const { return dir + title; }
};

// What the open dialog and the quick look decided.
struct LocatedLibrary {
    bool chosen = false;  // a file was chosen in the dialog; without one the folder and the name box keep theirs
    LibraryFile file;     // the chosen file; its title is empty when the file is not to be read
    QString shownName;    // the folder and file name the name box shows
};
// The open dialog, starting in `librariesDir`, and a look at the chosen file's first 40 lines: a file that ends
// before a line beginning with "." asks whether to go on.
LocatedLibrary locateLibraryFile(const QString& librariesDir, Dialogs& dialogs);

enum class ScanOutcome {
    Done,
    Refused,       // a bracket attribute names a standard field: the scan has said so
    Failed,        // the file could not be read or a line could not be cut: the caller reports it
    TooManyNames,  // more names than the table can take fields: the caller reports it as a table it cannot define
};
struct LibraryScan {
    ScanOutcome outcome = ScanOutcome::Done;
    qint64 lineCount = 0;
    QStringList names;  // in the order of first appearance, none twice ignoring case
    QString lastLine;   // the line read last
};
// The attribute scan of `path`, stopping at the first name beyond `maxNames`. Sets the busy pointer, which the
// caller sets back; shows the refusal of a standard field name itself.
LibraryScan ScanLibraryAttributes(const QString& path, qsizetype maxNames, Dialogs& dialogs, ProgressSink& progress);

// The most fields the engine lets a table have.
int engineFieldLimit(const EngineDb& db);

}  // namespace hexlet
