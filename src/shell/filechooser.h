#pragma once
// The file chooser: the open dialog set up by a kind word that names what is looked for.
//
//   kind word          dialog title                                  default extension  preset from
//   "DBName"           "Locate Engineering Database file"            ".mdb"             Preferences box Databasename
//   "PDFViewer"        "Locate File Viewer application"              none               Preferences box PDFViewer
//   "Browser"          "Locate Web Browser application"              none               Preferences box Browser
//   "TextEditorName"   "Locate Text Editor application"              none               Preferences box TextEditor
//   "SourceFileName"   "Select file to associate with this part"     none               the caller (the part's
//                                                                                          information box)
//
// Kind words are matched ignoring case. The result is the chosen file's full name; after Cancel it is the preset
// the dialog was shown with (possibly empty), so a cancelled choice reads as "no change". Callers treat an empty
// result as "nothing selected" and report it themselves. The three application kinds list the files that can be
// run, whatever their names, as programs are on this platform.

#include <QString>

namespace hexlet {

class Dialogs;
class Selector;

struct FileKind {
    QString word;
    QString title;
    QString filter;            // "Description|pattern|...", the first pair selected when the dialog opens
    QString defaultExtension;  // empty when the kind sets none
    bool executables = false;  // only files that can be run are listed
};

// The kind named by `kindWord` (ignoring case), or null for a word the chooser does not know.
const FileKind* findFileKind(const QString& kindWord);

// Shows the open dialog of the kind with `preset` as its file name and puts the answer into `result`. A word the
// chooser does not know shows the dialog with nothing set. When the dialog cannot be shown, "An error occured when
// browsing for a file" is reported and `result` keeps its value.
void BrowseForFile(Dialogs& dialogs, QString& result, const QString& kindWord, const QString& preset);

// The same, with the preset taken from the main window's Preferences box of the kind; "SourceFileName" takes
// `sourceFilePreset` (the text of the Part Information window's information box).
void BrowseForFile(Selector& s, QString& result, const QString& kindWord, const QString& sourceFilePreset = {});

}  // namespace hexlet
