#pragma once
// "Add to design": places the part chosen in the search grid into the open design, finds the new component and
// selects it in Cadstar through its main window.

#include "cadstar/cadstarstate.h"

#include <QString>

namespace hexlet {

struct AppState;
class Dialogs;
class ProgressSink;

// Where a new component is placed; its X is also the mark it is found again by.
inline constexpr qint32 kNewComponentX = 2543210;
inline constexpr qint32 kNewComponentY = 2540000;

// The selected part's fields that placing it needs.
struct PartToAdd {
    QString partName;          // SelectedPartName
    QString comp;              // SelectedComp: the footprint, placed in a PCB
    QString compAlternate;     // SelectedCompAlternate
    QString symbol;            // SelectedSymbol: placed in a schematic
    QString symbolAlternate;   // SelectedSymbolAlternate
    QString stemName;          // SelectedStemName: the new component's name holds it
    QString newComponentRef;   // NewComponentRef: the reference asked for

    // The part that ReadSelectedPart left in the module state.
    static PartToAdd selected(const AppState& st);
};

// Connects to Cadstar (its texts on `status`), places `part` in the open design and selects the new component in
// Cadstar's window. The first failure ends it with one message through `dialogs`.
void AddPartToDesign(CadstarState& cadstar, const PartToAdd& part, Dialogs& dialogs, ProgressSink& status);

}  // namespace hexlet
