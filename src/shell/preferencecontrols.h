#pragma once
// Where each preference value meets its control: the boxes, check boxes and options of the Preferences panel, the
// "?" replacement and "Update Fields " boxes of the Import/Export panel and the four search field lists. This is
// the one place that keeps the controls and the values (shell/preferencevalues.h) in step: the controls' Change
// and Click handlers that store a value, and the moments at which the program puts a value into its control or
// takes a box's text into its value.

#include <QObject>

namespace hexlet {

class Selector;
struct Preferences;

// The values that have a control of their own.
enum class PreferenceKey {
    DatabasePath,  // the box Databasename, which stores nothing itself
    SearchField1,  // the text of Field1Combo .. Field4Combo, which store nothing themselves
    SearchField2,
    SearchField3,
    SearchField4,
    BrowserPath,
    ViewerPath,
    EditorPath,
    SettingsDir,
    LibrariesDir,
    FitName,
    OmitName,
    CurrentUserName,
    ReplaceQuestionMark,
    ReplaceWithSpace,
    AutoLoadDesign,
    CrossCheckParts,
    AssocReportCsv,
    StartPartsList,
    ComplexSearch,
    UpdateAttributes,
    UpdateField0,  // "Update Fields " boxes chkUpdPartNo .. chkUpdAttribs
    UpdateField1,
    UpdateField2,
    UpdateField3,
    UpdateField4,
    UpdateField5,
    UpdateField6,
};

class PreferenceControls : public QObject {
    Q_OBJECT
public:
    // Takes the controls' design-time states into the values of the controls' own state, and connects the
    // handlers that store a value at every change of its control.
    PreferenceControls(Selector& s, Preferences& values);

    // Puts the value into its control, as a change made by the program: the control's handlers run, and those
    // that store the value store the same value again.
    void show(PreferenceKey key);
    // Copies the box's text into its value (the boxes of the Preferences panel, at the moments the program takes
    // them).
    void take(PreferenceKey key);

private:
    void connectHandlers();
    Selector& s_;
    Preferences& values_;
};

}  // namespace hexlet
