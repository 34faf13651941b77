#pragma once
// The Cadstar link's handlers in the main window: they read what the window holds, run the cores of the
// connection and "Add to design", and let them report on the window.

#include "shell/windowprogress.h"

namespace hexlet {

class CadstarState;
class Selector;

// Where the connection reports its steps: the first panel of the status bar `Status`.
WindowProgress cadstarStatus(Selector& s);
// ConnectToCadstar for an operation started in the window.
void ConnectToCadstar(Selector& s, CadstarState& cadstar);
// "Add to design": reads the selected part and places it when one was read.
void AddPart_Click(Selector& s, CadstarState& cadstar);
// Connects the Cadstar controls of the Selector panel.
void wireCadstarControls(Selector& s, CadstarState& cadstar);

}  // namespace hexlet
