// The lines of BOMData's rows: one per distinct combination of what the listed fields print, each with the
// references (once by whole name), quantity, users and cost of its own rows; the group key and its failures; what
// a column prints.

#include "partslist/bomlines.h"

#include <gtest/gtest.h>

using namespace hexlet;

namespace {

BomRow bomRow(const QVariant& component, const QString& part, qint64 quantity, const QString& usedBy,
              const QVariant& cost = QVariant())
{
    BomRow r;
    r[bom::ComponentName] = component;
    r[bom::PartName] = part;
    r[bom::PartNumber] = QStringLiteral("N-") + part;
    r[bom::Quantity] = quantity;
    r[bom::UsedBy] = usedBy;
    r[bom::Cost] = cost;
    return r;
}

BomRow with(BomRow r, int field, const QVariant& value)
{
    r[field] = value;
    return r;
}

OutRow column(const QString& source, const QString& key = QString())
{
    return OutRow{source, QStringLiteral("15"), key.isNull() ? source : key, source};
}

// The lines of `rows` for the output columns `outRows`, grouped.
QList<BomLine> linesOf(const QList<OutRow>& outRows, const QStringList& fields, const QList<BomRow>& rows)
{
    QList<BomLine> lines = distinctLines(outRows, fields, rows);
    EXPECT_EQ(groupLines(lines, fields, rows), std::nullopt);
    return lines;
}

struct Gathered {
    QString references;
    qint64 quantity;
    QString usedBy;
};

std::vector<Gathered> gathered(const QList<BomLine>& lines)
{
    std::vector<Gathered> out;
    for (const BomLine& l : lines)
        out.push_back({l.references, l.quantity, l.usedBy});
    return out;
}

void expectGathered(const QList<BomLine>& lines, const std::vector<Gathered>& expected)
{
    const std::vector<Gathered> got = gathered(lines);
    ASSERT_EQ(got.size(), expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].references, expected[i].references) << "line " << i + 1;
        EXPECT_EQ(got[i].quantity, expected[i].quantity) << "line " << i + 1;
        EXPECT_EQ(got[i].usedBy, expected[i].usedBy) << "line " << i + 1;
    }
}

TEST(BomLines, AReferenceIsListedOnceByItsWholeNameIgnoringCase)
{
    const QList<BomRow> rows{bomRow(QStringLiteral("R1"), QStringLiteral("RES"), 1, QStringLiteral(" "), 0.5),
                             bomRow(QStringLiteral("R10"), QStringLiteral("RES"), 1, QStringLiteral(" "), 0.5),
                             // the same component again, as an alternate row: neither listed nor counted again
                             bomRow(QStringLiteral("r1"), QStringLiteral("res"), 1, QStringLiteral("#R1"), 0.25),
                             bomRow(QVariant(), QStringLiteral("RES"), 4, QStringLiteral("U1"), 0.1),
                             bomRow(QStringLiteral("C1"), QStringLiteral("CAP"), 1, QStringLiteral(" "))};
    const QList<BomLine> lines = linesOf({column(QStringLiteral("Part_Name"))}, {QStringLiteral("Part_Name")}, rows);
    expectGathered(lines, {{QStringLiteral("C1 "), 1, QString()}, {QStringLiteral("R1 R10 "), 6, QStringLiteral("#R1 U1 ")}});
    EXPECT_DOUBLE_EQ(lines[1].cost, 0.5 + 0.5 + 0.25 + 0.4);
    EXPECT_EQ(lines[1].unitCost, QVariant(0.5));
    EXPECT_TRUE(lines[0].unitCost.isNull());
}

