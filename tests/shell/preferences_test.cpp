// The Preferences panel through the real main window: the "..." buttons, the database file test, the variant name
// check and the report format options.

#include "shell/preferences.h"

#include "shell/controlfile.h"
#include "shellwindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace hexlet;
using namespace hexlet::test;

namespace {

// Sends a mouse press and release to the middle of the button, so the handler runs by the same
// route as a user's click.
void click(QAbstractButton* b) { QTest::mouseClick(b, Qt::LeftButton); }

// Ties one "..." button to the box it fills, the AppState value behind that box, and the two texts
// its dialogs must show. The member pointers let one test body serve all the rows on a fresh
// window.
struct ApplicationButton {
    QPushButton* Selector::*button;
    QLineEdit* Selector::*box;
    QString AppState::*variable;
    const char* title;
    const char* nothingSelected;
};

const ApplicationButton kApplicationButtons[] = {
    {&Selector::bntBrowseEditor, &Selector::TextEditor, &AppState::EditorPath, "Locate Text Editor application",
     "No text editor application selected"},
    {&Selector::btnWebBrowser, &Selector::Browser, &AppState::BrowserPath, "Locate Web Browser application",
     "No Web Browser application selected"},
    {&Selector::btnBrowsePDFViewer, &Selector::PDFViewer, &AppState::ViewerPath, "Locate File Viewer application",
     "No file viewer application selected"},
};

// Line numbers count from 1, so 5 reads index 4. The file is read anew at each call and shows what
// is on disk at that moment. A number past the end gives an empty string, which makes a comparison
// fail instead of crashing.
QString controlLine(const ShellWindow& w, int number)
{
    return QString::fromUtf8(w.dir.read(QString::fromLatin1(kControlFileName))).split(QStringLiteral("\r\n")).value(number - 1);
}

}  // namespace

// Choosing must change box and value together. Cancel must look the same as choosing the box's
// present text again.
TEST(PreferencesButtons, ApplicationChosenGoesIntoTheBoxAndCancelChangesNothing)
{
    for (const ApplicationButton& b : kApplicationButtons) {
        SCOPED_TRACE(b.title);
        ShellWindow w;
        QLineEdit* box = w.s.*b.box;
        box->setText(QStringLiteral("old-program"));

        // Answers are queued before the click, because the handler shows its dialogs and finishes
        // before click() returns.
        w.dialogs.answerFile(QStringLiteral("/opt/apps/new program"));
        click(w.s.*b.button);
        EXPECT_EQ(box->text(), QStringLiteral("/opt/apps/new program"));
        EXPECT_EQ(w.state.*b.variable, QStringLiteral("/opt/apps/new program"));
        ASSERT_EQ(w.dialogs.shown().size(), 1u);
        EXPECT_EQ(w.dialogs.shown()[0].file.title, QString::fromLatin1(b.title));
        // The box's text is offered as the preset, which is also why Cancel below can give it
        // back.
        EXPECT_EQ(w.dialogs.shown()[0].file.fileName, QStringLiteral("old-program"));

        // A second choice cancelled gives the box's text back: nothing changes and nothing is said.
        w.dialogs.clear();
        w.dialogs.answerFile(std::nullopt);
        click(w.s.*b.button);
        EXPECT_EQ(box->text(), QStringLiteral("/opt/apps/new program"));
        EXPECT_EQ(w.state.*b.variable, QStringLiteral("/opt/apps/new program"));
        // The record was cleared above, so this one entry is the cancelled file dialog, with no
        // message after it.
        EXPECT_EQ(w.dialogs.shown().size(), 1u);
    }
}

// An empty answer empties the value but not the box, so the two are out of step until a panel
// switch takes the box's text again.
TEST(PreferencesButtons, EmptyApplicationAnswerIsReportedAndTheBoxKeptUntilThePanelSwitch)
{
    for (const ApplicationButton& b : kApplicationButtons) {
        SCOPED_TRACE(b.title);
        ShellWindow w;
        QLineEdit* box = w.s.*b.box;
        box->setText(QStringLiteral("kept"));
        // An empty string is an answer with no name in it. Using std::nullopt here would mean
        // Cancel, which would return "kept" and report nothing.
        w.dialogs.answerFile(QString());
        w.dialogs.answerMessage(Answer::Ok);
        click(w.s.*b.button);
        // Entry 0 is the file dialog and entry 1 the message; ASSERT guards the indexing that
        // follows.
        ASSERT_EQ(w.dialogs.shown().size(), 2u);
        EXPECT_EQ(w.dialogs.shown()[1].text, QString::fromLatin1(b.nothingSelected));
        EXPECT_EQ(w.dialogs.shown()[1].title, QStringLiteral("Selection Error"));
        EXPECT_EQ(w.dialogs.shown()[1].icon, MessageIcon::Critical);
        EXPECT_EQ(box->text(), QStringLiteral("kept"));
        EXPECT_EQ(w.state.*b.variable, QString());
        // The panel switch copies the box back before it writes the control file.
        w.s.selectTab(Selector::TabAbout);
        EXPECT_EQ(w.state.*b.variable, QStringLiteral("kept"));

        // Cancel with an empty box is an empty answer too.
        box->clear();
        w.dialogs.clear();
        // With the box cleared, the preset that Cancel returns is itself empty, so this takes the
        // same path as the empty answer above.
        w.dialogs.answerFile(std::nullopt);
        w.dialogs.answerMessage(Answer::Ok);
        click(w.s.*b.button);
        ASSERT_EQ(w.dialogs.shown().size(), 2u);
        EXPECT_EQ(w.dialogs.shown()[1].text, QString::fromLatin1(b.nothingSelected));
    }
}

