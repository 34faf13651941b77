/*
 * Runs the browse buttons of the Preferences panel. The application and database handlers have the
 * chosen path written into the application state and then let the preference controls show it; the
 * folder handlers only record which folder is wanted and open the picker. The database handler
 * also has checkDatabaseFile classify the chosen file by its first line. connectPreferenceButtons
 * attaches the handlers and needs the buttons to exist.
 */
#include "shell/preferences.h"

#include "platform/dialogs.h"
#include "platform/enginedb.h"
#include "platform/twips.h"
#include "shell/dirselect.h"
#include "shell/filechooser.h"
#include "shell/preferencecontrols.h"
#include "shell/selector.h"

#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace hexlet {

namespace {

// The fields variable and key must name the same preference: the answer is written through the one
// and shown through the other.
struct ApplicationChoice {
    const char* kind;
    QString Preferences::*variable;
    PreferenceKey key;
    const char* nothingSelected;
};

void chooseApplication(Selector& s, const ApplicationChoice& c)
{
    // The answer goes straight into the variable; an empty one leaves the box as it was.
    QString& chosen = s.state().*c.variable;
    BrowseForFile(s, chosen, QString::fromLatin1(c.kind));
    if (!chosen.isEmpty())
        s.preferenceControls().show(c.key);
    else
        s.dialogs().message(QString::fromLatin1(c.nothingSelected), QStringLiteral("Selection Error"),
                            MessageIcon::Critical);
}

void openFolderPicker(Selector& s, bool forSettings)
{
    // Set before the picker is looked up, so that one already open also serves the new target.
    s.state().DirSelectForSettings = forSettings;
    FrmDirSelect* picker = openDirSelect(s);
    if (!picker)
        picker = new FrmDirSelect(s);
    picker->setWindowTitle(forSettings ? QStringLiteral("Settings file path ") : QStringLiteral("Libraries path "));
    // Level with the path box, to the right of it.
    const QLineEdit* box = forSettings ? s.SettingsPath : s.LibrariesPath;
    picker->move(s.frameGeometry().topLeft() + s.fraPreferences->pos() + box->pos() + QPoint(px(3000), 0));
    picker->show();
    // A picker that is already visible may lie behind other windows, and show alone would not
    // bring it up.
    picker->raise();
    picker->activateWindow();
}

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

}  // namespace

void bntBrowseEditor_Click(Selector& s)
{
    chooseApplication(s, {"TextEditorName", &Preferences::EditorPath, PreferenceKey::EditorPath,
                          "No text editor application selected"});
}

void btnWebBrowser_Click(Selector& s)
{
    chooseApplication(s, {"Browser", &Preferences::BrowserPath, PreferenceKey::BrowserPath,
                          "No Web Browser application selected"});
}

void btnBrowsePDFViewer_Click(Selector& s)
{
    chooseApplication(s, {"PDFViewer", &Preferences::ViewerPath, PreferenceKey::ViewerPath,
                          "No file viewer application selected"});
}

// Reads chunk by chunk until a line end, the end of the file or an early find of the header. A
// read error gives Unreadable even after some chunks were read.
DatabaseFileCheck checkDatabaseFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return DatabaseFileCheck::Unreadable;
    constexpr qint64 kChunk = 64 * 1024;
    // Widens the tested tail of the line beyond the newest chunk. A header with 8 characters at
    // the end of one chunk and 7 at the start of the next still lies whole inside the tail.
    constexpr qsizetype kHeaderLength = 15;  // "SQLite format 3"
    QByteArray line;
    // Tells an empty file, which is Unreadable, from one whose first line is empty, which goes on
    // to the header test.
    bool readAny = false;
    for (;;) {
        const QByteArray chunk = file.read(kChunk);
        // An empty result means either the end of the file or a failed read; only the error state
        // tells them apart.
        if (chunk.isEmpty()) {
            if (file.error() != QFileDevice::NoError)
                return DatabaseFileCheck::Unreadable;
            break;
        }
        readAny = true;
        const auto end = std::find_if(chunk.begin(), chunk.end(), isLineEnd);
        line.append(chunk.constData(), end - chunk.begin());
        if (end != chunk.end())
            break;
        // The engine's header opens its files: most lines need no reading to their end.
        if (EngineDb::hasDatabaseHeader(line.right(chunk.size() + kHeaderLength)))
            return DatabaseFileCheck::Compatible;
    }
    if (!readAny)
        return DatabaseFileCheck::Unreadable;
    return EngineDb::hasDatabaseHeader(line) ? DatabaseFileCheck::Compatible : DatabaseFileCheck::NotCompatible;
}

void BrowseDatabaseName_Click(Selector& s)
{
    AppState& st = s.state();
    BrowseForFile(s, st.DatabasePath, QStringLiteral("DBName"));
    if (st.DatabasePath.isEmpty()) {
        s.dialogs().message(QStringLiteral("No Database name selected"), QStringLiteral("File selection error"),
                            MessageIcon::Critical);
        return;
    }
    // Must come before the test: a file that is not compatible empties the stored path, and
    // showing it afterwards would blank the box. As it is, the box keeps the rejected name.
    s.preferenceControls().show(PreferenceKey::DatabasePath);
    switch (checkDatabaseFile(st.DatabasePath)) {
    case DatabaseFileCheck::Compatible: break;
    case DatabaseFileCheck::NotCompatible:
        s.dialogs().message(QStringLiteral("Selected file is not a compatible database"),
                            QStringLiteral("File Selection Error"), MessageIcon::Critical);
        st.DatabasePath.clear();
        break;
    case DatabaseFileCheck::Unreadable:
        // Unlike the incompatible case, the path stays stored here.
        s.dialogs().message(QStringLiteral("An error occurred locating the database name"),
                            QStringLiteral("File Selection Error"), MessageIcon::Information);
        break;
    }
}

void BrowseSettingsFileDir_Click(Selector& s) { openFolderPicker(s, true); }

void Command4_Click(Selector& s) { openFolderPicker(s, false); }

void connectPreferenceButtons(Selector& s)
{
    // The Selector is the context object, so the connections end with it and the captured
    // reference cannot outlive it.
    const auto on = [&s](QPushButton* button, void (*handler)(Selector&)) {
        QObject::connect(button, &QPushButton::clicked, &s, [&s, handler] { handler(s); });
    };
    on(s.bntBrowseEditor, bntBrowseEditor_Click);
    on(s.btnWebBrowser, btnWebBrowser_Click);
    on(s.btnBrowsePDFViewer, btnBrowsePDFViewer_Click);
    on(s.BrowseDatabaseName, BrowseDatabaseName_Click);
    on(s.BrowseSettingsFileDir, BrowseSettingsFileDir_Click);
    on(s.Command4, Command4_Click);
}

}  // namespace hexlet
