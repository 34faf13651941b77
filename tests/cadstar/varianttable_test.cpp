// The Variant table as a value: finding rows and columns, the cell edits, "All On / Off", "Remove Row" and
// "Remove Variant", and the key by which the Fit Options dialog finds its cell again.

#include "cadstar/varianttable.h"

#include <gtest/gtest.h>

using namespace hexlet;

namespace {

const QString kFit = QStringLiteral("Fit");
const QString kNot = QStringLiteral("Not-Fitted");

// R1 and C1 with the variants A and B: R1 fitted in both, C1 not fitted in A and replaced by X99 in B.
VariantTable twoByTwo()
{
    VariantTable t;
    t.clear();
    const int r1 = t.addRow(QStringLiteral("R1"), QStringLiteral("RES"));
    const int c1 = t.addRow(QStringLiteral("C1"), QStringLiteral("CAP"));
    const int a = t.addColumn(QStringLiteral("A"));
    const int b = t.addColumn(QStringLiteral("B"));
    t.setCell(r1, a, kFit);
    t.setCell(r1, b, kFit);
    t.setCell(c1, a, kNot);
    t.setCell(c1, b, QStringLiteral("X99"));
    return t;
}

QStringList rowTexts(const VariantTable& t, int row)
{
    QStringList out;
    for (int c = 0; c < t.columnCount(); ++c)
        out << t.text(row, c);
    return out;
}

}  // namespace

TEST(VariantTable, StartsAsAHeaderRowOfTwoColumns)
{
    VariantTable t;
    EXPECT_EQ(t.rowCount(), 1);
    EXPECT_EQ(t.columnCount(), 2);
    t.setHeaders();
    EXPECT_EQ(rowTexts(t, 0), (QStringList{"Ref.", "Part Name"}));
    EXPECT_EQ(t.text(5, 5), QString());  // outside the table
}

TEST(VariantTable, FindsReferencesAndVariantsIgnoringCaseAndTheLastMatchCounts)
{
    VariantTable t = twoByTwo();
    EXPECT_EQ(t.rowOf(QStringLiteral("r1")), 1);
    EXPECT_EQ(t.rowOf(QStringLiteral("C1")), 2);
    EXPECT_EQ(t.rowOf(QStringLiteral("U1")), -1);
    EXPECT_EQ(t.columnOf(QStringLiteral("b")), 3);
    const int again = t.addColumn(QStringLiteral("a"));
    EXPECT_EQ(again, 4);
    EXPECT_EQ(t.columnOf(QStringLiteral("A")), 4);
    EXPECT_EQ(t.text(1, 4), QString());  // a new column's cells are empty
}

TEST(VariantTable, OnlyVariantCellsOfComponentRowsAreWritten)
{
    VariantTable t = twoByTwo();
    EXPECT_FALSE(t.setCell(0, 2, QStringLiteral("x")));
    EXPECT_FALSE(t.setCell(1, 0, QStringLiteral("x")));
    EXPECT_FALSE(t.setCell(1, 1, QStringLiteral("x")));
    EXPECT_FALSE(t.setCell(3, 2, QStringLiteral("x")));
    EXPECT_EQ(rowTexts(t, 0), (QStringList{"Ref.", "Part Name", "A", "B"}));
    EXPECT_EQ(rowTexts(t, 1), (QStringList{"R1", "RES", "Fit", "Fit"}));
}

struct EditCase {
    const char* before;
    bool doubleClick;
    const char* after;
    CellEdit result;
};

// Names each case by what it shows, so the test's name is the same at every run.
void PrintTo(const EditCase& c, std::ostream* os)
{
    *os << '"' << c.before << "\" " << (c.doubleClick ? "double click" : "click");
}

class CellEditing : public ::testing::TestWithParam<EditCase> {};

TEST_P(CellEditing, ChangesTheCellOrAsksForTheOptions)
{
    const EditCase& c = GetParam();
    VariantTable t = twoByTwo();
    t.setCell(1, 2, QString::fromLatin1(c.before));
    EXPECT_EQ(editCell(t, 1, 2, c.doubleClick, kFit, kNot), c.result);
    EXPECT_EQ(t.text(1, 2), QString::fromLatin1(c.after));
}

INSTANTIATE_TEST_SUITE_P(
    VariantTable, CellEditing,
    ::testing::Values(EditCase{"Fit", false, "Not-Fitted", CellEdit::Changed},
                      EditCase{"fIT", false, "Not-Fitted", CellEdit::Changed},
                      EditCase{"Not-Fitted", false, "Fit", CellEdit::Changed},
                      EditCase{"NOT-FITTED", false, "Fit", CellEdit::Changed},
                      EditCase{"X99", false, "X99", CellEdit::OpenOptions},
                      EditCase{".", false, ".", CellEdit::OpenOptions},
                      EditCase{"", false, "", CellEdit::OpenOptions},
                      // A double click waits for the dialog, whatever the cell held.
                      EditCase{"Fit", true, "?????", CellEdit::OpenOptions},
                      EditCase{"X99", true, "?????", CellEdit::OpenOptions}));

