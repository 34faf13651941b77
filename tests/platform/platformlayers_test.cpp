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
#include <gtest/gtest.h>

using namespace hexlet;
using namespace hexlet::test;

TEST(TextFile, ReadsEveryLineEndAndBothEncodings)
{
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
    EXPECT_EQ(dir.read(QStringLiteral("out.txt")), QByteArray("one\r\n\r\n\xCE\xA9 three\r\n"));
    QStringList back;
    ASSERT_TRUE(readTextLines(path, &back));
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
    EXPECT_EQ(ProgramFolder(QStringLiteral("/opt/hexlet/")).filePath(QStringLiteral("BWHEX.INI")),
              QStringLiteral("/opt/hexlet/BWHEX.INI"));
}

TEST(FileDialogs, EachFilterCaptionIsShownOnceAndProgramsAreListedWhateverTheirNames)
{
    EXPECT_EQ(qtNameFilters(QStringLiteral("Database files (*.mdb)|*.mdb")), QStringList{"Database files (*.mdb)"});
    EXPECT_EQ(qtNameFilters(QStringLiteral("Applications|*")), QStringList{"Applications (*)"});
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
    EXPECT_TRUE(programs.filter() & QDir::Executable);
    EXPECT_TRUE(programs.filter() & QDir::Files);
    EXPECT_TRUE(programs.filter() & QDir::AllDirs);
    EXPECT_TRUE(programs.testOption(QFileDialog::DontUseNativeDialog));

    QFileDialog databases;
    request.filter = QStringLiteral("Database files (*.mdb)|*.mdb");
    request.defaultExtension = QStringLiteral(".mdb");
    request.executablesOnly = false;
    setUpFileDialog(databases, request);
    EXPECT_EQ(databases.defaultSuffix(), QStringLiteral("mdb"));
    EXPECT_FALSE(databases.filter() & QDir::Executable);
}

TEST(FileDialogs, TheProgramsDialogListsRunnableFilesOnly)
{
    TestFolder dir;
    dir.write(QStringLiteral("firefox"), "#!/bin/sh\n");
    dir.write(QStringLiteral("notes.txt"), "text");
    dir.write(QStringLiteral("tool.exe"), "text");
    ASSERT_TRUE(QFile::setPermissions(dir.file(QStringLiteral("firefox")),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    QFileDialog dialog;
    FileDialogRequest request;
    request.filter = QStringLiteral("Applications|*");
    request.executablesOnly = true;
    request.fileName = dir.file(QStringLiteral("firefox"));
    setUpFileDialog(dialog, request);
    auto* model = dialog.findChild<QFileSystemModel*>();
    ASSERT_TRUE(model);
    const QModelIndex folder = model->index(dir.path());
    QElapsedTimer waited;
    waited.start();
    while (model->rowCount(folder) == 0 && waited.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QStringList listed;
    for (int i = 0; i < model->rowCount(folder); ++i)
        listed << model->index(i, 0, folder).data().toString();
    EXPECT_EQ(listed, QStringList{"firefox"});
}
