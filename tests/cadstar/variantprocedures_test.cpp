// The Variant table's procedures on the table value: "Scan Design", "Add Selection", "Add Variant" and "Apply
// variants to design", in-process and through the stand-in's socket.

#include "cadstar/variantprocedures.h"
#include "cadstartesting.h"
#include "recordingprogress.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace hexlet;
using namespace hexlet::test;

namespace {

// addVariant does not choose the value of new cells itself. The tests hand it this text, and it
// must match the cells expected in the rows below.
const QString kFit = QStringLiteral("Fit");
const QString kNot = QStringLiteral("Not-Fitted");
const QString kApplyError = QStringLiteral("An error occurred applying attributes to the design");

using Attrs = QList<QPair<QString, QString>>;

// Builds on testDesign() and replaces three of its keys, since insert overwrites a key that is
// already there. The selection is emptied because its entries refer to components that have just
// been replaced. The tests pass type 2 for a schematic.
QJsonObject designOf(const QJsonArray& components, int type = 1)
{
    QJsonObject d = testDesign();
    d.insert(QStringLiteral("components"), components);
    d.insert(QStringLiteral("selection"), QJsonArray());
    d.insert(QStringLiteral("type"), type);
    return d;
}

// Row 0 is the header, so it comes first in the list. Empty cells still get their separator:
// "C1|CAP||Not-Fitted|" is a row of five cells whose third and fifth are empty.
QStringList rowsOf(const VariantTable& t)
{
    QStringList out;
    for (int r = 0; r < t.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < t.columnCount(); ++c)
            cells << t.text(r, c);
        out << cells.join(u'|');
    }
    return out;
}

// Every attribute of every component, "name: attr=value, ..."
QStringList attributesOf(const cadstar::DesignModel& m)
{
    QStringList out;
    for (const cadstar::DesignComponent& c : m.components) {
        QStringList attrs;
        // The attributes are optional. A component that has none gives just its name and ": ",
        // which is why "R1: " appears in expected lists. The loop runs over a copy that lives
        // until the loop ends.
        for (const cadstar::DesignAttribute& a : c.attributes.value_or(std::vector<cadstar::DesignAttribute>{}))
            attrs << a.name + u'=' + a.value;
        out << c.name + QStringLiteral(": ") + attrs.join(QStringLiteral(", "));
    }
    return out;
}

// What one procedure call needs besides the design. The dialogs keep a record of what was shown,
// so a test that checks a second, separate case takes a new Work or clears the dialogs first.
struct Work {
    ScriptedDialogs dialogs;
    RecordingProgress progress;
    VariantTable table;
};

// The current design is dereferenced without a check, so cad must have a design open at this
// point. Tests of a failing Cadstar therefore take the design first and only then close it or
// limit the answers.
cadstar::Design designOn(const TestCadstar& cad) { return *cad.attach().GetCurrentDesign(); }

// Each test of this suite runs twice, in-process and through the socket. Code that looks into
// cad.model() has to check it for null first, so results that must hold on both ways are read from
// the table.
class VariantScan : public ::testing::TestWithParam<Via> {};

// The name generator puts the printed form of Via into the test name. That form may hold only
// letters, digits and underscores, or googletest rejects the name.
INSTANTIATE_TEST_SUITE_P(Cadstar, VariantScan, ::testing::Values(Via::InProcess, Via::Socket),
                         ::testing::PrintToStringParamName());

