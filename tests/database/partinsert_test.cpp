/*
 * Runs insertNewPart against newly created databases and checks three things: its return value,
 * the message it shows and the rows left behind. Library supplies the database and the scripted
 * dialogs, and each test or loop pass that needs a clean start builds its own, so no rows or
 * messages carry over. A test fills a NewPart, usually starting from named(), and queues a dialog
 * answer before the call when it expects a refusal. Results are then read back with SQL through
 * the same connection that did the insert.
 */
#include "database/librarytables.h"
#include "database/partinsert.h"
#include "scripteddialogs.h"
#include "testfolder.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace hexlet::test {
namespace {

// A database with the library "Resistors" (attributes Value and Power) holding R100, and the empty library "Caps".
struct Library {
    Library()
    {
        path = dir.newDatabase();
        EXPECT_TRUE(db.open(path));
        TableDef resistors{QStringLiteral("Resistors"), standardLibraryFields()};
        resistors.fields.append({QStringLiteral("Value"), FieldType::Text});
        resistors.fields.append({QStringLiteral("Power"), FieldType::Text});
        EXPECT_TRUE(db.createTable(resistors));
        EXPECT_TRUE(db.createTable({QStringLiteral("Caps"), standardLibraryFields()}));
        // Power is left out, so it stays NULL. This one row is the baseline for the counts below:
        // a refused insert must leave Resistors at 1.
        EXPECT_TRUE(db.exec(QStringLiteral("INSERT INTO Resistors (Part_Name, Value) VALUES ('R100', '100R')")));
    }

    // The record of `table` whose Part_Name is exactly `name`: each field by name, NULL as "NULL".
    QMap<QString, QString> record(const QString& table, const QString& name)
    {
        QMap<QString, QString> out;
        // The table name has to be joined into the SQL because identifiers cannot be bound, while
        // the name is bound so that a quote as in R'100 needs no escaping. COLLATE BINARY makes
        // the match case-sensitive whatever the column's own collation, so a name stored in the
        // wrong letter case is not found.
        std::optional<QSqlQuery> q =
            db.query(QStringLiteral("SELECT * FROM %1 WHERE Part_Name = ? COLLATE BINARY").arg(table), {name});
        // EXPECT_TRUE records the failure but carries on, so the check after it must stop the code
        // from reading a missing row; the caller then gets an empty map.
        EXPECT_TRUE(q && q->next()) << name.toStdString();
        if (!q || !q->isValid())
            return out;
        const QSqlRecord r = q->record();
        for (int c = 0; c < r.count(); ++c)
            out[r.fieldName(c)] = q->value(c).isNull() ? QStringLiteral("NULL") : q->value(c).toString();
        return out;
    }
    int count(const QString& table)
    {
        std::optional<QSqlQuery> q = db.query(QStringLiteral("SELECT COUNT(*) FROM ") + table);
        // A failed query gives -1, which no expected count can equal, not even 0 for an empty
        // table.
        return q && q->next() ? q->value(0).toInt() : -1;
    }
    void expectOne(const QString& text, const QString& title, MessageIcon icon)
    {
        // The assertion guards the [0] accesses below, but it leaves just this helper and the
        // calling test runs on. It counts all messages held by dialogs, so a test that calls this
        // twice on one Library must clear them in between.
        ASSERT_EQ(dialogs.shown().size(), 1u);
        EXPECT_EQ(dialogs.shown()[0].text, text);
        EXPECT_EQ(dialogs.shown()[0].title, title);
        EXPECT_EQ(dialogs.shown()[0].icon, icon);
    }

