// Writes that skip the fields' checks: a value called certain to pass is one the engine's own check takes, and
// the checks apply again once the unchecked writes end.
#include "platform/enginestatement.h"
#include "platform/uncheckedwrites.h"

#include "testfolder.h"

#include <QSqlQuery>

#include <gtest/gtest.h>

#include <limits>

using hexlet::DbError;
using hexlet::EngineDb;
using hexlet::EngineStatement;
using hexlet::FieldType;
using hexlet::passesFieldCheck;
using hexlet::TableDef;
using hexlet::UncheckedWrites;
using hexlet::test::TestFolder;

namespace {

const QList<QPair<QString, FieldType>> kFields{
    {QStringLiteral("T"), FieldType::Text},    {QStringLiteral("D"), FieldType::Double},
    {QStringLiteral("B"), FieldType::Byte},    {QStringLiteral("I"), FieldType::Integer},
    {QStringLiteral("L"), FieldType::Long},    {QStringLiteral("Y"), FieldType::Boolean},
};

class UncheckedWritesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        DbError e;
        ASSERT_TRUE(db.open(folder.newDatabase(), &e)) << e.text.toStdString();
        TableDef def{QStringLiteral("Values"), {}};
        for (const auto& f : kFields)
            def.fields.append({f.first, f.second});
        ASSERT_TRUE(db.createTable(def, &e)) << e.text.toStdString();
    }

    // Stores `value` in `field` alone, bound as the program binds values.
    bool store(const QString& field, const QVariant& value)
    {
        EngineStatement insert;
        if (!insert.prepare(db, QStringLiteral("INSERT INTO \"Values\" (%1) VALUES (?)").arg(field)))
            return false;
        insert.bindValue(1, value);
        return insert.run();
    }

    TestFolder folder;
    EngineDb db;
};

TEST_F(UncheckedWritesTest, AValueCertainToPassIsOneTheEnginesCheckTakes)
{
    const QList<QVariant> values{
        QVariant(),
        QString(),
        QStringLiteral(""),
        QStringLiteral(" "),
        QStringLiteral("RES-10K"),
        QStringLiteral("5"),
        QStringLiteral("abc"),
        QVariant(qint64(0)),
        QVariant(qint64(-1)),
        QVariant(qint64(255)),
        QVariant(qint64(256)),
        QVariant(qint64(32767)),
        QVariant(qint64(32768)),
        QVariant(qint64(-32769)),
        QVariant(qint64(std::numeric_limits<qint32>::max())),
        QVariant(qint64(std::numeric_limits<qint32>::max()) + 1),
        QVariant(qint64(std::numeric_limits<qint32>::min()) - 1),
        QVariant(std::numeric_limits<qint64>::max()),
        QVariant(int(7)),
        QVariant(true),
        QVariant(quint64(std::numeric_limits<quint64>::max())),
        QVariant(0.5),
        QVariant(2.0),
        QVariant(-1e300),
    };
    for (const auto& [field, type] : kFields)
        for (const QVariant& v : values) {
            if (passesFieldCheck(type, v)) {
                EXPECT_TRUE(store(field, v)) << field.toStdString() << " refuses " << v.toString().toStdString();
            }
        }
}

TEST_F(UncheckedWritesTest, TheValuesAProgramWritesAreCertainToPassAndTheDoubtfulOnesAreLeftToTheEngine)
{
    EXPECT_TRUE(passesFieldCheck(FieldType::Text, QStringLiteral(" ")));
    EXPECT_TRUE(passesFieldCheck(FieldType::Text, QVariant()));
    EXPECT_TRUE(passesFieldCheck(FieldType::Text, QVariant(0.25)));
    EXPECT_TRUE(passesFieldCheck(FieldType::Double, QVariant(qint64(3))));
    EXPECT_TRUE(passesFieldCheck(FieldType::Integer, QVariant(qint64(-1))));
    EXPECT_TRUE(passesFieldCheck(FieldType::Boolean, QVariant(qint64(-1))));
    EXPECT_FALSE(passesFieldCheck(FieldType::Text, QStringLiteral("")));
    EXPECT_FALSE(passesFieldCheck(FieldType::Double, QStringLiteral("5")));  // the engine may take it as a number
    EXPECT_FALSE(passesFieldCheck(FieldType::Byte, QVariant(qint64(256))));
    EXPECT_FALSE(passesFieldCheck(FieldType::Integer, QVariant(1.0)));
}

TEST_F(UncheckedWritesTest, WritesSkipTheChecksOnlyWhileTheyLast)
{
    ASSERT_FALSE(store(QStringLiteral("T"), QStringLiteral("")));
    {
        UncheckedWrites unchecked(db);
        ASSERT_TRUE(unchecked.active());
        EXPECT_TRUE(store(QStringLiteral("T"), QStringLiteral("")));
    }
    EXPECT_FALSE(store(QStringLiteral("T"), QStringLiteral("")));
    EXPECT_FALSE(store(QStringLiteral("B"), QVariant(qint64(300))));
    // A statement prepared while the checks were off checks again once they are back.
    EngineStatement insert;
    {
        UncheckedWrites unchecked(db);
        ASSERT_TRUE(insert.prepare(db, QStringLiteral("INSERT INTO \"Values\" (T) VALUES (?)")));
    }
    insert.bindText(1, QString(QStringLiteral("")));
    EXPECT_FALSE(insert.run());
    std::optional<QSqlQuery> q = db.query(QStringLiteral("SELECT count(*) FROM \"Values\" WHERE T = ''"));
    ASSERT_TRUE(q && q->next());
    EXPECT_EQ(q->value(0).toInt(), 1);
}

}  // namespace