TEST(VariantTable, TheHeaderAndTheFixedColumnsAreNotEdited)
{
    VariantTable t = twoByTwo();
    const VariantTable before = t;
    for (auto [row, column] : {std::pair{0, 2}, {0, 0}, {1, 0}, {1, 1}, {2, 1}, {9, 2}})
        EXPECT_EQ(editCell(t, row, column, true, kFit, kNot), CellEdit::Nothing) << row << "," << column;
    for (int r = 0; r < t.rowCount(); ++r)
        EXPECT_EQ(rowTexts(t, r), rowTexts(before, r));
    VariantTable bare;
    bare.clear();
    bare.addRow(QStringLiteral("R1"), QString());
    EXPECT_EQ(editCell(bare, 1, 2, false, kFit, kNot), CellEdit::Nothing);  // fewer than three columns
}

TEST(VariantTable, AllOnOffFollowsTheFirstCell)
{
    VariantTable t = twoByTwo();
    t.setCell(2, 2, kNoEntry);
    ASSERT_TRUE(t.toggleAll(kFit, kNot));  // (1,2) fitted: every cell not fitted, alternates and "." included
    EXPECT_EQ(rowTexts(t, 1), (QStringList{"R1", "RES", "Not-Fitted", "Not-Fitted"}));
    EXPECT_EQ(rowTexts(t, 2), (QStringList{"C1", "CAP", "Not-Fitted", "Not-Fitted"}));
    ASSERT_TRUE(t.toggleAll(kFit, kNot));
    EXPECT_EQ(rowTexts(t, 2), (QStringList{"C1", "CAP", "Fit", "Fit"}));
    EXPECT_EQ(rowTexts(t, 0), (QStringList{"Ref.", "Part Name", "A", "B"}));

    VariantTable noVariant;
    noVariant.clear();
    noVariant.addRow(QStringLiteral("R1"), QString());
    EXPECT_FALSE(noVariant.toggleAll(kFit, kNot));
}

TEST(VariantTable, RemoveRowAndRemoveVariantWriteDotsAndKeepTheHeaderWhole)
{
    VariantTable t = twoByTwo();
    EXPECT_TRUE(t.clearRow(2));
    EXPECT_EQ(rowTexts(t, 2), (QStringList{"C1", "CAP", ".", "."}));
    EXPECT_EQ(t.rowCount(), 3);  // the row stays
    EXPECT_TRUE(t.clearColumn(3));
    EXPECT_EQ(rowTexts(t, 1), (QStringList{"R1", "RES", "Fit", "."}));
    EXPECT_EQ(t.columnCount(), 4);

    // The header row, the references and the part names are never overwritten.
    EXPECT_FALSE(t.clearRow(0));
    EXPECT_FALSE(t.clearColumn(0));
    EXPECT_FALSE(t.clearColumn(1));
    EXPECT_FALSE(t.clearRow(7));
    EXPECT_EQ(rowTexts(t, 0), (QStringList{"Ref.", "Part Name", "A", "B"}));
    EXPECT_EQ(rowTexts(t, 1), (QStringList{"R1", "RES", "Fit", "."}));
    EXPECT_EQ(rowTexts(t, 2), (QStringList{"C1", "CAP", ".", "."}));
}

TEST(VariantTable, ACellIsFoundAgainByReferenceAndVariantAfterTheTableIsRebuilt)
{
    VariantTable t = twoByTwo();
    t.addColumn(QStringLiteral("a"));  // a second column named A
    const auto key = t.keyOf(2, 4);
    ASSERT_TRUE(key);
    EXPECT_EQ(key->reference, QStringLiteral("C1"));
    EXPECT_EQ(key->occurrence, 1);
    EXPECT_EQ(t.find(*key), (std::pair{2, 4}));
    EXPECT_EQ(t.find(*t.keyOf(2, 2)), (std::pair{2, 2}));
    EXPECT_FALSE(t.keyOf(0, 2));
    EXPECT_FALSE(t.keyOf(1, 1));

    // Rebuilt in another order: the same component and variant, elsewhere.
    VariantTable rebuilt;
    rebuilt.clear();
    rebuilt.addRow(QStringLiteral("U1"), QString());
    rebuilt.addRow(QStringLiteral("c1"), QString());
    rebuilt.addColumn(QStringLiteral("B"));
    rebuilt.addColumn(QStringLiteral("A"));
    EXPECT_EQ(rebuilt.find(*t.keyOf(2, 2)), (std::pair{2, 3}));
    // The second column named A and the component R1 are gone.
    EXPECT_FALSE(rebuilt.find(*key));
    EXPECT_FALSE(rebuilt.find(*t.keyOf(1, 2)));
}
