// The working tables DesignData and BOMData through the engine layer: their layouts, what their columns take,
// and a table another seat holds open, which is never dropped.

#include "cadstar/workingtables.h"
#include "otherseat.h"
#include "scripteddialogs.h"
#include "testfolder.h"

#include <QProcess>
#include <gtest/gtest.h>

using namespace hexlet;
using namespace hexlet::test;

namespace {

// Creates the working tables DesignData and BOMData in a real database file and reads them back
// through the same EngineDb, checking columns, types, which inserts and updates are taken, and
// what remains after a failed re-creation. The fixture gives a test its own new database, scripted
// dialogs whose answers are queued before the call that shows a box, and small helpers for
// creating, inserting and counting. Where a second user is needed, an OtherSeat opened on the same
// path holds the table while it is in scope. The statement test alone needs no database, as it
// compares SQL text.
const QString kLockingError = QStringLiteral("An error occurred attempting to generate the parts list output\n"
                                             "This can occur if another user is currently generating a parts list\n"
                                             " output\n"
                                             "Please re-load design data and try again");

class WorkingTables : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests may take db as open.
    void SetUp() override
    {
        path = dir.newDatabase();
        ASSERT_TRUE(db.open(path));
        // The tests with another seat run into a held table on purpose, so the lock wait is set to
        // 300 ms before they start.
        db.setLockWaitMs(300);
    }
    // Gives the first column of the first row. A failed query fails the test as well as giving an
    // invalid QVariant; a query without rows gives the invalid QVariant alone, which toInt() turns
    // into 0.
    QVariant scalar(const QString& sql)
    {
        auto q = db.query(sql);
        EXPECT_TRUE(q.has_value());
        return q && q->next() ? q->value(0) : QVariant();
    }
    // The table must exist, because the optional is dereferenced without a check.
    QStringList fieldNames(const QString& table) { return db.table(table)->fieldNames(); }
    // Passes an empty hold, as there is no recordset to release. It returns the result instead of
    // asserting, since ASSERT_ macros need a void function; callers wrap it in ASSERT_TRUE.
    bool createDesignData()
    {
        DbError e;
        TableHold none;
        const bool ok = RecreateDesignData(db, none, &e);
        EXPECT_TRUE(ok) << e.text.toStdString();
        return ok;
    }
    // Reports a refusal through its result and expects nothing itself, so tests can use it for
    // rows that must be taken and for rows that must not. The default part name is one space, not
    // empty text.
    bool insertComponent(const QString& name, const QString& part = QStringLiteral(" "))
    {
        return db.exec(QStringLiteral("INSERT INTO DesignData (Component_Name, Part_Name) VALUES (?, ?)"), {name, part});
    }

    TestFolder dir;
    QString path;
    EngineDb db;
    ScriptedDialogs dialogs;
};

// The expected order, built apart from the SQL: 7 leading names at 0 to 6, 16 variants at 7 to 22,
// 10 attributes at 23 to 32, then Quantity at 33 to Angle at 37, which makes 38.
QStringList designDataColumns()
{
    QStringList c{"Component_Name", "Part_Name", "Part_Number", "Description", "Comp", "Comp_Alternate", "Side"};
    for (int i = 1; i <= 16; ++i)
        c << QStringLiteral("Variant%1").arg(i);
    // The attributes count from 0 while the variants count from 1.
    for (int i = 0; i <= 9; ++i)
        c << QStringLiteral("UserAttrib%1").arg(i);
    c << "Quantity" << "Cost" << "XPos" << "YPos" << "Angle";
    return c;
}

TEST(WorkingTableStatement, DesignDataStatementIsTheNineTextsAndTheEngineFormKeepsItsColumnsAndConstraint)
{
    const QString s = designDataStatement();
    EXPECT_TRUE(s.startsWith(QLatin1String("CREATE TABLE DesignData (Component_Name TEXT, Part_Name TEXT, ")));
    // Compared to the letter, including the two spaces before XPos.
    EXPECT_TRUE(s.contains(QLatin1String("Quantity INTEGER, Cost DOUBLE,  XPos DOUBLE, YPos DOUBLE, Angle DOUBLE, ")));
    EXPECT_TRUE(s.endsWith(QLatin1String("CONSTRAINT strUserName UNIQUE (Component_Name));")));
    const QString engine = designDataEngineStatement();
    // NOCASE is what makes SQLite compare the column, and so the UNIQUE constraint on it, without
    // regard to case.
    EXPECT_TRUE(engine.contains(QLatin1String("\"Component_Name\" TEXT COLLATE NOCASE, ")));
    EXPECT_TRUE(engine.endsWith(QLatin1String(", CONSTRAINT strUserName UNIQUE (Component_Name));")));
    EXPECT_EQ(designDataVariantColumn(1), 7);
    // The argument counts from 1 though the names count from 0: 1 gives column 23, which is
    // UserAttrib0.
    EXPECT_EQ(designDataUserAttribColumn(1), 23);
}

