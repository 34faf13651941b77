/*
 * Places a part in the design held by the shared state, then walks the design's components to find
 * it again and selects it through commands and keystrokes. Connecting comes first, since it
 * refreshes both the design and the major version that the selection depends on. AddComponent
 * reports only success, not the new component, so the walk recognizes it by its name together with
 * its fixed X.
 */
#include "cadstar/addtodesign.h"

#include "cadstar/connection.h"
#include "platform/dialogs.h"
#include "shell/appstate.h"

namespace hexlet {

namespace {

// Brings Cadstar's window to the front and selects the new component there.
bool selectInCadstar(const CadstarState& c, const QString& reference)
{
    // Version 4 and later needs another window title and other Alt keys, so the major version
    // stored by ConnectToCadstar picks both.
    const bool before4 = c.CadstarMajorVersion < 4;
    const cadstar::Application& app = c.CadstarApp;
    // The chain ends at the first call that fails, so no keystroke or command goes out when the
    // window could not be activated.
    return app.ActivateMainWindow(before4 ? QStringLiteral("Zuken-Redac Cadstar") : QStringLiteral("Zuken Cadstar")) &&
           app.SendKeys(QStringLiteral("{ESC}")) && app.SendKeys(QStringLiteral("{ESC}")) &&
           app.Command(QStringLiteral("D")) && app.Command(QStringLiteral("S ") + reference) &&
           app.SendKeys(before4 ? QStringLiteral("%EV") : QStringLiteral("%CIM"));
}

}  // namespace

PartToAdd PartToAdd::selected(const AppState& st)
{
    return {st.SelectedPartName, st.SelectedComp,     st.SelectedCompAlternate, st.SelectedSymbol,
            st.SelectedSymbolAlternate, st.SelectedStemName, st.NewComponentRef};
}

void AddPartToDesign(CadstarState& c, const PartToAdd& part, Dialogs& dialogs, ProgressSink& status)
{
    ConnectToCadstar(c, dialogs, status);
    const auto partNotFound = [&dialogs] {
        dialogs.message(QStringLiteral("Part not found in Cadstar library"), QStringLiteral("Brackwen Hexlet"),
                        MessageIcon::Information);
    };
    const cadstar::Design& design = c.CadstarDesign;

    if (c.CadstarConnected) {
        std::optional<qint32> type = design.GetType();
        // A failed placement clears the type, which skips the PCB branch and leads to the one
        // message below.
        if (type && *type == 2 &&
            !design.AddComponent(1, part.newComponentRef, kNewComponentX, kNewComponentY, part.symbol,
                                 part.symbolAlternate, part.partName, QString()))
            type.reset();
        if (type)
            type = design.GetType();
        if (type && *type == 1 &&
            !design.AddComponent(1, part.newComponentRef, kNewComponentX, kNewComponentY, part.comp,
                                 part.compAlternate, part.partName, QString()))
            type.reset();
        if (!type) {
            partNotFound();
            return;
        }
    }

    std::optional<cadstar::ComponentList> list = design.GetComponents();
    cadstar::Component component;
    std::optional<bool> more = list ? list->Next(component) : std::nullopt;
    if (!more) {
        partNotFound();
        return;
    }
    while (*more) {
        const std::optional<QString> name = component.Name();
        if (!name)
            break;
        // The name is tested first, so the position is requested only for components whose name
        // holds the stem.
        if (name->contains(part.stemName, Qt::CaseInsensitive)) {
            const std::optional<qint32> x = component.GetPositionX();
            if (!x)
                break;
            if (*x == kNewComponentX) {
                if (selectInCadstar(c, *name))
                    return;
                break;
            }
        }
        more = list->Next(component);
        if (!more)
            break;
    }
    // False means the walk reached its end. True left by a break, or no value, means a call
    // failed, which is reported below.
    if (more && !*more)
        return;  // no component matched
    dialogs.message(QStringLiteral("An error occurred sending commands to the Cadstar application"),
                    QStringLiteral("Communication Error"), MessageIcon::Information);
}

}  // namespace hexlet
