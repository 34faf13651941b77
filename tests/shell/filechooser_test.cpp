// The file chooser: each kind word's dialog, its preset, and the answer after Open and after Cancel.

#include "shell/filechooser.h"

#include "shellwindow.h"

#include <QLineEdit>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace hexlet;
using namespace hexlet::test;

namespace {

// Any file that can be run, whatever its name: programs on this platform have no extension of their own.
const QString kApplications = QStringLiteral("Applications|*");

// One row for each kind word. The word goes to BrowseForFile, and the other fields are what the
// recorded dialog request must then hold.
struct KindCase {
    const char* word;
    QLineEdit* Selector::*box;  // where the preset comes from; null: the caller's own preset
    const char* title;
    // Also settles executablesOnly: the test expects that flag exactly where this equals
    // kApplications.
    QString filter;
    const char* extension;
};

const KindCase kKindCases[] = {
    {"DBName", &Selector::Databasename, "Locate Engineering Database file",
     QStringLiteral("Database files (*.mdb)|*.mdb"), ".mdb"},
    {"PDFViewer", &Selector::PDFViewer, "Locate File Viewer application", kApplications, ""},
    {"Browser", &Selector::Browser, "Locate Web Browser application", kApplications, ""},
    {"TextEditorName", &Selector::TextEditor, "Locate Text Editor application", kApplications, ""},
    {"SourceFileName", nullptr, "Select file to associate with this part",
     QStringLiteral("Internet pages (*.htm; *.html)|*.htm;*.html| PDF Files (*.pdf)|*.pdf| Text files (*.doc; "
                    "*.txt)|*.doc;*.txt"),
     ""},
};

// Throws where a dialog would be shown.
class BrokenDialogs final : public Dialogs {
public:
    // A separate scripted object records the report, so the test can read it although the file
    // dialogs themselves fail.
    ScriptedDialogs messages;
    Answer message(const QString& t, const QString& ti, MessageIcon i, MessageButtons b) override
    {
        return messages.message(t, ti, i, b);
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return {}; }
    std::optional<QString> openFile(const FileDialogRequest&) override { throw std::runtime_error("no dialog"); }
    std::optional<QString> saveFile(const FileDialogRequest&) override { throw std::runtime_error("no dialog"); }
};

}  // namespace

// Runs the chooser twice in one window for each row, first with a file chosen and then cancelled,
// and checks that both requests were set up alike.
TEST(BrowseForFile, EachKindSetsUpItsDialogAndAnswersOpenWithTheFileAndCancelWithThePreset)
{
    for (const KindCase& c : kKindCases) {
        // The word is tried as written and in lower case, because kind words are matched without
        // regard to case.
        for (const QString& word : {QString::fromLatin1(c.word), QString::fromLatin1(c.word).toLower()}) {
            SCOPED_TRACE(word.toStdString());
            ShellWindow w;
            // The kind's own word is part of the preset, for example "/opt/old/DBName.thing", so a
            // preset read from another kind's box would not match.
            const QString preset = QStringLiteral("/opt/old/%1.thing").arg(QString::fromLatin1(c.word));
            if (c.box)
                (w.s.*c.box)->setText(preset);
            // Where a box supplies the preset, the caller's argument must lose to it. If "ignored"
            // were used, the fileName check and the Cancel check below would both fail.
            const QString callerPreset = c.box ? QStringLiteral("ignored") : preset;

            QString result = QStringLiteral("before");
            w.dialogs.answerFile(QStringLiteral("//server/share/other folder/chosen.file"));
            BrowseForFile(w.s, result, word, callerPreset);
            EXPECT_EQ(result, QStringLiteral("//server/share/other folder/chosen.file"));

            // By now result holds the chosen file, so getting the preset back shows that Cancel
            // overwrites the variable and does not merely leave it alone.
            w.dialogs.answerFile(std::nullopt);
            BrowseForFile(w.s, result, word, callerPreset);
            EXPECT_EQ(result, preset);

            // ASSERT stops here on a wrong count, since the loop below would otherwise pass
            // without checking anything on an empty list.
            ASSERT_EQ(w.dialogs.shown().size(), 2u);
            for (const ShownDialog& d : w.dialogs.shown()) {
                EXPECT_EQ(d.kind, ShownDialog::Kind::OpenFile);
                EXPECT_EQ(d.file.title, QString::fromLatin1(c.title));
                EXPECT_EQ(d.file.filter, c.filter);
                EXPECT_EQ(d.file.defaultExtension, QString::fromLatin1(c.extension));
                EXPECT_EQ(d.file.executablesOnly, c.filter == kApplications);
                EXPECT_EQ(d.file.fileName, preset);
                // The preset travels whole in fileName, folder included, and no separate starting
                // folder is given.
                EXPECT_TRUE(d.file.initialFolder.isEmpty());
            }
        }
    }
}

// Leaves out the caller's preset, so the answer to Cancel can come only from the box that belongs
// to the kind.
TEST(BrowseForFile, CancelGivesTheBoxTextWhateverItIs)
{
    ShellWindow w;
    w.s.TextEditor->setText(QStringLiteral("notepad.exe"));
    QString editor;
    w.dialogs.answerFile(std::nullopt);
    BrowseForFile(w.s, editor, QStringLiteral("TextEditorName"));
    EXPECT_EQ(editor, QStringLiteral("notepad.exe"));

    // An empty database box makes Cancel answer nothing selected.
    QString database = QStringLiteral("/old.mdb");
    // The variable starts as "/old.mdb" and must end empty: Cancel replaces an earlier value even
    // when the box has nothing to offer.
    w.dialogs.answerFile(std::nullopt);
    BrowseForFile(w.s, database, QStringLiteral("dbname"));
    EXPECT_EQ(database, QString());
}

// Uses the overload that takes the dialogs and the preset directly, so no window is needed. The
// exception must be caught inside BrowseForFile, or it would end the test.
TEST(BrowseForFile, DialogThatCannotBeShownIsReportedAndTheResultKept)
{
    BrokenDialogs dialogs;
    dialogs.messages.acceptAllMessages();
    QString result = QStringLiteral("/usr/bin/kate");
    BrowseForFile(dialogs, result, QStringLiteral("TextEditorName"), QStringLiteral("other"));
    // Neither the preset "other" nor an empty string may arrive here: a failed dialog differs from
    // Cancel, which would have given the preset.
    EXPECT_EQ(result, QStringLiteral("/usr/bin/kate"));
    ASSERT_EQ(dialogs.messages.shown().size(), 1u);
    EXPECT_EQ(dialogs.messages.shown()[0].text, QStringLiteral("An error occured when browsing for a file"));
    EXPECT_EQ(dialogs.messages.shown()[0].title, QStringLiteral("File Browse Error"));
    EXPECT_EQ(dialogs.messages.shown()[0].icon, MessageIcon::Information);
}