TEST_F(WorkingTables, DesignDataHas38ColumnsInOrderWithTheirTypes)
{
    ASSERT_TRUE(createDesignData());
    // Looked up in lower case; the definition still carries the name as it was created.
    const auto def = db.table(QStringLiteral("designdata"));
    ASSERT_TRUE(def.has_value());
    EXPECT_EQ(def->name, QStringLiteral("DesignData"));
    EXPECT_EQ(def->fieldNames(), designDataColumns());
    // Fatal on a wrong size, because the checks below index up to 37.
    ASSERT_EQ(def->fields.size(), kDesignDataColumns);
    EXPECT_EQ(def->fields[7].name, QStringLiteral("Variant1"));
    EXPECT_EQ(def->fields[23].name, QStringLiteral("UserAttrib0"));
    EXPECT_EQ(def->fields[kDesignDataCostColumn].name, QStringLiteral("Cost"));
    EXPECT_EQ(def->fields[6].type, FieldType::Long);
    // Quantity is declared INTEGER and reads back as Long, unlike BOMData's Quantity, which is the
    // shorter Integer.
    EXPECT_EQ(def->fields[33].type, FieldType::Long);
    for (int i : {34, 35, 36, 37})
        EXPECT_EQ(def->fields[i].type, FieldType::Double) << i;
    // Takes both ends of the variant run (7 and 22) and of the attribute run (23 and 32), so a
    // shifted run would show.
    for (int i : {0, 1, 5, 7, 22, 23, 32})
        EXPECT_EQ(def->fields[i].type, FieldType::Text) << i;
}

TEST_F(WorkingTables, DesignDataComparesTextIgnoringCaseTakesEmptyTextAndRefusesWhatIsNoNumber)
{
    ASSERT_TRUE(createDesignData());
    ASSERT_TRUE(insertComponent(QStringLiteral("R1"), QStringLiteral("res")));
    // The constraint strUserName: a second row of the same component, in any case, is refused.
    EXPECT_FALSE(insertComponent(QStringLiteral("R1")));
    EXPECT_FALSE(insertComponent(QStringLiteral("r1")));
    ASSERT_TRUE(insertComponent(QStringLiteral("C1"), QStringLiteral("Cap")));
    ASSERT_TRUE(insertComponent(QStringLiteral("U1"), QStringLiteral("")));  // empty text is taken
    // Five inserts were tried and two refused, which leaves R1, C1 and U1.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM DesignData")).toInt(), 3);

    // ORDER BY Part_Name ignores case.
    auto q = db.query(QStringLiteral("SELECT Component_Name FROM DesignData ORDER BY Part_Name, Component_Name"));
    ASSERT_TRUE(q.has_value());
    QStringList order;
    while (q->next())
        order << q->value(0).toString();
    EXPECT_EQ(order, (QStringList{"U1", "C1", "R1"}));

    // <> 'False' ignores case, as the Parts List's variant filter needs.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE DesignData SET Variant1 = 'false' WHERE Component_Name = 'c1'")));
    // C1 holds 'false', which equals 'False' here. R1 and U1 have no Variant1, and in SQL a null
    // compared with <> is not true, so they are not counted either.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM DesignData WHERE Variant1 <> 'False'")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM DesignData WHERE Variant1 = 'FALSE'")).toInt(), 1);

    struct Case {
        const char* column;
        QVariant value;
        bool taken;
    };
    // A whole-number column refuses a fraction and a value beyond 32 bits: 4000000000 is above
    // 2147483647. Text is taken where it reads as a number, so "1.25" passes, while "9O" ends in
    // the letter O and does not.
    const Case cases[] = {
        {"Side", 1, true},          {"Side", QStringLiteral("1"), true}, {"Side", QStringLiteral("yes"), false},
        {"Side", 1.5, false},       {"Quantity", 4000000000LL, false},   {"Cost", QStringLiteral("1.25"), true},
        {"Cost", QStringLiteral("abc"), false}, {"XPos", 12.5, true},    {"Angle", QStringLiteral("9O"), false},
        {"Variant3", QStringLiteral(""), true},
    };
    // A column name cannot be a bound parameter, so it is put into the text; the value is bound
    // and keeps its own type, which lets 1 and "1" be tried separately.
    for (const Case& c : cases) {
        const bool ok = db.exec(QStringLiteral("UPDATE DesignData SET %1 = ? WHERE Component_Name = 'R1'")
                                    .arg(QLatin1String(c.column)),
                                {c.value});
        EXPECT_EQ(ok, c.taken) << c.column << " = " << c.value.toString().toStdString();
    }
    // The text "1.25" was stored, and the later "abc" was refused without disturbing it.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("SELECT Cost FROM DesignData WHERE Component_Name = 'R1'")).toDouble(), 1.25);
}

