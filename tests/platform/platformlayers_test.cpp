// Text files, the single-instance check, the program folder and the file dialogs' set-up.

#include "platform/dialogs.h"
#include "platform/programfolder.h"
#include "platform/singleinstance.h"
#include "platform/textfile.h"
#include "qtprint.h"
#include "testfolder.h"

#include <QDir>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QListView>
#include <QSignalSpy>
#include <gtest/gtest.h>

using namespace hexlet;
using namespace hexlet::test;

// Checks these helpers against real files in a TestFolder and real Qt dialogs. Text goes from
// bytes through decodeText to splitLines, or out through writeTextLines and back. The dialog tests
// fill a FileDialogRequest, let setUpFileDialog apply it and read the QFileDialog's settings back.
// The last two tests go further: programsListedIn shows such a dialog, waits for its folder to
// load and returns the names in its view, so they judge what a user would see.
TEST(TextFile, ReadsEveryLineEndAndBothEncodings)
{
    // A line end closes a line and starts no new one: "a\r\nb\r\n" gives two lines, while the
    // doubled end in "a\r\n\r\nb\n" keeps the empty line between. A UTF-8 byte order mark is not
    // part of the first line. In the last case E9 followed by a space is not valid UTF-8, so the
    // bytes are read as Windows-1252, where 80 is the euro sign. The literals are split because a
    // hex escape would otherwise take in the "5" or the "caf" after it.
    struct Case {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"a\r\nb\r\n", {"a", "b"}},
        {"a\nb", {"a", "b"}},
        {"a\rb\r", {"a", "b"}},
        {"a\r\n\r\nb\n", {"a", "", "b"}},
        {"", {}},
        {"\xEF\xBB\xBF" "caf\xC3\xA9\r\n", {QStringLiteral("café")}},
        {"caf\xE9 \x80" "5\r\n", {QStringLiteral("café €5")}},  // Windows-1252
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitLines(decodeText(c.bytes)), c.lines) << c.bytes.toStdString();
}

TEST(TextFile, WritesCrLfAndReadsBack)
{
    TestFolder dir;
    const QString path = dir.file(QStringLiteral("out.txt"));
    ASSERT_TRUE(writeTextLines(path, {QStringLiteral("one"), QString(), QStringLiteral("Ω three")}));
    // A null string still takes a line of its own, hence the two CR LF pairs in a row. The text is
    // UTF-8 (CE A9 is the omega) with no byte order mark, and the last line is ended too.
    EXPECT_EQ(dir.read(QStringLiteral("out.txt")), QByteArray("one\r\n\r\n\xCE\xA9 three\r\n"));
    QStringList back;
    ASSERT_TRUE(readTextLines(path, &back));
    // The null string compares equal to the empty line read back, since Qt's comparison does not
    // tell null from empty.
    EXPECT_EQ(back, (QStringList{QStringLiteral("one"), QString(), QStringLiteral("Ω three")}));
    // A folder that does not exist cannot take the file.
    EXPECT_FALSE(writeTextLines(dir.file(QStringLiteral("none/out.txt")), {QStringLiteral("x")}));
    EXPECT_FALSE(readTextLines(dir.file(QStringLiteral("none/out.txt")), &back));
}

TEST(SingleInstance, SecondHolderOfTheLockSeesTheFirst)
{
    TestFolder dir;
    const QString lock = dir.file(QStringLiteral("hexlet.lock"));
    LockFileInstance first(lock);
    EXPECT_FALSE(first.anotherInstanceRunning());
    {
        // The second instance lives only inside this block, so the check after it also covers what
        // its destruction does to the first one's answer.
        LockFileInstance second(lock);
        EXPECT_TRUE(second.anotherInstanceRunning());
    }
    // The first keeps its lock and its answer.
    EXPECT_FALSE(first.anotherInstanceRunning());
}

