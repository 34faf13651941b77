/*
 * Links the window's "Add to design" button and status bar to the Cadstar operations, which
 * themselves know only dialogs and a progress sink.
 */
#include "cadstar/cadstarcontrols.h"

#include "cadstar/addtodesign.h"
#include "cadstar/connection.h"
#include "database/partsearch.h"
#include "shell/selector.h"

#include <QPushButton>

namespace hexlet {

WindowProgress cadstarStatus(Selector& s)
{
    return WindowProgress(s.PB2, s.Status);
}

void ConnectToCadstar(Selector& s, CadstarState& cadstar)
{
    WindowProgress status = cadstarStatus(s);
    ConnectToCadstar(cadstar, s.dialogs(), status);
}

void AddPart_Click(Selector& s, CadstarState& cadstar)
{
    // Either way the selection lands in the window's state, which must be filled before the name
    // test and the copy below.
    if (s.hooks.ReadSelectedPart)
        s.hooks.ReadSelectedPart();
    else
        ReadSelectedPart(s);
    if (s.state().SelectedPartName.isEmpty())
        return;
    WindowProgress status = cadstarStatus(s);
    AddPartToDesign(cadstar, PartToAdd::selected(s.state()), s.dialogs(), status);
}

void wireCadstarControls(Selector& s, CadstarState& cadstar)
{
    // The lambda keeps references, so the Cadstar state must live as long as the button can be
    // clicked.
    QObject::connect(s.AddPart, &QPushButton::clicked, &s, [&s, &cadstar] { AddPart_Click(s, cadstar); });
}

}  // namespace hexlet