TEST_F(WorkingTables, RecreatingDesignDataEmptiesItAndReleasesTheCurrentRecordset)
{
    TableHold current;
    DbError e;
    // No table yet: the failed drop is not reported.
    ASSERT_TRUE(RecreateDesignData(db, current, &e)) << e.text.toStdString();
    ASSERT_TRUE(insertComponent(QStringLiteral("R1")));
    // Fills current with a hold on the table, which would block the next drop if
    // RecreateDesignData did not release it.
    ASSERT_TRUE(OpenDesignDataRecordset(db, current, &e));
    EXPECT_TRUE(current.holds());
    // The load's own hold is released first, so its own re-creation goes through.
    ASSERT_TRUE(RecreateDesignData(db, current, &e)) << e.text.toStdString();
    EXPECT_FALSE(current.holds());
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM DesignData")).toInt(), 0);
}

TEST_F(WorkingTables, DesignDataHeldByAnotherSeatIsNotDroppedAndTheCreationFails)
{
    ASSERT_TRUE(createDesignData());
    ASSERT_TRUE(insertComponent(QStringLiteral("R1")));
    // Stays in scope to the end of the test, so the table is still held when the row is counted.
    OtherSeat seat(path, QStringLiteral("DesignData"));
    TableHold current;
    DbError e;
    EXPECT_FALSE(RecreateDesignData(db, current, &e));
    EXPECT_TRUE(e.isError());
    // The old row tells the old table from a new one, which would count 0.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM DesignData")).toInt(), 1);
}

TEST_F(WorkingTables, CreateBOMDataTableGivesTwentyFieldsEachTimeWithoutReportingTheDelete)
{
    int resets = 0;
    const auto reset = [&] { ++resets; };
    // The first run finds no BOMData; the second finds the one left by the first with a row in it,
    // so both the missing and the existing table are covered.
    for (int run = 0; run < 2; ++run) {
        EXPECT_TRUE(CreateBOMDataTable(db, dialogs, reset)) << run;
        const auto def = db.table(QStringLiteral("BOMData"));
        ASSERT_TRUE(def.has_value());
        QStringList expected{"Component_Name", "Part_Name", "Part_Number", "Description", "Comp", "Comp_Alternate",
                             "Side", "Quantity"};
        for (int i = 0; i <= 9; ++i)
            expected << QStringLiteral("UserAttrib%1").arg(i);
        expected << "Used_By" << "Cost";
        EXPECT_EQ(def->fieldNames(), expected);
        EXPECT_EQ(def->fields[6].type, FieldType::Boolean);
        EXPECT_EQ(def->fields[7].type, FieldType::Integer);
        EXPECT_EQ(def->fields[18].type, FieldType::Text);
        // The 20 fields are 8 leading ones, 10 attributes, Used_By at 18 and Cost at 19.
        EXPECT_EQ(def->fields[19].type, FieldType::Double);
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM BOMData")).toInt(), 0);
        // A working table: the layer keeps no index of its own on BOMData's Part_Name.
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'index' "
                                        "AND tbl_name = 'BOMData'"))
                      .toInt(),
                  0);
        // Leaves a row for the second run, whose count of 0 then shows that the table was made
        // anew.
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO BOMData (Component_Name, Quantity) VALUES ('R1', 1)")));
    }
    // BOMData's Quantity is 16-bit, and its text fields take no empty text.
    EXPECT_FALSE(db.exec(QStringLiteral("INSERT INTO BOMData (Quantity) VALUES (40000)")));
    // DesignData differs here: its text columns take empty text.
    EXPECT_FALSE(db.exec(QStringLiteral("INSERT INTO BOMData (Used_By) VALUES ('')")));
    EXPECT_TRUE(dialogs.shown().empty());
    // The reset callback belongs to the failure path; a successful creation does not call it.
    EXPECT_EQ(resets, 0);
}

TEST_F(WorkingTables, BOMDataHeldByAnotherSeatStaysAndTheLockingMessageShows)
{
    ASSERT_TRUE(CreateBOMDataTable(db, dialogs, {}));
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO BOMData (Component_Name) VALUES ('R1')")));
    // Dropping a field marks this table: 19 fields afterwards mean it was left alone, 20 that it
    // was re-created.
    ASSERT_TRUE(db.dropField(QStringLiteral("BOMData"), QStringLiteral("Cost")));
    int resets = 0;
    {
        // The inner block ends the other seat's hold before the last creation. The table is named
        // in lower case, and the hold still applies to BOMData.
        OtherSeat seat(path, QStringLiteral("bomdata"));
        dialogs.answerMessage(Answer::Ok);
        EXPECT_FALSE(CreateBOMDataTable(db, dialogs, [&] { ++resets; }));
    }
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, kLockingError);
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("File Locking Error"));
    EXPECT_EQ(dialogs.shown()[0].icon, MessageIcon::Critical);
    // The failed creation calls the reset callback exactly once.
    EXPECT_EQ(resets, 1);
    // Whatever BOMData was stays: its row and its reduced fields.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM BOMData")).toInt(), 1);
    EXPECT_EQ(fieldNames(QStringLiteral("BOMData")).size(), 19);
    // Once the other seat let go, it is re-created whole.
    EXPECT_TRUE(CreateBOMDataTable(db, dialogs, {}));
    EXPECT_EQ(fieldNames(QStringLiteral("BOMData")).size(), 20);
}

}  // namespace