TEST(ProgramFolder, FilePathUsesThePlatformSeparator)
{
    EXPECT_EQ(ProgramFolder(QStringLiteral("/opt/hexlet")).filePath(QStringLiteral("bwhex.hlp")),
              QStringLiteral("/opt/hexlet") + QDir::separator() + QStringLiteral("bwhex.hlp"));
    // A trailing slash in the folder is not doubled.
    EXPECT_EQ(ProgramFolder(QStringLiteral("/opt/hexlet/")).filePath(QStringLiteral("BWHEX.INI")),
              QStringLiteral("/opt/hexlet/BWHEX.INI"));
}

TEST(FileDialogs, EachFilterCaptionIsShownOnceAndProgramsAreListedWhateverTheirNames)
{
    // The caption already names its pattern, so the pattern is not appended again; the bare
    // "Applications" of the next check does get its "(*)".
    EXPECT_EQ(qtNameFilters(QStringLiteral("Database files (*.mdb)|*.mdb")), QStringList{"Database files (*.mdb)"});
    EXPECT_EQ(qtNameFilters(QStringLiteral("Applications|*")), QStringList{"Applications (*)"});
    // Qt separates the patterns of one filter with spaces, so the semicolons go, and the space
    // before the second caption is trimmed.
    EXPECT_EQ(qtNameFilters(QStringLiteral("Internet pages (*.htm; *.html)|*.htm;*.html| PDF Files (*.pdf)|*.pdf")),
              (QStringList{"Internet pages (*.htm *.html)", "PDF Files (*.pdf)"}));

    QFileDialog programs;
    FileDialogRequest request;
    request.title = QStringLiteral("Locate Web Browser application");
    request.filter = QStringLiteral("Applications|*");
    request.executablesOnly = true;
    setUpFileDialog(programs, request);
    EXPECT_EQ(programs.nameFilters(), QStringList{"Applications (*)"});
    EXPECT_TRUE(programs.defaultSuffix().isEmpty()) << "no extension is added to a chosen name";
    EXPECT_TRUE(programs.filter() & QDir::Files);
    // AllDirs lists folders whatever the name filters say, so the user can still walk to a program
    // elsewhere.
    EXPECT_TRUE(programs.filter() & QDir::AllDirs);
    EXPECT_TRUE(programs.testOption(QFileDialog::DontUseNativeDialog));

    QFileDialog databases;
    // The same request is used again, so executablesOnly has to be switched off by hand below; the
    // title stays as it was.
    request.filter = QStringLiteral("Database files (*.mdb)|*.mdb");
    request.defaultExtension = QStringLiteral(".mdb");
    request.executablesOnly = false;
    setUpFileDialog(databases, request);
    EXPECT_EQ(databases.defaultSuffix(), QStringLiteral("mdb"));
    // With the Executable filter on, a database without the execute permission would not be
    // listed.
    EXPECT_FALSE(databases.filter() & QDir::Executable);
}

namespace {

// What the programs dialog lists in `folder` once the folder is loaded: the names its file view shows.
QStringList programsListedIn(const QString& folder)
{
    QFileDialog dialog;
    FileDialogRequest request;
    request.title = QStringLiteral("Locate Text Editor application");
    request.filter = QStringLiteral("Applications|*");
    request.executablesOnly = true;
    request.initialFolder = folder;
    setUpFileDialog(dialog, request);
    // These children exist only in Qt's own widget dialog, and "listView" is the name Qt gives the
    // view, so a native dialog would end in the failure below.
    auto* files = dialog.findChild<QFileSystemModel*>();
    auto* view = dialog.findChild<QListView*>(QStringLiteral("listView"));
    if (!files || !view) {
        // ASSERT macros return without a value and cannot be used in a function that returns a
        // list.
        ADD_FAILURE() << "the dialog has no file model or list view";
        return {};
    }
    // The model reads folders in a thread of its own and reports each by a signal. The spy records
    // only what comes after its creation, so it is made before the dialog is shown.
    QSignalSpy loaded(files, &QFileSystemModel::directoryLoaded);
    dialog.show();
    const QString wanted = QDir(folder).absolutePath();
    QElapsedTimer waited;
    waited.start();
    // The model may report other folders as well, so only a signal for the wanted path counts.
    // Both paths are made absolute first, so a trailing slash makes no difference.
    const auto isLoaded = [&] {
        for (const QList<QVariant>& args : loaded)
            if (QDir(args.at(0).toString()).absolutePath() == wanted)
                return true;
        return false;
    };
    // Each wait returns at the first signal or after 100 ms, and the elapsed time ends the loop
    // after about ten seconds if the folder never loads.
    while (!isLoaded() && waited.elapsed() < 10000)
        loaded.wait(100);
    EXPECT_TRUE(isLoaded()) << folder.toStdString();
    QCoreApplication::processEvents();
    QStringList listed;
    // Rows are counted below the view's root index; without it rowCount would count the top level
    // of the model instead of the folder.
    const QModelIndex root = view->rootIndex();
    for (int i = 0; i < view->model()->rowCount(root); ++i)
        listed << view->model()->index(i, 0, root).data().toString();
    return listed;
}

}  // namespace