// Covers the three outcomes of the file test after a choice: compatible, not compatible and
// unreadable. Only the incompatible file empties DatabasePath; an unreadable one is reported, yet
// its path is kept.
TEST(PreferencesButtons, DatabaseFileIsTestedForTheEngineHeader)
{
    struct Case {
        const char* name;
        std::optional<QByteArray> bytes;  // no value: the file does not exist
        const char* message;              // null: no message
        const char* title;
        MessageIcon icon;
        // Whether DatabasePath holds the chosen path afterwards; false means it must be empty. The
        // box is no guide to this, as it shows the path either way.
        bool pathKept;
    };
    // The notes.txt row has the accepted header only on its second line, so it also shows that the
    // button's test looks no further than the first. The empty and the missing file share one
    // message and one outcome.
    const Case cases[] = {
        {"engineering.mdb", std::nullopt, nullptr, nullptr, MessageIcon::None, true},  // a real database, made below
        {"notes.txt", QByteArray("Standard Jet DB\r\nSQLite format 3\r\n"), "Selected file is not a compatible database",
         "File Selection Error", MessageIcon::Critical, false},
        {"empty.mdb", QByteArray(), "An error occurred locating the database name", "File Selection Error",
         MessageIcon::Information, true},
        {"missing.mdb", std::nullopt, "An error occurred locating the database name", "File Selection Error",
         MessageIcon::Information, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShellWindow w;
        const QString path = w.dir.file(QString::fromLatin1(c.name));
        // This row has no bytes, like the missing file, so it is picked out by name before the
        // bytes are looked at.
        if (QByteArray(c.name) == "engineering.mdb")
            w.dir.newDatabase(QString::fromLatin1(c.name));
        else if (c.bytes)
            w.dir.write(QString::fromLatin1(c.name), *c.bytes);
        // Box and value are set separately because this box does not store its text in
        // DatabasePath, unlike the application boxes.
        w.s.Databasename->setText(QStringLiteral("/old/bwhex.mdb"));
        w.state.DatabasePath = QStringLiteral("/old/bwhex.mdb");

        w.dialogs.answerFile(path);
        // An answer is queued only where a message is expected; the count below then separates the
        // silent case, 1 dialog, from the reported ones, 2.
        if (c.message)
            w.dialogs.answerMessage(Answer::Ok);
        click(w.s.BrowseDatabaseName);

        const auto& shown = w.dialogs.shown();
        ASSERT_EQ(shown.size(), c.message ? 2u : 1u);
        EXPECT_EQ(shown[0].file.title, QStringLiteral("Locate Engineering Database file"));
        EXPECT_EQ(shown[0].file.fileName, QStringLiteral("/old/bwhex.mdb"));
        if (c.message) {
            EXPECT_EQ(shown[1].text, QString::fromLatin1(c.message));
            EXPECT_EQ(shown[1].title, QString::fromLatin1(c.title));
            EXPECT_EQ(shown[1].icon, c.icon);
        }
        // The box shows the chosen name even when it is refused.
        EXPECT_EQ(w.s.Databasename->text(), path);
        // Both outcomes differ from the "/old/bwhex.mdb" set above, so a handler that left the
        // value alone would fail in every row.
        EXPECT_EQ(w.state.DatabasePath, c.pathKept ? path : QString());
    }
}

// Cancel returns the box's text, here empty, and that counts as no choice. It is reported and the
// earlier path is lost, although the user only cancelled.
TEST(PreferencesButtons, NoDatabaseChosenIsReported)
{
    ShellWindow w;
    // A value is set so that the check for an empty path at the end shows a change and not just
    // the starting state.
    w.state.DatabasePath = QStringLiteral("/old/bwhex.mdb");
    w.dialogs.answerFile(std::nullopt);  // with an empty box
    w.dialogs.answerMessage(Answer::Ok);
    click(w.s.BrowseDatabaseName);
    ASSERT_EQ(w.dialogs.shown().size(), 2u);
    EXPECT_EQ(w.dialogs.shown()[1].text, QStringLiteral("No Database name selected"));
    EXPECT_EQ(w.dialogs.shown()[1].title, QStringLiteral("File selection error"));
    EXPECT_EQ(w.dialogs.shown()[1].icon, MessageIcon::Critical);
    EXPECT_EQ(w.state.DatabasePath, QString());
    EXPECT_EQ(w.s.Databasename->text(), QString());
}

// Follows one path through its three holders: the box, DatabasePath and the control file. The
// button changes the first two, typing changes only the box, and a panel switch writes the value
// to the file.
TEST(PreferencesButtons, ChosenDatabaseIsSavedAtThePanelSwitchAndTypingChangesNothing)
{
    ShellWindow w;
    const QString old = w.dir.newDatabase(QStringLiteral("old.mdb"));
    // Opened so that the test can see that choosing another file does not close the database in
    // use.
    ASSERT_TRUE(w.state.EngineeringDb.open(old));
    w.state.DatabasePath = old;
    // The panel is already in front, but selecting it again still writes the file, which gives the
    // old path as a starting point on disk.
    w.s.selectTab(Selector::TabPreferences);
    EXPECT_EQ(controlLine(w, 5), QStringLiteral("DBName=") + old);

    const QString chosen = w.dir.newDatabase(QStringLiteral("new.mdb"));
    w.dialogs.answerFile(chosen);
    click(w.s.BrowseDatabaseName);
    EXPECT_EQ(w.state.DatabasePath, chosen);
    // The open database stays as it was and the file is written only at the next panel switch.
    EXPECT_TRUE(w.state.EngineeringDb.isOpen());
    // Value and file differ on purpose at this point: the value is already the new path, while the
    // file still names the old one.
    EXPECT_EQ(controlLine(w, 5), QStringLiteral("DBName=") + old);

    // Makes the box differ from DatabasePath, so the next two switches can show which of them is
    // saved and which is overwritten.
    QTest::keyClicks(w.s.Databasename, QStringLiteral("typed"));
    EXPECT_EQ(w.state.DatabasePath, chosen);
    w.s.selectTab(Selector::TabSelector);
    EXPECT_EQ(controlLine(w, 5), QStringLiteral("DBName=") + chosen);
    w.s.selectTab(Selector::TabImportExport);
    // The typed letters are gone: the box has been filled again from the value, not the value from
    // the box.
    EXPECT_EQ(w.s.Databasename->text(), chosen);
}

// Calls the check directly, without a window. The header may stand anywhere in the first line, in
// upper or lower case; a file that yields no bytes is Unreadable, not NotCompatible.
TEST(PreferencesFile, FirstLineTest)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        DatabaseFileCheck check;
    };
    // Puts 102400 letters before the header, so the search must go on through a long first line
    // and not stop after a fixed opening part.
    const QByteArray longLine = QByteArray(100 * 1024, 'x') + "SQLite format 3";
    // Rows with zero bytes give their length, 21 and 19, because QByteArray would otherwise stop
    // at the first zero. The split row has 65531 letters, so the first 64 KiB end after "SQLit"
    // and "e format 3" falls in the next. A search that forgot the end of the previous chunk would
    // miss it. A line feed or a carriage return alone ends the first line.
    const Case cases[] = {
        {"header at the start", QByteArray("SQLite format 3\0\x10\0\x01\x01\n", 21), DatabaseFileCheck::Compatible},
        {"header in other letters", "  sqlite FORMAT 3 text", DatabaseFileCheck::Compatible},
        {"header far along the first line", longLine + "\nmore", DatabaseFileCheck::Compatible},
        {"header split over two chunks", QByteArray(64 * 1024 - 5, 'x') + "SQLite format 3", DatabaseFileCheck::Compatible},
        {"header after a line feed", "Jet\nSQLite format 3", DatabaseFileCheck::NotCompatible},
        {"header after a carriage return", "Jet\rSQLite format 3", DatabaseFileCheck::NotCompatible},
        {"empty first line", "\r\nSQLite format 3", DatabaseFileCheck::NotCompatible},
        {"the original engine's header", QByteArray("\0\x01\0\0Standard Jet DB", 19), DatabaseFileCheck::NotCompatible},
        {"empty file", "", DatabaseFileCheck::Unreadable},
    };
    TestFolder dir;
    // The same file name is written again for each row, so a row sees only its own bytes.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write(QStringLiteral("f"), c.bytes);
        EXPECT_EQ(checkDatabaseFile(dir.file(QStringLiteral("f"))), c.check);
    }
    EXPECT_EQ(checkDatabaseFile(dir.file(QStringLiteral("missing"))), DatabaseFileCheck::Unreadable);
    // A folder exists but cannot be read as a file, and it gets the same result as a missing one.
    EXPECT_EQ(checkDatabaseFile(dir.path()), DatabaseFileCheck::Unreadable);
}

