// The automation members as the running Cadstar answers them: in-process and through the stand-in's socket.

#include "cadstartesting.h"
#include "qtprint.h"

#include <QJsonArray>
#include <gtest/gtest.h>

using namespace hexlet;
using namespace hexlet::test;
using namespace hexlet::cadstar;

namespace {

class Members : public ::testing::TestWithParam<Via> {
protected:
    Design openDesign(TestCadstar& cad)
    {
        EXPECT_TRUE(cad.running());
        app = cad.attach();
        EXPECT_FALSE(app.isNothing());
        const std::optional<Design> d = app.GetCurrentDesign();
        EXPECT_TRUE(d.has_value());
        return d.value_or(Design());
    }
    // The names of the components in list order.
    static QStringList names(const Design& d)
    {
        QStringList out;
        std::optional<ComponentList> list = d.GetComponents();
        Component c;
        while (list && list->Next(c).value_or(false))
            out << c.Name().value_or(QStringLiteral("?"));
        return out;
    }
    static QStringList attributes(const Component& c)
    {
        QStringList out;
        std::optional<AttributeList> list = c.GetAttributes();
        Attribute a;
        while (list && list->Next(a).value_or(false))
            out << a.GetName().value_or(QStringLiteral("?")) + QLatin1Char('=') + a.Value().value_or(QStringLiteral("?"));
        return out;
    }
    static Component find(const Design& d, const QString& reference)
    {
        Component c;
        EXPECT_EQ(d.GetComponents().value().Find(reference, c), std::optional<bool>(true)) << reference.toStdString();
        return c;
    }
    Application app;
};

INSTANTIATE_TEST_SUITE_P(Cadstar, Members, ::testing::Values(Via::InProcess, Via::Socket),
                         ::testing::PrintToStringParamName());

TEST_P(Members, DesignAndComponentsAreReadAsTheDesignFileGivesThem)
{
    TestCadstar cad(GetParam(), testDesign());
    const Design d = openDesign(cad);
    EXPECT_EQ(app.GetCadstarVersion(), QStringLiteral("4.0.2"));
    EXPECT_TRUE(d.AllSheets(true));
    EXPECT_EQ(d.Title(), QStringLiteral("Test board\r\nRev A"));
    EXPECT_EQ(d.GetType(), 1);
    EXPECT_EQ(d.Name(), QStringLiteral("/designs/board.pcb"));

    std::optional<ComponentList> list = d.GetComponents();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetCount(), 3);
    Component r1;
    ASSERT_EQ(list->Next(r1), std::optional<bool>(true));
    EXPECT_EQ(r1.Name(), QStringLiteral("R1"));
    EXPECT_EQ(r1.GetPartName(), QStringLiteral("RES-10K-0805"));
    const std::optional<Part> part = r1.GetPart();
    ASSERT_TRUE(part && !part->isNothing());
    EXPECT_EQ(part->GetName(), QStringLiteral("RES-10K-0805"));
    EXPECT_EQ(part->GetNumber(), QStringLiteral("RC0805-10K"));
    EXPECT_EQ(part->GetDescription(), QStringLiteral("Resistor 10k"));
    EXPECT_EQ(r1.GetRefName(), QStringLiteral("0805"));
    EXPECT_EQ(r1.GetAltName(), QStringLiteral("0805_HD"));
    EXPECT_EQ(r1.GetMirrored(), false);
    EXPECT_EQ(r1.GetPositionX(), 100000);
    EXPECT_EQ(r1.GetPositionY(), 200000);
    EXPECT_EQ(r1.GetOrientation(), 900);
    EXPECT_EQ(attributes(r1), (QStringList{QStringLiteral("stv_A=Fit"), QStringLiteral("Tolerance=1%")}));
    EXPECT_EQ(d.CoordToString(2543210), QStringLiteral("254.3210"));
    EXPECT_EQ(d.CoordToString(-50000), QStringLiteral("-5.0000"));

    Component c1;
    ASSERT_EQ(list->Next(c1), std::optional<bool>(true));
    EXPECT_EQ(c1.GetMirrored(), true);
    EXPECT_EQ(c1.GetPart()->GetNumber(), QString());

    // A component without a part gives no part object and an empty part name; without an attribute list, no
    // list object, whose walk fails.
    Component tp1;
    ASSERT_EQ(list->Next(tp1), std::optional<bool>(true));
    EXPECT_EQ(tp1.GetPartName(), QString());
    ASSERT_TRUE(tp1.GetPart());
    EXPECT_TRUE(tp1.GetPart()->isNothing());
    EXPECT_FALSE(tp1.GetPart()->GetName());
    std::optional<AttributeList> none = tp1.GetAttributes();
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isNothing());
    Attribute a;
    EXPECT_FALSE(none->Next(a));

    Component after;
    EXPECT_EQ(list->Next(after), std::optional<bool>(false));
    EXPECT_EQ(list->Next(after), std::optional<bool>(false));
}

