// "Add to design": placing the selected part in the open design and selecting it in Cadstar's window, in-process
// and through the stand-in's socket.

#include "cadstar/addtodesign.h"
#include "cadstar/connection.h"
#include "cadstartesting.h"
#include "database/connectdatabase.h"
#include "database/librarytables.h"
#include "recordingprogress.h"
#include "shell/statuspanels.h"
#include "testprogram.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>
#include <csignal>

using namespace hexlet;
using namespace hexlet::test;

namespace {

// Ends every attempt that fails up to and including the start of the search for the new component.
// Failures after that give kCommsError instead.
const QString kPartNotFound = QStringLiteral("Part not found in Cadstar library");
const QString kCommsError = QStringLiteral("An error occurred sending commands to the Cadstar application");
const QString kNoServer = QStringLiteral("The Cadstar OLE Server cannot be found\n"
                                         "Please check that Cadstar 3.0.1 or later is running");
const QString kNoDesign = QStringLiteral("No Cadstar design open. Please open a design and try again.");

void chooseResistor(AppState& st)
{
    // Component and symbol have different names, and so have their alternates. A test can then
    // tell from the placed part which pair was used: 0805 with 0805_HD on a board, RESISTOR with
    // RESISTOR_IEC on a schematic.
    st.SelectedPartName = QStringLiteral("RES-10K-0805");
    st.SelectedComp = QStringLiteral("0805");
    st.SelectedCompAlternate = QStringLiteral("0805_HD");
    st.SelectedSymbol = QStringLiteral("RESISTOR");
    st.SelectedSymbolAlternate = QStringLiteral("RESISTOR_IEC");
    st.SelectedStemName = QStringLiteral("R");
    st.NewComponentRef = QStringLiteral("R1");
}

// The resistor as ReadSelectedPart leaves it in the module state.
PartToAdd resistor()
{
    // A state of its own is filled and read back through PartToAdd::selected, so the tests use the
    // same path from state to part without touching their own state.
    AppState st;
    chooseResistor(st);
    return PartToAdd::selected(st);
}

QStringList selectionCommands(const char* title, const QString& reference, const char* menu)
{
    // The full order Cadstar's window must receive: bring it to the front, Escape twice, the two
    // commands, then the menu keys. For R2 on a board the fifth entry is "command S R2" and the
    // last "keys %CIM".
    return {QStringLiteral("activate ") + QLatin1String(title), QStringLiteral("keys {ESC}"),
            QStringLiteral("keys {ESC}"), QStringLiteral("command D"), QStringLiteral("command S ") + reference,
            QStringLiteral("keys ") + QLatin1String(menu)};
}

// Each TEST_P on this fixture runs twice, in-process and through the socket, and must give the
// same result both ways.
class AddToDesign : public ::testing::TestWithParam<Via> {
protected:
    // Runs "Add to design" for the resistor on `cad`.
    void add(TestCadstar& cad, int timeoutMs = 2000)
    {
        // A failed ASSERT here leaves only add(); the calling test goes on and its own checks fail
        // as well.
        ASSERT_TRUE(cad.running());
        state.Attach = cad.attacher(timeoutMs);
        AddPartToDesign(state, resistor(), dialogs, progress);
    }
    // The design as Cadstar now holds it: each component's name, part, shape, alternate and position.
    static QStringList components(const TestCadstar& cad)
    {
        QStringList out;
        // The design is read through a fresh attachment, so the list shows what Cadstar holds and
        // not what the program believes it placed.
        const std::optional<cadstar::Design> d = cad.attach().GetCurrentDesign();
        std::optional<cadstar::ComponentList> list = d ? d->GetComponents() : std::nullopt;
        cadstar::Component c;
        // The end of the list and a request without an answer both end the loop, so a lost
        // connection gives a short list and not an endless one.
        while (list && list->Next(c).value_or(false))
            out << QStringLiteral("%1 %2 %3 %4 %5,%6")
                       .arg(c.Name().value_or("?"), c.GetPartName().value_or("?"), c.GetRefName().value_or("?"),
                            c.GetAltName().value_or("?"))
                       .arg(c.GetPositionX().value_or(-1))
                       .arg(c.GetPositionY().value_or(-1));
        return out;
    }
    static QStringList selected(const TestCadstar& cad)
    {
        QStringList out;
        // The design is used without a test for its presence, so call this only while Cadstar has
        // a design open.
        const std::optional<cadstar::SelectionList> sel = cad.attach().GetCurrentDesign()->GetActiveSelection(128);
        // Items are counted from 1, so the last one has the number of the count itself.
        for (qint16 i = 1; sel && i <= sel->GetCount().value_or(0); ++i)
            out << sel->GetItem(i)->Name().value_or("?");
        return out;
    }

