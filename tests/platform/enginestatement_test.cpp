// The prepared statement that bulk work runs straight through the engine, on the connection of an EngineDb.
#include "platform/enginestatement.h"
#include "platform/transactionguard.h"

#include "testfolder.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

using hexlet::DbError;
using hexlet::DbErrorKind;
using hexlet::EngineDb;
using hexlet::EngineStatement;
using hexlet::FieldType;
using hexlet::TableDef;
using hexlet::TransactionGuard;
using hexlet::test::TestFolder;
using Step = hexlet::EngineStatement::Step;

namespace {

// Gives each test its own newly created database file with an empty Parts table, open on `db`. The
// statements under test are prepared on that same connection, so `count` sees their writes even
// inside an open transaction.
class EngineStatementTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        path = folder.file(QStringLiteral("statement.mdb"));
        DbError e;
        ASSERT_TRUE(EngineDb::createFile(path, &e)) << e.text.toStdString();
        ASSERT_TRUE(db.open(path, &e)) << e.text.toStdString();
        // The column types matter to the tests: Part_Name refuses empty text and compares without
        // regard to ASCII case, Cost1 gives whole numbers back as doubles, and Status takes whole
        // numbers but not 256.
        ASSERT_TRUE(db.createTable(TableDef{QStringLiteral("Parts"),
                                            {{QStringLiteral("Part_Name"), FieldType::Text},
                                             {QStringLiteral("Cost1"), FieldType::Double},
                                             {QStringLiteral("Status"), FieldType::Byte}}},
                                   &e))
            << e.text.toStdString();
    }

    // Counts the rows matching `where`, which is pasted into the SQL as it stands; the default "1"
    // is true for every row. A failed query gives -1, which no real count can equal.
    int count(const QString& where = QStringLiteral("1"))
    {
        auto q = db.query(QStringLiteral("SELECT count(*) FROM Parts WHERE ") + where);
        return q && q->next() ? q->value(0).toInt() : -1;
    }

    // Members are destroyed in reverse order, so `db` goes before `folder`, which holds its file.
    // Statements local to a test body are gone before either.
    TestFolder folder;
    QString path;
    EngineDb db;
};

}  // namespace

TEST_F(EngineStatementTest, ValuesGoInAndComeBackOfTheirKind)
{
    EngineStatement insert;
    DbError e;
    ASSERT_TRUE(insert.prepare(db, QStringLiteral("INSERT INTO Parts (Part_Name, Cost1, Status) VALUES (?, ?, ?)"), &e))
        << e.text.toStdString();
    struct Row {
        QVariant name, cost, status;
    };
    // The values mix QVariant types on purpose: int, qint64 and bool for Status, double and qint64
    // for Cost1, and a null in each of the two.
    const Row rows[] = {
        {QStringLiteral("R1"), 1.5, 3},
        {QString::fromUtf8("\xC3\x84" "B-1 \xE2\x82\xAC"), QVariant(), qint64(9)},  // ÄB-1 €
        {QStringLiteral("it's \"quoted\""), 0.25, QVariant()},
        {QStringLiteral("C1"), qint64(7), true},
    };
    for (const Row& r : rows) {
        // Parameter positions count from 1, while the result columns read further down count from
        // 0. All three are bound on every pass, so the null cost of the second row replaces the
        // 1.5 left from the first.
        insert.bindValue(1, r.name);
        insert.bindValue(2, r.cost);
        insert.bindValue(3, r.status);
        ASSERT_TRUE(insert.run(&e)) << e.text.toStdString();
    }

    EngineStatement select;
    // Ordering by rowid returns the rows as they were inserted, which lets the loop below pair
    // each one with its entry in `rows`.
    ASSERT_TRUE(select.prepare(db, QStringLiteral("SELECT Part_Name, Cost1, Status, rowid FROM Parts ORDER BY rowid"), &e));
    for (const Row& r : rows) {
        ASSERT_EQ(select.step(&e), Step::Row) << e.text.toStdString();
        EXPECT_EQ(select.columnValue(0), r.name.toString());
        EXPECT_EQ(select.columnValue(1).isNull(), r.cost.isNull());
        if (!r.cost.isNull()) {
            // The last row shows this: qint64 7 went in and a double 7.0 comes out.
            EXPECT_EQ(select.columnValue(1).typeId(), QMetaType::Double);  // a Double field holds numbers as such
            EXPECT_DOUBLE_EQ(select.columnValue(1).toDouble(), r.cost.toDouble());
        }
        EXPECT_EQ(select.columnValue(2).isNull(), r.status.isNull());
        if (!r.status.isNull()) {
            // Integers come back as qint64 whatever type was bound, so the bool true of the last
            // row is expected as 1.
            EXPECT_EQ(select.columnValue(2), QVariant(qint64(r.status.toLongLong())));
        }
        EXPECT_GT(select.columnInt64(3), 0);
    }
    EXPECT_EQ(select.step(&e), Step::Done);
    // After Done the statement runs again from the start.
    select.reset();
    EXPECT_EQ(select.step(&e), Step::Row);
}

