/*
 * Carries the preferences between the control file and the main window. ReadControlFile parses the
 * file into a sink that stores each value in the shared AppState and shows it in its control at
 * once; when there is no file, it sets a default database path and has WriteControlFile create
 * one. WriteControlFile goes the other way, from controls and state to lines to disk.
 * DatabaseReady is set when no file was there, or when the file was read to its end and its
 * database path passes databasePathIsValid; otherwise a message is shown and the flag is left
 * alone.
 */
#include "shell/controlfileio.h"

#include "platform/dialogs.h"
#include "platform/programfolder.h"
#include "platform/systemformat.h"
#include "platform/textfile.h"
#include "shell/controlfile.h"
#include "shell/preferencecontrols.h"
#include "shell/selector.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLabel>

namespace hexlet {

namespace {

QString controlFilePath(Selector& s) { return s.folder().filePath(QString::fromLatin1(kControlFileName)); }

// Stores each value as it is read and puts it into its control, whose own handlers then run.
class ControlsSink final : public ControlFileSink {
public:
    // The sink keeps references to the window's state and controls, so it must not outlive the
    // window.
    explicit ControlsSink(Selector& s) : v_(s.state()), controls_(s.preferenceControls()) {}
    void setDatabasePath(const QString& path) override { set(v_.DatabasePath, path, PreferenceKey::DatabasePath); }
    // n counts from 1 but the array and the keys count from 0: n = 3 stores into SearchField[2]
    // and shows key SearchField1 + 2. The four search field keys must therefore stay consecutive
    // in PreferenceKey.
    void setSearchField(int n, const QString& field) override
    {
        set(v_.SearchField[n - 1], field, PreferenceKey(int(PreferenceKey::SearchField1) + n - 1));
    }
    void setBrowserPath(const QString& path) override { set(v_.BrowserPath, path, PreferenceKey::BrowserPath); }
    void setViewerPath(const QString& path) override { set(v_.ViewerPath, path, PreferenceKey::ViewerPath); }
    void setEditorPath(const QString& path) override { set(v_.EditorPath, path, PreferenceKey::EditorPath); }
    void setSettingsDir(const QString& dir) override { set(v_.SettingsDir, dir, PreferenceKey::SettingsDir); }
    void setLibrariesDir(const QString& dir) override { set(v_.LibrariesDir, dir, PreferenceKey::LibrariesDir); }
    // The variant names read are the names in use as well as the boxes' texts.
    void setFittedName(const QString& name) override
    {
        // Assigned before set() shows the box, so handlers that run then already find the new name
        // in use.
        v_.FittedName = name;
        set(v_.FitName, name, PreferenceKey::FitName);
    }
    void setNotFittedName(const QString& name) override
    {
        v_.NotFittedName = name;
        set(v_.OmitName, name, PreferenceKey::OmitName);
    }
    void setReplaceQuestionMark(int state) override
    {
        set(v_.ReplaceQuestionMark, state, PreferenceKey::ReplaceQuestionMark);
    }
    void setReplaceWithSpace(bool space) override { set(v_.ReplaceWithSpace, space, PreferenceKey::ReplaceWithSpace); }
    void setUserName(const QString& name) override { set(v_.CurrentUserName, name, PreferenceKey::CurrentUserName); }
    // The key is worked out as UpdateField0 + index, so the seven keys must stay consecutive and
    // in the order of UpdateFields; index 6 is the last one.
    void setUpdateField(int index, int state) override
    {
        set(v_.UpdateFields[index], state, PreferenceKey(int(PreferenceKey::UpdateField0) + index));
    }
    void setAutoLoad(bool ticked) override { set(v_.AutoLoadDesign, ticked ? 1 : 0, PreferenceKey::AutoLoadDesign); }
    void setCrossCheck(bool ticked) override { set(v_.CrossCheckParts, ticked ? 1 : 0, PreferenceKey::CrossCheckParts); }
    void setAssocReportCsv(bool csv) override { set(v_.AssocReportCsv, csv, PreferenceKey::AssocReportCsv); }
    void setStartPartsList(bool partsList) override
    {
        set(v_.StartPartsList, partsList, PreferenceKey::StartPartsList);
    }
    void setComplexSearch(bool ticked) override { set(v_.ComplexSearch, ticked ? 1 : 0, PreferenceKey::ComplexSearch); }
    void setUpdateAttributes(bool ticked) override
    {
        set(v_.UpdateAttributes, ticked ? 1 : 0, PreferenceKey::UpdateAttributes);
    }

private:
    // Both arguments must deduce the same T. That is why the ticks are turned into 1 or 0 before
    // the call: a bool given for an int field would not compile.
    template <typename T>
    void set(T& value, const T& read, PreferenceKey key)
    {
        // The value goes in before show(), which gets only the key and so depends on the state
        // being up to date.
        value = read;
        controls_.show(key);
    }
    AppState& v_;
    PreferenceControls& controls_;
};

}  // namespace

bool databasePathIsValid(const QString& path)
{
    // An empty path passes, so ReadControlFile still sets DatabaseReady when no database is named.
    if (path.isEmpty())
        return true;
    if (path.contains(QChar(0)))
        return false;
    // A drive letter names a drive this system does not have.
    if (path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter())
        return false;
    // A relative path is resolved against the process's current folder, here and in absolutePath()
    // below.
    const QFileInfo file(path);
    if (file.exists())
        return true;
    // A file that does not exist passes; the folder it would be in must exist.
    const QFileInfo folder(file.absolutePath());
    // For "/data/new.mdb" with no such file, the folder tested is "/data": the path passes if that
    // is a folder and fails if it is missing or is itself a file.
    return folder.exists() && folder.isDir();
}

void WriteControlFile(Selector& s, const std::array<QString, 4>& searchFields)
{
    AppState& st = s.state();
    // These three must be taken from their boxes before the preferences are copied below, or the
    // lines would be built without them.
    for (PreferenceKey key : {PreferenceKey::BrowserPath, PreferenceKey::ViewerPath, PreferenceKey::EditorPath})
        s.preferenceControls().take(key);

    // The clock is read once, so that date and time belong together even when the write happens at
    // midnight.
    const QDateTime now = QDateTime::currentDateTime();
    const QString lastUpdated = systemShortDate(now.date()) + QStringLiteral(" at ") + systemLongTime(now.time());
    // The new search fields go into this copy only. The state takes them over after the file has
    // been written, so a failed write leaves the search fields in use unchanged.
    Preferences written = st.preferences();
    written.SearchField = searchFields;
    const QStringList lines = controlFileLines(written, lastUpdated);

    if (!writeTextLines(controlFilePath(s), lines)) {
        s.dialogs().message(QStringLiteral("An error occurred writing the program control file"),
                            QStringLiteral("File Error"), MessageIcon::Information);
        return;
    }
    st.SearchField = searchFields;
}

void ReadControlFile(Selector& s)
{
    AppState& st = s.state();
    st.ProgramVersion = s.Version->text();
    // This appends to the title already there, so a second call would add the version and the
    // address again.
    s.setWindowTitle(s.windowTitle() + st.ProgramVersion + QStringLiteral("     ") + makerWebAddress());

    const QString path = controlFilePath(s);
    if (!QFileInfo(path).isFile()) {
        // The default path must be in the state before WriteControlFile runs, as the new file is
        // written from the state.
        st.DatabasePath = s.folder().filePath(QStringLiteral("bwhex.mdb"));
        s.preferenceControls().show(PreferenceKey::DatabasePath);
        WriteControlFile(s, s.searchFieldTexts());
        st.DatabaseReady = true;
        return;
    }

    QStringList lines;
    ControlsSink sink(s);
    // The lines are parsed only if they could be read. Parsing applies values as it goes, so after
    // an error the state and controls keep those read up to that point, and nothing is rolled
    // back.
    if (!readTextLines(path, &lines) || !parseControlFile(lines, sink)) {
        s.dialogs().message(QStringLiteral("An error occurred when loading the control file. Please\n"
                                           "check Preferences then re-start the program"),
                            QStringLiteral("Control File Error"), MessageIcon::Information);
        return;
    }
    if (!databasePathIsValid(st.DatabasePath)) {
        s.dialogs().message(QStringLiteral("Invalid drive or path for database '%1'\n"
                                           "Please check the INI file and correct the drive, path or filename")
                                .arg(st.DatabasePath),
                            QStringLiteral("File Access Error"), MessageIcon::Information);
        return;
    }
    st.DatabaseReady = true;
}

}  // namespace hexlet
