// Attaching to the running Cadstar: the version test, the status texts and the messages of the connection.

#include "cadstar/cadstarcontrols.h"
#include "cadstar/connection.h"
#include "cadstar/socketclient.h"
#include "cadstartesting.h"
#include "recordingprogress.h"
#include "shell/statuspanels.h"
#include "testprogram.h"

#include <QFileInfo>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace hexlet;
using namespace hexlet::test;
using cadstar::DesignModel;

namespace {

// Expected in two situations: nothing answers at all, or Cadstar answers with a version text that
// is refused, such as "4" or "v4.0". The message alone therefore does not tell them apart.
const QString kNoServer = QStringLiteral("The Cadstar OLE Server cannot be found\n"
                                         "Please check that Cadstar 3.0.1 or later is running");
// Expected for a closed design, for a bare file name in-process, and when Cadstar stops part way
// after its first answer.
const QString kNoDesign = QStringLiteral("No Cadstar design open. Please open a design and try again.");

// Works on a copy of the default test design, so a test names just the field it is about. An
// existing value under the key is replaced; the other fields keep their defaults.
QJsonObject designWith(const char* key, const QJsonValue& value)
{
    QJsonObject d = testDesign();
    d.insert(QLatin1String(key), value);
    return d;
}

// The connection's state attached to `model`, with its dialogs and status texts.
struct Linked {
    // The Attach hook captures this and reads model when it runs, not when it is set. A test can
    // therefore put another model in place between two connects, but a Linked must stay where it
    // was built, since a copy's hook would still point to the first object.
    explicit Linked(std::shared_ptr<DesignModel> m) : model(std::move(m))
    {
        // Answered in advance, because connect() runs to its end before the test can look at the
        // boxes.
        dialogs.acceptAllMessages();
        state.Attach = [this] { return cadstar::inProcessCadstar(model); };
    }
    void connect() { ConnectToCadstar(state, dialogs, progress); }
    // The empty check is needed because last() may not be called on an empty list.
    QString status() const { return progress.statuses.isEmpty() ? QString() : progress.statuses.last(); }

