// The grid model that holds the keys of a selection and reads the rows it shows by row id, a page at a time.

#include "database/librarytables.h"
#include "database/recordsetmodel.h"
#include "testfolder.h"

#include <gtest/gtest.h>

using namespace hexlet;
using namespace hexlet::test;

namespace {

constexpr int kParts = 150;  // more than two pages

// A library of kParts parts stored out of name order: part k is "P" + k with three digits, its Notes "n" + k.
struct Library {
    Library()
    {
        path = dir.newDatabase();
        EXPECT_TRUE(db.open(path));
        TableDef def{QStringLiteral("Parts"), standardLibraryFields()};
        def.fields.append({QStringLiteral("Value"), FieldType::Text});
        EXPECT_TRUE(db.createTable(def));
        EXPECT_TRUE(db.beginTransaction());
        for (int n = 0; n < kParts; ++n) {
            const int k = (n * 37) % kParts;
            EXPECT_TRUE(db.exec(QStringLiteral("INSERT INTO Parts (Part_Name, Notes, Cost1) VALUES (?, ?, ?)"),
                                {QStringLiteral("P%1").arg(k, 3, 10, QLatin1Char('0')), QStringLiteral("n%1").arg(k),
                                 k / 2.0}));
        }
        EXPECT_TRUE(db.commit());
    }
    static QString name(int k) { return QStringLiteral("P%1").arg(k, 3, 10, QLatin1Char('0')); }
    RowSelection byName(const QString& where = {}, const QVariantList& values = {}) const
    {
        return {QStringLiteral("Parts"), where, values, QStringLiteral("Part_Name")};
    }

    TestFolder dir;
    QString path;
    EngineDb db;
};

}  // namespace

TEST(RecordsetModel, HoldsTheKeysInTheSelectionsOrderAndReadsAnyPage)
{
    Library f;
    RecordsetModel m;
    m.setBoundFields({QStringLiteral("Part_Name"), QStringLiteral("NoSuchField"), QStringLiteral("notes"),
                      QStringLiteral("Cost1")});
    ASSERT_TRUE(m.open(f.db, f.byName()));
    ASSERT_EQ(m.rowCount(), kParts);
    ASSERT_EQ(m.columnCount(), 4);
    EXPECT_EQ(m.table(), QStringLiteral("Parts"));
    // The keys are the row ids: part k was stored as the n-th row with k = 37 n mod 150.
    for (int r = 0; r < kParts; ++r)
        EXPECT_EQ((m.rowId(r) - 1) * 37 % kParts, r) << r;
    // Rows of every page, in any order, and back again once the first page has been dropped.
    for (int r : {0, 63, 64, 149, 100, 1, 130, 70, 10, 0}) {
        EXPECT_EQ(m.index(r, 0).data().toString(), Library::name(r)) << r;
        EXPECT_FALSE(m.index(r, 1).data().isValid()) << r;  // a field the table lacks: an empty cell
        EXPECT_EQ(m.index(r, 2).data().toString(), QStringLiteral("n%1").arg(r)) << r;
        EXPECT_EQ(m.value(r, QStringLiteral("COST1")).toDouble(), r / 2.0) << r;
    }
    // Only the columns shown are read.
    EXPECT_FALSE(m.value(0, QStringLiteral("Description")).isValid());
    EXPECT_FALSE(m.index(kParts, 0).data().isValid());
    EXPECT_EQ(m.headerData(2, Qt::Horizontal).toString(), QStringLiteral("notes"));

    // A selection with values; without bound fields the columns are the table's own.
    RecordsetModel all;
    ASSERT_TRUE(all.open(f.db, f.byName(QStringLiteral("Part_Name LIKE ? AND Cost1 >= tonum(?)"),
                                        {QStringLiteral("P1*"), QStringLiteral("70")})));
    EXPECT_EQ(all.columnCount(), 17);
    ASSERT_EQ(all.rowCount(), 10);
    EXPECT_EQ(all.index(0, 0).data().toString(), QStringLiteral("P140"));
    EXPECT_EQ(all.index(0, 14).data().toString(), QStringLiteral("n140"));

    // A selection that fails leaves the model as it was.
    DbError err;
    EXPECT_FALSE(all.open(f.db, f.byName(QStringLiteral("\"No Such\" = 1")), &err));
    EXPECT_TRUE(err.isError());
    EXPECT_FALSE(all.open(f.db, {QStringLiteral("NoTable")}));
    EXPECT_EQ(all.rowCount(), 10);
}

TEST(RecordsetModel, HoldsNoStatementOrLockBetweenReads)
{
    Library f;
    RecordsetModel m;
    m.setBoundFields({QStringLiteral("Part_Name"), QStringLiteral("Notes")});
    ASSERT_TRUE(m.open(f.db, f.byName()));
    EXPECT_EQ(m.index(3, 0).data().toString(), Library::name(3));
    ASSERT_TRUE(m.readRow(80, {QStringLiteral("Part_Name")}));
    // Another seat can take the file for itself at once: nothing of this connection reads it now.
    EngineDb other;
    ASSERT_TRUE(other.open(f.path));
    other.setLockWaitMs(0);
    DbError err;
    EXPECT_TRUE(other.exec(QStringLiteral("BEGIN EXCLUSIVE"), {}, &err)) << err.text.toStdString();
    EXPECT_TRUE(other.exec(QStringLiteral("UPDATE Parts SET Notes = 'changed' WHERE Part_Name = 'P080'")));
    EXPECT_TRUE(other.exec(QStringLiteral("DELETE FROM Parts WHERE Part_Name = 'P090'")));
    EXPECT_TRUE(other.exec(QStringLiteral("COMMIT")));

    // The row read afresh shows the change, in the grid too; a deleted row cannot be read and shows empty.
    const std::optional<QVariantList> changed =
        m.readRow(80, {QStringLiteral("notes"), QStringLiteral("NoSuchField"), QStringLiteral("Part_Name")});
    ASSERT_TRUE(changed);
    EXPECT_EQ(*changed, (QVariantList{QStringLiteral("changed"), QVariant(), QStringLiteral("P080")}));
    EXPECT_EQ(m.index(80, 1).data().toString(), QStringLiteral("changed"));
    EXPECT_FALSE(m.readRow(90, {QStringLiteral("Part_Name")}));
    EXPECT_FALSE(m.readRow(kParts, {QStringLiteral("Part_Name")}));
    EXPECT_EQ(m.rowCount(), kParts);
    RecordsetModel fresh;
    ASSERT_TRUE(fresh.open(f.db, f.byName()));
    EXPECT_EQ(fresh.rowCount(), kParts - 1);

    // The same selection again finds the rows as they are now.
    ASSERT_TRUE(m.refresh());
    EXPECT_EQ(m.rowCount(), kParts - 1);
    EXPECT_EQ(m.index(90, 0).data().toString(), Library::name(91));
}

TEST(RecordsetModel, KeepsItsHoldWhileItShowsTheRows)
{
    Library f;
    RecordsetModel m;
    ASSERT_TRUE(m.open(f.db, f.byName()));
    m.keepHold(f.db.hold(QStringLiteral("Parts")));
    EXPECT_FALSE(f.db.dropTable(QStringLiteral("Parts")));
    ASSERT_TRUE(m.refresh());  // a refresh keeps it
    EXPECT_FALSE(f.db.dropTable(QStringLiteral("Parts")));
    m.clear();
    EXPECT_EQ(m.rowCount(), 0);
    EXPECT_TRUE(f.db.dropTable(QStringLiteral("Parts")));
}