// Only attributes whose name starts with "stv_", in either case, make variants. R1 creates the
// columns A and b, and the heading keeps the spelling met first, so C1's stv_B lands under b. J1
// has no such attribute and D1 has only ".", so neither gets a row. TP1 gets one although it has
// no part name.
TEST_P(VariantScan, BuildsRowsAndColumnsInTheOrderTheyAreMet)
{
    TestCadstar cad(GetParam(), designOf(QJsonArray{
        component("R1", "RES", 0, 0, Attrs{{"Tolerance", "1%"}, {"stv_A", "Fit"}, {"STV_b", "X99"}}),
        component("J1", "CONN", 0, 0, Attrs{{"Cost", "1"}}),
        component("C1", "CAP", 0, 0, Attrs{{"stv_B", "Not-Fitted"}, {"stv_C", "."}, {"stv_a", ""}}),
        component("D1", "LED", 0, 0, Attrs{{"stv_c", "."}}),
        component("TP1", "", 0, 0, Attrs{{"stv_C", "Fit"}}),
    }));
    ASSERT_TRUE(cad.running());
    Work w;
    w.table.addRow(QStringLiteral("OLD"), QString());  // what the table held before is gone
    scanDesignVariants(w.table, designOn(cad), true, w.dialogs, w.progress);
    EXPECT_TRUE(w.dialogs.shown().empty());
    EXPECT_EQ(rowsOf(w.table), (QStringList{"Ref.|Part Name|A|b|C", "R1|RES|Fit|X99|", "C1|CAP||Not-Fitted|",
                                            "TP1||||Fit"}));
    EXPECT_EQ(w.progress.statuses, (QStringList{"Scanning design ...", "Ready"}));
    // The bar goes from 0 to 95 in equal steps, one for each component: 95 / 5 = 19. J1 and D1
    // count as steps too, although they add no row.
    EXPECT_EQ(w.progress.values, (QList<int>{0, 19, 38, 57, 76, 95}));
    EXPECT_FALSE(w.progress.visible());
    EXPECT_FALSE(w.progress.busy());
}

// A "." means no entry, so R1 counts as having no variant, just like C1 with its unrelated
// attribute. The scan then adds neither rows nor columns and says so in one message.
TEST_P(VariantScan, ADesignWithoutVariantValuesLeavesTheHeaderAlone)
{
    TestCadstar cad(GetParam(), designOf(QJsonArray{component("R1", "RES", 0, 0, Attrs{{"stv_A", "."}}),
                                                    component("C1", "CAP", 0, 0, Attrs{{"Value", "1n"}})}));
    Work w;
    // The answer has to be queued before the call, because the procedure shows its message and
    // takes the answer while it runs.
    w.dialogs.answerMessage(Answer::Ok);
    scanDesignVariants(w.table, designOn(cad), true, w.dialogs, w.progress);
    expectOneMessage(w.dialogs, QStringLiteral("No variants found"), QStringLiteral("Variants Report"),
                     MessageIcon::Information);
    EXPECT_EQ(rowsOf(w.table), QStringList{"Ref.|Part Name"});
}

TEST_P(VariantScan, ARowTakesTheFirstPartNameAmongItsComponentsDrawings)
{
    // A schematic: U1 drawn twice, first without its part name; U2 first drawn without variants; TP1 has no part.
    TestCadstar cad(GetParam(), designOf(QJsonArray{
        component("U1", "", 0, 0, Attrs{{"Gate", "A"}}),
        component("U2", "IC-2", 0, 0, Attrs{{"Gate", "A"}}),
        component("TP1", "", 0, 0, Attrs{{"stv_A", "Fit"}}),
        component("U2", "", 0, 0, Attrs{{"stv_A", "Fit"}}),
        component("U1", "IC-1", 0, 0, Attrs{{"stv_A", "Not-Fitted"}}),
    }, 2));
    // Rows follow the first drawing that carries a variant: TP1 is third, U2 fourth and U1 fifth.
    // The part name may come from another drawing of the same reference: U2 takes IC-2 from its
    // earlier drawing, which has no variants, and U1 takes IC-1 from its later one.
    const QStringList expected{"Ref.|Part Name|A", "TP1||Fit", "U2|IC-2|Fit", "U1|IC-1|Not-Fitted"};
    Work w;
    scanDesignVariants(w.table, designOn(cad), true, w.dialogs, w.progress);
    EXPECT_EQ(rowsOf(w.table), expected);

    // Applied, every drawing carries the variant: the next scan still shows each part name.
    applyVariantsToDesign(w.table, designOn(cad), w.dialogs, w.progress);
    if (cad.model()) {
        // The first drawing of U1 had only Gate. The apply added the variant to it as well, and
        // this is what changes the row order in the scan below.
        ASSERT_EQ(attributesOf(*cad.model())[0], QStringLiteral("U1: Gate=A, stv_A=Not-Fitted"));
    }
    scanDesignVariants(w.table, designOn(cad), true, w.dialogs, w.progress);
    EXPECT_TRUE(w.dialogs.shown().empty());
    // Now the first drawing of each reference has a variant, so the order is that of the design:
    // U1, U2, TP1. U1's first drawing still has no part name, and IC-1 is again taken from the
    // last one.
    EXPECT_EQ(rowsOf(w.table), (QStringList{"Ref.|Part Name|A", "U1|IC-1|Not-Fitted", "U2|IC-2|Fit", "TP1||Fit"}));
}

