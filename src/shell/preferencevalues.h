#pragma once
// The preference values of the module state, held once: what the control file reads and writes, and what the
// Preferences panel (with the Import/Export panel's "?" replacement and "Update Fields " boxes) edits. The
// controls and these values are kept in step in one place, PreferenceControls (shell/preferencecontrols.h).
//
// Most values are module variables the rest of the program reads. A few are the state of a control that the
// control file saves (the variant name boxes, the check boxes and option pairs): those follow their controls at
// every change. Where a box and its variable differ for a while, the difference is the module's own:
// - FitName and OmitName are the boxes' texts; the module variables FittedName and NotFittedName (AppState) take
//   them only at a panel switch;
// - DatabasePath changes only through the database "..." button and the control file; the box Databasename may
//   show another name until the Import/Export panel is next shown;
// - an application chooser's empty answer empties its path while the box keeps its text, until the box's text is
//   copied back before the control file is next written.

#include <QString>
#include <array>

namespace hexlet {

struct Preferences {
    QString ProgramVersion;               // the version the control file is written by
    QString DatabasePath;
    std::array<QString, 4> SearchField;   // SearchField1 .. SearchField4: the search field names last read or written
    QString BrowserPath;
    QString ViewerPath;
    QString EditorPath;
    QString SettingsDir;
    QString LibrariesDir;
    QString FitName = QStringLiteral("Fit");          // the text of the box FitName
    QString OmitName = QStringLiteral("Not-Fitted");  // the text of the box OmitName
    QString CurrentUserName;
    // Check box states are 0 clear, 1 ticked, 2 greyed.
    int ReplaceQuestionMark = 0;
    bool ReplaceWithSpace = true;  // option "Space" rather than "Underscore"
    int AutoLoadDesign = 0;
    int CrossCheckParts = 1;
    bool AssocReportCsv = true;    // option "C.S.V." rather than "Column"
    bool StartPartsList = true;    // option "Parts List" rather than "Selector"
    int ComplexSearch = 0;
    int UpdateAttributes = 1;
    std::array<int, 7> UpdateFields{1, 1, 1, 1, 1, 1, 1};  // "Update Fields ": PartNumber .. Attributes
};

}  // namespace hexlet