TEST_P(Members, FindAndTheSelection)
{
    TestCadstar cad(GetParam(), testDesign());
    const Design d = openDesign(cad);
    Component c;
    const ComponentList list = d.GetComponents().value();
    EXPECT_EQ(list.Find(QStringLiteral("c1"), c), std::optional<bool>(true));
    EXPECT_EQ(c.Name(), QStringLiteral("C1"));
    EXPECT_EQ(list.Find(QStringLiteral("Q9"), c), std::optional<bool>(false));

    const auto selected = [&] {
        QStringList out;
        const SelectionList sel = d.GetActiveSelection(128).value();
        const qint32 n = sel.GetCount().value_or(-1);
        for (qint16 i = 1; i <= n; ++i)
            out << sel.GetItem(i).value_or(Component()).Name().value_or(QStringLiteral("?"));
        return out;
    };
    EXPECT_EQ(selected(), QStringList{QStringLiteral("C1")});
    const SelectionList sel = d.GetActiveSelection(128).value();
    EXPECT_FALSE(sel.GetItem(0));
    EXPECT_FALSE(sel.GetItem(2));
    EXPECT_EQ(sel.GetItem(1)->GetPart()->GetName(), QStringLiteral("CAP-100N-0603"));

    EXPECT_TRUE(app.Command(QStringLiteral("D")));
    EXPECT_EQ(selected(), QStringList());
    EXPECT_TRUE(app.Command(QStringLiteral("S TP1")));
    EXPECT_TRUE(app.Command(QStringLiteral("S R1")));
    EXPECT_FALSE(app.Command(QStringLiteral("S Q9")));
    EXPECT_TRUE(app.Command(QStringLiteral("ZOOM")));
    EXPECT_EQ(selected(), (QStringList{QStringLiteral("TP1"), QStringLiteral("R1")}));
    EXPECT_EQ(cad.record(), (QStringList{QStringLiteral("command D"), QStringLiteral("command S TP1"),
                                         QStringLiteral("command S R1"), QStringLiteral("command S Q9"),
                                         QStringLiteral("command ZOOM")}));
}

TEST_P(Members, AttributesAreSetAddedAndRemoved)
{
    TestCadstar cad(GetParam(), testDesign());
    const Design d = openDesign(cad);
    const Component r1 = find(d, QStringLiteral("R1"));
    EXPECT_TRUE(r1.AddAttribute(QStringLiteral("STV_a"), QStringLiteral("Not-Fitted")));
    EXPECT_TRUE(r1.AddAttribute(QStringLiteral("stv_B"), QStringLiteral("RES-4K7-0805")));
    EXPECT_EQ(attributes(r1), (QStringList{QStringLiteral("stv_A=Not-Fitted"), QStringLiteral("Tolerance=1%"),
                                           QStringLiteral("stv_B=RES-4K7-0805")}));

    // Deleting while walking: the walk goes on with the attribute after the deleted one.
    AttributeList list = r1.GetAttributes().value();
    Attribute first;
    ASSERT_EQ(list.Next(first), std::optional<bool>(true));
    EXPECT_TRUE(first.DelAttribute());
    EXPECT_FALSE(first.GetName());
    EXPECT_FALSE(first.Value());
    EXPECT_FALSE(first.DelAttribute());
    Attribute second;
    ASSERT_EQ(list.Next(second), std::optional<bool>(true));
    EXPECT_EQ(second.GetName(), QStringLiteral("Tolerance"));
    EXPECT_EQ(attributes(r1), (QStringList{QStringLiteral("Tolerance=1%"), QStringLiteral("stv_B=RES-4K7-0805")}));

    // A component without an attribute list gets one.
    const Component tp1 = find(d, QStringLiteral("TP1"));
    EXPECT_TRUE(tp1.AddAttribute(QStringLiteral("stv_A"), QString()));
    EXPECT_EQ(attributes(tp1), QStringList{QStringLiteral("stv_A=")});
    EXPECT_FALSE(tp1.AddAttribute(QString(), QStringLiteral("x")));
}

