/*
 * Checks three operations on associations between parts: listing a library's parts to choose from,
 * storing an association and deleting one. Each test builds its own Store, a fresh database with
 * scripted answers for the dialogs, so no state passes between tests. A listing gives a row
 * selection, which is read through a grid model; a refused one is an empty optional without a
 * message. Adding and deleting return false and show a message when they fail, and the
 * Associations table is read directly to see what was written.
 */
#include "database/librarytables.h"
#include "partslist/associations.h"
#include "scripteddialogs.h"
#include "testfolder.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace hexlet::test {
namespace {

const QString kAddFailed =
    QStringLiteral("Error adding data to the Associations table\nPlease ensure all fields have been filled in");
const QString kAccessFailed = QStringLiteral("Error accessing the Associations table");

// A database with the libraries "Resistors" (an attribute Value) and "Caps", a few parts, and the Associations
// table.
struct Store {
    // The ASSERT macros of googletest return from a void function, so a constructor has to use
    // EXPECT. As R2 goes in before R1, a list in name order cannot be mistaken for one in row
    // order.
    Store()
    {
        EXPECT_TRUE(db.open(dir.newDatabase()));
        TableDef resistors{QStringLiteral("Resistors"), standardLibraryFields()};
        resistors.fields.append({QStringLiteral("Value"), FieldType::Text});
        EXPECT_TRUE(db.createTable(resistors));
        EXPECT_TRUE(db.createTable({QStringLiteral("Caps"), standardLibraryFields()}));
        part("Resistors", "R2", "0603", QVariant(), "1k");
        part("Resistors", "R1", "0805", QStringLiteral("1206"), "10k");
        part("Resistors", "O'Brien-R", "0402", QVariant(), "4k7");
        part("Resistors", "R*STAR", "0402", QVariant(), "22k");
        part("Caps", "C1", "0603", QVariant(), QVariant());
    }

    void part(const char* table, const char* name, const char* comp, const QVariant& alternate, const QVariant& value)
    {
        const bool resistor = QLatin1String(table) == QLatin1String("Resistors");
        // A table name cannot be bound as a parameter, so it goes into the text. The Value column
        // and its placeholder are added only for Resistors; Caps gets three columns and three
        // values, and the value argument is ignored.
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO %1 (Part_Name, Comp, Comp_Alternate%2) VALUES (?, ?, ?%3)")
                                .arg(QLatin1String(table), resistor ? QStringLiteral(", Value") : QString(),
                                     resistor ? QStringLiteral(", ?") : QString()),
                            resistor ? QVariantList{QString::fromUtf8(name), QString::fromLatin1(comp), alternate, value}
                                     : QVariantList{QString::fromUtf8(name), QString::fromLatin1(comp), alternate}));
    }

    // The Part_Name of the rows `rows` selects, in order, as the parts grid shows them.
    QStringList names(const RowSelection& rows)
    {
        QStringList out;
        RecordsetModel grid;
        grid.setBoundFields({QStringLiteral("Part_Name")});
        EXPECT_TRUE(grid.open(db, rows));
        for (int r = 0; r < grid.rowCount(); ++r)
            out << grid.value(r, QStringLiteral("Part_Name")).toString();
        return out;
    }

    // Every association: design part, comp, alternate, associate part, quantity (NULL as "NULL"), with its row id.
    QList<QPair<qint64, QStringList>> associations()
    {
        QList<QPair<qint64, QStringList>> out;
        // The star gives the five columns of the table as 0 to 4, and the appended rowid follows
        // at index 5. A column added to Associations would shift it.
        std::optional<QSqlQuery> q = db.query(QStringLiteral("SELECT *, rowid FROM Associations ORDER BY rowid"));
        EXPECT_TRUE(q.has_value());
        while (q && q->next()) {
            QStringList row;
            for (int c = 0; c < 5; ++c)
                row << (q->value(c).isNull() ? QStringLiteral("NULL") : q->value(c).toString());
            out.append({q->value(5).toLongLong(), row});
        }
        return out;
    }

    // Writes the row straight into the table, without going through addAssociation, so the
    // footprint is 0805 and the alternate NULL whatever the library holds. The values go by column
    // position.
    void associate(const char* design, const char* associate, int quantity)
    {
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Associations VALUES (?, ?, ?, ?, ?)"),
                            {QString::fromLatin1(design), QStringLiteral("0805"), QVariant(),
                             QString::fromLatin1(associate), quantity}));
    }

    // Members are destroyed in reverse order, so db goes before the folder its file lies in.
    TestFolder dir;
    EngineDb db;
    ScriptedDialogs dialogs;
};

