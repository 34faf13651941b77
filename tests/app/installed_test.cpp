// The program installed as Linux programs are: where its folder cannot be written, its control file, default
// database and help file live in the user's configuration folder.

#include "platform/programfolder.h"
#include "testfolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace hexlet;
using namespace hexlet::test;

namespace {

const QFileDevice::Permissions kReadOnlyFolder = QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                 QFileDevice::ReadGroup | QFileDevice::ExeGroup |
                                                 QFileDevice::ReadOther | QFileDevice::ExeOther;
const QFileDevice::Permissions kOpenFolder =
    kReadOnlyFolder | QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;

}  // namespace

TEST(ProgramFolderChoice, TheExecutablesFolderStaysWhereItHoldsTheControlFileOrCanBeWritten)
{
    TestFolder dir;
    const QString config = dir.file(QStringLiteral("config"));

    // A folder of its own that can be written (the demo, a build): the control file is made there.
    EXPECT_EQ(ProgramFolder::choose(dir.path(), config).path(), dir.path());
    EXPECT_FALSE(QFileInfo::exists(config)) << "nothing is made in the configuration folder";

    // A folder that cannot be written (nor even found): the user's configuration folder, made on first start.
    const QString missing = dir.file(QStringLiteral("no/such/bin"));
    const ProgramFolder installed = ProgramFolder::choose(missing, config);
    EXPECT_EQ(installed.path(), QDir(config).filePath(QStringLiteral("hexlet")));
    EXPECT_TRUE(QFileInfo(installed.path()).isDir());
    EXPECT_EQ(installed.filePath(QStringLiteral("bwhex.hlp")),
              QDir(config).filePath(QStringLiteral("hexlet")) + QDir::separator() + QStringLiteral("bwhex.hlp"));
}

TEST(InstalledProgram, StartedFromAFolderItCannotWriteKeepsItsFilesInTheUsersConfigurationFolder)
{
    TestFolder dir;
    // Another user must reach the installed files, as anyone reaches /usr/bin.
    ASSERT_TRUE(QFile::setPermissions(dir.path(), kOpenFolder));
    const QString prefix = dir.file(QStringLiteral("usr"));
    QProcess install;
    install.start(QStringLiteral(HEXLET_CMAKE),
                  {QStringLiteral("--install"), QStringLiteral(HEXLET_BUILD_DIR), QStringLiteral("--prefix"), prefix});
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();

    const QString bin = QDir(prefix).filePath(QStringLiteral("bin"));
    for (const char* program : {"hexlet", "hexlet-newdb", "cadstar-standin"}) {
        const QFileInfo installed(QDir(bin).filePath(QString::fromLatin1(program)));
        EXPECT_TRUE(installed.isFile() && installed.isExecutable()) << program;
    }
    ASSERT_TRUE(QFile::setPermissions(bin, kReadOnlyFolder));
    const QString config = dir.file(QStringLiteral("home/.config"));
    ASSERT_TRUE(QDir().mkpath(config));
    for (const QString& folder : {dir.file(QStringLiteral("home")), config})
        ASSERT_TRUE(QFile::setPermissions(folder, kOpenFolder));

    // The superuser may write anywhere: the program is started as a user without rights, as most are.
    QString program = QDir(bin).filePath(QStringLiteral("hexlet"));
    QStringList arguments;
    if (geteuid() == 0) {
        arguments = {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"),
                     program};
        program = QStringLiteral("setpriv");
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), dir.file(QStringLiteral("home")));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), config);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    QProcess hexlet;
    hexlet.setProcessEnvironment(env);
    hexlet.start(program, arguments);
    ASSERT_TRUE(hexlet.waitForStarted()) << hexlet.errorString().toStdString();

    // The first start makes the control file in the configuration folder, naming the default database there; the
    // start then waits on the message that this database cannot be opened.
    const QString home = QDir(config).filePath(QStringLiteral("hexlet"));
    const QString controlFile = QDir(home).filePath(QStringLiteral("BWHEX.INI"));
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(controlFile) && hexlet.state() == QProcess::Running && waited.elapsed() < 30000)
        QThread::msleep(50);
    QThread::msleep(200);
    const bool running = hexlet.state() == QProcess::Running;
    hexlet.kill();
    hexlet.waitForFinished(10000);
    EXPECT_TRUE(running) << hexlet.readAllStandardError().toStdString();

    QFile file(controlFile);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no control file in " << home.toStdString();
    const QList<QByteArray> lines = file.readAll().split('\n');
    ASSERT_GT(lines.size(), 5);
    EXPECT_EQ(lines[4].trimmed(), ("DBName=" + QDir(home).filePath(QStringLiteral("bwhex.mdb"))).toUtf8());
    EXPECT_FALSE(QFile::exists(QDir(bin).filePath(QStringLiteral("BWHEX.INI"))));

    ASSERT_TRUE(QFile::setPermissions(bin, kOpenFolder));
}