    CadstarState state;
    ScriptedDialogs dialogs;
    RecordingProgress progress;
};

INSTANTIATE_TEST_SUITE_P(Cadstar, AddToDesign, ::testing::Values(Via::InProcess, Via::Socket),
                         ::testing::PrintToStringParamName());

TEST_P(AddToDesign, OnAPcbPlacesTheFootprintAndSelectsTheNewComponent)
{
    TestCadstar cad(GetParam(), testDesign());
    add(cad);
    EXPECT_TRUE(dialogs.shown().empty());
    // R1 is taken, so Cadstar names the new resistor R2; it is found by its stem and its X.
    EXPECT_EQ(components(cad).last(), QStringLiteral("R2 RES-10K-0805 0805 0805_HD 2543210,2540000"));
    // The test design starts with R1, C1 and TP1, so a fourth entry means that exactly one was
    // added.
    EXPECT_EQ(components(cad).size(), 4);
    EXPECT_EQ(cad.record(), selectionCommands("Zuken Cadstar", QStringLiteral("R2"), "%CIM"));
    // Cadstar's own selection is read as well: the right keystrokes alone would not show that the
    // component ended up selected.
    EXPECT_EQ(selected(cad), QStringList{QStringLiteral("R2")});
    EXPECT_EQ(progress.statuses.last(), QStringLiteral("Cadstar Design: board.pcb"));
}

TEST_P(AddToDesign, OnASchematicBeforeVersion4PlacesTheSymbol)
{
    QJsonObject design = testDesign();
    design.insert(QStringLiteral("type"), 2);
    design.insert(QStringLiteral("version"), QStringLiteral("3.2.1"));
    // The design now holds only C1, so the name R1 is free and the new resistor keeps it, where
    // the board test gets R2.
    design.insert(QStringLiteral("components"), QJsonArray{component(QStringLiteral("C1"), QStringLiteral("CAP-100N-0603"), 0, 0)});
    TestCadstar cad(GetParam(), design);
    add(cad);
    EXPECT_TRUE(dialogs.shown().empty());
    // C1 has no shape and no alternate here; the two empty values leave three blanks in a row
    // before its position.
    EXPECT_EQ(components(cad), (QStringList{QStringLiteral("C1 CAP-100N-0603   0,0"),
                                            QStringLiteral("R1 RES-10K-0805 RESISTOR RESISTOR_IEC 2543210,2540000")}));
    // Both the window title and the menu keys differ from those of the board test.
    EXPECT_EQ(cad.record(), selectionCommands("Zuken-Redac Cadstar", QStringLiteral("R1"), "%EV"));
    EXPECT_EQ(selected(cad), QStringList{QStringLiteral("R1")});
}

TEST_P(AddToDesign, OnAnotherTypePlacesNothingButSelectsAComponentAtTheMark)
{
    QJsonObject design = testDesign();
    design.insert(QStringLiteral("type"), 3);
    // Only the X position and the stem decide. C9 is at the mark but has no "r" in its name, R1
    // has the stem but stands at X 100, and xr7 has both. R8 fits too but comes later, so the
    // first match wins. The differing Y values 5 and 6 play no part.
    design.insert(QStringLiteral("components"),
                  QJsonArray{component(QStringLiteral("C9"), QString(), 2543210, 0),
                             component(QStringLiteral("R1"), QString(), 100, 0),
                             component(QStringLiteral("xr7"), QString(), 2543210, 5),
                             component(QStringLiteral("R8"), QString(), 2543210, 6)});
    design.insert(QStringLiteral("selection"), QJsonArray());
    TestCadstar cad(GetParam(), design);
    add(cad);
    EXPECT_TRUE(dialogs.shown().empty());
    // Still the four components put in above: for this type nothing is placed, although the search
    // and the selection run.
    EXPECT_EQ(components(cad).size(), 4);
    // The stem is looked for anywhere in the name, ignoring case.
    EXPECT_EQ(cad.record(), selectionCommands("Zuken Cadstar", QStringLiteral("xr7"), "%CIM"));
    // "Wrong design type" gave way to the design's name.
    EXPECT_EQ(progress.statuses.last(), QStringLiteral("Cadstar Design: board.pcb"));
}

TEST_P(AddToDesign, WithNoComponentAtTheMarkNothingHappens)
{
    QJsonObject design = testDesign();
    // The three usual components stay in the design, but none with the stem R stands at the mark,
    // so the search finds nothing to select.
    design.insert(QStringLiteral("type"), 5);
    TestCadstar cad(GetParam(), design);
    add(cad);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(components(cad).size(), 3);
    EXPECT_EQ(cad.record(), QStringList());
}

TEST_P(AddToDesign, APartCadstarsLibraryLacksIsNotFound)
{
    QJsonObject design = testDesign();
    // The library now lacks the resistor, so Cadstar refuses to add it. The count of three and the
    // empty record below show that the attempt stops before the window is touched.
    design.insert(QStringLiteral("library"), QJsonArray{QStringLiteral("CAP-100N-0603")});
    TestCadstar cad(GetParam(), design);
    dialogs.acceptAllMessages();
    add(cad);
    expectOneMessage(dialogs, kPartNotFound, QStringLiteral("Brackwen Hexlet"), MessageIcon::Information);
    EXPECT_EQ(components(cad).size(), 3);
    EXPECT_EQ(cad.record(), QStringList());
}

// Cadstar stops after answering `answers` requests; the first request it does not answer fails.
TEST_P(AddToDesign, CadstarStoppingMidWayShowsTheMessageOfTheStepReached)
{
    // Requests: 1-7 the connection (version, design, AllSheets, Title, GetType, Name twice), 8-9 the two type
    // tests, 10 AddComponent, 11 GetComponents, 12 Next (R1), 13 Name, 14 X, 15 Next (C1), 16 Name, 17 Next (TP1),
    // 18 Name, 19 Next (R2), 20 Name, 21 X, 22 the window, 23-24 Escape, 25-26 the commands, 27 the menu keys.
    const struct {
        // The number of requests answered, so the next one fails. With 12, Next has delivered R1
        // and request 13, its name, fails: kCommsError. With 11, Next itself fails and the part
        // counts as not found.
        int answers;
        // In the order shown. A failure while connecting gives two messages, its own and then
        // kPartNotFound; 27 answers are enough for the whole run and give none.
        std::vector<QString> messages;
    } cases[] = {
        {0, {kNoServer, kPartNotFound}}, {1, {kNoDesign, kPartNotFound}}, {4, {kNoDesign, kPartNotFound}},
        {7, {kPartNotFound}},            {9, {kPartNotFound}},            {10, {kPartNotFound}},
        {11, {kPartNotFound}},           {12, {kCommsError}},             {14, {kCommsError}},
        {20, {kCommsError}},             {21, {kCommsError}},             {25, {kCommsError}},
        {26, {kCommsError}},             {27, {}},
    };
    // State, dialogs, progress and Cadstar are all new for each case, so no connection or message
    // carries over from the one before.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answers);
        ScriptedDialogs shown;
        shown.acceptAllMessages();
        RecordingProgress texts;
        TestCadstar cad(GetParam(), testDesign(), c.answers);
        ASSERT_TRUE(cad.running());
        CadstarState fresh;
        fresh.Attach = cad.attacher();
        AddPartToDesign(fresh, resistor(), shown, texts);
        EXPECT_EQ(shown.messageTexts(), c.messages);
        // The case with 27 answers shows nothing, and back() must not be called on an empty list.
        if (!c.messages.empty()) {
            const ShownDialog& last = shown.shown().back();
            // The title depends on the text: only the communication error has a title of its own.
            EXPECT_EQ(last.title, last.text == kCommsError ? QStringLiteral("Communication Error")
                                                           : QStringLiteral("Brackwen Hexlet"));
            EXPECT_EQ(last.icon, MessageIcon::Information);
        }
    }
}

