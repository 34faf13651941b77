/*
 * Connects the two library buttons to the import and update procedures and carries data between
 * the window and their cores. A click first locates a file and then runs its procedure, with the
 * chosen folder and title passed through AppState, not as arguments. Each procedure copies state
 * and controls into a request, runs the core and merges the result back. Cancelling the dialog
 * does not skip the second step: the emptied title travels on in the request.
 */
#include "libimport/libraryimport.h"

#include "database/connectdatabase.h"
#include "database/partsearch.h"
#include "libimport/importnew.h"
#include "libimport/libraryfile.h"
#include "libimport/updateexisting.h"
#include "shell/selector.h"
#include "shell/windowprogress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace hexlet {

namespace {

bool ticked(const QCheckBox* box) { return Selector::checkValue(box) == 1; }

LibraryFile chosenFile(const AppState& st) { return {st.LibraryDir, st.LibraryFileTitle}; }

// Values the run did not reach leave the state as it was. DatabaseReady is only ever cleared here,
// so a run without failure does not turn it back on.
void keep(AppState& st, const LibraryImportResult& result)
{
    if (result.tableName)
        st.LibraryTableName = *result.tableName;
    if (result.lastLine)
        st.LibraryLine = *result.lastLine;
    if (result.failed)
        st.DatabaseReady = false;
}

}  // namespace

void LocateLibraryFile(Selector& s)
{
    AppState& st = s.state();
    const LocatedLibrary located = locateLibraryFile(st.LibrariesDir, s.dialogs());
    if (located.chosen) {
        st.LibraryDir = located.file.dir;
        s.LibFileNameBox->setText(located.shownName);
    }
    // Set even when the dialog was cancelled: otherwise the procedure that follows would work on
    // the file chosen last time.
    st.LibraryFileTitle = located.file.title;
}

void ImportNewLibrary(Selector& s)
{
    AppState& st = s.state();
    ImportRequest request;
    request.file = chosenFile(st);
    request.databasePath = st.DatabasePath;
    // Both lambdas hold references to this function's surroundings, which is enough because the
    // import calls them before it returns.
    request.reopen = [&] { return reopenKeepingResults(s, [&] { return st.EngineeringDb.open(st.DatabasePath); }); };
    request.replaceQuestionMark = ticked(s.ReplaceQuestionMark);
    request.replacement = s.ReplaceQMark[0]->isChecked() ? QLatin1Char(' ') : QLatin1Char('_');
    LibraryImportResult result;
    {
        // The progress object must outlive the import, which resets it on the way out; the block
        // then ends it before the lists are refreshed.
        WindowProgress progress(s.PB2, s.SB2);
        result = importNewLibrary(request, st.EngineeringDb, s.dialogs(), progress);
    }
    keep(st, result);
    // A table the import made is a library at once: in the Selector's list, which the search, the cross-check,
    // the Fit Options and the Parts List go through, and in the Import/Export panel's box.
    if (result.tableName && st.EngineeringDb.hasTable(*result.tableName)) {
        // Also reached when the import stopped because the table already existed, as the name is
        // set before that check.
        RelistLibraries(s);
        // MatchFixedString ignores case, so a table listed as "TTL" is found for "ttl" and the box
        // is left alone.
        if (s.TableListCombo->findText(*result.tableName, Qt::MatchFixedString) < 0)
            RefreshTableList(s);
    }
}

void UpdateExistingLibrary(Selector& s)
{
    AppState& st = s.state();
    UpdateRequest request;
    request.file = chosenFile(st);
    // The boxes are read once, as the update starts: no event is handled while it runs, so none can change.
    request.fields = UpdateChoice{ticked(s.chkUpdPartNo),  ticked(s.chkUpdDesc), ticked(s.chkUpdComp),
                                  ticked(s.chkUpdCompAlt), ticked(s.chkUpdSym),  ticked(s.chkUpdSymAlt),
                                  ticked(s.chkUpdAttribs)};
    WindowProgress progress(s.PB2, s.SB2);
    keep(st, updateExistingLibrary(request, st.EngineeringDb, s.dialogs(), progress));
}

// The order matters: the import takes its file from the state that the locating step has just
// written.
void ImportLibraryButton_Click(Selector& s)
{
    LocateLibraryFile(s);
    ImportNewLibrary(s);
}

void UpdateLibraryButton_Click(Selector& s)
{
    LocateLibraryFile(s);
    UpdateExistingLibrary(s);
}

// To be called once per window, since a second call would connect each button again and run its
// procedure twice per click. With `s` as context object, the connections end when it is destroyed,
// so the captured reference is not used afterwards.
void wireLibraryImport(Selector& s)
{
    QObject::connect(s.ImportLibraryButton, &QPushButton::clicked, &s, [&s] { ImportLibraryButton_Click(s); });
    QObject::connect(s.UpdateLibraryButton, &QPushButton::clicked, &s, [&s] { UpdateLibraryButton_Click(s); });
}

}  // namespace hexlet
