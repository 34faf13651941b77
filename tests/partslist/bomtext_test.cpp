// The writer's layouts on their own, from lines made by hand: the item and heading lines of both formats, the
// reference wrapping, PadField and the number formats, the header title and the summaries.

#include "partslist/bomtext.h"
#include "scripteddialogs.h"

#include <gtest/gtest.h>

using namespace hexlet;
using namespace hexlet::test;

namespace {

// Builds a line as the grouping would leave it. `refs` takes each name followed by a space, as in
// "R1 R2 ", since the wrapping tests depend on those spaces. Nothing ties `quantity` to the number
// of names, and `unitCost` stays unset.
BomLine line(const QList<QVariant>& values, const QString& refs, qint64 quantity, double cost = 0,
             const QString& usedBy = QString())
{
    BomLine l;
    l.values = values;
    l.references = refs;
    l.quantity = quantity;
    l.cost = cost;
    l.usedBy = usedBy;
    return l;
}

// Heading, key and source are the same text here, so tests that need a key different from its
// source build the OutRow themselves.
OutRow row(const QString& source, const QString& width = QStringLiteral("15"))
{
    return OutRow{source, width, source, source};
}

// Runs heading and items through a new PartsListText on each write(). Tests change `request`
// between construction and write(). `fields` names the values by position: values[i] of a line
// belongs to fields[i].
struct Writer {
    explicit Writer(const QStringList& fields = {QStringLiteral("Part_Name")}) : fields(fields) {}
    QStringList write(const QList<BomLine>& lines)
    {
        PartsListText text(request, fields, dialogs);
        // Called even when a test turns `fieldNames` off; it then succeeds and adds no line, so
        // the output holds the items alone.
        EXPECT_EQ(text.headingLine(), std::nullopt);
        for (int i = 0; i < lines.size(); ++i)
            EXPECT_EQ(text.itemLine(i + 1, lines[i]), std::nullopt);
        return text.lines();
    }
    PartsListRequest request;
    QStringList fields;
    ScriptedDialogs dialogs;
};

// The separator follows the last field too, and then comes the single space. The default width of
// 15 in both rows leaves no trace in the text, because CSV fields are not padded.
TEST(PartsListText, CsvHeadingAndItemLinesEndWithTheSeparatorAndOneSpace)
{
    Writer w;
    w.request.csv = true;
    w.request.outRows = {row(QStringLiteral("Part_Name")), row(QStringLiteral("Quantity"))};
    EXPECT_EQ(w.write({line({QStringLiteral("10K")}, QStringLiteral("R1 R2 R5 "), 3)}),
              (QStringList{QStringLiteral("Item,Part_Name,Quantity, "), QStringLiteral("1,10K,3, ")}));
}

// The 23 characters are the item number in 4 and a space, the name filled on the right to 10 and a
// space, the quantity filled on the left to 5 and a space, then one closing space: 5 + 11 + 6 + 1.
TEST(PartsListText, ColumnItemLinePadsEveryFieldToItsWidth)
{
    Writer w;
    w.request.fieldNames = false;
    w.request.outRows = {row(QStringLiteral("Part_Name"), QStringLiteral("10")),
                         row(QStringLiteral("Quantity"), QStringLiteral("5"))};
    const QStringList out = w.write({line({QStringLiteral("10K")}, QStringLiteral("R1 R2 R5 "), 3)});
    ASSERT_EQ(out.size(), 1);
    EXPECT_EQ(out[0], QStringLiteral("   1 10K            3  "));
    EXPECT_EQ(out[0].size(), 23);
}

// Ten characters would end inside C4, so the first piece stops after C3 and is filled to 10 plus
// the separator. C4 and C5 go to the next line, and the quantity follows them there. CAP is not
// printed, as no output column asks for it.
TEST(PartsListText, ReferencesLongerThanTheirWidthWrapUnderTheFirstPiece)
{
    Writer w;
    w.request.fieldNames = false;
    w.request.itemNumber = false;
    w.request.outRows = {row(QStringLiteral("Component_Name"), QStringLiteral("10")),
                         row(QStringLiteral("Quantity"), QStringLiteral("3"))};
    EXPECT_EQ(w.write({line({QStringLiteral("CAP")}, QStringLiteral("C1 C2 C3 C4 C5 "), 5)}),
              (QStringList{QStringLiteral("C1 C2 C3   "), QStringLiteral("C4 C5        5  ")}));
}

TEST(PartsListText, EveryReferenceIsWrittenHoweverManyLinesItTakes)
{
    Writer w;
    w.request.fieldNames = false;
    w.request.outRows = {row(QStringLiteral("Part_Name"), QStringLiteral("4")),
                         row(QStringLiteral("Component_Name"), QStringLiteral("6")),
                         row(QStringLiteral("Quantity"), QStringLiteral("3"))};
    QString refs;
    for (int i = 1; i <= 100; ++i)
        refs += QStringLiteral("R%1 ").arg(i);
    const QStringList out = w.write({line({QStringLiteral("RES")}, refs, 100)});
    QStringList written;
    // The reference field starts at offset 10: item number and space take 5, the part name in 4
    // and its space take 5 more. Cutting out 6 characters leaves the quantity, which starts at
    // offset 17, out of the collected names.
    for (const QString& l : out)
        written << l.mid(10, 6).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList expected;
    for (int i = 1; i <= 100; ++i)
        expected << QStringLiteral("R%1").arg(i);
    EXPECT_EQ(written, expected);
    // Every later piece starts at the field's column; the line's later fields follow the last piece.
    EXPECT_EQ(out[0], QStringLiteral("   1 RES  R1 R2  "));
    // A middle piece ends with its own 6 characters, 16 in all, whereas the first piece and the
    // last also carry the separator space.
    EXPECT_EQ(out[1], QStringLiteral("          R3 R4 "));
    EXPECT_EQ(out.last(), QStringLiteral("          R100   100  "));
}

// R100 has four characters and can't be split, so neither width has room for a piece that ends at
// a whole name. Width 0 is a valid number that PadField accepts, yet it fails here because the
// references must wrap.
TEST(PartsListText, ANameAsLongAsAWrappedWidthIsTheGenerationFailure)
{
    for (const QString& width : {QStringLiteral("3"), QStringLiteral("0")}) {
        PartsListRequest request;
        request.outRows = {row(QStringLiteral("Component_Name"), width)};
        ScriptedDialogs dialogs;
        PartsListText text(request, {QStringLiteral("Part_Name")}, dialogs);
        EXPECT_EQ(text.itemLine(1, line({QStringLiteral("X")}, QStringLiteral("R100 R2 "), 2)),
                  BomFailure::Generation)
            << width.toStdString();
    }
}

// 40000 is a number but lies above 32767, the largest signed sixteen-bit value. The same three
// widths pass in CSV, where they are not needed.
TEST(PartsListText, WidthsThatAreNotSixteenBitWholeNumbersFailOnlyInTheColumnFormat)
{
    for (const QString& width : {QStringLiteral("abc"), QStringLiteral("-1"), QStringLiteral("40000")}) {
        PartsListRequest request;
        request.outRows = {row(QStringLiteral("Part_Name"), width)};
        ScriptedDialogs dialogs;
        PartsListText column(request, {QStringLiteral("Part_Name")}, dialogs);
        EXPECT_EQ(column.headingLine(), BomFailure::Generation) << width.toStdString();
        // The item line reports the bad width by itself, so a caller does not depend on the
        // heading having been written first.
        EXPECT_EQ(column.itemLine(1, line({QStringLiteral("X")}, QString(), 1)), BomFailure::Generation);
        request.csv = true;
        PartsListText csv(request, {QStringLiteral("Part_Name")}, dialogs);
        EXPECT_EQ(csv.headingLine(), std::nullopt);
        EXPECT_EQ(csv.itemLine(1, line({QStringLiteral("X")}, QString(), 1)), std::nullopt);
    }
}

// The cut keeps the leading digits: 12345 prints as 1234, not 2345. The columns after it therefore
// stay in place, at the price of a number that no longer tells items apart.
TEST(PartsListText, ItemNumbersAboveNineThousandNineHundredAndNinetyNineAreCutToFourDigits)
{
    PartsListRequest request;
    request.outRows = {row(QStringLiteral("Part_Name"), QStringLiteral("3"))};
    ScriptedDialogs dialogs;
    PartsListText text(request, {QStringLiteral("Part_Name")}, dialogs);
    ASSERT_EQ(text.itemLine(12345, line({QStringLiteral("X")}, QString(), 1)), std::nullopt);
    EXPECT_EQ(text.lines(), QStringList{QStringLiteral("1234 X    ")});
}

// Side is stored as -1 or 0 and prints as Max or Min. A description of one space and a NULL one
// both print as an empty field, which gives the two commas in a row.
TEST(PartsListText, SideValuesAndLeadingSpaceValues)
{
    Writer w({QStringLiteral("Part_Name"), QStringLiteral("Side"), QStringLiteral("Description")});
    w.request.csv = true;
    w.request.fieldNames = false;
    w.request.itemNumber = false;
    w.request.outRows = {row(QStringLiteral("Part_Name")), row(QStringLiteral("Side")),
                         row(QStringLiteral("Description"))};
    EXPECT_EQ(w.write({line({QStringLiteral("A"), qint64(-1), QStringLiteral(" ")}, QStringLiteral("R1 "), 1),
                       line({QStringLiteral("A"), qint64(0), QVariant()}, QStringLiteral("R2 "), 1)}),
              (QStringList{QStringLiteral("A,Max,, "), QStringLiteral("A,Min,, ")}));
}

// The computed texts belong to the fixed fields: a user attribute named like one of them prints its own value.
TEST(PartsListText, AUserAttributeNamedLikeAComputedColumnPrintsItsValue)
{
    Writer w({QStringLiteral("Part_Name"), QStringLiteral("UserAttrib0"), QStringLiteral("UserAttrib1")});
    w.request.csv = true;
    w.request.fieldNames = false;
    w.request.itemNumber = false;
    // The third member, the key, picks the value and the fourth is the source name. Were the
    // source to decide, "Top" would come out as Min or Max and "reel" as the quantity 1.
    w.request.outRows = {row(QStringLiteral("Part_Name")),
                         OutRow{QStringLiteral("Side"), QStringLiteral("15"), QStringLiteral("UserAttrib0"),
                                QStringLiteral("Side")},
                         OutRow{QStringLiteral("Qty"), QStringLiteral("15"), QStringLiteral("UserAttrib1"),
                                QStringLiteral("Quantity")}};
    EXPECT_EQ(w.write({line({QStringLiteral("A"), QStringLiteral("Top"), QStringLiteral("reel")}, QStringLiteral("R1 "), 1),
                       line({QStringLiteral("A"), QStringLiteral("Bottom"), QVariant()}, QStringLiteral("R2 "), 1)}),
              (QStringList{QStringLiteral("A,Top,reel, "), QStringLiteral("A,Bottom,, ")}));
}

// The part name stands at column 15; a component name that reaches it puts the part on the next line.
TEST(PartsListText, ANonFittedNameOfFourteenOrMoreCharactersPutsItsPartOnTheNextLine)
{
    // With 13 characters, CONNECTOR1234 and one space fill columns 1 to 14, so HDR still fits at
    // 15 on the same line. With 14 no space would be left between them.
    PartsListRequest request;
    ScriptedDialogs dialogs;
    PartsListText text(request, {}, dialogs);
    ASSERT_EQ(text.trailer(RunValues{}, {{QStringLiteral("CONNECTOR1234"), QStringLiteral("HDR")},
                                         {QStringLiteral("CONNECTOR12345"), QStringLiteral("HDR")},
                                         {QStringLiteral("CONNECTOR123456"), QStringLiteral("HDR")}}),
              std::nullopt);
    const QString at15(14, QLatin1Char(' '));
    EXPECT_EQ(text.lines(), (QStringList{QString(), QStringLiteral("Non-Fitted Items in this design variant"),
                                         QString(43, QLatin1Char('-')), QStringLiteral("CONNECTOR1234 HDR"),
                                         QStringLiteral("CONNECTOR12345"), at15 + QStringLiteral("HDR"),
                                         QStringLiteral("CONNECTOR123456"), at15 + QStringLiteral("HDR")}));
}

TEST(PartsListText, TitleLinesStartAtColumnTwenty)
{
    struct Case {
        QString title;
        QStringList lines;
    };
    // "Design Title:" and its six spaces take 19 characters, so later title lines are indented by
    // the same amount. A title ending in CR LF still yields a last line, made of the 19 blanks
    // alone.
    const QString pad(19, QLatin1Char(' '));
    const QList<Case> cases{
        {QStringLiteral("Amp"), {QStringLiteral("Design Title:      Amp")}},
        {QStringLiteral("A\r\nB\r\nC"), {QStringLiteral("Design Title:      A"), pad + "B", pad + "C"}},
        {QStringLiteral("A\r\n"), {QStringLiteral("Design Title:      A"), pad}},
    };
    for (const Case& c : cases) {
        PartsListRequest request;
        request.designName = false;
        request.designTitle = true;
        request.date = false;
        request.time = false;
        ScriptedDialogs dialogs;
        PartsListText text(request, {}, dialogs);
        // The missing design name does no harm here because `designName` is off.
        EXPECT_EQ(text.header(std::nullopt, c.title, QStringLiteral("All")), std::nullopt);
        EXPECT_EQ(text.lines(), c.lines) << c.title.toStdString();
    }
    // A title that ends with a carriage return, or a Cadstar that no longer answers, fails at the header.
    PartsListRequest request;
    request.designTitle = true;
    ScriptedDialogs dialogs;
    EXPECT_EQ(PartsListText(request, {}, dialogs).header(QStringLiteral("x"), QStringLiteral("A\r"), QString()),
              BomFailure::FileOpen);
    EXPECT_EQ(PartsListText(request, {}, dialogs).header(QStringLiteral("x"), std::nullopt, QString()),
              BomFailure::FileOpen);
    // `designName` keeps its default here, so the missing name that passed in the loop above is
    // now a failure.
    EXPECT_EQ(PartsListText(request, {}, dialogs).header(std::nullopt, QStringLiteral("t"), QString()),
              BomFailure::FileOpen);
}

// The last argument true keeps the text at the left and fills on the right; false fills on the
// left. Width 0 gives an empty text, while a negative width gives no value at all.
TEST(PartsListText, PadFieldCutsOrFillsOnTheChosenSide)
{
    EXPECT_EQ(PadField(QStringLiteral("abc"), 5, true), QStringLiteral("abc  "));
    EXPECT_EQ(PadField(QStringLiteral("abc"), 5, false), QStringLiteral("  abc"));
    EXPECT_EQ(PadField(QStringLiteral("abcdef"), 4, true), QStringLiteral("abcd"));
    EXPECT_EQ(PadField(QStringLiteral("abc"), 3, false), QStringLiteral("abc"));
    EXPECT_EQ(PadField(QStringLiteral("abc"), 0, true), QString());
    EXPECT_EQ(PadField(QStringLiteral("abc"), -1, true), std::nullopt);
}

// `digits` is the least number of digits before the point, filled with zeros and not counting the
// sign, so -2.25 gives -02.250. Larger numbers are not cut. At least three decimals are written
// and the fifth is rounded: 0.123456 ends in .12346, and 0.000004 becomes 00.000.
TEST(PartsListText, CostFormats)
{
    const QString p = QLocale::system().decimalPoint();
    struct Case {
        double value;
        int digits;
        QString text;
    };
    for (const Case& c : QList<Case>{{1.5, 2, "01.500"},
                                     {0.123456, 2, "00.12346"},
                                     {1234.5, 2, "1234.500"},
                                     {1.5, 3, "001.500"},
                                     {15, 3, "015.000"},
                                     {0, 2, "00.000"},
                                     {-2.25, 2, "-02.250"},
                                     {0.000004, 2, "00.000"}}) {
        QString expected = c.text;
        // The point follows the system locale, so the expected text is adapted to the machine that
        // runs the test.
        expected.replace(QLatin1Char('.'), p);
        EXPECT_EQ(formatCost(c.value, c.digits), expected) << c.value;
    }
}

TEST(PartsListText, SummariesOfOneAndOfNBoards)
{
    PartsListRequest request;
    request.quantitySum = true;
    request.costSum = true;
    request.boardQuantity = QStringLiteral("10");
    request.costOption = QStringLiteral("2");
    ScriptedDialogs dialogs;
    PartsListText text(request, {}, dialogs);
    RunValues v;
    v.designPartCount = 12;
    v.associatePartCount = 3;
    v.designPartCost = 1.5;
    v.associatePartCost = 123456.5;  // longer than eight characters: written whole
    ASSERT_EQ(text.trailer(v, {}), std::nullopt);
    const QStringList out = text.lines();
    EXPECT_EQ(out.mid(0, 6), (QStringList{QString(), QStringLiteral("Part Count Summary for 1 off"),
                                          QString(43, QLatin1Char('-')),
                                          QStringLiteral("Total number of design Parts =          12"),
                                          QStringLiteral("Total number of Associate Parts =        3"),
                                          QStringLiteral("Total number of all Parts  =            15")}));
    EXPECT_EQ(out[7], QStringLiteral("Part Cost Summary for 1 off in band 2"));
    EXPECT_EQ(out[9], QStringLiteral("Total cost of design Parts =        01") + QLocale::system().decimalPoint() + "500");
    EXPECT_EQ(out[10], QStringLiteral("Total cost of Associate Parts =   123456") + QLocale::system().decimalPoint()
                           + "500");
    EXPECT_EQ(out[13], QStringLiteral("Part Count Summary for 10 boards"));
    // 12 parts times 10 boards.
    EXPECT_EQ(out[15], QStringLiteral("Total number of design Parts =         120"));
    EXPECT_EQ(out[19], QStringLiteral("Part Cost Summary for 10 boards in band 2"));
    EXPECT_EQ(out[20], QString(44, QLatin1Char('-')));
    // 1.5 times 10 is 15, written with three leading digits where the summary for 1 off uses two.
    // One space fewer before it keeps the ends of the numbers in line.
    EXPECT_EQ(out[21], QStringLiteral("Total cost of design Parts =       015") + QLocale::system().decimalPoint() + "000");
}

// The product is what must fit: 7000 x 5 = 35000 passes 32767, while 6000 x 5 = 30000 does not.
// With the count summary off, 7000 x 5 does no harm, but "abc" fails even then.
TEST(PartsListText, BoardSummariesFailWhenACountPassesSixteenBitsOrTheBoardQuantityIsNoNumber)
{
    struct Case {
        QString boards;
        bool quantitySum;
        qint16 design;
        bool fails;
    };
    for (const Case& c : QList<Case>{{"5", true, 7000, true},
                                     {"5", true, 6000, false},
                                     {"1", true, 32000, false},
                                     {"abc", false, 1, true},
                                     {"5", false, 7000, false}}) {
        PartsListRequest request;
        request.quantitySum = c.quantitySum;
        request.boardQuantity = c.boards;
        ScriptedDialogs dialogs;
        PartsListText text(request, {}, dialogs);
        RunValues v;
        v.designPartCount = c.design;
        EXPECT_EQ(text.trailer(v, {}).has_value(), c.fails) << c.boards.toStdString() << " " << c.design;
    }
}

}  // namespace