// The demo board's Cadstar library holds every sample part but the one it leaves out for the message.
TEST(AddToDesign, OnTheDemoBoardEverySamplePartButOneIsPlaced)
{
    // HEXLET_FIXTURES is a string literal joined to the rest at compile time; cleanPath then folds
    // the two "..".
    QFile f(QDir::cleanPath(QStringLiteral(HEXLET_FIXTURES "/../../samples/designs/demo-board.json")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QJsonObject board = QJsonDocument::fromJson(f.readAll()).object();
    for (const char* name : {"CAP-22P-0603", "TR-BC847-SOT23", "SW-TACT-6MM"}) {
        SCOPED_TRACE(name);
        TestCadstar cad(Via::InProcess, board);
        ASSERT_TRUE(cad.running());
        CadstarState state;
        state.Attach = cad.attacher();
        ScriptedDialogs dialogs;
        dialogs.acceptAllMessages();
        RecordingProgress progress;
        // One made-up shape and symbol serve for all three parts, since only the part name decides
        // here whether the library knows it. X1 is free on the demo board, so the component keeps
        // that name in the expected commands.
        const PartToAdd part{QString::fromLatin1(name), QStringLiteral("FP"), QString(), QStringLiteral("SYM"),
                             QString(), QStringLiteral("X"), QStringLiteral("X1")};
        AddPartToDesign(state, part, dialogs, progress);
        // This is the part the board's library leaves out. It must give the message and send
        // nothing to the window.
        if (QLatin1String(name) == QLatin1String("SW-TACT-6MM")) {
            expectOneMessage(dialogs, kPartNotFound, QStringLiteral("Brackwen Hexlet"), MessageIcon::Information);
            EXPECT_EQ(cad.record(), QStringList());
        } else {
            EXPECT_TRUE(dialogs.shown().empty());
            EXPECT_EQ(cad.record(), selectionCommands("Zuken Cadstar", QStringLiteral("X1"), "%CIM"));
        }
    }
}

TEST(AddToDesignButton, ReadsTheSelectedPartAndAddsOnlyWhenOneWasRead)
{
    TestCadstar cad(Via::InProcess, testDesign());
    TestProgram p;
    Selector& s = p.window();
    int attaches = 0;
    // Wraps the real attach to count its calls, which shows whether a click got as far as Cadstar
    // at all.
    p.cadstar().Attach = [&] {
        ++attaches;
        return cad.attach();
    };
    // Nothing chosen in the search grid: the read empties the part name, even after an earlier choice.
    chooseResistor(p.state);
    // Stands for a read that finds no row. The name set just before must not be used for the
    // click.
    s.hooks.ReadSelectedPart = [&] { p.state.SelectedPartName.clear(); };
    s.AddPart->click();
    // The empty name stops the action before it attaches, so Cadstar need not even be running.
    EXPECT_EQ(attaches, 0);
    EXPECT_EQ(cad.record(), QStringList());

    s.hooks.ReadSelectedPart = [&] { chooseResistor(p.state); };
    s.AddPart->click();
    // One attach for the click that had a part; the earlier click still counts for nothing.
    EXPECT_EQ(attaches, 1);
    EXPECT_EQ(cad.record(), selectionCommands("Zuken Cadstar", QStringLiteral("R2"), "%CIM"));
}

// The program connected to the real stand-in through its socket, with the resistor selected and short waits.
class AddToDesignStandin : public ::testing::Test {
protected:
    // Each test starts from a working connection and then breaks it, so the state still holds a
    // design from before. A failed ASSERT in here keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(cad.running());
        dialogs.acceptAllMessages();
        // With 300 ms for an answer, the test of the hung Cadstar stays short.
        state.Attach = cad.attacher(300);
        ConnectToCadstar(state, dialogs, progress);
        ASSERT_TRUE(state.CadstarConnected);
    }
    void add() { AddPartToDesign(state, resistor(), dialogs, progress); }

    // Declared first and so destroyed last: Cadstar outlives the state that is connected to it.
    TestCadstar cad{Via::Socket, testDesign()};
    CadstarState state;
    ScriptedDialogs dialogs;
    RecordingProgress progress;
};

TEST_F(AddToDesignStandin, AHungCadstarTimesOutAndTheProgramGoesOn)
{
    // A stopped process keeps its socket open, so requests are neither answered nor refused. Only
    // the time limit can end the wait.
    ASSERT_EQ(::kill(pid_t(cad.pid()), SIGSTOP), 0);
    add();
    ::kill(pid_t(cad.pid()), SIGCONT);
    // Neither the new attach nor the design of the earlier one answers.
    EXPECT_EQ(dialogs.messageTexts(), (std::vector<QString>{kNoServer, kPartNotFound}));
    // The failed attach must also clear the flag set in SetUp, or the program would go on
    // believing in the dead connection.
    EXPECT_FALSE(state.CadstarConnected);

    dialogs.clear();
    // The same state is used again, so the program recovers without a restart. The new component
    // is R2, which shows that the timed-out attempt left no resistor behind.
    add();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(cad.record(), selectionCommands("Zuken Cadstar", QStringLiteral("R2"), "%CIM"));
}

TEST_F(AddToDesignStandin, ACadstarThatEndedIsReportedAndTheProgramGoesOn)
{
    // The design of the last connection is used on a connection whose far end is gone.
    ASSERT_EQ(::kill(pid_t(cad.pid()), SIGKILL), 0);
    // Gives the killed process time to disappear and its socket time to close, so that add() meets
    // a broken connection.
    QTest::qWait(100);
    add();
    // The same two messages as for a hung Cadstar, but reached through a closed connection and not
    // through the time limit.
    EXPECT_EQ(dialogs.messageTexts(), (std::vector<QString>{kNoServer, kPartNotFound}));
    EXPECT_EQ(progress.statuses.last(), QStringLiteral("Cadstar OLE Server not running"));
}

}  // namespace

