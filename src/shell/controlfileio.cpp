#include "shell/controlfileio.h"

#include "platform/dialogs.h"
#include "platform/programfolder.h"
#include "platform/systemformat.h"
#include "platform/textfile.h"
#include "shell/controlfile.h"
#include "shell/selector.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace hexlet {

namespace {

QString controlFilePath(Selector& s) { return s.folder().filePath(QString::fromLatin1(kControlFileName)); }

// Puts each value into its control as it is read; the controls' own handlers then store it where it belongs.
class ControlsSink final : public ControlFileSink {
public:
    explicit ControlsSink(Selector& s) : s_(s), st_(s.state()) {}
    void setDatabasePath(const QString& path) override
    {
        st_.DatabasePath = path;
        s_.Databasename->setText(path);
    }
    void setSearchField(int n, const QString& field) override
    {
        s_.FieldCombo[n - 1]->setEditText(field);
        st_.SearchField[n - 1] = field;
    }
    void setBrowserPath(const QString& path) override
    {
        st_.BrowserPath = path;
        s_.Browser->setText(path);
    }
    void setViewerPath(const QString& path) override
    {
        st_.ViewerPath = path;
        s_.PDFViewer->setText(path);
    }
    void setEditorPath(const QString& path) override
    {
        st_.EditorPath = path;
        s_.TextEditor->setText(path);
    }
    void setSettingsDir(const QString& dir) override
    {
        st_.SettingsDir = dir;
        s_.SettingsPath->setText(dir);
    }
    void setLibrariesDir(const QString& dir) override
    {
        st_.LibrariesDir = dir;
        s_.LibrariesPath->setText(dir);
    }
    void setFittedName(const QString& name) override
    {
        st_.FittedName = name;
        s_.FitName->setText(name);
    }
    void setNotFittedName(const QString& name) override
    {
        st_.NotFittedName = name;
        s_.OmitName->setText(name);
    }
    void setReplaceQuestionMark(int state) override { Selector::setCheckValue(s_.ReplaceQuestionMark, state); }
    void setReplaceWithSpace(bool space) override { s_.ReplaceQMark[space ? 0 : 1]->setChecked(true); }
    void setUserName(const QString& name) override
    {
        st_.CurrentUserName = name;
        s_.UserName->setText(name);
    }
    void setUpdateField(int index, int state) override { Selector::setCheckValue(s_.updateFieldBoxes()[index], state); }
    void setAutoLoad(bool ticked) override { s_.chkAutoLoadDesign->setChecked(ticked); }
    void setCrossCheck(bool ticked) override { s_.chkCrossCheckParts->setChecked(ticked); }
    void setAssocReportCsv(bool csv) override { s_.TabFileFormat[csv ? 0 : 1]->setChecked(true); }
    void setStartPartsList(bool partsList) override { s_.StartUp[partsList ? 0 : 1]->setChecked(true); }
    void setComplexSearch(bool ticked) override { s_.chkComplexSearch->setChecked(ticked); }
    void setUpdateAttributes(bool ticked) override { s_.chkUpdateAttributes->setChecked(ticked); }

private:
    Selector& s_;
    AppState& st_;
};

ControlValues currentValues(Selector& s, const std::array<QString, 4>& searchFields)
{
    const AppState& st = s.state();
    ControlValues v;
    v.programVersion = st.ProgramVersion;
    v.databasePath = st.DatabasePath;
    v.searchFields = searchFields;
    v.browserPath = st.BrowserPath;
    v.viewerPath = st.ViewerPath;
    v.editorPath = st.EditorPath;
    v.settingsDir = st.SettingsDir;
    v.librariesDir = st.LibrariesDir;
    v.fitName = s.FitName->text();
    v.omitName = s.OmitName->text();
    v.replaceQuestionMark = Selector::checkValue(s.ReplaceQuestionMark);
    v.replaceWithSpace = s.ReplaceQMark[0]->isChecked();
    v.userName = st.CurrentUserName;
    v.autoLoad = Selector::checkValue(s.chkAutoLoadDesign);
    v.crossCheck = Selector::checkValue(s.chkCrossCheckParts);
    v.assocReportCsv = s.TabFileFormat[0]->isChecked();
    v.startPartsList = s.StartUp[0]->isChecked();
    v.complexSearch = Selector::checkValue(s.chkComplexSearch);
    v.updateAttributes = Selector::checkValue(s.chkUpdateAttributes);
    const auto boxes = s.updateFieldBoxes();
    for (size_t i = 0; i < boxes.size(); ++i)
        v.updateFields[i] = Selector::checkValue(boxes[i]);
    return v;
}

}  // namespace

bool databasePathIsValid(const QString& path)
{
    if (path.isEmpty())
        return true;
    if (path.contains(QChar(0)))
        return false;
    // A drive letter names a drive this system does not have.
    if (path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter())
        return false;
    const QFileInfo file(path);
    if (file.exists())
        return true;
    // A file that does not exist passes; the folder it would be in must exist.
    const QFileInfo folder(file.absolutePath());
    return folder.exists() && folder.isDir();
}

void WriteControlFile(Selector& s, const std::array<QString, 4>& searchFields)
{
    AppState& st = s.state();
    st.BrowserPath = s.Browser->text();
    st.ViewerPath = s.PDFViewer->text();
    st.EditorPath = s.TextEditor->text();

    const QDateTime now = QDateTime::currentDateTime();
    const QString lastUpdated = systemShortDate(now.date()) + QStringLiteral(" at ") + systemLongTime(now.time());
    const QStringList lines = controlFileLines(currentValues(s, searchFields), lastUpdated);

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
    s.setWindowTitle(s.windowTitle() + st.ProgramVersion + QStringLiteral("     ") + makerWebAddress());

    const QString path = controlFilePath(s);
    if (!QFileInfo(path).isFile()) {
        st.DatabasePath = s.folder().filePath(QStringLiteral("bwhex.mdb"));
        s.Databasename->setText(st.DatabasePath);
        WriteControlFile(s, s.searchFieldTexts());
        st.DatabaseReady = true;
        return;
    }

    QStringList lines;
    ControlsSink sink(s);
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
