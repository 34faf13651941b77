// The field list and the output list: every handler's core, on filled lists and on a list with no rows, the
// width answers and the file-name extension swap.

#include "partslist/outputlist.h"
#include "scripteddialogs.h"

#include <gtest/gtest.h>

using namespace hexlet;
using namespace hexlet::test;

namespace {

// The tests compare this text whole, so a change to RemoveItem's wording has to be made here too.
const QString kLastRow = QStringLiteral("Cannot remove last row, please use << to clear all values");
// The line break after "ensure" is part of the expected text. EditOutListWidth has to show the
// message with the same break, or the comparisons fail.
const QString kWidthError = QStringLiteral("An error occurred saving the data. Please ensure\n"
                                           "you entered an integer value for the column width");

// Appends to the entries a default FieldList already holds. The eight fixed names keep indexes 0
// to 7, and the first name given here lands at index 8, the second at 9.
FieldList withAttributes(const QStringList& names)
{
    FieldList f;
    f.entries << names;
    return f;
}

// Reduces the list to its source column, which is enough to check which rows are present and in
// what order.
QStringList sources(const OutListState& l)
{
    QStringList out;
    for (const OutRow& r : l.rows)
        out << r.source;
    return out;
}

// Builds one row per name, with the name as heading, key and source and a width of 15. The key is
// the plain name even for a user attribute, unlike a row made by AddItem, so these rows suit tests
// of order and editing rather than of keys.
OutListState rowsOf(const QStringList& names, int current = 0)
{
    OutListState l;
    // Cleared first so that the result holds just the given names, whatever rows a default state
    // starts with.
    l.rows.clear();
    for (const QString& n : names)
        l.rows.append(OutRow{n, QStringLiteral("15"), n, n});
    l.row = current;
    return l;
}

// A list with zero rows, which is a different state from OutListState::emptyState(): that one has
// a single row holding no field. Handlers have to cope with both.
OutListState noRows()
{
    OutListState l;
    l.rows.clear();
    return l;
}

TEST(FieldList, FixedEntriesKeepTheirNamesAndUserAttributesAreNumberedFromZero)
{
    const FieldList f = withAttributes({QStringLiteral("Value"), QStringLiteral("Tolerance")});
    EXPECT_EQ(f.entries.mid(0, 8), (QStringList{"Component_Name", "Part_Name", "Part_Number", "Description",
                                                "Quantity", "Used_By", "Unit_Cost", "Item_Cost"}));
    EXPECT_EQ(f.key(1), QStringLiteral("Part_Name"));
    EXPECT_EQ(f.key(7), QStringLiteral("Item_Cost"));
    // The number in the key is the index less the eight fixed entries: 8 gives UserAttrib0 and 9
    // gives UserAttrib1. The attribute's own name plays no part in it.
    EXPECT_EQ(f.key(8), QStringLiteral("UserAttrib0"));
    EXPECT_EQ(f.key(9), QStringLiteral("UserAttrib1"));
}

TEST(ColumnWidth, AnswersOfTheWidthQuestion)
{
    struct Case {
        std::optional<QString> answer;
        int width;
    };
    // The answer is rounded to a whole number, with halves going to the even neighbour: 12.5 gives
    // 12, but 13.5 gives 14. The result must fit -32768 to 32767, so 32767.5 falls back to 15.
    // Zero falls back as well, and 0.4 does so because it rounds to 0. Negative widths such as -3
    // pass.
    const Case cases[] = {
        {QStringLiteral("0"), 15},      {std::nullopt, 15},          {QStringLiteral(""), 15},
        {QStringLiteral("abc"), 15},    {QStringLiteral("32768"), 15}, {QStringLiteral("99999"), 15},
        {QStringLiteral("-32769"), 15}, {QStringLiteral("-3"), -3},  {QStringLiteral("12.5"), 12},
        {QStringLiteral("13.5"), 14},   {QStringLiteral(" 20 "), 20}, {QStringLiteral("32767"), 32767},
        {QStringLiteral("-32768"), -32768}, {QStringLiteral("32767.5"), 15}, {QStringLiteral("inf"), 15},
        {QStringLiteral("0.4"), 15},
    };
    // The label writes a cancelled question as <cancel>, so that a failure there can be told from
    // one on the empty answer.
    for (const Case& c : cases)
        EXPECT_EQ(askedColumnWidth(c.answer), c.width) << c.answer.value_or(QStringLiteral("<cancel>")).toStdString();
}

// The texts any box read as a number must take without harm.
TEST(ColumnWidth, OutlandishAnswersToBothWidthQuestions)
{
    // Ten thousand nines are far beyond the largest double, about 1.8e308, so the conversion
    // itself overflows before a 16-bit range can matter.
    const QString tenThousand(10000, QLatin1Char('9'));
    // Each answer goes to both questions, because they treat bad input differently: adding an item
    // falls back to 15 silently, while editing a cell shows the message and keeps the old text.
    const struct {
        QString answer;
        int asked;          // the width "> Add item" takes
        const char* edited; // the width cell after "Edit the Column width"; nullptr: the message, the cell kept
    } cases[] = {
        {QStringLiteral("2147483647"), 15, nullptr},
        {QStringLiteral("-1"), -1, "-1"},
        {QStringLiteral("1e9"), 15, nullptr},
        {QStringLiteral("1e3"), 1000, "1000"},
        {QString(), 15, "20"},  // an empty answer keeps the old width
        {QStringLiteral("abc"), 15, nullptr},
        {tenThousand, 15, nullptr},
        {QString(10000, QLatin1Char(' ')), 15, nullptr},
    };
    for (const auto& c : cases) {
        // Cut to 20 characters plus the full length, so that a failing 10000-character answer
        // stays readable in the log.
        const std::string label = c.answer.left(20).toStdString() + " (" + std::to_string(c.answer.size()) + ")";
        EXPECT_EQ(askedColumnWidth(c.answer), c.asked) << label;

        ScriptedDialogs d;
        OutListState l = rowsOf({"A"});
        // The old width is 20 and not 15, so that a cell that was kept can be told from one that
        // was reset to the default.
        l.rows[0].width = QStringLiteral("20");
        l.column = 1;
        d.answerInput(c.answer);
        // A reply to the message is queued only where one is expected. A message that fails to
        // appear leaves the reply unused, and allAnswersUsed() reports it.
        if (!c.edited)
            d.answerMessage(Answer::Ok);
        EditOutListWidth(l, d);
        EXPECT_EQ(l.rows[0].width, QString::fromLatin1(c.edited ? c.edited : "20")) << label;
        EXPECT_EQ(d.messageTexts(), c.edited ? std::vector<QString>{} : std::vector<QString>{kWidthError}) << label;
        EXPECT_TRUE(d.allAnswersUsed()) << label;
    }
}

TEST(AddItem, FillsTheEmptyRowThenAppendsAndSkipsAFieldAlreadyListed)
{
    const FieldList f = withAttributes({QStringLiteral("Value")});
    ScriptedDialogs d;
    // Starts with one row that holds no field. The first item added has to fill that row, so the
    // row count stays at 1 until the second item.
    OutListState l = OutListState::emptyState();

    // Index -1 means no field is selected. No answer is queued, and the empty record of dialogs
    // shows that the width was not asked.
    AddItem(l, f, -1, d);  // nothing selected
    EXPECT_EQ(l.rows.size(), 1);
    EXPECT_TRUE(l.holdsNoField());
    EXPECT_TRUE(d.shown().empty());

    d.answerInput(QStringLiteral("12.5"));
    AddItem(l, f, 1, d);
    ASSERT_EQ(l.rows.size(), 1);
    EXPECT_EQ(l.rows[0], (OutRow{"Part_Name", "12", "Part_Name", "Part_Name"}));
    ASSERT_EQ(d.shown().size(), 1u);
    EXPECT_EQ(d.shown()[0].kind, ShownDialog::Kind::Input);
    EXPECT_EQ(d.shown()[0].text, QStringLiteral("Enter the Column width"));
    EXPECT_EQ(d.shown()[0].title, QStringLiteral("Column Width"));
    EXPECT_EQ(d.shown()[0].defaultText, QStringLiteral("15"));

    // Cancelling the width question does not cancel the addition: the row is still appended, with
    // width 15. Index 8 is "Value", whose key becomes UserAttrib0 while heading and source keep
    // the name.
    d.answerInput(std::nullopt);
    AddItem(l, f, 8, d);
    ASSERT_EQ(l.rows.size(), 2);
    EXPECT_EQ(l.rows[1], (OutRow{"Value", "15", "UserAttrib0", "Value"}));

    // Already listed: nothing, and no question.
    AddItem(l, f, 1, d);
    EXPECT_EQ(l.rows.size(), 2);
    // The count covers the whole test: two questions for the two rows added, and none for the
    // repeated field.
    EXPECT_EQ(d.shown().size(), 2u);
    EXPECT_TRUE(d.allAnswersUsed());
}

TEST(AddItem, ComparesTheSourceFieldExactlyAndAppendsOnANonEmptyCurrentCell)
{
    FieldList f = withAttributes({QStringLiteral("part_name")});
    ScriptedDialogs d;
    OutListState l = rowsOf({QStringLiteral("Part_Name")});
    d.answerInput(QStringLiteral("8"));
    AddItem(l, f, 8, d);  // "part_name" is not "Part_Name"
    EXPECT_EQ(sources(l), (QStringList{"Part_Name", "part_name"}));
    EXPECT_EQ(l.rows[1].width, QStringLiteral("8"));
}

TEST(AddAll, ListsEveryFieldWithWidth15InFieldListOrder)
{
    const FieldList f = withAttributes({QStringLiteral("Value"), QStringLiteral("Tol"), QStringLiteral("Power")});
    // The row already listed must be replaced, not kept: eight fixed fields and three attributes
    // make 11 rows, and Description appears once, at its place in the field list.
    OutListState l = rowsOf({QStringLiteral("Description")});
    AddAll(l, f);
    ASSERT_EQ(l.rows.size(), 11);
    EXPECT_EQ(l.rows[0], (OutRow{"Component_Name", "15", "Component_Name", "Component_Name"}));
    EXPECT_EQ(l.rows[8], (OutRow{"Value", "15", "UserAttrib0", "Value"}));
    EXPECT_EQ(l.rows[9], (OutRow{"Tol", "15", "UserAttrib1", "Tol"}));
    EXPECT_EQ(l.rows[10], (OutRow{"Power", "15", "UserAttrib2", "Power"}));

    OutListState fixedOnly = noRows();
    AddAll(fixedOnly, FieldList{});
    EXPECT_EQ(sources(fixedOnly), FieldList::fixedEntries());
}

TEST(MoveUpDown, TheMovedRowStaysCurrentAndStopsAtTheEnds)
{
    OutListState l = rowsOf({"A", "B", "C"}, 2);
    MoveUp(l);
    EXPECT_EQ(sources(l), (QStringList{"A", "C", "B"}));
    EXPECT_EQ(l.row, 1);
    MoveUp(l);
    EXPECT_EQ(sources(l), (QStringList{"C", "A", "B"}));
    MoveUp(l);  // top row: nothing
    EXPECT_EQ(sources(l), (QStringList{"C", "A", "B"}));
    EXPECT_EQ(l.row, 0);
    // Two moves down take C from row 0 past A and B to row 2. This works only because the current
    // row follows the moved one.
    MoveDown(l);
    MoveDown(l);
    EXPECT_EQ(sources(l), (QStringList{"A", "B", "C"}));
    EXPECT_EQ(l.row, 2);
    MoveDown(l);  // bottom row: nothing
    EXPECT_EQ(sources(l), (QStringList{"A", "B", "C"}));
}

TEST(RemoveItem, RemovesTheCurrentRowButNeverTheLast)
{
    ScriptedDialogs d;
    // Removing row 2 of three leaves no row 2, so the current row has to step back to 1, the new
    // last row.
    OutListState l = rowsOf({"A", "B", "C"}, 2);
    RemoveItem(l, d);
    EXPECT_EQ(sources(l), (QStringList{"A", "B"}));
    EXPECT_EQ(l.row, 1);
    l.row = 0;
    RemoveItem(l, d);
    EXPECT_EQ(sources(l), (QStringList{"B"}));
    EXPECT_TRUE(d.shown().empty());

    d.answerMessage(Answer::Ok);
    RemoveItem(l, d);  // one filled row: kept
    EXPECT_EQ(sources(l), (QStringList{"B"}));
    ASSERT_EQ(d.shown().size(), 1u);
    EXPECT_EQ(d.shown()[0].text, kLastRow);
    EXPECT_EQ(d.shown()[0].title, QStringLiteral("Table Access Error"));
    EXPECT_EQ(d.shown()[0].icon, MessageIcon::Information);

    // RemoveAll clears even the last filled row, which RemoveItem refuses to do, and leaves one
    // row without a field in its place.
    RemoveAll(l);
    EXPECT_EQ(l.rows.size(), 1);
    EXPECT_TRUE(l.holdsNoField());
}

TEST(EditCells, TheWidthQuestionOnAClickAndTheHeadingOnADoubleClick)
{
    ScriptedDialogs d;
    OutListState l = rowsOf({"A", "B"});

    // A click on a heading cell asks nothing; on a width cell it asks at once.
    l.column = 0;
    EditOutListWidth(l, d);
    EXPECT_TRUE(d.shown().empty());
    l.column = 1;
    d.answerInput(QStringLiteral("13.5"));
    EditOutListWidth(l, d);
    EXPECT_EQ(l.rows[0].width, QStringLiteral("14"));
    ASSERT_EQ(d.shown().size(), 1u);
    EXPECT_EQ(d.shown()[0].text, QStringLiteral("Edit the Column width"));
    EXPECT_EQ(d.shown()[0].title, QStringLiteral("Column Width"));
    EXPECT_EQ(d.shown()[0].defaultText, QStringLiteral("15"));

    // A width of 0 is taken as it stands here; Cancel keeps the old width.
    d.answerInput(QStringLiteral("0"));
    EditOutListWidth(l, d);
    EXPECT_EQ(l.rows[0].width, QStringLiteral("0"));
    d.answerInput(std::nullopt);
    EditOutListCell(l, d);
    EXPECT_EQ(l.rows[0].width, QStringLiteral("0"));

    // Not a 16-bit integer: the message, and the cell keeps its text.
    d.clear();
    // "abc" is no number at all, while 40000 is one but lies above 32767. Both have to end in the
    // message.
    for (const char* bad : {"abc", "40000"}) {
        d.answerInput(QString::fromLatin1(bad));
        d.answerMessage(Answer::Ok);
        EditOutListWidth(l, d);
        EXPECT_EQ(l.rows[0].width, QStringLiteral("0")) << bad;
    }
    // Cancel on an empty width cell.
    l.rows[0].width.clear();
    d.answerInput(std::nullopt);
    d.answerMessage(Answer::Ok);
    EditOutListWidth(l, d);
    EXPECT_EQ(l.rows[0].width, QString());
    int messages = 0;
    for (const ShownDialog& s : d.shown())
        if (s.kind == ShownDialog::Kind::Message) {
            ++messages;
            EXPECT_EQ(s.text, kWidthError);
            EXPECT_EQ(s.title, QStringLiteral("Data Entry Error"));
            EXPECT_EQ(s.icon, MessageIcon::Information);
        }
    // One message each for "abc", 40000 and the cancelled question on the empty cell. Cancel is
    // silent only when the cell holds a usable width.
    EXPECT_EQ(messages, 3);

    // The heading: as typed; Cancel or an empty answer leaves it.
    d.clear();
    l.row = 1;
    l.column = 0;
    d.answerInput(QStringLiteral(" Qty: total "));
    EditOutListCell(l, d);
    EXPECT_EQ(l.rows[1].heading, QStringLiteral(" Qty: total "));
    // Index 0 is the heading question because d.clear() emptied the record before it.
    EXPECT_EQ(d.shown()[0].text, QStringLiteral("Edit the Field name"));
    EXPECT_EQ(d.shown()[0].title, QStringLiteral("Field name"));
    EXPECT_EQ(d.shown()[0].defaultText, QStringLiteral("B"));
    d.answerInput(std::nullopt);
    EditOutListCell(l, d);
    d.answerInput(QStringLiteral(""));
    EditOutListCell(l, d);
    EXPECT_EQ(l.rows[1].heading, QStringLiteral(" Qty: total "));

    // Field key and source cells ask nothing.
    d.clear();
    for (int c : {2, 3}) {
        l.column = c;
        EditOutListCell(l, d);
        EditOutListWidth(l, d);
    }
    EXPECT_TRUE(d.shown().empty());
    EXPECT_TRUE(d.allAnswersUsed());
}

// "Load settings " leaves the list with no rows when its dialog is cancelled; nothing may fail on it.
TEST(NoRows, EveryHandlerWorksOnAListWithNoRows)
{
    ScriptedDialogs d;
    const FieldList f;
    // The column decides which question the edit handlers would ask, so each one is tried with no
    // row behind it.
    for (const int column : {0, 1, 2}) {
        OutListState l = noRows();
        l.column = column;
        EXPECT_TRUE(l.holdsNoField());
        EXPECT_FALSE(l.hasCurrentCell());
        MoveUp(l);
        MoveDown(l);
        RemoveItem(l, d);
        EditOutListWidth(l, d);
        EditOutListCell(l, d);
        EXPECT_TRUE(l.rows.isEmpty());
        EXPECT_TRUE(d.shown().empty());
    }

    // With no empty row to fill, AddItem has to append one instead.
    OutListState added = noRows();
    d.answerInput(QStringLiteral("9"));
    AddItem(added, f, 2, d);
    ASSERT_EQ(added.rows.size(), 1);
    EXPECT_EQ(added.rows[0], (OutRow{"Part_Number", "9", "Part_Number", "Part_Number"}));

    OutListState all = noRows();
    AddAll(all, f);
    EXPECT_EQ(all.rows.size(), 8);

    // RemoveAll gives one empty row even when it starts from none, so it also repairs a list left
    // without rows.
    OutListState cleared = noRows();
    RemoveAll(cleared);
    EXPECT_EQ(cleared.rows.size(), 1);
    EXPECT_TRUE(cleared.holdsNoField());
}

TEST(FileExtension, TheFormatOptionsChangeOnlyTheFileNamesExtension)
{
    struct Case {
        const char* name;
        bool csv;
        const char* result;
    };
    // The search for the "." must start after the last "/". Started at the front of the path, it
    // would turn "/work/rev.2/main.bom" into "/work/rev.csv". In "board." the dot is replaced with
    // what follows it, so the result has one dot, not two.
    const Case cases[] = {
        {"/boards/main.bom", true, "/boards/main.csv"},
        {"/boards/main.csv", false, "/boards/main.bom"},
        {"/work/rev.2/main.bom", true, "/work/rev.2/main.csv"},
        {"rev.2/main.bom", true, "rev.2/main.csv"},
        {"/work/rev.2/main.v1.bom", true, "/work/rev.2/main.csv"},  // from the name's first "."
        {"/work/rev.2/main", true, "/work/rev.2/main.csv"},         // no "." in the name: appended
        {"main", false, "main.bom"},
        {"/work/rev.2/", true, "/work/rev.2/"},                     // no file name: unchanged
        {"", true, ""},
        {"board.", true, "board.csv"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(swapFileExtension(QString::fromLatin1(c.name), c.csv), QString::fromLatin1(c.result)) << c.name;
}

}  // namespace