TEST(AddToDesignButton, AddsThePartOfTheSearchGridsCurrentRow)
{
    TestCadstar cad(Via::InProcess, testDesign());
    ASSERT_TRUE(cad.running());
    TestProgram p;
    const QString path = p.dir.newDatabase();
    {
        EngineDb db;
        ASSERT_TRUE(db.open(path));
        ASSERT_TRUE(db.createTable(TableDef{QStringLiteral("Resistors"), standardLibraryFields()}));
        // Two parts, so that the current row of the grid has to decide which one is added.
        for (const char* name : {"RES-10K-0805", "RES-4K7-0805"})
            ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Resistors (Part_Name, Description, Comp, Symbol, "
                                               "StemName) VALUES (?, 'Resistor', '0805', 'RESISTOR', 'R')"),
                                {QString::fromLatin1(name)}));
    }
    // Path and flag are set by hand because the window is made without start(), which would
    // otherwise read them from the control file.
    p.state.DatabasePath = path;
    p.state.DatabaseReady = true;
    Selector& s = p.window();
    // Opens the database and fills the list of part types, which the choice of row 0 below relies
    // on.
    ConnectDatabase(s);
    p.cadstar().Attach = cad.attacher();
    // An empty grid: "Nothing selected", and Cadstar hears nothing.
    p.dialogs.answerMessage(Answer::Ok);
    // This time the real ReadSelectedPart runs, with no hook put in its place, so the message
    // comes from the empty search grid.
    s.AddPart->click();
    EXPECT_EQ(p.dialogs.messageTexts(), std::vector<QString>{QStringLiteral("Nothing selected")});
    EXPECT_EQ(cad.record(), QStringList());

    s.PartType->setCurrentRow(0);  // the search starts on its first row
    s.AddPart->click();
    // Still the one message from the first click; the second click added none.
    EXPECT_EQ(p.dialogs.shown().size(), 1u);
    // The program proposes R1 from the stem R stored in the database. That name is taken in the
    // design, so the component selected in Cadstar is R2.
    EXPECT_EQ(p.state.NewComponentRef, QStringLiteral("R1"));
    EXPECT_EQ(cad.record(), selectionCommands("Zuken Cadstar", QStringLiteral("R2"), "%CIM"));
    // The connection reported on the window's status bar Status.
    EXPECT_EQ(s.Status->panelText(1), QStringLiteral("Cadstar Design: board.pcb"));
}