TEST(FileDialogs, TheProgramsDialogListsTheFoldersAndTheProgramsOfTheFolderShown)
{
    TestFolder dir;
    const QFileDevice::Permissions runnable =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    for (const char* name : {"firefox", "tool.exe", ".hidden-tool"}) {
        dir.write(QString::fromLatin1(name), "#!/bin/sh\n");
        ASSERT_TRUE(QFile::setPermissions(dir.file(QString::fromLatin1(name)), runnable));
    }
    dir.write(QStringLiteral("notes.txt"), "text");
    dir.write(QStringLiteral("viewer.exe"), "not runnable, whatever its name");
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("bin")));
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("firefox")), dir.file(QStringLiteral("browser"))));
    ASSERT_TRUE(QFile::link(dir.file(QStringLiteral("notes.txt")), dir.file(QStringLiteral("notes-link"))));
    // Left out are the hidden tool, the two files without the execute permission and the link to
    // one of them. The link "browser" is listed because its target can be run.
    EXPECT_EQ(programsListedIn(dir.path()).join(u' '), QStringLiteral("bin browser firefox tool.exe"));
    {  // The program in the box is the dialog's file name.
        QFileDialog dialog;
        FileDialogRequest request;
        request.filter = QStringLiteral("Applications|*");
        request.executablesOnly = true;
        request.fileName = dir.file(QStringLiteral("firefox"));
        setUpFileDialog(dialog, request);
        EXPECT_EQ(dialog.selectedFiles(), QStringList{request.fileName});
    }

    const QStringList root = programsListedIn(QStringLiteral("/"));
    EXPECT_TRUE(root.contains(QStringLiteral("usr")) && root.contains(QStringLiteral("tmp")))
        << root.join(u' ').toStdString();
    // A system folder full of programs; on failure only the count is printed, as the list would be
    // long.
    const QStringList bin = programsListedIn(QStringLiteral("/usr/bin"));
    EXPECT_TRUE(bin.contains(QStringLiteral("env")) && bin.contains(QStringLiteral("sh"))) << bin.size();
}

TEST(FileDialogs, TheProgramsDialogListsFoldersFirstThenNamesAsTheyRead)
{
    // As every other file dialog orders them: folders first, then names ignoring case.
    TestFolder dir;
    for (const char* name : {"Zeta", "alpha", "beta"}) {
        dir.write(QString::fromLatin1(name), "#!/bin/sh\n");
        ASSERT_TRUE(QFile::setPermissions(dir.file(QString::fromLatin1(name)),
                                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }
    for (const char* name : {"sub", "Apps"})
        ASSERT_TRUE(QDir(dir.path()).mkpath(QString::fromLatin1(name)));
    // Sorting by character code would put "Zeta" before "alpha", and sorting without regard to
    // folders would put "alpha" before "Apps".
    EXPECT_EQ(programsListedIn(dir.path()).join(u' '), QStringLiteral("Apps sub alpha beta Zeta"));
}