TEST(AssocPartsList, EveryPartOfTheLibraryByNameWithItsFields)
{
    Store s;
    // The library is found ignoring case, and the selection carries the table's own spelling.
    // Value is the one attribute of Resistors, so it sits at index kFirstAttributeField and the
    // list is one longer than that. In the names * sorts before the digits, which puts R*STAR
    // ahead of R1.
    const std::optional<AssocPartRows> all = assocPartsList(s.db, QStringLiteral("resistors"), QString(), QString());
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(all->rows.table, QStringLiteral("Resistors"));
    ASSERT_TRUE(all->fields.has_value());
    EXPECT_EQ(all->fields->size(), kFirstAttributeField + 1);
    EXPECT_EQ(all->fields->constLast(), QStringLiteral("Value"));
    EXPECT_EQ(s.names(all->rows), (QStringList{QStringLiteral("O'Brien-R"), QStringLiteral("R*STAR"),
                                               QStringLiteral("R1"), QStringLiteral("R2")}));

    // A field without a text, or a text without a field, lists every part and refills the field list.
    for (const auto& [field, text] : {std::pair{"Value", ""}, std::pair{"", "k"}}) {
        const std::optional<AssocPartRows> reset =
            assocPartsList(s.db, QStringLiteral("Resistors"), QString::fromLatin1(field), QString::fromLatin1(text));
        ASSERT_TRUE(reset.has_value());
        EXPECT_TRUE(reset->fields.has_value());
        EXPECT_EQ(s.names(reset->rows).size(), 4);
    }
}

TEST(AssocPartsList, RefineSearchFindsTheTextAnywhereWithPatternCharactersKept)
{
    Store s;
    // Case is ignored in the text too. R? finds O'Brien-R through the "ri" in Brien, not through
    // its final R, which has no character after it. R# needs a digit there, which leaves R1 and
    // R2. For 12, only R1 has an alternate footprint, 1206; the NULL alternates do not match.
    const struct {
        const char* field;
        const char* text;
        QStringList found;
    } cases[] = {
        {"Part_Name", "'", {QStringLiteral("O'Brien-R")}},          // an apostrophe is a value, not SQL
        {"part_name", "r*s", {QStringLiteral("R*STAR")}},           // the field ignoring case; "*" any run
        {"Part_Name", "R?", {QStringLiteral("O'Brien-R"), QStringLiteral("R*STAR"), QStringLiteral("R1"),
                             QStringLiteral("R2")}},                 // "?" one character, anywhere
        {"Part_Name", "R#", {QStringLiteral("R1"), QStringLiteral("R2")}},  // "#" one digit
        {"Value", "K", {QStringLiteral("R1"), QStringLiteral("O'Brien-R"), QStringLiteral("R*STAR"),
                        QStringLiteral("R2")}},
        {"Comp_Alternate", "12", {QStringLiteral("R1")}},
        {"Part_Name", "nothing", {}},
    };
    for (const auto& c : cases) {
        const std::optional<AssocPartRows> found = assocPartsList(s.db, QStringLiteral("Resistors"),
                                                                 QString::fromLatin1(c.field), QString::fromUtf8(c.text));
        ASSERT_TRUE(found.has_value()) << c.field << " " << c.text;
        // A refined search brings no field list; that comes with the full listing.
        EXPECT_FALSE(found->fields.has_value());
        // Sorting both lists tests which parts are found and leaves their order open.
        QStringList names = s.names(found->rows);
        QStringList expected = c.found;
        names.sort();
        expected.sort();
        EXPECT_EQ(names, expected) << c.field << " " << c.text;
    }
}

