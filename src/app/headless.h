#pragma once
// Services for running the program's procedures without a user: the benchmarks and the demo database tool.

#include "platform/launcher.h"
#include "platform/singleinstance.h"

namespace hexlet {

// Starts nothing: no other program is run without a user.
class NoLauncher final : public Launcher {
public:
    bool start(const QString&, const QStringList&) override { return false; }
};

class NoOtherInstance final : public SingleInstance {
public:
    bool anotherInstanceRunning() override { return false; }
};

}  // namespace hexlet
