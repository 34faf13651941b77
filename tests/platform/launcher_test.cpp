// The program launcher: items handed to the desktop's opener, and what its ending tells.

#include "platform/launcher.h"
#include "testfolder.h"

#include <QFile>
#include <QFileInfo>
#include <QObject>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

using namespace hexlet;
using namespace hexlet::test;

namespace {

// An opener that writes the item it was given beside itself and ends with `status`.
QString opener(const TestFolder& dir, int status)
{
    const QString name = QStringLiteral("opener-%1").arg(status);
    dir.write(name, QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > \"$0.item\"\nexit %1\n").arg(status).toUtf8());
    QFile::setPermissions(dir.file(name), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return dir.file(name);
}

}  // namespace

TEST(Launcher, TheOpenersFailureIsReportedOnceItEnds)
{
    TestFolder dir;
    const QString item = QStringLiteral("http://example.com/a b;$(touch x)");
    const struct {
        QString program;
        bool fails;
    } cases[] = {
        {opener(dir, 0), false},
        {opener(dir, 4), true},
        {dir.file(QStringLiteral("no-such-opener")), true},
    };
    for (const auto& c : cases) {
        ProcessLauncher launcher(c.program);
        QObject window;
        int failures = 0;
        launcher.openItem(item, &window, [&failures] { ++failures; });
        const QString written = c.program + QStringLiteral(".item");
        if (c.fails) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return failures > 0; }, 10000)) << c.program.toStdString();
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(written); }, 10000));
        }
        // Long enough for a wrong report to come.
        QTest::qWait(200);
        EXPECT_EQ(failures, c.fails ? 1 : 0) << c.program.toStdString();
        if (QFile::exists(written)) {
            EXPECT_EQ(dir.read(QFileInfo(written).fileName()), item.toUtf8()) << "the item as one argument";
        }
    }

    // The window that asked is gone by the time the opener fails: nothing is reported.
    ProcessLauncher launcher(opener(dir, 1));
    auto window = std::make_unique<QObject>();
    int failures = 0;
    launcher.openItem(item, window.get(), [&failures] { ++failures; });
    window.reset();
    QTest::qWait(1000);
    EXPECT_EQ(failures, 0);
}