TEST(AssocPartsList, NothingWithoutALibraryOrForAFieldTheLibraryLacks)
{
    Store s;
    // The search text is R in each case, so a field the library lacks is refused and not treated
    // like an empty field, which lists every part. The field has to be one of the library's own
    // names as plain text: SQL after the name, or quotes around it, makes it unknown.
    const struct {
        const char* library;
        const char* field;
    } cases[] = {
        {"", ""},
        {"NoSuchTable", ""},
        {"Resistors", "Colour"},
        {"Caps", "Value"},  // another library's field
        {"Resistors", "Part_Name LIKE '%' OR 1=1 --"},
        {"Resistors", "\"Part_Name\""},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(assocPartsList(s.db, QString::fromLatin1(c.library), QString::fromLatin1(c.field),
                                    QStringLiteral("R"))
                         .has_value())
            << c.library << " " << c.field;
}

TEST(AddAssociation, TakesTheFootprintsFromTheDesignPartsLibraryIgnoringCase)
{
    Store s;
    // r1 finds R1 and takes over its footprints 0805 and 1206. Spaces around a quantity are
    // dropped, so " 7 " is stored as 7. Spacer and Washer are in neither library: the associate
    // part need not be a known one.
    ASSERT_TRUE(addAssociation(s.db, {QStringLiteral("Resistors"), QStringLiteral("r1"), QStringLiteral("Spacer"),
                                      QStringLiteral("2")},
                               s.dialogs));
    ASSERT_TRUE(addAssociation(s.db, {QStringLiteral("Resistors"), QStringLiteral("R2"), QStringLiteral("Washer"),
                                      QStringLiteral(" 7 ")},
                               s.dialogs));
    // The same association again is stored again.
    ASSERT_TRUE(addAssociation(s.db, {QStringLiteral("Resistors"), QStringLiteral("R2"), QStringLiteral("Washer"),
                                      QStringLiteral("7")},
                               s.dialogs));
    EXPECT_TRUE(s.dialogs.shown().empty());
    const auto rows = s.associations();
    ASSERT_EQ(rows.size(), 3);
    // The name as typed; the footprints as the library holds them, a NULL alternate kept NULL.
    EXPECT_EQ(rows[0].second, (QStringList{QStringLiteral("r1"), QStringLiteral("0805"), QStringLiteral("1206"),
                                           QStringLiteral("Spacer"), QStringLiteral("2")}));
    EXPECT_EQ(rows[1].second, (QStringList{QStringLiteral("R2"), QStringLiteral("0603"), QStringLiteral("NULL"),
                                           QStringLiteral("Washer"), QStringLiteral("7")}));
    EXPECT_EQ(rows[2].second, rows[1].second);
}

TEST(AddAssociation, AnIncompleteAssociationIsRefusedWithTheTwoLineMessage)
{
    // R1 exists, but in Resistors, so naming Caps with it fails: only the library given is
    // searched. 40000 is a whole number and still refused, because the quantity field cannot hold
    // it.
    const struct {
        const char* what;
        NewAssociation a;
    } cases[] = {
        {"no library taken over", {"", "R1", "Spacer", "1"}},
        {"design part in another library", {"Caps", "R1", "Spacer", "1"}},
        {"design part in no library", {"Resistors", "R9", "Spacer", "1"}},
        {"no design part", {"Resistors", "", "Spacer", "1"}},
        {"no associate part", {"Resistors", "R1", "", "1"}},
        {"quantity a word", {"Resistors", "R1", "Spacer", "two"}},
        {"quantity not whole", {"Resistors", "R1", "Spacer", "1.5"}},
        {"quantity empty", {"Resistors", "R1", "Spacer", ""}},
        {"quantity beyond the field", {"Resistors", "R1", "Spacer", "40000"}},
    };
    for (const auto& c : cases) {
        Store s;
        s.dialogs.answerMessage(Answer::Ok);
        EXPECT_FALSE(addAssociation(s.db, c.a, s.dialogs)) << c.what;
        ASSERT_EQ(s.dialogs.shown().size(), 1u) << c.what;
        EXPECT_EQ(s.dialogs.shown()[0].text, kAddFailed);
        EXPECT_EQ(s.dialogs.shown()[0].title, QStringLiteral("Write Table Error"));
        EXPECT_EQ(s.dialogs.shown()[0].icon, MessageIcon::Information);
        EXPECT_TRUE(s.associations().isEmpty()) << c.what;
    }

    Store s;
    // Here the association is complete and the table is missing. The message is the same, so it
    // does not tell the two causes apart.
    ASSERT_TRUE(s.db.dropTable(QStringLiteral("Associations")));
    s.dialogs.answerMessage(Answer::Ok);
    EXPECT_FALSE(addAssociation(s.db, {QStringLiteral("Resistors"), QStringLiteral("R1"), QStringLiteral("Spacer"),
                                       QStringLiteral("1")},
                                s.dialogs));
    EXPECT_EQ(s.dialogs.messageTexts(), std::vector<QString>{kAddFailed});
}

TEST(DeleteAssociation, RemovesTheRowChosenOfAPartWithTwoAssociations)
{
    Store s;
    s.associate("R1", "Spacer", 1);
    s.associate("R1", "Washer", 2);
    s.associate("R2", "Spacer", 1);
    // The row ids are read back because R1 stands in two rows and its name alone would not pick
    // one. The comparisons below include the ids, so they show which row went.
    const auto before = s.associations();
    ASSERT_EQ(before.size(), 3);

    // Declined: nothing goes.
    s.dialogs.answerMessage(Answer::No);
    EXPECT_FALSE(deleteAssociation(s.db, ChosenAssociation{before[1].first, QStringLiteral("R1")}, s.dialogs));
    ASSERT_EQ(s.dialogs.shown().size(), 1u);
    EXPECT_EQ(s.dialogs.shown()[0].text, QStringLiteral("Confirm deletion of association for R1"));
    EXPECT_EQ(s.dialogs.shown()[0].title, QStringLiteral("Confirm Deletion"));
    EXPECT_EQ(s.dialogs.shown()[0].icon, MessageIcon::None);
    EXPECT_EQ(s.dialogs.shown()[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(s.associations(), before);

    // The second association of R1, the one chosen, not the first the table returns.
    s.dialogs.answerMessage(Answer::Yes);
    EXPECT_TRUE(deleteAssociation(s.db, ChosenAssociation{before[1].first, QStringLiteral("R1")}, s.dialogs));
    EXPECT_EQ(s.associations(), (QList<QPair<qint64, QStringList>>{before[0], before[2]}));
}

TEST(DeleteAssociation, NoRowChosenOrARowGoneIsAnAccessErrorWithNothingDeleted)
{
    Store s;
    // A failing ASSERT returns from the lambda only, so later calls still run. One answer is
    // queued and one dialog expected: the row is checked before the user is asked to confirm.
    const auto expectAccessError = [&](const std::optional<ChosenAssociation>& chosen, const char* what) {
        s.dialogs.clear();
        s.dialogs.answerMessage(Answer::Ok);
        EXPECT_FALSE(deleteAssociation(s.db, chosen, s.dialogs)) << what;
        ASSERT_EQ(s.dialogs.shown().size(), 1u) << what;  // no question first
        EXPECT_EQ(s.dialogs.shown()[0].text, kAccessFailed);
        EXPECT_EQ(s.dialogs.shown()[0].title, QStringLiteral("Database Access Error"));
        EXPECT_EQ(s.dialogs.shown()[0].icon, MessageIcon::Critical);
    };
    expectAccessError(std::nullopt, "empty table, no current row");
    s.associate("R1", "Spacer", 1);
    const auto rows = s.associations();
    // The chosen row must exist and still hold the chosen part. This id is one past the only row;
    // the next one exists, but its row belongs to R1 and not R2.
    expectAccessError(ChosenAssociation{rows[0].first + 1, QStringLiteral("R1")}, "a row another seat deleted");
    expectAccessError(ChosenAssociation{rows[0].first, QStringLiteral("R2")}, "the row id now holds another part");
    // This has to come before the table is dropped, as associations() expects its query to
    // succeed.
    EXPECT_EQ(s.associations(), rows);
    ASSERT_TRUE(s.db.dropTable(QStringLiteral("Associations")));
    expectAccessError(ChosenAssociation{rows[0].first, QStringLiteral("R1")}, "no Associations table");
}

}  // namespace
}  // namespace hexlet::test
