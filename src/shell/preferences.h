#pragma once
// The Preferences panel's "..." buttons: the three application choosers, the database file chooser with its test
// of the chosen file, and the two folder buttons that open the folder picker (shell/dirselect.h). The boxes' own
// Change handlers live with the panel in Selector::connectPreferences.

#include <QString>

namespace hexlet {

class Selector;

// Connects the panel's "..." buttons to the handlers below.
void connectPreferenceButtons(Selector& s);

// Text editor, web browser and file viewer: choose a program; an empty answer is reported ("Selection Error") and
// leaves the box as it was.
void bntBrowseEditor_Click(Selector& s);
void btnWebBrowser_Click(Selector& s);
void btnBrowsePDFViewer_Click(Selector& s);

// Chooses the Engineering database file and tests its first line for the engine's header. The database is not
// reopened: the name is used when the database is next opened and saved at the next panel switch.
void BrowseDatabaseName_Click(Selector& s);

// What the first line of a chosen database file shows.
enum class DatabaseFileCheck { Compatible, NotCompatible, Unreadable };
// Reads the file's first line (up to the first CR or LF). Unreadable when it cannot be opened or holds nothing.
DatabaseFileCheck checkDatabaseFile(const QString& path);

// Open the folder picker for the settings folder and for the libraries folder. The picker is not modal; a second
// click while it is open reuses it with the new caption, target and place.
void BrowseSettingsFileDir_Click(Selector& s);
void Command4_Click(Selector& s);

}  // namespace hexlet
