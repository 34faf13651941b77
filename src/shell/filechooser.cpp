/*
 * Turns a kind word into an open dialog and hands back the file chosen. The overload taking the
 * Selector finds the preset in the matching Preferences box and passes it to the one taking
 * Dialogs, which fills the request from the table of kinds and shows the dialog.
 */
#include "shell/filechooser.h"

#include "platform/dialogs.h"
#include "shell/selector.h"

#include <QLineEdit>
#include <exception>

namespace hexlet {

namespace {

// Programs on this platform are the files that can be run, whatever their names; no extension is added.
const QString kApplications = QStringLiteral("Applications|*");

// Each row follows the field order of FileKind. kApplications must stay defined above the table,
// since objects in one source file are initialised in the order they are written.
const FileKind kKinds[] = {
    {QStringLiteral("DBName"), QStringLiteral("Locate Engineering Database file"),
     QStringLiteral("Database files (*.mdb)|*.mdb"), QStringLiteral(".mdb"), false},
    {QStringLiteral("PDFViewer"), QStringLiteral("Locate File Viewer application"), kApplications, QString(), true},
    {QStringLiteral("Browser"), QStringLiteral("Locate Web Browser application"), kApplications, QString(), true},
    {QStringLiteral("TextEditorName"), QStringLiteral("Locate Text Editor application"), kApplications, QString(),
     true},
    {QStringLiteral("SourceFileName"), QStringLiteral("Select file to associate with this part"),
     QStringLiteral("Internet pages (*.htm; *.html)|*.htm;*.html| PDF Files (*.pdf)|*.pdf| Text files (*.doc; "
                    "*.txt)|*.doc;*.txt"),
     QString(), false},
};

}  // namespace

// The pointer leads into the static table, so it stays valid while the program runs and must not
// be deleted.
const FileKind* findFileKind(const QString& kindWord)
{
    for (const FileKind& k : kKinds)
        if (k.word.compare(kindWord, Qt::CaseInsensitive) == 0)
            return &k;
    return nullptr;
}

void BrowseForFile(Dialogs& dialogs, QString& result, const QString& kindWord, const QString& preset)
{
    try {
        FileDialogRequest request;
        if (const FileKind* kind = findFileKind(kindWord)) {
            request.title = kind->title;
            request.filter = kind->filter;
            request.defaultExtension = kind->defaultExtension;
            request.executablesOnly = kind->executables;
            // The preset is used for known kinds only; for an unknown word the request keeps its
            // initial values.
            request.fileName = preset;
        }
        // No value from openFile means the dialog was cancelled, and the request's own file name
        // is the answer. The assignment happens after openFile returns, so an exception from it
        // leaves `result` untouched.
        result = dialogs.openFile(request).value_or(request.fileName);
    } catch (const std::exception&) {
        dialogs.message(QStringLiteral("An error occured when browsing for a file"), QStringLiteral("File Browse Error"),
                        MessageIcon::Information);
    }
}

void BrowseForFile(Selector& s, QString& result, const QString& kindWord, const QString& sourceFilePreset)
{
    QString preset;
    if (const FileKind* kind = findFileKind(kindWord)) {
        // The table's spelling is compared, not the caller's: "dbname" finds the "DBName" row, and
        // the exact comparisons here then match. A new kind with its own box needs a branch here,
        // or it gets sourceFilePreset.
        if (kind->word == QLatin1String("DBName"))
            preset = s.Databasename->text();
        else if (kind->word == QLatin1String("PDFViewer"))
            preset = s.PDFViewer->text();
        else if (kind->word == QLatin1String("Browser"))
            preset = s.Browser->text();
        else if (kind->word == QLatin1String("TextEditorName"))
            preset = s.TextEditor->text();
        else
            preset = sourceFilePreset;
    }
    BrowseForFile(s.dialogs(), result, kindWord, preset);
}

}  // namespace hexlet