// Values that print alike make one line: NULL, empty text and a text whose first character is a space all print
// empty, and texts are compared ignoring case. The line's references, quantity and users are its own rows'.
TEST(BomLines, LinesAreTheDistinctCombinationsOfWhatIsPrinted)
{
    const QStringList fields{QStringLiteral("Part_Name"), QStringLiteral("Comp"), QStringLiteral("UserAttrib0")};
    const QList<OutRow> outRows{column(QStringLiteral("Part_Name")), column(QStringLiteral("Comp")),
                                column(QStringLiteral("Value"), QStringLiteral("UserAttrib0"))};
    const BomRow r = with(bomRow(QStringLiteral("R1"), QStringLiteral("RES"), 1, QStringLiteral(" ")), bom::Comp,
                          QStringLiteral(" "));
    const QList<BomRow> rows{
        with(with(r, bom::Comp, QVariant()), bom::UserAttrib0, QStringLiteral("10k")),
        // a design row holds " " where an alternate row holds NULL
        with(with(with(r, bom::ComponentName, QStringLiteral("R2")), bom::UsedBy, QStringLiteral("#R2")),
             bom::UserAttrib0, QStringLiteral("10K")),
        with(with(with(r, bom::ComponentName, QStringLiteral("R3")), bom::Comp, QString()), bom::UserAttrib0,
             QStringLiteral("10k")),
        with(with(with(r, bom::ComponentName, QStringLiteral("R4")), bom::Comp, QStringLiteral(" hidden")),
             bom::UserAttrib0, QStringLiteral("10k")),
        // attribute variants of the part: a line per value, each with its own components
        with(with(r, bom::ComponentName, QStringLiteral("R5")), bom::UserAttrib0, QStringLiteral("22k")),
        with(with(r, bom::ComponentName, QStringLiteral("R6")), bom::UserAttrib0, QStringLiteral("22k")),
    };
    const QList<BomLine> lines = linesOf(outRows, fields, rows);
    expectGathered(lines, {{QStringLiteral("R1 R2 R3 R4 "), 4, QStringLiteral("#R2 ")}, {QStringLiteral("R5 R6 "), 2, QString()}});
    // The line takes a value in place of its first row's NULL.
    EXPECT_EQ(lines[0].values[1], QVariant(QStringLiteral(" ")));
    qint64 all = 0;
    for (const BomLine& l : lines)
        all += l.quantity;
    EXPECT_EQ(all, rows.size());
}

TEST(BomLines, ASideColumnMakesALinePerSideEachWithItsOwnRows)
{
    const QStringList fields{QStringLiteral("Part_Name"), QStringLiteral("Side")};
    const BomRow r = bomRow(QStringLiteral("R1"), QStringLiteral("RES"), 1, QStringLiteral(" "), 0.5);
    const QList<BomRow> rows{with(r, bom::Side, qint64(-1)),
                             with(with(r, bom::ComponentName, QStringLiteral("R2")), bom::Side, qint64(0)),
                             // an associate row has no side: it prints "Min" as the bottom side does
                             with(bomRow(QVariant(), QStringLiteral("RES"), 3, QStringLiteral("U1"), 0.5), bom::Side,
                                  QVariant()),
                             with(with(r, bom::ComponentName, QStringLiteral("R3")), bom::Side, qint64(-1))};
    const QList<BomLine> lines =
        linesOf({column(QStringLiteral("Part_Name")), column(QStringLiteral("Side"))}, fields, rows);
    expectGathered(lines, {{QStringLiteral("R1 R3 "), 2, QString()}, {QStringLiteral("R2 "), 4, QStringLiteral("U1 ")}});
    EXPECT_DOUBLE_EQ(lines[0].cost, 1.0);
    EXPECT_DOUBLE_EQ(lines[1].cost, 2.0);
    // Printed by its value, the side's NULL and False differ.
    const QList<BomLine> byValue =
        linesOf({column(QStringLiteral("Part_Name")), column(QStringLiteral("Mirror"), QStringLiteral("Side"))},
                fields, rows);
    EXPECT_EQ(byValue.size(), 3);
}