TEST(VariantScanFailures, CadstarStoppingInTheWalkIsReportedAndTheTableStaysAsFarAsItGot)
{
    TestCadstar cad(Via::InProcess, designOf(QJsonArray{component("R1", "RES", 0, 0, Attrs{{"stv_A", "Fit"}}),
                                                        component("C1", "CAP", 0, 0, Attrs{{"stv_A", "Fit"}})}));
    Work w;
    w.dialogs.answerMessage(Answer::Ok);
    // Taken before the limit is set, so that attaching and getting the design do not use up any of
    // the answers meant for the scan.
    const cadstar::Design design = designOn(cad);
    // Twelve answers are enough to finish R1 but not C1. The number depends on how many calls the
    // scan makes for a component, so a change to those calls may need another number here.
    cad.model()->answersLeft = 12;
    scanDesignVariants(w.table, design, true, w.dialogs, w.progress);
    expectOneMessage(w.dialogs, QStringLiteral("Please ensure a design is open"), QStringLiteral("File Access Error"),
                     MessageIcon::Information);
    // Nothing is rolled back: the column A and the finished row of R1 remain, while C1 has no row.
    EXPECT_EQ(rowsOf(w.table), (QStringList{"Ref.|Part Name|A", "R1|RES|Fit"}));
    EXPECT_FALSE(w.progress.visible());
    EXPECT_FALSE(w.progress.busy());
}

TEST(VariantScanFailures, WithoutAConnectionTheTableIsKept)
{
    TestCadstar cad(Via::InProcess, designOf(QJsonArray{component("R1", "RES", 0, 0, Attrs{{"stv_A", "Fit"}})}));
    Work w;
    // Leaves the header row with its two headings, so U1 becomes row 1.
    w.table.clear();
    w.table.addRow(QStringLiteral("U1"), QStringLiteral("IC"));
    w.dialogs.answerMessage(Answer::Ok);
    // Cadstar has stopped; the design object of an earlier connection no longer answers.
    const cadstar::Design design = designOn(cad);
    // With no answers left the very first call fails. The old rows survive, so the scan must not
    // clear the table before Cadstar has answered.
    cad.model()->answersLeft = 0;
    scanDesignVariants(w.table, design, false, w.dialogs, w.progress);
    expectOneMessage(w.dialogs, QStringLiteral("Please ensure a design is open"), QStringLiteral("File Access Error"),
                     MessageIcon::Information);
    EXPECT_EQ(rowsOf(w.table), (QStringList{"Ref.|Part Name", "U1|IC"}));

    // A schematic that still answers ends the scan without a word.
    TestCadstar sch(Via::InProcess, designOf(QJsonArray{component("R1", "RES", 0, 0, Attrs{{"stv_A", "Fit"}})}, 2));
    Work quiet;
    // R1 carries a variant, yet no row is read. With false as the third argument a design of type
    // 2 is passed over, whereas the schematic test above passes true and gets its rows.
    scanDesignVariants(quiet.table, designOn(sch), false, quiet.dialogs, quiet.progress);
    EXPECT_TRUE(quiet.dialogs.shown().empty());
    EXPECT_EQ(quiet.table.componentCount(), 0);
    EXPECT_FALSE(quiet.progress.busy());
}

