/*
 * Replaces starting programs and looking for a second instance with canned results: start()
 * launches nothing, it appends the call to a list, and the instance check repeats the answer given
 * at construction.
 */
#pragma once
// Test doubles for the launcher and the single-instance check.

#include "platform/launcher.h"
#include "platform/singleinstance.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace hexlet::test {

struct Launch {
    QString program;
    QStringList arguments;
};

class FakeLauncher final : public Launcher {
public:
    bool start(const QString& program, const QStringList& arguments) override
    {
        launches.push_back({program, arguments});
        return succeed;
    }
    std::vector<Launch> launches;
    // The result of later starts; a start that reports false is still recorded in launches.
    bool succeed = true;
};

class FakeInstance final : public SingleInstance {
public:
    explicit FakeInstance(bool other = false) : other_(other) {}
    bool anotherInstanceRunning() override { return other_; }

private:
    bool other_;
};

}  // namespace hexlet::test