TEST(BomLines, WithoutPartNameThePartNumberGroups)
{
    const QList<BomRow> rows{bomRow(QStringLiteral("R1"), QStringLiteral("RES"), 1, QStringLiteral(" ")),
                             bomRow(QStringLiteral("R2"), QStringLiteral("RES"), 1, QStringLiteral(" "))};
    const QList<BomLine> lines =
        linesOf({column(QStringLiteral("Part_Number"))}, {QStringLiteral("Part_Number")}, rows);
    expectGathered(lines, {{QStringLiteral("R1 R2 "), 2, QString()}});
}

TEST(BomLines, AMissingGroupKeyFailsAsTheLookUpOnTheFirstLineAndAsTheGenerationLater)
{
    // R1 has a description and no part number, R2 a part number and no description.
    const QList<BomRow> rows{
        with(with(bomRow(QStringLiteral("R1"), QStringLiteral("RES"), 1, QStringLiteral(" ")), bom::PartNumber,
                  QVariant()),
             bom::Description, QStringLiteral("Resistor")),
        bomRow(QStringLiteral("R2"), QStringLiteral("RES"), 1, QStringLiteral(" "))};
    const auto failure = [&rows](const QStringList& fields) {
        QList<OutRow> outRows;
        for (const QString& f : fields)
            outRows << column(f);
        QList<BomLine> lines = distinctLines(outRows, fields, rows);
        return groupLines(lines, fields, rows);
    };
    EXPECT_EQ(failure({QStringLiteral("Description")}), BomFailure::LineLookup);
    EXPECT_EQ(failure({QStringLiteral("Part_Number")}), BomFailure::LineLookup);  // NULL comes first
    EXPECT_EQ(failure({QStringLiteral("Description"), QStringLiteral("Part_Number")}), BomFailure::Generation);
    EXPECT_EQ(failure({QStringLiteral("Description"), QStringLiteral("Part_Name")}), std::nullopt);
}

TEST(BomLines, DistinctFieldsLeaveOutTheComputedKeysAndNameOnlyBomDataFields)
{
    const QStringList bom{QStringLiteral("Part_Name"), QStringLiteral("Description"), QStringLiteral("Quantity")};
    const auto row = [](const QString& key) { return OutRow{key, QStringLiteral("5"), key, key}; };
    EXPECT_EQ(distinctFields({row(QStringLiteral("part_name")), row(QStringLiteral("Quantity")),
                              row(QStringLiteral("Unit_Cost")), row(QStringLiteral("DESCRIPTION"))},
                             bom),
              (QStringList{QStringLiteral("Part_Name"), QStringLiteral("Description")}));
    EXPECT_EQ(distinctFields({row(QStringLiteral("Part_Name")), row(QStringLiteral("Part_Number"))}, bom),
              std::nullopt);
    EXPECT_EQ(distinctFields({row(QStringLiteral("Quantity"))}, bom), std::nullopt);
}

// The computed texts belong to the fixed fields: a user attribute's column prints its own value.
TEST(BomLines, AUserAttributeNamedLikeAComputedColumnPrintsItsValue)
{
    struct Case {
        const char* source;
        const char* key;
        ColumnKind kind;
    };
    const Case cases[] = {
        {"Side", "Side", ColumnKind::Side},
        {"Side", "UserAttrib3", ColumnKind::Value},
        {"Quantity", "Quantity", ColumnKind::Quantity},
        {"Quantity", "userattrib0", ColumnKind::Value},
        {"Component_Name", "UserAttrib9", ColumnKind::Value},
        {"Used_By", "UserAttrib1", ColumnKind::Value},
        {"Unit_Cost", "UserAttrib2", ColumnKind::Value},
        {"Item_Cost", "UserAttrib2", ColumnKind::Value},
        {"Item_Cost", "Item_Cost", ColumnKind::ItemCost},
        {"Side", "UserAttribX", ColumnKind::Side},
        {"Tolerance", "UserAttrib0", ColumnKind::Value},
    };
    for (const Case& c : cases)
        EXPECT_EQ(columnKind(OutRow{{}, {}, QLatin1String(c.key), QLatin1String(c.source)}), c.kind)
            << c.source << " " << c.key;
}

}  // namespace