TEST(VariantSelection, AddsEachSelectedComponentOnceAndWarnsOnceForEachRepeat)
{
    QJsonObject d = designOf(QJsonArray{component("R1", "RES-10K", 0, 0), component("C1", "C", 0, 0),
                                        component("TP1", "", 0, 0), component("U1", "IC", 0, 0)});
    d.insert(QStringLiteral("selection"), QJsonArray{"R1", "C1", "TP1"});
    TestCadstar cad(Via::InProcess, d);
    Work w;
    w.table.clear();
    addSelectionToVariants(w.table, designOn(cad), w.dialogs, w.progress);
    EXPECT_TRUE(w.dialogs.shown().empty());
    // A part name shorter than two characters, or none, leaves the cell empty.
    EXPECT_EQ(rowsOf(w.table), (QStringList{"Ref.|Part Name", "R1|RES-10K", "C1|", "TP1|"}));
    // Three components share the 95 steps, and fractions are cut off: 95 / 3 gives 31, 190 / 3
    // gives 63, and the last step reaches 95.
    EXPECT_EQ(w.progress.values, (QList<int>{0, 31, 63, 95}));
    EXPECT_FALSE(w.progress.visible());

    // Positions in the selection count from one. U1 is new and goes to the end of the table; the
    // two repeats after it each bring up a message, in the order of the selection, so two answers
    // are queued.
    cad.model()->selection = {4, 1, 3};  // U1, R1, TP1
    w.dialogs.answerMessage(Answer::Ok);
    w.dialogs.answerMessage(Answer::Ok);
    addSelectionToVariants(w.table, designOn(cad), w.dialogs, w.progress);
    ASSERT_EQ(w.dialogs.shown().size(), 2u);
    EXPECT_EQ(w.dialogs.shown()[0].text, QStringLiteral("Part R1 has already been selected"));
    EXPECT_EQ(w.dialogs.shown()[0].title, QStringLiteral("Part Selection Warning"));
    EXPECT_EQ(w.dialogs.shown()[0].icon, MessageIcon::Information);
    EXPECT_EQ(w.dialogs.shown()[1].text, QStringLiteral("Part TP1 has already been selected"));
    EXPECT_EQ(rowsOf(w.table), (QStringList{"Ref.|Part Name", "R1|RES-10K", "C1|", "TP1|", "U1|IC"}));
}

TEST(VariantSelection, ASelectionThatCannotBeReadIsReported)
{
    QJsonObject d = testDesign();
    TestCadstar cad(Via::InProcess, d);
    Work w;
    w.dialogs.answerMessage(Answer::Ok);
    const cadstar::Design design = designOn(cad);
    // Closed only after the design object was taken, so the failure happens while the selection is
    // read and not while the design is fetched.
    cad.model()->designOpen = false;
    addSelectionToVariants(w.table, design, w.dialogs, w.progress);
    expectOneMessage(w.dialogs, QStringLiteral("An error occurred getting the current selection"),
                     QStringLiteral("Selection Error"), MessageIcon::Information);
    EXPECT_FALSE(w.progress.visible());
    EXPECT_FALSE(w.progress.busy());
}

// Two component rows and the given number of variants named V0, V1 and so on. Columns 0 and 1 are
// the reference and the part name, so V0 is column 2. The variant cells stay empty.
VariantTable withVariants(int variants)
{
    VariantTable t;
    t.clear();
    t.addRow(QStringLiteral("R1"), QString());
    t.addRow(QStringLiteral("R2"), QString());
    for (int i = 0; i < variants; ++i)
        t.addColumn(QStringLiteral("V%1").arg(i));
    return t;
}