// The complaint depends on the whole text, not on the characters in it: "." is refused, while ".."
// and ".a" pass. It is only a warning, since the text is neither removed nor put back.
TEST(PreferencesBoxes, OnlyAFullStopOrASpaceAloneIsComplainedAboutAndTheTextStays)
{
    struct Case {
        const char* text;
        bool complained;
    };
    const Case cases[] = {{".", true}, {" ", true}, {".a", false}, {"..", false}, {"  ", false},
                          {"", false},  {"Fit", false}, {" .", false}};
    for (const bool fitted : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(fitted ? "FitName " : "OmitName ") + "'" + c.text + "'");
            ShellWindow w;
            QLineEdit* box = fitted ? w.s.FitName : w.s.OmitName;
            // QLineEdit signals a change only when the text differs. FitName starts as "Fit", so
            // without this step the "Fit" row would set the same text and run no check at all.
            box->setText(QStringLiteral("x"));
            // The other rows queue no answer, as no message may appear for them.
            if (c.complained)
                w.dialogs.answerMessage(Answer::Ok);
            box->setText(QString::fromLatin1(c.text));
            if (c.complained)
                w.expectOneMessage(QStringLiteral("Invalid characters, please enter alpha-numeric characters only"),
                                   QStringLiteral("Data Error"), MessageIcon::Information);
            else
                EXPECT_TRUE(w.dialogs.shown().empty());
            EXPECT_EQ(box->text(), QString::fromLatin1(c.text));
            // Nothing is stored until the panel switch.
            EXPECT_EQ(fitted ? w.state.FittedName : w.state.NotFittedName,
                      fitted ? QStringLiteral("Fit") : QStringLiteral("Not-Fitted"));
        }
    }

    // Typed, the check runs at every key.
    ShellWindow w;
    // An empty box raises no complaint, so clearing it uses up none of the answers.
    w.s.FitName->clear();
    w.dialogs.answerMessage(Answer::Ok);
    // The first key makes the text ".", which is complained about; the second makes it ".A", which
    // is not. Hence one message for two keys, and the full stop is still there for the second key
    // to follow.
    QTest::keyClicks(w.s.FitName, QStringLiteral(".A"));
    EXPECT_EQ(w.dialogs.shown().size(), 1u);
    EXPECT_EQ(w.s.FitName->text(), QStringLiteral(".A"));
}

