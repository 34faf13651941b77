#pragma once
// Puts the program together: the main window with the hooks into the later subsystems.

#include "shell/selector.h"

namespace hexlet {

// Connects the main window's hooks to the subsystems that serve them.
void wireSelector(Selector& s);
// The font the control places are laid out for.
void applyProgramFont();

}  // namespace hexlet