TEST(VariantAdd, AddsANamedColumnWithEveryCellFitted)
{
    Work w;
    w.table = withVariants(1);
    w.dialogs.answerInput(QStringLiteral("v0"));  // a name already there is added again
    // The result is the index of the new column: two fixed columns and V0 come before it, which
    // makes 3. Only the new column is filled with the given text; the cells of V0 stay empty.
    EXPECT_EQ(addVariant(w.table, w.dialogs, kFit), 3);
    ASSERT_EQ(w.dialogs.shown().size(), 1u);
    EXPECT_EQ(w.dialogs.shown()[0].kind, ShownDialog::Kind::Input);
    EXPECT_EQ(w.dialogs.shown()[0].text, QStringLiteral("Enter the Variant name up to a maximum of 25 characters"));
    EXPECT_EQ(w.dialogs.shown()[0].title, QStringLiteral("Variant Name"));
    EXPECT_EQ(w.dialogs.shown()[0].defaultText, QString());
    EXPECT_EQ(rowsOf(w.table), (QStringList{"Ref.|Part Name|V0|v0", "R1|||Fit", "R2|||Fit"}));
}

TEST(VariantAdd, KeepsToSixteenVariantsAndNamesOfTwentyFiveCharacters)
{
    Work w;
    w.table = withVariants(15);
    const QString name25 = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXY");
    w.dialogs.answerInput(name25);
    // Fifteen variants take the columns 2 to 16, so the sixteenth is column 17. Both limits are
    // met exactly here, 16 variants and 25 characters, and both are still allowed.
    EXPECT_EQ(addVariant(w.table, w.dialogs, kFit), 17);
    EXPECT_EQ(w.table.variant(17), name25);

    // Forgets the input box of the first call, so that the check for a single message sees only
    // the second one.
    w.dialogs.clear();
    w.dialogs.answerMessage(Answer::Ok);
    // The count is checked before the name is asked for: only a message is answered here, and no
    // input box may appear.
    EXPECT_EQ(addVariant(w.table, w.dialogs, kFit), -1);
    expectOneMessage(w.dialogs, QStringLiteral("Maximum number of variants is 16"),
                     QStringLiteral("Maximum Variant Count Exceeeded"), MessageIcon::Critical);

    Work longName;
    longName.table = withVariants(0);
    // One character more than allowed, 26. The name is refused, neither shortened nor asked for
    // again, so exactly two dialogs are shown: the input box and the message.
    longName.dialogs.answerInput(name25 + u'Z');
    longName.dialogs.answerMessage(Answer::Ok);
    EXPECT_EQ(addVariant(longName.table, longName.dialogs, kFit), -1);
    ASSERT_EQ(longName.dialogs.shown().size(), 2u);
    EXPECT_EQ(longName.dialogs.shown()[1].text, QStringLiteral("Variant name 'ABCDEFGHIJKLMNOPQRSTUVWXYZ' exceeds 25 characters"));
    EXPECT_EQ(longName.dialogs.shown()[1].title, QStringLiteral("Name Too Long"));
    EXPECT_EQ(longName.dialogs.shown()[1].icon, MessageIcon::Information);
    EXPECT_EQ(longName.table.variantCount(), 0);
}

TEST(VariantAdd, CancelAnEmptyNameOrATableWithoutRowsAddsNothing)
{
    Work w;
    w.table = withVariants(0);
    // No value stands for Cancel, and an empty text for confirming the box without a name. Both
    // end without a message.
    w.dialogs.answerInput(std::nullopt);
    w.dialogs.answerInput(QString());
    EXPECT_EQ(addVariant(w.table, w.dialogs, kFit), -1);
    EXPECT_EQ(addVariant(w.table, w.dialogs, kFit), -1);
    EXPECT_EQ(w.table.columnCount(), 2);

    Work empty;
    empty.table.clear();
    // With only the header row there is nothing to fit, so the procedure returns before it asks
    // for a name. No answer is queued for that reason.
    EXPECT_EQ(addVariant(empty.table, empty.dialogs, kFit), -1);
    EXPECT_TRUE(empty.dialogs.shown().empty());
}

