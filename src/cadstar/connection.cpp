#include "cadstar/connection.h"

#include "cadstar/socketclient.h"
#include "database/partsearch.h"
#include "platform/dialogs.h"
#include "shell/selector.h"
#include "shell/statuspanels.h"

#include <QPushButton>
#include <climits>
#include <tuple>

namespace hexlet {

namespace {

const QString kProductTitle = QStringLiteral("Brackwen Hexlet");

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

void showStatus(Selector& s, const QString& text)
{
    s.Status->setPanelText(1, text);
    s.Status->repaint();
}

void reportNoServer(Selector& s)
{
    showStatus(s, QStringLiteral("Cadstar OLE Server not running"));
    s.dialogs().message(QStringLiteral("The Cadstar OLE Server cannot be found\n"
                                       "Please check that Cadstar 3.0.1 or later is running"),
                        kProductTitle, MessageIcon::None);
    // The design load reads "Stop" while it connects.
    if (auto* load = s.findChild<QPushButton*>(QStringLiteral("btnLoadDesignData")))
        load->setText(QStringLiteral("Load Design data"));
}

// Steps from taking the design to DesignPath; false on the first failure.
bool takeDesign(Selector& s, CadstarState& c)
{
    const std::optional<cadstar::Design> design = c.CadstarApp.GetCurrentDesign();
    if (!design)
        return false;
    c.CadstarDesign = *design;
    if (!design->AllSheets(true) || !design->Title())
        return false;
    showStatus(s, QStringLiteral("Checking Design"));
    const std::optional<qint32> type = design->GetType();
    if (!type)
        return false;
    if (*type == 1 || *type == 2)
        showStatus(s, QStringLiteral("Ready"));
    else if (*type >= 3 && *type <= 5)
        showStatus(s, QStringLiteral("Wrong design type"));
    const std::optional<QString> name = design->Name();
    if (!name)
        return false;
    if (name->isEmpty()) {
        showStatus(s, QStringLiteral("Cadstar Design: untitled"));
    } else {
        const qsizetype slash = name->lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            return false;
        showStatus(s, QStringLiteral("Cadstar Design: ") + name->mid(slash + 1));
    }
    const std::optional<QString> path = design->Name();
    if (!path)
        return false;
    c.DesignPath = *path;
    return true;
}

// Brings Cadstar's window to the front and selects the new component there.
bool selectInCadstar(const CadstarState& c, const QString& reference)
{
    const bool before4 = c.CadstarMajorVersion < 4;
    const cadstar::Application& app = c.CadstarApp;
    return app.ActivateMainWindow(before4 ? QStringLiteral("Zuken-Redac Cadstar") : QStringLiteral("Zuken Cadstar")) &&
           app.SendKeys(QStringLiteral("{ESC}")) && app.SendKeys(QStringLiteral("{ESC}")) &&
           app.Command(QStringLiteral("D")) && app.Command(QStringLiteral("S ") + reference) &&
           app.SendKeys(before4 ? QStringLiteral("%EV") : QStringLiteral("%CIM"));
}

}  // namespace

std::optional<CadstarVersion> parseCadstarVersion(const QString& text)
{
    if (text.size() < 3 || !isAsciiDigit(text[0]) || !isAsciiDigit(text[2]))
        return std::nullopt;
    CadstarVersion v;
    v.major = text[0].digitValue();
    v.minor = text[2].digitValue();
    qsizetype end = 4;
    while (end < text.size() && isAsciiDigit(text[end]))
        ++end;
    const QString patch = text.mid(4, end - 4);
    v.patch = patch.isEmpty() ? 0 : patch.size() > 9 ? INT_MAX : patch.toInt();
    return v;
}

bool isSupportedCadstarVersion(const CadstarVersion& v)
{
    return std::tie(v.major, v.minor, v.patch) >= std::make_tuple(3, 0, 1);
}

CadstarState::CadstarState(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("CadstarState"));
    Attach = [] { return cadstar::attachToCadstar(); };
}

CadstarState& cadstarState(Selector& s)
{
    if (auto* c = s.findChild<CadstarState*>(QString(), Qt::FindDirectChildrenOnly))
        return *c;
    return *new CadstarState(&s);
}

void ConnectToCadstar(Selector& s)
{
    CadstarState& c = cadstarState(s);
    c.CadstarConnected = false;
    showStatus(s, QStringLiteral("Checking OLE server"));

    const cadstar::Application app = c.Attach ? c.Attach() : cadstar::Application();
    std::optional<QString> versionText;
    if (!app.isNothing()) {
        c.CadstarApp = app;
        versionText = app.GetCadstarVersion();
    }
    const std::optional<CadstarVersion> version = versionText ? parseCadstarVersion(*versionText) : std::nullopt;
    if (!version) {
        reportNoServer(s);
        return;
    }
    c.CadstarMajorVersion = qint16(version->major);
    if (!isSupportedCadstarVersion(*version)) {
        s.dialogs().message(QStringLiteral("This program requires Cadstar for Windows Version 3.0.1 or later\n"
                                           "You are currently running Version ") +
                                *versionText +
                                QStringLiteral("    Please contact\n"
                                               "your distributor for an updated version of the program."),
                            QString(), MessageIcon::None);
        return;
    }
    c.CadstarConnected = true;
    showStatus(s, QStringLiteral("OLE Server running"));
    if (!takeDesign(s, c)) {
        showStatus(s, QStringLiteral("No Design"));
        s.dialogs().message(QStringLiteral("No Cadstar design open. Please open a design and try again."),
                            kProductTitle, MessageIcon::None);
    }
}

void AddPartToDesign(Selector& s)
{
    ConnectToCadstar(s);
    const CadstarState& c = cadstarState(s);
    const AppState& st = s.state();
    const auto partNotFound = [&s] {
        s.dialogs().message(QStringLiteral("Part not found in Cadstar library"), kProductTitle,
                            MessageIcon::Information);
    };
    const cadstar::Design& design = c.CadstarDesign;

    if (c.CadstarConnected) {
        std::optional<qint32> type = design.GetType();
        if (type && *type == 2 &&
            !design.AddComponent(1, st.NewComponentRef, kNewComponentX, kNewComponentY, st.SelectedSymbol,
                                 st.SelectedSymbolAlternate, st.SelectedPartName, QString()))
            type.reset();
        if (type)
            type = design.GetType();
        if (type && *type == 1 &&
            !design.AddComponent(1, st.NewComponentRef, kNewComponentX, kNewComponentY, st.SelectedComp,
                                 st.SelectedCompAlternate, st.SelectedPartName, QString()))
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
        if (name->contains(st.SelectedStemName, Qt::CaseInsensitive)) {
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
    if (more && !*more)
        return;  // no component matched
    s.dialogs().message(QStringLiteral("An error occurred sending commands to the Cadstar application"),
                        QStringLiteral("Communication Error"), MessageIcon::Information);
}

void AddPart_Click(Selector& s)
{
    if (s.hooks.ReadSelectedPart)
        s.hooks.ReadSelectedPart();
    else
        ReadSelectedPart(s);
    if (!s.state().SelectedPartName.isEmpty())
        AddPartToDesign(s);
}

void wireCadstarControls(Selector& s)
{
    QObject::connect(s.AddPart, &QPushButton::clicked, &s, [&s] { AddPart_Click(s); });
}

}  // namespace hexlet
