// The Parts List file of whole runs, byte for byte against golden files: both formats with every header item,
// the wrapping of a long reference list, the non-fitted list, the one-board and N-board summaries and their
// number formats, and the runs the edge cases make (one field, "None", no variants, an alternate no library
// holds, an associate part without a band cost).

#include "bomfixture.h"
#include "platform/systemformat.h"

using namespace hexlet;
using namespace hexlet::test;

namespace {

// Runs the whole parts list creation on a small design and compares the bytes of the written file
// with a stored golden file. The shared amplifier design fills the libraries, the design table and
// the request; a test then adjusts the request, runs it and checks the end state, the file and the
// boxes shown. Data and scripted answers must be in place before run(), and a test that wants
// other request values has to set them after amplifier(), which overwrites them. The last test
// builds a smaller design of its own.
class GoldenRun : public BomFixture {
protected:
    // An amplifier: resistors, capacitors and an op-amp with its socket, over two libraries, in two variants.
    void amplifier()
    {
        addLibrary(QStringLiteral("Passives"));
        addLibrary(QStringLiteral("Actives"));
        // The prices are given band by band, so with the cost option "1" set further down a 10k
        // resistor counts 0.05, not 0.04.
        addPart(QStringLiteral("Passives"), {QStringLiteral("RES-10K"), QStringLiteral("P-10K"),
                                             QStringLiteral("Resistor 10k"), QStringLiteral("0805"), QStringLiteral(" "),
                                             {0.05, 0.04}});
        addPart(QStringLiteral("Passives"), {QStringLiteral("RES-22K"), QStringLiteral("P-22K"),
                                             QStringLiteral("Resistor 22k"), QStringLiteral("0805"), QStringLiteral(" "),
                                             {0.06, 0.05}});
        // The comma in this description matters to the CSV run, where it must not split the field
        // in two.
        addPart(QStringLiteral("Passives"), {QStringLiteral("CAP-100N"), QStringLiteral("P-100N"),
                                             QStringLiteral("Capacitor, 100n"), QStringLiteral("0603"),
                                             QStringLiteral(" "), {0.02, 0.015}});
        addPart(QStringLiteral("Actives"), {QStringLiteral("OPAMP"), QStringLiteral("P-OPA"), QStringLiteral("Op-amp"),
                                            QStringLiteral("SO8"), QStringLiteral(" "), {1.5, 1.25}});
        // The quotation marks inside the description are the other character that CSV has to treat
        // specially. The single price leaves the socket without one for the second band.
        addPart(QStringLiteral("Actives"), {QStringLiteral("SOCKET-8"), QStringLiteral("P-SKT"),
                                            QStringLiteral("Socket \"DIL\" 8"), QStringLiteral("DIL8"),
                                            QStringLiteral(" "), {0.25}});
        // No component of the design names the socket. It reaches the list only through this
        // association, one for each op-amp fitted.
        associate(QStringLiteral("OPAMP"), QStringLiteral("SOCKET-8"), 1);

        // The design cost of 0.1 differs on purpose from both library prices of the resistor, so a
        // total built from the wrong source would show in the golden file.
        const auto res = [this](const QString& name, const QStringList& variants, int side) {
            addComponent({name, QStringLiteral("RES-10K"), QStringLiteral("P-10K"), QStringLiteral("Resistor 10k"),
                          QStringLiteral("0805"), QStringLiteral(" "), side, variants, {}, 0.1});
        };
        // The entries of each list belong to the variants in the order Standard, Economy. In
        // Economy R1 is not fitted, R2 stays a 10k and R10 is replaced by the 22k part, which
        // covers the three meanings an entry can have: "False", "True" and the name of an
        // alternate.
        res(QStringLiteral("R1"), {QStringLiteral("True"), QStringLiteral("False")}, 0);
        res(QStringLiteral("R2"), {QStringLiteral("True"), QStringLiteral("True")}, 0);
        res(QStringLiteral("R10"), {QStringLiteral("True"), QStringLiteral("RES-22K")}, 0);
        // C9 drops out in Economy, leaving eight references. "C1 C2 C3 C4 C5 C6 C7 C8" takes 23
        // characters and the Refs column is 12 wide, so the references must run over several
        // lines.
        for (int i = 1; i <= 9; ++i)
            addComponent({QStringLiteral("C%1").arg(i), QStringLiteral("CAP-100N"), QStringLiteral("P-100N"),
                          QStringLiteral("Capacitor, 100n"), QStringLiteral("0603"), QStringLiteral(" "), 0,
                          {QStringLiteral("True"), i == 9 ? QStringLiteral("False") : QStringLiteral("True")}});
        addComponent({QStringLiteral("U1"), QStringLiteral("OPAMP"), QStringLiteral("P-OPA"), QStringLiteral("Op-amp"),
                      QStringLiteral("SO8"), QStringLiteral(" "), -1,
                      {QStringLiteral("True"), QStringLiteral("True")}});

        model->title = QStringLiteral("Amplifier\r\nRev B\r\nMain board");
        request.variants = {QStringLiteral("Standard"), QStringLiteral("Economy")};
        // The index counts from 0, so 1 is Economy and selects the second entry of every
        // component's variant list. The text must name the same entry, because the run goes by the
        // text.
        request.chosenVariant = 1;
        request.chosenVariantText = QStringLiteral("Economy");
        request.outRows = {outRow(QStringLiteral("Part_Name"), QStringLiteral("10")),
                           outRow(QStringLiteral("Description"), QStringLiteral("16"), QString(), QStringLiteral("Desc")),
                           outRow(QStringLiteral("Quantity"), QStringLiteral("4"), QString(), QStringLiteral("Qty")),
                           outRow(QStringLiteral("Component_Name"), QStringLiteral("12"), QString(), QStringLiteral("Refs")),
                           outRow(QStringLiteral("Used_By"), QStringLiteral("4")),
                           outRow(QStringLiteral("Unit_Cost"), QStringLiteral("9")),
                           outRow(QStringLiteral("Item_Cost"), QStringLiteral("9"))};
        request.designTitle = true;
        request.date = true;
        request.time = true;
        request.quantitySum = true;
        request.costSum = true;
        // Summaries for several boards appear from 2 boards on, so 5 brings them in beside those
        // for one board. At band 1 one Economy board costs 0.05 + 0.06 + 8 x 0.02 + 1.5 = 1.77 in
        // design parts and 0.25 for the socket, 2.02 together.
        request.boardQuantity = QStringLiteral("5");
        request.costOption = QStringLiteral("1");
    }
    // Date and time are formatted from the same request.now that the run is given, in the
    // machine's own regional format and 8-bit encoding. The comparison therefore holds on machines
    // with different settings.
    QByteArray date() const { return systemShortDate(request.now.date()).toLocal8Bit(); }
    QByteArray time() const { return systemLongTime(request.now.time()).toLocal8Bit(); }
};

TEST_F(GoldenRun, ColumnFormatWithEveryHeaderItemWrappingNonFittedListAndBothSummaries)
{
    amplifier();
    dialogs.acceptAllMessages();  // the used-by warning of the op-amp's socket line
    EXPECT_EQ(run(), PartsListEnd::Written);
    expectGolden(file(), QStringLiteral("amplifier-economy.bom"), date(), time());
    EXPECT_EQ(titles(), std::vector<QString>{QStringLiteral("Field Width Error")});
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Field width '4' for 'Used_By' is not wide enough to contain all "
                                                      "names\n5' characters are required so string will be truncated"));
}

