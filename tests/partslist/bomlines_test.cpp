// The grouping of BOMData's rows into the lines: references once by whole name, quantities, users and costs of
// the group; the group key and its failures.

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

BomLine lineOf(const QList<QVariant>& values)
{
    BomLine l;
    l.values = values;
    return l;
}

TEST(BomLines, AReferenceIsListedOnceByItsWholeNameIgnoringCase)
{
    const QList<BomRow> rows{bomRow(QStringLiteral("R1"), QStringLiteral("RES"), 1, QStringLiteral(" "), 0.5),
                             bomRow(QStringLiteral("R10"), QStringLiteral("RES"), 1, QStringLiteral(" "), 0.5),
                             // the same component again, as an alternate row: neither listed nor counted again
                             bomRow(QStringLiteral("r1"), QStringLiteral("res"), 1, QStringLiteral("#R1"), 0.25),
                             bomRow(QVariant(), QStringLiteral("RES"), 4, QStringLiteral("U1"), 0.1),
                             bomRow(QStringLiteral("C1"), QStringLiteral("CAP"), 1, QStringLiteral(" "))};
    QList<BomLine> lines{lineOf({QStringLiteral("CAP")}), lineOf({QStringLiteral("RES")})};
    EXPECT_EQ(groupLines(lines, {QStringLiteral("Part_Name")}, rows), std::nullopt);
    EXPECT_EQ(lines[1].references, QStringLiteral("R1 R10 "));
    EXPECT_EQ(lines[1].quantity, 6);
    EXPECT_EQ(lines[1].usedBy, QStringLiteral("#R1 U1 "));
    EXPECT_DOUBLE_EQ(lines[1].cost, 0.5 + 0.5 + 0.25 + 0.4);
    EXPECT_EQ(lines[1].unitCost, QVariant(0.5));
    EXPECT_EQ(lines[0].references, QStringLiteral("C1 "));
    EXPECT_EQ(lines[0].quantity, 1);
    EXPECT_TRUE(lines[0].unitCost.isNull());
}

TEST(BomLines, WithoutPartNameThePartNumberGroups)
{
    const QList<BomRow> rows{bomRow(QStringLiteral("R1"), QStringLiteral("RES"), 1, QStringLiteral(" ")),
                             bomRow(QStringLiteral("R2"), QStringLiteral("RES"), 1, QStringLiteral(" "))};
    QList<BomLine> lines{lineOf({QStringLiteral("N-RES")})};
    EXPECT_EQ(groupLines(lines, {QStringLiteral("Part_Number")}, rows), std::nullopt);
    EXPECT_EQ(lines[0].references, QStringLiteral("R1 R2 "));
}

TEST(BomLines, AMissingGroupKeyFailsAsTheLookUpOnTheFirstLineAndAsTheGenerationLater)
{
    const QList<BomRow> rows{bomRow(QStringLiteral("R1"), QStringLiteral("RES"), 1, QStringLiteral(" "))};
    QList<BomLine> none{lineOf({QStringLiteral("x")})};
    EXPECT_EQ(groupLines(none, {QStringLiteral("Description")}, rows), BomFailure::LineLookup);
    QList<BomLine> firstNull{lineOf({QVariant()}), lineOf({QStringLiteral("RES")})};
    EXPECT_EQ(groupLines(firstNull, {QStringLiteral("Part_Name")}, rows), BomFailure::LineLookup);
    QList<BomLine> laterNull{lineOf({QStringLiteral("RES")}), lineOf({QVariant()})};
    EXPECT_EQ(groupLines(laterNull, {QStringLiteral("Part_Name")}, rows), BomFailure::Generation);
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

}  // namespace