    // Members are destroyed in reverse order, so db goes before the folder object that its path
    // came from. Keep dir declared ahead of db.
    TestFolder dir;
    QString path;
    EngineDb db;
    ScriptedDialogs dialogs;
};

NewPart named(const QString& name)
{
    NewPart p;
    p.partName = name;
    // InfoType is the one box filled in here, which is why the default record below expects Web
    // there and not a space.
    p.boxes.infoType = QStringLiteral("Web");
    return p;
}

TEST(InsertNewPart, EmptyBoxesBecomeSpacesZeroesAndStatusFour)
{
    Library l;
    ASSERT_TRUE(insertNewPart(l.db, QStringLiteral("Resistors"), named(QStringLiteral("R200")), l.dialogs));
    EXPECT_TRUE(l.dialogs.shown().empty());
    const QMap<QString, QString> r = l.record(QStringLiteral("Resistors"), QStringLiteral("R200"));
    // The whole map is compared, so an extra or missing column fails too. It also separates a
    // blank box, stored as a single space, from a column left NULL, as StemName, Value and Power
    // are.
    const QMap<QString, QString> expected{
        {"Part_Name", "R200"}, {"Part_Number", " "}, {"Description", " "}, {"Comp", " "},
        {"Comp_Alternate", " "}, {"Symbol", " "}, {"Symbol_Alternate", " "}, {"StemName", "NULL"},
        {"Info", " "}, {"InfoType", "Web"}, {"Cost1", "0"}, {"Cost2", "0"}, {"Cost3", "0"}, {"Cost4", "0"},
        {"Notes", " "}, {"Status", "4"}, {"Value", "NULL"}, {"Power", "NULL"}};
    EXPECT_EQ(r, expected);
}

TEST(InsertNewPart, TheBoxesAreWrittenButNotTheFootprintsStemOrAttributes)
{
    Library l;
    NewPart p = named(QStringLiteral("R300"));
    p.boxes.partNumber = QStringLiteral("PN-300");
    p.boxes.description = QStringLiteral("300 ohm");
    p.boxes.info = QStringLiteral("datasheet.pdf");
    p.boxes.notes = QStringLiteral("first\r\nsecond");
    // The boxes map by position to Cost1 to Cost4. The third is a null string, so Cost3 must read
    // back as 0 while its neighbours keep their values.
    p.boxes.costs = {QStringLiteral("1.5"), QStringLiteral("2"), QString(), QStringLiteral("0.25")};
    p.boxes.status = QStringLiteral("7");
    p.boxes.infoType = QStringLiteral("File");
    p.boxes.attributes = {{QStringLiteral("Value"), QStringLiteral("300R")}};  // the grid is not read
    // The library is given in lower case although the table was created as Resistors, so the
    // lookup must ignore letter case.
    ASSERT_TRUE(insertNewPart(l.db, QStringLiteral("resistors"), p, l.dialogs));
    const QMap<QString, QString> r = l.record(QStringLiteral("Resistors"), QStringLiteral("R300"));
    EXPECT_EQ(r["Part_Number"], QStringLiteral("PN-300"));
    EXPECT_EQ(r["Description"], QStringLiteral("300 ohm"));
    EXPECT_EQ(r["Info"], QStringLiteral("datasheet.pdf"));
    EXPECT_EQ(r["Notes"], QStringLiteral("first\r\nsecond"));
    EXPECT_EQ(r["Cost1"], QStringLiteral("1.5"));
    EXPECT_EQ(r["Cost2"], QStringLiteral("2"));
    EXPECT_EQ(r["Cost3"], QStringLiteral("0"));
    EXPECT_EQ(r["Cost4"], QStringLiteral("0.25"));
    EXPECT_EQ(r["Status"], QStringLiteral("7"));
    EXPECT_EQ(r["InfoType"], QStringLiteral("File"));
    EXPECT_EQ(r["Comp"], QStringLiteral(" "));
    EXPECT_EQ(r["Symbol_Alternate"], QStringLiteral(" "));
    EXPECT_EQ(r["StemName"], QStringLiteral("NULL"));
    EXPECT_EQ(r["Value"], QStringLiteral("NULL"));
}

TEST(InsertNewPart, ANameAlreadyThereInAnyLetterCaseIsRefused)
{
    for (const char* name : {"R100", "r100"}) {
        Library l;
        l.dialogs.answerMessage(Answer::Ok);
        EXPECT_FALSE(insertNewPart(l.db, QStringLiteral("Resistors"), named(QString::fromLatin1(name)), l.dialogs));
        l.expectOne(QStringLiteral("Part name already exists in this table"), QStringLiteral("Part name Error"),
                    MessageIcon::Information);
        EXPECT_EQ(l.count(QStringLiteral("Resistors")), 1) << name;
    }
}

TEST(InsertNewPart, NamesWithQuotesAndPatternCharactersAreComparedAndStoredExactly)
{
    Library l;
    // Read as wildcards, R*, R?00, R1% and R_00 would each match the existing R100 and be refused
    // as duplicates. The quote in R'100 would end an SQL literal if it were pasted in unescaped.
    for (const char* name : {"R'100", "R*", "R?00", "R1%", "R_00"}) {
        ASSERT_TRUE(insertNewPart(l.db, QStringLiteral("Resistors"), named(QString::fromLatin1(name)), l.dialogs))
            << name;
        EXPECT_EQ(l.record(QStringLiteral("Resistors"), QString::fromLatin1(name))["Part_Name"],
                  QString::fromLatin1(name));
    }
    EXPECT_TRUE(l.dialogs.shown().empty());
    // R100 plus the five names just added.
    EXPECT_EQ(l.count(QStringLiteral("Resistors")), 6);
    // The second time each is found.
    l.dialogs.answerMessage(Answer::Ok);
    EXPECT_FALSE(insertNewPart(l.db, QStringLiteral("Resistors"), named(QStringLiteral("r'100")), l.dialogs));
    l.expectOne(QStringLiteral("Part name already exists in this table"), QStringLiteral("Part name Error"),
                MessageIcon::Information);
}

TEST(InsertNewPart, AnEmptyLibraryTakesTheFirstPart)
{
    Library l;
    ASSERT_TRUE(insertNewPart(l.db, QStringLiteral("Caps"), named(QStringLiteral("C1")), l.dialogs));
    EXPECT_EQ(l.count(QStringLiteral("Caps")), 1);
}

TEST(InsertNewPart, NoLibraryIsAFieldNameError)
{
    // An empty library name and an unknown one must end in the same message.
    for (const char* library : {"", "NoSuchLibrary"}) {
        Library l;
        l.dialogs.answerMessage(Answer::Ok);
        EXPECT_FALSE(insertNewPart(l.db, QString::fromLatin1(library), named(QStringLiteral("R1")), l.dialogs));
        l.expectOne(QStringLiteral("Field name or search string could not be found"), QStringLiteral("Field Name Error"),
                    MessageIcon::Information);
    }
}

TEST(InsertNewPart, ARefusedRecordIsAWriteErrorAndNothingIsAdded)
{
    // An empty cost or status falls back to its default, so each row has a single reason to be
    // refused. The text "thousand nines" is a marker that the loop swaps for the real digits.
    const struct {
        const char* what;
        const char* name;
        const char* cost;
        const char* status;
    } cases[] = {
        {"a cost that is not a number", "R1", "cheap", ""},
        {"a status beyond a byte", "R1", "", "300"},
        {"a status that is not a number", "R1", "", "x"},
        {"a status below a byte", "R1", "", "-1"},
        {"a status of 32 bits", "R1", "", "2147483647"},
        {"a cost beyond a Double", "R1", "1e400", ""},
        {"a cost of a thousand digits", "R1", "thousand nines", ""},
        {"an empty part name", "", "", ""},
    };
    for (const auto& c : cases) {
        Library l;
        NewPart p = named(QString::fromLatin1(c.name));
        // Index 1 is Cost2. A thousand nines is far beyond the largest double, about 1.8e308, yet
        // consists purely of digits.
        p.boxes.costs[1] = qstrcmp(c.cost, "thousand nines") == 0 ? QString(1000, QLatin1Char('9'))
                                                                    : QString::fromLatin1(c.cost);
        p.boxes.status = QString::fromLatin1(c.status);
        l.dialogs.answerMessage(Answer::Ok);
        EXPECT_FALSE(insertNewPart(l.db, QStringLiteral("Resistors"), p, l.dialogs)) << c.what;
        l.expectOne(QStringLiteral("An error occurred writing information to the database"), QStringLiteral("Write Error"),
                    MessageIcon::Critical);
        EXPECT_EQ(l.count(QStringLiteral("Resistors")), 1) << c.what;
    }
}

TEST(InsertNewPart, AnotherSeatWritingMeanwhileIsAWriteErrorWithNothingAdded)
{
    Library l;
    EngineDb other;
    ASSERT_TRUE(other.open(l.path));
    ASSERT_TRUE(other.beginTransaction());
    // The row is not yet committed, so the first attempt below must end as a write error and not
    // as a duplicate name.
    ASSERT_TRUE(other.exec(QStringLiteral("INSERT INTO Resistors (Part_Name) VALUES ('R555')")));
    // The commit comes later on this same thread, so waiting longer could not help; a short limit
    // lets the insert give up quickly.
    l.db.setLockWaitMs(200);
    l.dialogs.answerMessage(Answer::Ok);
    EXPECT_FALSE(insertNewPart(l.db, QStringLiteral("Resistors"), named(QStringLiteral("R555")), l.dialogs));
    l.expectOne(QStringLiteral("An error occurred writing information to the database"), QStringLiteral("Write Error"),
                MessageIcon::Critical);
    ASSERT_TRUE(other.commit());
    // Once the other seat has added it, the name is found there.
    l.dialogs.clear();
    l.dialogs.answerMessage(Answer::Ok);
    EXPECT_FALSE(insertNewPart(l.db, QStringLiteral("Resistors"), named(QStringLiteral("r555")), l.dialogs));
    l.expectOne(QStringLiteral("Part name already exists in this table"), QStringLiteral("Part name Error"),
                MessageIcon::Information);
    // R100 and the other connection's R555; neither attempt through l.db added a row.
    EXPECT_EQ(l.count(QStringLiteral("Resistors")), 2);
}

}  // namespace
}  // namespace hexlet::test
