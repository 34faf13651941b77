/*
 * Attaches to Cadstar, tests its version and takes over the open design, storing results in the
 * shared state as each step succeeds. ConnectToCadstar runs these stages in order and stops at the
 * first that fails, with a message for each kind of failure. CadstarConnected speaks only for the
 * server and its version: it stays true when no design could be taken.
 */
#include "cadstar/connection.h"

#include "platform/dialogs.h"
#include "platform/progresssink.h"

#include <climits>
#include <tuple>

namespace hexlet {

namespace {

const QString kProductTitle = QStringLiteral("Brackwen Hexlet");

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

void reportNoServer(CadstarState& c, Dialogs& dialogs, ProgressSink& status)
{
    status.setStatus(QStringLiteral("Cadstar OLE Server not running"));
    dialogs.message(QStringLiteral("The Cadstar OLE Server cannot be found\n"
                                   "Please check that Cadstar 3.0.1 or later is running"),
                    kProductTitle, MessageIcon::None);
    // The callback is optional, and calling an empty std::function would throw.
    if (c.ResetLoadDesignCaption)
        c.ResetLoadDesignCaption();
}

// Steps from taking the design to DesignPath; false on the first failure.
bool takeDesign(CadstarState& c, ProgressSink& status)
{
    const std::optional<cadstar::Design> design = c.CadstarApp.GetCurrentDesign();
    if (!design)
        return false;
    // Stored before the checks below, so the shared state holds this design even when a later step
    // fails.
    c.CadstarDesign = *design;
    // Title fails when no design is open, so it serves as the test for one; its text is not used.
    if (!design->AllSheets(true) || !design->Title())
        return false;
    status.setStatus(QStringLiteral("Checking Design"));
    const std::optional<qint32> type = design->GetType();
    if (!type)
        return false;
    if (*type == 1 || *type == 2)
        status.setStatus(QStringLiteral("Ready"));
    else if (*type >= 3 && *type <= 5)
        status.setStatus(QStringLiteral("Wrong design type"));
    const std::optional<QString> name = design->Name();
    if (!name)
        return false;
    if (name->isEmpty()) {
        status.setStatus(QStringLiteral("Cadstar Design: untitled"));
    } else {
        const qsizetype slash = name->lastIndexOf(QLatin1Char('/'));
        if (slash < 0)
            return false;
        // Only the file name is shown: "C:/jobs/amp.pcb" has its last slash at 7, so the text from
        // 8 on is "amp.pcb".
        status.setStatus(QStringLiteral("Cadstar Design: ") + name->mid(slash + 1));
    }
    const std::optional<QString> path = design->Name();
    if (!path)
        return false;
    c.DesignPath = *path;
    return true;
}

}  // namespace

std::optional<CadstarVersion> parseCadstarVersion(const QString& text)
{
    // The length test comes first, as it guards the two index reads after it.
    if (text.size() < 3 || !isAsciiDigit(text[0]) || !isAsciiDigit(text[2]))
        return std::nullopt;
    CadstarVersion v;
    v.major = text[0].digitValue();
    v.minor = text[2].digitValue();
    // For "3.0.12b" the scan runs from 4 to 6 and the patch is 12. For "4.0" it stops at once, the
    // patch text is empty and the patch is 0.
    qsizetype end = 4;
    while (end < text.size() && isAsciiDigit(text[end]))
        ++end;
    const QString patch = text.mid(4, end - 4);
    // Nine digits always fit an int. Longer text could overflow, and toInt would then give 0 and
    // make a high patch look too old, so it becomes INT_MAX.
    v.patch = patch.isEmpty() ? 0 : patch.size() > 9 ? INT_MAX : patch.toInt();
    return v;
}

bool isSupportedCadstarVersion(const CadstarVersion& v)
{
    // Tuples compare from the left, so 3.1.0 and 4.0.0 pass whatever their patch, while 3.0.0 and
    // 2.9.9 fail.
    return std::tie(v.major, v.minor, v.patch) >= std::make_tuple(3, 0, 1);
}

void ConnectToCadstar(CadstarState& c, Dialogs& dialogs, ProgressSink& status)
{
    // Cleared first, so that each early return below leaves the state unconnected.
    c.CadstarConnected = false;
    status.setStatus(QStringLiteral("Checking OLE server"));

    const cadstar::Application app = c.Attach ? c.Attach() : cadstar::Application();
    std::optional<QString> versionText;
    if (!app.isNothing()) {
        // Replaced only by a real object; a failed attach keeps the earlier application.
        c.CadstarApp = app;
        versionText = app.GetCadstarVersion();
    }
    const std::optional<CadstarVersion> version = versionText ? parseCadstarVersion(*versionText) : std::nullopt;
    if (!version) {
        reportNoServer(c, dialogs, status);
        return;
    }
    c.CadstarMajorVersion = qint16(version->major);
    if (!isSupportedCadstarVersion(*version)) {
        dialogs.message(QStringLiteral("This program requires Cadstar for Windows Version 3.0.1 or later\n"
                                       "You are currently running Version ") +
                            *versionText +
                            QStringLiteral("    Please contact\n"
                                           "your distributor for an updated version of the program."),
                        QString(), MessageIcon::None);
        return;
    }
    c.CadstarConnected = true;
    status.setStatus(QStringLiteral("OLE Server running"));
    if (!takeDesign(c, status)) {
        status.setStatus(QStringLiteral("No Design"));
        dialogs.message(QStringLiteral("No Cadstar design open. Please open a design and try again."),
                        kProductTitle, MessageIcon::None);
    }
}

}  // namespace hexlet