// The rows keep the widths of the column format, Used_By at 4 included, yet no width warning may
// appear here, as CSV fields are not cut to a width.
TEST_F(GoldenRun, CsvFormatWithEveryHeaderItemNonFittedListAndBothSummaries)
{
    amplifier();
    request.csv = true;
    request.fileName = dir.file(QStringLiteral("amp.csv"));
    EXPECT_EQ(run(), PartsListEnd::Written);
    expectGolden(file(), QStringLiteral("amplifier-economy.csv"), date(), time());
    EXPECT_TRUE(dialogs.shown().empty());
}

// Listing without a variant filter takes in R1 and C9 as well, which Economy leaves out, so all 13
// components count as fitted.
TEST_F(GoldenRun, OneFieldWithNoneTickedListsEveryComponentAsFitted)
{
    // The amplifier's request comes first and is then cut down. The chosen variant stays set to
    // show that allVariants overrides it.
    amplifier();
    request.outRows = {outRow(QStringLiteral("Part_Name"), QStringLiteral("12"))};
    request.allVariants = true;
    request.designTitle = false;
    request.date = false;
    request.time = false;
    request.quantitySum = true;
    request.costSum = false;
    request.boardQuantity = QStringLiteral("1");
    EXPECT_EQ(run(), PartsListEnd::Written);
    // No date or time is passed, as both header items were switched off above.
    expectGolden(file(), QStringLiteral("amplifier-none.bom"));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(GoldenRun, NoVariantsAnAlternateNoLibraryHoldsAndAnAssociateWithoutBandCost)
{
    addLibrary(QStringLiteral("Passives"));
    addPart(QStringLiteral("Passives"), {QStringLiteral("RES-10K"), QStringLiteral("P-10K"),
                                         QStringLiteral("Resistor 10k"), QStringLiteral("0805"), QStringLiteral(" "),
                                         {0.05}});
    // Held by no library: its quantity counts, its cost adds nothing.
    associate(QStringLiteral("RES-10K"), QStringLiteral("LABEL"), 2);
    // Variant1 decides when the variant list is empty: the alternate no library holds makes no row, but its
    // associations are still looked up under its name.
    associate(QStringLiteral("RES-99K"), QStringLiteral("SPACER"), 1);
    addComponent({QStringLiteral("R1"), QStringLiteral("RES-10K"), QStringLiteral("P-10K"),
                  QStringLiteral("Resistor 10k"), QStringLiteral("0805"), QStringLiteral(" "), 0, {}, {}, QVariant()});
    addComponent({QStringLiteral("R2"), QStringLiteral("RES-10K"), QStringLiteral("P-10K"),
                  QStringLiteral("Resistor 10k"), QStringLiteral("0805"), QStringLiteral(" "), 0,
                  {QStringLiteral("RES-99K")}});
    // R3 is not fitted and adds nothing. What remains is one RES-10K for R1 with its two labels,
    // and one spacer that R2's missing alternate still brings in.
    addComponent({QStringLiteral("R3"), QStringLiteral("RES-10K"), QStringLiteral("P-10K"),
                  QStringLiteral("Resistor 10k"), QStringLiteral("0805"), QStringLiteral(" "), 0,
                  {QStringLiteral("False")}});
    request.outRows = {outRow(QStringLiteral("Part_Name"), QStringLiteral("8")),
                       outRow(QStringLiteral("Part_Number"), QStringLiteral("6")),
                       outRow(QStringLiteral("Quantity"), QStringLiteral("3")),
                       outRow(QStringLiteral("Component_Name"), QStringLiteral("9")),
                       outRow(QStringLiteral("Used_By"), QStringLiteral("9")),
                       outRow(QStringLiteral("Unit_Cost"), QStringLiteral("8")),
                       outRow(QStringLiteral("Item_Cost"), QStringLiteral("8"))};
    request.quantitySum = true;
    request.costSum = true;
    request.itemNumber = false;
    // One answer is enough: the missing alternate is reported in a single box, and although its
    // icon is Critical the run carries on and writes the file.
    dialogs.answerMessage(Answer::Ok);
    EXPECT_EQ(run(), PartsListEnd::Written);
    expectGolden(file(), QStringLiteral("novariants.bom"));
    expectOnlyMessage(dialogs,
                     QStringLiteral("Could not locate variant part name 'RES-99K' in the engineering database"),
                     QStringLiteral("Variant Name Error"), MessageIcon::Critical);
}

}  // namespace