// Goes there and back, because the width box must be disabled again when the first option returns,
// not just enabled once.
TEST(PreferencesBoxes, ColumnFormatEnablesTheWidthBox)
{
    ShellWindow w;
    EXPECT_FALSE(w.s.TabFieldWidth->isEnabled());
    click(w.s.TabFileFormat[1]);
    EXPECT_TRUE(w.s.TabFieldWidth->isEnabled());
    click(w.s.TabFileFormat[0]);
    EXPECT_FALSE(w.s.TabFieldWidth->isEnabled());
}

// These boxes store their text as it changes, with no panel switch. Databasename is not among
// them, since what is typed there must not become the database's path.
TEST(PreferencesBoxes, EachBoxFeedsItsVariableAtEveryChange)
{
    struct Case {
        QLineEdit* Selector::*box;
        QString AppState::*variable;
    };
    const Case cases[] = {
        {&Selector::TextEditor, &AppState::EditorPath},   {&Selector::Browser, &AppState::BrowserPath},
        {&Selector::PDFViewer, &AppState::ViewerPath},    {&Selector::SettingsPath, &AppState::SettingsDir},
        {&Selector::LibrariesPath, &AppState::LibrariesDir}, {&Selector::UserName, &AppState::CurrentUserName},
    };
    // One window serves all the rows, which works because each row clears its own box first and
    // leaves it empty.
    ShellWindow w;
    for (const Case& c : cases) {
        QLineEdit* box = w.s.*c.box;
        box->clear();
        QTest::keyClicks(box, QStringLiteral("ab c"));
        EXPECT_EQ(w.state.*c.variable, QStringLiteral("ab c")) << box->objectName().toStdString();
        box->clear();
        // Clearing is a change too: the value must become empty and not keep the last text typed.
        EXPECT_EQ(w.state.*c.variable, QString()) << box->objectName().toStdString();
    }
}