    CadstarState state;
    ScriptedDialogs dialogs;
    RecordingProgress progress;
    std::shared_ptr<DesignModel> model;
};

TEST(ConnectToCadstar, VersionRules)
{
    // TooOld still gives a readable major version and a message that quotes the text. NoServer
    // stands for texts that are treated as if no Cadstar had answered; the major version is not
    // checked for those.
    enum Outcome { Passes, TooOld, NoServer };
    // The lower limit is 3.0.1. "3.0.1 SP2" passes, so trailing text is tolerated, while "3.0" and
    // "3.0.x" count as older. "10.0" falls in the same group as "4" and "v4.0", so the form of the
    // text decides before its size does.
    const struct {
        const char* version;
        Outcome outcome;
        int major;
    } cases[] = {
        {"3.0.1", Passes, 3}, {"4.0", Passes, 4}, {"3.1", Passes, 3}, {"3.0.1 SP2", Passes, 3}, {"9.9.99", Passes, 9},
        {"3.0.0", TooOld, 3}, {"3.0", TooOld, 3}, {"2.5.9", TooOld, 2}, {"3.0.x", TooOld, 3},
        {"10.0", NoServer, 0}, {"4", NoServer, 0}, {"", NoServer, 0}, {"v4.0", NoServer, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        // A fresh Linked for each version keeps messages and statuses of one case out of the next.
        Linked l(modelOf(designWith("version", QString::fromLatin1(c.version))));
        l.connect();
        const CadstarState& st = l.state;
        EXPECT_EQ(st.CadstarConnected, c.outcome == Passes);
        const std::vector<ShownDialog>& shown = l.dialogs.shown();
        switch (c.outcome) {
        case Passes:
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(st.CadstarMajorVersion, c.major);
            EXPECT_EQ(l.status(), QStringLiteral("Cadstar Design: board.pcb"));
            break;
        case TooOld:
            // The version is quoted exactly as Cadstar gave it, "3.0.x" included, and this message
            // has an empty title, unlike the one for a missing server.
            expectOneMessage(l.dialogs,
                             QStringLiteral("This program requires Cadstar for Windows Version 3.0.1 or later\n"
                                            "You are currently running Version ") +
                                 QString::fromLatin1(c.version) +
                                 QStringLiteral("    Please contact\n"
                                                "your distributor for an updated version of the program."),
                             QString(), MessageIcon::None);
            EXPECT_EQ(st.CadstarMajorVersion, c.major);
            // The refusal ends the connection before another status is reported, so the text of
            // the step under way remains.
            EXPECT_EQ(l.status(), QStringLiteral("Checking OLE server"));
            break;
        case NoServer:
            expectOneMessage(l.dialogs, kNoServer, QStringLiteral("Brackwen Hexlet"), MessageIcon::None);
            EXPECT_EQ(l.status(), QStringLiteral("Cadstar OLE Server not running"));
            break;
        }
    }
}

TEST(ConnectToCadstar, StatusFollowsEachStepAndTheDesignType)
{
    // Types 1 and 2 are the ones that can be loaded. 3 and 5 are reported as wrong, and 0 and 6
    // change nothing, which leaves "Checking Design" standing.
    const struct {
        int type;
        const char* afterType;  // the status while the design's name is read
    } cases[] = {{1, "Ready"}, {2, "Ready"}, {3, "Wrong design type"}, {5, "Wrong design type"},
                 {0, "Checking Design"}, {6, "Checking Design"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        Linked l(modelOf(designWith("type", c.type)));
        QStringList seen;
        // The hook samples the status standing at the moment of a request, which ties the order of
        // the status texts to the order of the requests.
        l.model->onRequest = [&](const cadstar::Request&) { seen << l.status(); };
        l.connect();
        // Seven entries mean seven requests. The sixth runs under the text chosen by the type, and
        // the seventh comes when the design's name is already on show.
        EXPECT_EQ(seen, (QStringList{QStringLiteral("Checking OLE server"), QStringLiteral("OLE Server running"),
                                     QStringLiteral("OLE Server running"), QStringLiteral("OLE Server running"),
                                     QStringLiteral("Checking Design"), QString::fromLatin1(c.afterType),
                                     QStringLiteral("Cadstar Design: board.pcb")}));
        EXPECT_EQ(l.status(), QStringLiteral("Cadstar Design: board.pcb"));
        const CadstarState& st = l.state;
        EXPECT_TRUE(st.CadstarConnected);  // whatever the type
        EXPECT_EQ(st.DesignPath, QStringLiteral("/designs/board.pcb"));
        EXPECT_FALSE(st.CadstarDesign.isNothing());
        EXPECT_TRUE(l.dialogs.shown().empty());
    }
}

TEST(ConnectToCadstar, AnUntitledDesignHasAnEmptyPath)
{
    Linked l(modelOf(designWith("name", QString())));
    // A leftover path, so that the check below proves it is cleared and not merely unset.
    l.state.DesignPath = QStringLiteral("/earlier.pcb");
    l.connect();
    EXPECT_EQ(l.status(), QStringLiteral("Cadstar Design: untitled"));
    EXPECT_EQ(l.state.DesignPath, QString());
    EXPECT_TRUE(l.dialogs.shown().empty());
}

TEST(ConnectToCadstar, NoServerLeavesTheEarlierDesignAndResetsTheLoadButton)
{
    Linked l(modelOf(testDesign()));
    // The design load's button reads "Stop" while it connects; its owner resets it through the hook.
    QStringList resets;
    // Records the status rather than a bare count, which also shows that the status text is set
    // before the button is reset.
    l.state.ResetLoadDesignCaption = [&] { resets << l.status(); };
    l.connect();
    CadstarState& st = l.state;
    ASSERT_TRUE(st.CadstarConnected);
    EXPECT_TRUE(resets.isEmpty());

    l.dialogs.clear();
    st.Attach = [] { return cadstar::attachToCadstar(uniqueSocketName(), 500); };  // nothing listens there
    l.connect();
    expectOneMessage(l.dialogs, kNoServer, QStringLiteral("Brackwen Hexlet"), MessageIcon::None);
    EXPECT_EQ(l.status(), QStringLiteral("Cadstar OLE Server not running"));
    EXPECT_EQ(resets, QStringList{QStringLiteral("Cadstar OLE Server not running")});
    // The flag drops while path and design handle keep their earlier values, so code that needs a
    // live connection has to test CadstarConnected and not the handle.
    EXPECT_FALSE(st.CadstarConnected);
    EXPECT_EQ(st.DesignPath, QStringLiteral("/designs/board.pcb"));
    EXPECT_EQ(st.CadstarDesign.Name(), QStringLiteral("/designs/board.pcb"));  // still the earlier design
}

TEST(ConnectToCadstar, NoDesignOpenOrANameWithoutAFolder)
{
    // Both designs end alike in-process. The bare "board.pcb" fails here because there is no
    // design file whose folder could complete it; through the socket the same name is accepted.
    for (const QJsonObject& design : {designWith("open", false), designWith("name", QStringLiteral("board.pcb"))}) {
        Linked l(modelOf(design));
        bool reset = false;
        l.state.ResetLoadDesignCaption = [&] { reset = true; };
        l.state.DesignPath = QStringLiteral("/earlier.pcb");
        l.connect();
        expectOneMessage(l.dialogs, kNoDesign, QStringLiteral("Brackwen Hexlet"), MessageIcon::None);
        EXPECT_EQ(l.status(), QStringLiteral("No Design"));
        EXPECT_FALSE(reset);  // only when no Cadstar answers
        const CadstarState& st = l.state;
        // Cadstar did answer, so the state counts as connected even though there is no usable
        // design.
        EXPECT_TRUE(st.CadstarConnected);
        EXPECT_EQ(st.DesignPath, QStringLiteral("/earlier.pcb"));
        EXPECT_FALSE(st.CadstarDesign.isNothing());  // what GetCurrentDesign gave
    }
}

// Cadstar stops answering after `answers` requests of the connection.
TEST(ConnectToCadstar, CadstarStoppingAtEachStep)
{
    // 0 is the same as no server, 1 to 6 break off at successive steps, and 7 is what a full
    // connection needs, which makes it the control case.
    for (int answers = 0; answers <= 7; ++answers) {
        SCOPED_TRACE(answers);
        Linked l(modelOf(designWith("name", QStringLiteral("/designs/earlier.pcb"))));
        l.connect();
        // Attach reads this member on the second connect and so reaches the new model, while the
        // state still holds the design of the first.
        l.model = modelOf(testDesign());
        l.model->answersLeft = answers;
        l.dialogs.clear();
        l.connect();

        const CadstarState& st = l.state;
        const std::vector<QString> shown = l.dialogs.messageTexts();
        if (answers == 7) {
            EXPECT_TRUE(shown.empty());
            EXPECT_EQ(st.DesignPath, QStringLiteral("/designs/board.pcb"));
            continue;
        }
        EXPECT_EQ(shown, std::vector<QString>{answers == 0 ? kNoServer : kNoDesign});
        EXPECT_EQ(st.CadstarConnected, answers > 0);
        // With 0 or 1 answers the state keeps the earlier design, whose model answers without
        // limit, so Name() has a value. From 2 on it holds the new design, whose answers are used
        // up, so Name() gives nothing.
        EXPECT_EQ(st.DesignPath, QStringLiteral("/designs/earlier.pcb"));
        // The design is the new one once GetCurrentDesign answered.
        EXPECT_EQ(st.CadstarDesign.Name().has_value(), answers < 2);
    }
}

TEST(ConnectToCadstar, ThroughTheStandinSocket)
{
    TestCadstar cad(Via::Socket, designWith("name", QStringLiteral("board.pcb")));
    ASSERT_TRUE(cad.running());
    // The null model is not touched, because the hook that would use it is replaced before
    // connect().
    Linked l(nullptr);
    l.state.Attach = cad.attacher();
    l.connect();
    EXPECT_TRUE(l.dialogs.shown().empty());
    const CadstarState& st = l.state;
    EXPECT_TRUE(st.CadstarConnected);
    EXPECT_EQ(st.CadstarMajorVersion, 4);
    EXPECT_EQ(l.status(), QStringLiteral("Cadstar Design: board.pcb"));
    // A design name without a folder lies beside the design file.
    EXPECT_EQ(st.DesignPath, QFileInfo(cad.designFile()).absolutePath() + QStringLiteral("/board.pcb"));
}

// In the window the connection reports on the status bar `Status`, not on SB2, and uses the state the wiring
// made.
TEST(ConnectToCadstar, InTheWindowReportsOnTheStatusBarStatus)
{
    TestProgram p;
    Selector& s = p.window();
    auto model = modelOf(testDesign());
    p.cadstar().Attach = [&] { return cadstar::inProcessCadstar(model); };
    // A marker text, so that a report sent to the wrong status bar would show.
    s.SB2->setPanelText(1, QStringLiteral("untouched"));
    ConnectToCadstar(s, p.cadstar());
    EXPECT_TRUE(p.dialogs.shown().empty());
    EXPECT_EQ(s.Status->panelText(1), QStringLiteral("Cadstar Design: board.pcb"));
    EXPECT_EQ(s.SB2->panelText(1), QStringLiteral("untouched"));
    EXPECT_EQ(p.cadstar().DesignPath, QStringLiteral("/designs/board.pcb"));
}

// The wiring gives the connection the Parts List panel's button to reset when no Cadstar answers.
TEST(ConnectToCadstar, InTheWindowResetsTheLoadButtonWhenNoCadstarAnswers)
{
    TestProgram p;
    Selector& s = p.window();
    auto* load = s.findChild<QPushButton*>(QStringLiteral("btnLoadDesignData"));
    ASSERT_TRUE(load);
    // The caption during a load. Without it, a missing reset would go unnoticed.
    load->setText(QStringLiteral("Stop"));
    p.dialogs.acceptAllMessages();
    p.cadstar().Attach = [] { return cadstar::attachToCadstar(uniqueSocketName(), 300); };  // nothing listens there
    ConnectToCadstar(s, p.cadstar());
    EXPECT_EQ(p.dialogs.messageTexts(), std::vector<QString>{kNoServer});
    EXPECT_EQ(load->text(), QStringLiteral("Load Design data"));
    EXPECT_EQ(s.Status->panelText(1), QStringLiteral("Cadstar OLE Server not running"));
}

}  // namespace