TEST_P(Members, AddComponentPlacesOnlyLibraryPartsUnderAFreeReference)
{
    TestCadstar cad(GetParam(), testDesign());
    const Design d = openDesign(cad);
    const ComponentList list = d.GetComponents().value();  // taken before the placement: lists are live
    EXPECT_FALSE(d.AddComponent(1, QStringLiteral("U1"), 5, 6, QStringLiteral("SO8"), QString(),
                                QStringLiteral("IC-LM358-SO8"), QString()));
    EXPECT_TRUE(d.AddComponent(1, QStringLiteral("R1"), 2543210, 2540000, QStringLiteral("0805"),
                               QStringLiteral("0805_HD"), QStringLiteral("res-10k-0805"), QString()));
    EXPECT_TRUE(d.AddComponent(1, QStringLiteral("C7"), 1, 2, QStringLiteral("RESISTOR"), QString(),
                               QStringLiteral("CAP-100N-0603"), QString()));
    EXPECT_TRUE(d.AddComponent(1, QStringLiteral("R1"), 3, 4, QString(), QString(), QStringLiteral("RES-10K-0805"),
                               QString()));
    EXPECT_EQ(names(d), (QStringList{QStringLiteral("R1"), QStringLiteral("C1"), QStringLiteral("TP1"),
                                     QStringLiteral("R2"), QStringLiteral("C7"), QStringLiteral("R3")}));
    EXPECT_EQ(list.GetCount(), 6);

    const Component r2 = find(d, QStringLiteral("R2"));
    EXPECT_EQ(r2.GetPartName(), QStringLiteral("RES-10K-0805"));
    EXPECT_EQ(r2.GetRefName(), QStringLiteral("0805"));
    EXPECT_EQ(r2.GetAltName(), QStringLiteral("0805_HD"));
    EXPECT_EQ(r2.GetPositionX(), 2543210);
    EXPECT_EQ(r2.GetPositionY(), 2540000);
    EXPECT_EQ(r2.GetOrientation(), 0);
    EXPECT_EQ(attributes(r2), QStringList());
}

TEST_P(Members, WithoutAnOpenDesignEveryDesignMemberFails)
{
    QJsonObject design = testDesign();
    design.insert(QStringLiteral("open"), false);
    TestCadstar cad(GetParam(), design);
    const Design d = openDesign(cad);
    EXPECT_FALSE(d.isNothing());
    EXPECT_EQ(app.GetCadstarVersion(), QStringLiteral("4.0.2"));
    EXPECT_FALSE(d.Title());
    EXPECT_FALSE(d.GetType());
    EXPECT_FALSE(d.Name());
    EXPECT_FALSE(d.GetComponents());
    EXPECT_FALSE(d.GetActiveSelection(128));
    EXPECT_FALSE(app.Command(QStringLiteral("S R1")));
}

TEST_P(Members, TheMainWindowAnswersToTheTitleItsVersionImplies)
{
    const struct {
        const char* version;
        const char* title;
    } cases[] = {{"3.2.1", "Zuken-Redac Cadstar"}, {"4.0", "Zuken Cadstar"}, {"10.1", "Zuken Cadstar"}};
    for (const auto& c : cases) {
        QJsonObject design = testDesign();
        design.insert(QStringLiteral("version"), QString::fromLatin1(c.version));
        TestCadstar cad(GetParam(), design);
        const Application a = cad.attach();
        const QString right = QString::fromLatin1(c.title);
        const QString wrong = right == QLatin1String("Zuken Cadstar") ? QStringLiteral("Zuken-Redac Cadstar")
                                                                      : QStringLiteral("Zuken Cadstar");
        EXPECT_FALSE(a.ActivateMainWindow(wrong)) << c.version;
        EXPECT_TRUE(a.ActivateMainWindow(right)) << c.version;
        EXPECT_TRUE(a.SendKeys(QStringLiteral("%CIM")));
        EXPECT_EQ(cad.record(), (QStringList{QStringLiteral("activate ") + wrong, QStringLiteral("activate ") + right,
                                             QStringLiteral("keys %CIM")}));
    }
}

TEST_P(Members, SaveDesignWritesTheChangedDesignBack)
{
    TestCadstar cad(GetParam(), testDesign());
    const Design d = openDesign(cad);
    ASSERT_TRUE(d.AddComponent(1, QStringLiteral("R1"), 7, 8, QStringLiteral("0805"), QString(),
                               QStringLiteral("RES-10K-0805"), QString()));
    ASSERT_TRUE(find(d, QStringLiteral("C1")).AddAttribute(QStringLiteral("stv_A"), QStringLiteral(".")));
    ASSERT_TRUE(app.Command(QStringLiteral("S R2")));
    ASSERT_TRUE(d.SaveDesign());

    QString why;
    const std::optional<DesignModel> saved = DesignModel::load(cad.designFile(), &why);
    ASSERT_TRUE(saved) << why.toStdString();
    ASSERT_EQ(saved->components.size(), 4u);
    EXPECT_EQ(saved->components[3].name, QStringLiteral("R2"));
    EXPECT_EQ(saved->components[3].x, 7);
    const auto& c1 = *saved->components[1].attributes;
    ASSERT_EQ(c1.size(), 2u);
    EXPECT_EQ(c1[1].name, QStringLiteral("stv_A"));
    EXPECT_EQ(c1[1].value, QStringLiteral("."));
    EXPECT_FALSE(saved->components[2].attributes.has_value());  // still no list
    EXPECT_FALSE(saved->components[2].part.has_value());
    EXPECT_EQ(saved->selection, (std::vector<quint32>{2, 4}));
    EXPECT_EQ(saved->title, QStringLiteral("Test board\r\nRev A"));
    EXPECT_EQ(saved->library.size(), 2u);
    // Written again, the design reads the same.
    EXPECT_EQ(saved->toJson(), DesignModel::fromJson(saved->toJson(), QString(), &why)->toJson());
}

}  // namespace