TEST_F(EngineStatementTest, ReboundTextReplacesTheOldAndBoundValuesStayOverAReset)
{
    EngineStatement insert;
    ASSERT_TRUE(insert.prepare(db, QStringLiteral("INSERT INTO Parts (Part_Name, Status) VALUES (?, ?)")));
    // Bound once and never again: the later runs all rely on this 1 staying in place, as the check
    // for 'short' with Status 1 shows.
    insert.bindInt64(2, 1);
    {
        const QString name = QStringLiteral("a rather long name that does not fit in a small buffer");
        insert.bindText(1, name);
    }  // the text bound stays with the statement, not with the caller's string
    ASSERT_TRUE(insert.run());
    ASSERT_TRUE(insert.run());  // the same values again
    insert.bindText(1, QStringLiteral("short"));
    ASSERT_TRUE(insert.run());
    EXPECT_EQ(count(QStringLiteral("Part_Name = 'a rather long name that does not fit in a small buffer'")), 2);
    EXPECT_EQ(count(QStringLiteral("Part_Name = 'short' AND Status = 1")), 1);
    // A position the statement does not have changes nothing.
    insert.bindText(7, QStringLiteral("nowhere"));
    // The statement has positions 1 and 2, so 7 and 0 both lie outside. The next run still inserts
    // 'short', which brings its count from 1 to 2.
    insert.bindText(0, QStringLiteral("nowhere"));
    ASSERT_TRUE(insert.run());
    EXPECT_EQ(count(QStringLiteral("Part_Name = 'short'")), 2);
}

TEST_F(EngineStatementTest, FailuresSayWhatWentWrongAndTheStatementGoesOn)
{
    DbError e;
    EngineStatement bad;
    // After a failed prepare the object holds no statement, so the step below fails with a kind of
    // its own, Other. The same object can then be given to prepare again.
    EXPECT_FALSE(bad.prepare(db, QStringLiteral("SELECT * FROM NoSuchTable"), &e));
    EXPECT_EQ(e.kind, DbErrorKind::NoSuchTable) << e.text.toStdString();
    EXPECT_EQ(bad.step(&e), Step::Failed);
    EXPECT_EQ(e.kind, DbErrorKind::Other);
    EXPECT_FALSE(bad.prepare(db, QStringLiteral("SELECT NoSuchField FROM Parts"), &e));
    EXPECT_EQ(e.kind, DbErrorKind::NoSuchField) << e.text.toStdString();

    EngineStatement insert;
    ASSERT_TRUE(insert.prepare(db, QStringLiteral("INSERT INTO Parts (Part_Name, Status) VALUES (?, ?)"), &e));
    struct Case {
        QVariant name, status;
        DbErrorKind kind;
    };
    // Four refused rows come before one good one. The good row succeeds only if a failed run
    // leaves the statement usable without a reset by the caller, and the count of 1 afterwards
    // shows that the refused rows left nothing behind.
    const Case cases[] = {
        {QStringLiteral(""), 1, DbErrorKind::Constraint},       // a text field takes no empty text
        {QStringLiteral("R"), 256, DbErrorKind::Constraint},    // out of a Byte's range
        {QStringLiteral("R"), 1.5, DbErrorKind::Constraint},    // not a whole number
        {QStringLiteral("R"), QStringLiteral("x"), DbErrorKind::Constraint},
        {QStringLiteral("R"), 1, DbErrorKind::None},
    };
    for (const Case& c : cases) {
        insert.bindValue(1, c.name);
        insert.bindValue(2, c.status);
        // Cleared on each pass so that a kind left by the row before cannot be taken for this
        // one's; the last case expects None.
        e = {};
        EXPECT_EQ(insert.run(&e), c.kind == DbErrorKind::None) << c.status.toString().toStdString();
        EXPECT_EQ(e.kind, c.kind) << e.text.toStdString();
    }
    EXPECT_EQ(count(), 1);

    // The layer's functions are there, and a number that is none fails as a comparison does.
    EngineStatement compare;
    // Relies on the single row the loop left, whose Status is 1: binding "1" later gives a count
    // of 1. That second bind follows a failed step directly, with no reset between.
    ASSERT_TRUE(compare.prepare(db, QStringLiteral("SELECT count(*) FROM Parts WHERE Status = tonum(?)"), &e));
    compare.bindText(1, u"abc");
    EXPECT_EQ(compare.step(&e), Step::Failed);
    EXPECT_EQ(e.kind, DbErrorKind::TypeMismatch) << e.text.toStdString();
    compare.bindText(1, u"1");
    ASSERT_EQ(compare.step(&e), Step::Row);
    EXPECT_EQ(compare.columnInt64(0), 1);
}

