#pragma once
// Puts the program together: the main window with the hooks into the later subsystems.

#include "shell/selector.h"

namespace hexlet {

class CadstarState;

// The shared objects the wiring makes and hands to what uses them; they live as long as the window.
struct Wiring {
    CadstarState& cadstar;
};

// Connects the main window's hooks to the subsystems that serve them.
Wiring wireSelector(Selector& s);
// The font the control places are laid out for.
void applyProgramFont();

}  // namespace hexlet
