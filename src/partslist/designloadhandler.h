#pragma once
// The "Load Design data" button of the Parts List panel: starts the design load (cadstar/designload.h) with the
// panel's and the Preferences' choices, or stops the load that runs, and shows what the load writes into the
// panel. While a load runs, the main window's close stops it without a word.

namespace hexlet {

class CadstarState;
class PartsListPanel;
class Selector;

// The Click handler of btnLoadDesignData; also run by the panel switch.
void btnLoadDesignData_Click(Selector& s, PartsListPanel& panel, CadstarState& cadstar);

}  // namespace hexlet