// The name is plain text and is not read as a number: "-1" and "1e9" become headings as typed.
// Only the length decides, from 1 to 25 characters.
TEST(VariantAdd, TheNameBoxTakesAnyTextOfUpToTwentyFiveCharacters)
{
    const QString tenThousand(10000, QLatin1Char('9'));
    const struct {
        QString typed;
        bool added;
    } cases[] = {
        {QStringLiteral("2147483647"), true}, {QStringLiteral("-1"), true}, {QStringLiteral("1e9"), true},
        {QString(), false},                   {QStringLiteral("abc"), true}, {tenThousand, false},
    };
    for (const auto& c : cases) {
        // Shortened so that the name of 10000 characters does not flood a failure message; the
        // length in brackets still identifies the case.
        SCOPED_TRACE(c.typed.left(20).toStdString() + " (" + std::to_string(c.typed.size()) + ")");
        Work w;
        w.table = withVariants(0);
        w.dialogs.answerInput(c.typed);
        if (c.typed.size() > 25)
            w.dialogs.answerMessage(Answer::Ok);
        EXPECT_EQ(addVariant(w.table, w.dialogs, kFit), c.added ? 2 : -1);
        EXPECT_EQ(w.table.variantCount(), c.added ? 1 : 0);
        if (c.added) {
            EXPECT_EQ(w.table.variant(2), c.typed);
        }
        // A name that is too long shows the input box and then the message. The other cases show
        // the input box alone, the empty name included.
        EXPECT_EQ(w.dialogs.shown().size(), c.typed.size() > 25 ? 2u : 1u);
        if (c.typed.size() > 25) {
            EXPECT_EQ(w.dialogs.shown()[1].title, QStringLiteral("Name Too Long"));
        }
    }
}

class VariantApply : public ::testing::TestWithParam<Via> {};

INSTANTIATE_TEST_SUITE_P(Cadstar, VariantApply, ::testing::Values(Via::InProcess, Via::Socket),
                         ::testing::PrintToStringParamName());

// R1 and C1 in the design, a table of R1, X9 (not in the design) and C1 with the variants A and B.
VariantTable applyTable()
{
    // The cells cover the different things an apply can meet: a fitting text, an alternative part,
    // an empty cell and a no-entry mark. The reference c1 is in lower case on purpose, since it
    // has to find C1 in the design. Cell (2, 3) is left unset.
    VariantTable t;
    t.clear();
    t.addRow(QStringLiteral("R1"), QString());
    t.addRow(QStringLiteral("X9"), QString());
    t.addRow(QStringLiteral("c1"), QString());
    t.addColumn(QStringLiteral("A"));
    t.addColumn(QStringLiteral("B"));
    t.setCell(1, 2, kNot);
    t.setCell(1, 3, QStringLiteral("RES-4K7"));
    t.setCell(2, 2, kFit);
    t.setCell(3, 2, QString());
    t.setCell(3, 3, kNoEntry);
    return t;
}