// The insert is prepared before any transaction begins and then serves two of them, one rolled
// back and one committed.
TEST_F(EngineStatementTest, RunsInsideTheConnectionsTransactions)
{
    EngineStatement insert;
    ASSERT_TRUE(insert.prepare(db, QStringLiteral("INSERT INTO Parts (Part_Name) VALUES (?)")));
    {
        // Leaving the block without a commit undoes the insert, so the count falls from 1 back to
        // 0.
        TransactionGuard guard(db, TransactionGuard::OnExit::Rollback);
        ASSERT_TRUE(guard.begun());
        insert.bindText(1, u"thrown away");
        ASSERT_TRUE(insert.run());
        EXPECT_EQ(count(), 1);  // the connection sees its own write
    }
    EXPECT_EQ(count(), 0);
    {
        TransactionGuard guard(db);
        insert.bindText(1, u"kept");
        ASSERT_TRUE(insert.run());
        ASSERT_TRUE(guard.commit());
    }
    // The row holds 'kept'; it is found as 'KEPT' because the column compares ASCII letters
    // without case.
    EXPECT_EQ(count(QStringLiteral("Part_Name = 'KEPT'")), 1);
    // The statement matches text with the layer's own LIKE.
    EngineStatement like;
    ASSERT_TRUE(like.prepare(db, QStringLiteral("SELECT Part_Name FROM Parts WHERE Part_Name LIKE ?")));
    // Here ? stands for one character and * for any run of them, so k?p* fits "kept" as k, e, p,
    // t. This ? is part of the bound text, not a parameter.
    like.bindText(1, u"k?p*");
    ASSERT_EQ(like.step(), Step::Row);
    EXPECT_EQ(like.columnValue(0).toString(), QStringLiteral("kept"));
}

// A second connection to the same file keeps a write transaction open, and SQLite lets only one
// connection write at a time.
TEST_F(EngineStatementTest, AWriteAnotherSeatHoldsUpIsLockedAfterTheWait)
{
    EngineDb other;
    ASSERT_TRUE(other.open(path));
    ASSERT_TRUE(other.beginTransaction());
    ASSERT_TRUE(other.exec(QStringLiteral("INSERT INTO Parts (Part_Name) VALUES ('theirs')")));

    // A short wait keeps the test quick, since the insert below has to sit it out before it fails.
    db.setLockWaitMs(50);
    EngineStatement insert;
    ASSERT_TRUE(insert.prepare(db, QStringLiteral("INSERT INTO Parts (Part_Name) VALUES ('mine')")));
    DbError e;
    EXPECT_FALSE(insert.run(&e));
    EXPECT_EQ(e.kind, DbErrorKind::Locked) << e.text.toStdString();

    // Committing releases the write lock. The same statement then runs without being prepared
    // again, and the count of 2 is 'theirs' plus 'mine'.
    ASSERT_TRUE(other.commit());
    EXPECT_TRUE(insert.run(&e)) << e.text.toStdString();
    EXPECT_EQ(count(), 2);
}

TEST(EngineStatementWithoutADatabase, RefusesAndStaysHarmless)
{
    EngineDb closed;
    EngineStatement s;
    DbError e;
    EXPECT_FALSE(s.prepare(closed, QStringLiteral("SELECT 1"), &e));
    EXPECT_EQ(e.kind, DbErrorKind::NotOpen);
    // With nothing prepared, binding and resetting must simply do nothing; they return no error to
    // check.
    s.bindText(1, u"x");
    s.bindValue(1, 5);
    s.reset();
    EXPECT_EQ(s.step(&e), Step::Failed);
    EXPECT_EQ(e.kind, DbErrorKind::NotOpen);
    EXPECT_FALSE(s.run(&e));
}

TEST_F(EngineStatementTest, MovingHandsTheStatementOver)
{
    EngineStatement a;
    ASSERT_TRUE(a.prepare(db, QStringLiteral("SELECT ?")));
    a.bindText(1, QStringLiteral("carried"));
    // The move happens after the bind and before the first step, so the bound text has to travel
    // with the statement.
    EngineStatement b(std::move(a));
    ASSERT_EQ(b.step(), Step::Row);
    EXPECT_EQ(b.columnValue(0).toString(), QStringLiteral("carried"));
    EXPECT_EQ(a.step(), Step::Failed);  // NOLINT(bugprone-use-after-move): a moved-from statement holds nothing

    // The target already holds a statement of its own. Reading "carried" at the end, not 2, shows
    // that the assignment replaced it.
    EngineStatement c;
    ASSERT_TRUE(c.prepare(db, QStringLiteral("SELECT 2")));
    c = std::move(b);
    // The statement arrives standing on its only row, because `b` has already stepped it. Without
    // the reset the next step would move past that row; the bound text outlasts the reset.
    c.reset();
    ASSERT_EQ(c.step(), Step::Row);
    EXPECT_EQ(c.columnValue(0).toString(), QStringLiteral("carried"));
}
