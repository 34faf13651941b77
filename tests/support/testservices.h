#pragma once
// What a test gives the main window: a temporary program folder, the program's state, scripted dialogs, recorded
// launches and the single-instance answer.

#include "fakes.h"
#include "platform/programfolder.h"
#include "scripteddialogs.h"
#include "shell/appstate.h"
#include "shell/selector.h"
#include "testfolder.h"

namespace hexlet::test {

struct TestServices {
    explicit TestServices(bool otherInstance = false) : instance(otherInstance) {}
    Services services() { return Services{windowDialogs ? *windowDialogs : dialogs, launcher, instance, folder}; }

    TestFolder dir;
    ProgramFolder folder{dir.path()};
    AppState state;
    ScriptedDialogs dialogs;
    // The dialogs the window is given: the scripted ones, unless a test hands it the production dialogs.
    Dialogs* windowDialogs = nullptr;
    FakeLauncher launcher;
    FakeInstance instance;
};

}  // namespace hexlet::test
