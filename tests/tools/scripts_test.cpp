// The README's two commands: what scripts/run.sh and scripts/test.sh build. Each runs from a copy of the scripts
// in a scratch tree, where cmake, ctest and the built programs are stand-ins that record what they were asked.

#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

using hexlet::test::TestFolder;

namespace {

const QString kSource = QStringLiteral(HEXLET_FIXTURES "/../..");

// A scratch tree holding the scripts, a sample design and, in build/, programs that only say they ran.
struct ScriptTree {
    ScriptTree()
    {
        QDir root(dir.path());
        root.mkpath(QStringLiteral("scripts"));
        root.mkpath(QStringLiteral("bin"));
        root.mkpath(QStringLiteral("samples/designs"));
        root.mkpath(QStringLiteral("build/src"));
        root.mkpath(QStringLiteral("build/tools"));
        for (const char* script : {"run.sh", "test.sh", "build.sh", "setup.sh"}) {
            const QString name = QStringLiteral("scripts/") + QString::fromLatin1(script);
            EXPECT_TRUE(QFile::copy(kSource + u'/' + name, dir.file(name))) << script;
        }
        dir.write(QStringLiteral("samples/designs/demo-board.json"), "{}");
        const QByteArray record = "#!/bin/sh\necho \"$(basename \"$0\") $*\" >> \"" + dir.file("calls").toUtf8() + "\"\n";
        for (const char* program : {"bin/cmake", "bin/ctest", "build/src/hexlet", "build/tools/cadstar-standin"})
            tool(QString::fromLatin1(program), record);
        // The demo database tool makes its file.
        tool(QStringLiteral("build/tools/hexlet-demodb"), record + "touch \"$1\"\n");
    }
    void tool(const QString& name, const QByteArray& text)
    {
        dir.write(name, text);
        QFile::setPermissions(dir.file(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Runs the script; the calls the stand-ins recorded, one a line.
    QStringList run(const char* script)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("PATH"), dir.file(QStringLiteral("bin")) + u':' + env.value(QStringLiteral("PATH")));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("bash"), {dir.file(QStringLiteral("scripts/") + QString::fromLatin1(script))});
        EXPECT_TRUE(p.waitForFinished(60000)) << script;
        EXPECT_EQ(p.exitCode(), 0) << script << ": " << p.readAllStandardError().toStdString();
        return QString::fromUtf8(dir.read(QStringLiteral("calls"))).split(u'\n', Qt::SkipEmptyParts);
    }
    QStringList builds(const QStringList& calls) const
    {
        QStringList out;
        for (const QString& call : calls)
            if (call.startsWith(QStringLiteral("cmake --build ")))
                out << call.mid(QStringLiteral("cmake --build ").size()).replace(dir.path(), QStringLiteral("ROOT"));
        return out;
    }
    TestFolder dir;
};

}  // namespace

TEST(Scripts, TheRunCommandBuildsOnlyWhatItRunsAndTheTestCommandEverything)
{
    ScriptTree run;
    const QStringList calls = run.run("run.sh");
    const QStringList builds = run.builds(calls);
    ASSERT_EQ(builds.size(), 1) << calls.join(u'\n').toStdString();
    EXPECT_TRUE(builds[0].startsWith(QStringLiteral("ROOT/build -j"))) << builds[0].toStdString();
    EXPECT_TRUE(builds[0].endsWith(QStringLiteral(" --target hexlet hexlet-demodb cadstar-standin")))
        << builds[0].toStdString();
    EXPECT_TRUE(calls.contains(QStringLiteral("hexlet "))) << "the program ran";

    ScriptTree test;
    const QStringList testBuilds = test.builds(test.run("test.sh"));
    ASSERT_EQ(testBuilds.size(), 1);
    EXPECT_FALSE(testBuilds[0].contains(QStringLiteral("--target"))) << testBuilds[0].toStdString();
}
