#pragma once
// Puts the program together: the main window with the hooks into the later subsystems.

#include "shell/selector.h"

namespace hexlet {

class AssocPanel;
class CadstarState;
class LibraryMaintenance;
class PartInfoWindow;
class VariantPanel;

// The shared objects the wiring makes, each a child of the main window, handed to what uses them.
struct ProgramParts {
    LibraryMaintenance& maintenance;
    PartInfoWindow& partInfo;
    AssocPanel& associations;
    CadstarState& cadstar;
    VariantPanel& variants;
};

// Connects the main window's hooks to the subsystems that serve them, making the objects they share.
ProgramParts wireSelector(Selector& s);
// The font the control places are laid out for.
void applyProgramFont();

}  // namespace hexlet