TEST_P(VariantApply, WritesTheAttributesAndReportsAMissingReference)
{
    TestCadstar cad(GetParam(), designOf(QJsonArray{
        component("R1", "RES", 0, 0, Attrs{{"stv_a", "Fit"}, {"Tolerance", "1%"}}),
        component("C1", "CAP", 0, 0, Attrs{{"stv_B", "Fit"}, {"Value", "1n"}, {"STV_b", "X"}}),
    }));
    ASSERT_TRUE(cad.running());
    Work w;
    w.dialogs.answerMessage(Answer::Ok);
    applyVariantsToDesign(applyTable(), designOn(cad), w.dialogs, w.progress);
    // X9 stands between R1 and c1 in the table. It is reported once and the apply goes on, as the
    // changes to C1 below show.
    expectOneMessage(w.dialogs, QStringLiteral("Part X9 was not found in design"), QString(), MessageIcon::None);
    EXPECT_FALSE(w.progress.busy());
    EXPECT_FALSE(w.progress.visible());

    // The design now holds what was applied: a scan reads it back.
    Work scan;
    scanDesignVariants(scan.table, designOn(cad), true, scan.dialogs, scan.progress);
    // The headings take the spelling found in the design, so the column A of the applied table
    // comes back as "a". C1 still has a row: its stv_A is empty, but it exists, unlike a "."
    // entry.
    EXPECT_EQ(rowsOf(scan.table), (QStringList{"Ref.|Part Name|a|B", "R1|RES|Not-Fitted|RES-4K7", "C1|CAP||"}));
    if (cad.model()) {
        // An existing attribute keeps its place and spelling, as R1's stv_a does, and a missing
        // one is added at the end. The no-entry mark removes the attribute in every spelling, so
        // C1 loses both stv_B and STV_b. An empty cell is written as an empty value. Attributes
        // that are not variants stay untouched.
        EXPECT_EQ(attributesOf(*cad.model()),
                  (QStringList{"R1: stv_a=Not-Fitted, Tolerance=1%, stv_B=RES-4K7", "C1: Value=1n, stv_A="}));
    }
}

// References are compared without regard to case, so the row U1 reaches both U1 and u1. Each loses
// stv_B through the no-entry mark and gains stv_A, while Gate stays. R1 is not in the table and is
// left alone.
TEST(VariantApplySchematic, EveryAppearanceOfAReferenceShowsWhatWasApplied)
{
    TestCadstar cad(Via::InProcess, designOf(QJsonArray{
        component("U1", "IC", 0, 0, Attrs{{"stv_B", "Fit"}}),
        component("R1", "RES", 0, 0),
        component("u1", "IC", 0, 0, Attrs{{"stv_B", "Fit"}, {"Gate", "B"}}),
    }, 2));
    VariantTable t;
    t.clear();
    t.addRow(QStringLiteral("U1"), QString());
    t.addColumn(QStringLiteral("A"));
    t.addColumn(QStringLiteral("B"));
    t.setCell(1, 2, QStringLiteral("IC-2"));
    t.setCell(1, 3, kNoEntry);
    Work w;
    applyVariantsToDesign(t, designOn(cad), w.dialogs, w.progress);
    EXPECT_TRUE(w.dialogs.shown().empty());
    EXPECT_EQ(attributesOf(*cad.model()), (QStringList{"U1: stv_A=IC-2", "R1: ", "u1: Gate=B, stv_A=IC-2"}));
}

TEST(VariantApplyFailures, WithoutADesignOrWhenCadstarStopsTheApplyIsReported)
{
    Work none;
    none.dialogs.answerMessage(Answer::Ok);
    // A default-constructed design stands for having none open. The apply must report that with
    // one message instead of going through the rows.
    applyVariantsToDesign(applyTable(), cadstar::Design(), none.dialogs, none.progress);
    expectOneMessage(none.dialogs, kApplyError, QStringLiteral("File Access Error"), MessageIcon::Information);
    EXPECT_FALSE(none.progress.busy());

    // Cadstar stops after the first component was written: what was written stays.
    TestCadstar cad(Via::InProcess, designOf(QJsonArray{component("R1", "RES", 0, 0), component("C1", "CAP", 0, 0)}));
    const cadstar::Design design = designOn(cad);
    cad.model()->answersLeft = 4;  // GetComponents, Find R1, two AddAttribute
    Work w;
    w.dialogs.answerMessage(Answer::Ok);
    w.dialogs.answerMessage(Answer::Ok);
    applyVariantsToDesign(applyTable(), design, w.dialogs, w.progress);
    // The answers run out when X9 is looked up. That counts as a failed apply and not as a missing
    // reference, so the text about X9 must not appear, although a second answer is queued.
    EXPECT_EQ(w.dialogs.messageTexts(), std::vector<QString>{kApplyError});
    EXPECT_EQ(attributesOf(*cad.model()), (QStringList{"R1: stv_A=Not-Fitted, stv_B=RES-4K7", "C1: "}));
}

}  // namespace
