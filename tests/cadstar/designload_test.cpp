// The design load without a window: the component walk into DesignData, the attribute classification, the part
// and PCB fields, schematic repeats, every message and the state each end leaves, "Stop" and the window's close,
// the cross-check and the library values taken over, and the attribute-variant question; in-process and through
// the stand-in's socket; a seat of a second user that cannot write the database's hold file.

#include "cadstar/designload.h"
#include "cadstar/workingtables.h"
#include "cadstartesting.h"
#include "database/librarytables.h"
#include "otherseat.h"
#include "platform/transactionguard.h"
#include "otherseat.h"
#include "recordingprogress.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace hexlet;
using namespace hexlet::test;

namespace {

using Attrs = QList<QPair<QString, QString>>;

// One text serves several causes: Cadstar stopping during the walk, a repeated reference on a PCB,
// a value its column cannot take, and a last commit that cannot complete. The comparison is exact,
// so the blank before the line feed belongs to it.
const QString kGeneralFailure =
    QStringLiteral("Could not complete this operation. Please check Cadstar is running and a valid design \n"
                   "is loaded, or that another user is not currently generating a Parts List output");
// Begins with a space because the tests put the component in front, as in "Component U1".
const QString kNoPartName = QStringLiteral(" does not have a Part name\n"
                                           "but you have selected to cross-check all Parts in Preferences\n"
                                           "\n"
                                           "All components that do not have a Part name may be listed\n"
                                           " together in the output file and can give unexpeted results\n"
                                           "\n"
                                           "Do you want to continue?");
// Follows "Part " and the part's name; Yes stops the load and No goes on with Cadstar's values.
const QString kNotInDatabase = QStringLiteral(" exists in the design but not in the database\n"
                                              "Do you want to stop this operation and update libraries now?");
// Builds the whole question, since the component and the part stand inside the first sentence and
// not at its start.
QString attributeVariantText(const QString& component, const QString& part)
{
    return QStringLiteral("Component ") + component + QStringLiteral(" of type ") + part +
           QStringLiteral(" has different attributes to another component of the same type in the design\n"
                          "Consider reloading the part from the library with the 'Remove Old Attributes' and "
                          "'Whole Design' options enabled\n"
                          "\n"
                          "Select OK to continue loading, however, with some output selections you may get "
                          "duplicate items in the Parts List\n"
                          "\n"
                          "Select Cancel to stop loading and change the design");
}

// These eight names open the attribute list, so user attribute n, counted from 0, stands at index
// 8 + n. Ten user attributes make a list of 18, and an eleventh makes 19, which is how the limit
// shows in the tests below.
QStringList fixedEntries()
{
    return {"Component_Name", "Part_Name", "Part_Number", "Description", "Quantity", "Used_By", "Unit_Cost",
            "Item_Cost"};
}

// The Parts List panel as the load sees it.
class FakePanel final : public DesignLoadPanel {
public:
    // Puts the lists back to their starting state and counts the calls, so that a test can tell a
    // reset list from one that was not touched.
    void resetFieldLists() override
    {
        ++resets;
        attribList = fixedEntries();
        variantList.clear();
        variantText.clear();
    }
    void addAttribEntry(const QString& name) override { attribList << name; }
    // The text follows the last entry added, which is why a load of A, B and C leaves "C" in it.
    void addVariantEntry(const QString& name) override
    {
        variantList << name;
        variantText = name;
    }
    void setLoadCaption(const QString& c) override { caption = c; }
    // The caption itself is the stop signal. During a load it reads "Stop", and a click turns it
    // back to "Load Design data", which the load then notices. A load started with the caption not
    // on "Stop" would look stopped from the beginning.
    bool stopClicked() const override { return caption.compare(QStringLiteral("Load Design data"), Qt::CaseInsensitive) == 0; }
    bool windowClosing() const override { return closing; }
    bool columnFormat() const override { return column; }
    void setBomFileName(const QString& name) override { bomFileName = name; }
    void loadSettingsFile(const QString& path) override { settingsLoaded << path; }
    void enableOutput(bool on) override { outputEnabled = on; }
    void updateLibraries() override { ++libraryUpdates; }

    int resets = 0;
    QStringList attribList;
    QStringList variantList;
    QString variantText;
    QString caption = QStringLiteral("Stop");
    bool closing = false;
    bool column = false;
    // A marker that differs from any name the load proposes, so a test can see that no name was
    // set.
    QString bomFileName = QStringLiteral("unchanged");
    QStringList settingsLoaded;
    // Three states matter: empty means the load did not touch the output, true means it enabled
    // it, and false means it switched it off, as a cancelled load does.
    std::optional<bool> outputEnabled;
    int libraryUpdates = 0;
};

// Dialogs that run `before` just before each box shows.
class WatchedDialogs final : public Dialogs {
public:
    // Keeps a reference, so the inner dialogs have to outlive this object.
    explicit WatchedDialogs(Dialogs& inner) : inner_(inner) {}
    // The hook runs before the inner box records the message or gives its answer. At that moment
    // the load is waiting for the user, so a test can look at the database as another seat would
    // see it. The other kinds of box are passed on without the hook.
    Answer message(const QString& t, const QString& title, MessageIcon i, MessageButtons b) override
    {
        if (before)
            before();
        return inner_.message(t, title, i, b);
    }
    std::optional<QString> input(const QString& p, const QString& t, const QString& d) override { return inner_.input(p, t, d); }
    std::optional<QString> openFile(const FileDialogRequest& r) override { return inner_.openFile(r); }
    std::optional<QString> saveFile(const FileDialogRequest& r) override { return inner_.saveFile(r); }
    std::function<void()> before;

private:
    Dialogs& inner_;
};

// Replaces the components and empties the selection that came with the default design. Type 1 is a
// PCB and 2 a schematic. A name without a folder is taken to lie beside the design file, and an
// empty name makes the design untitled.
QJsonObject designOf(const QJsonArray& components, int type = 1, const QString& name = QStringLiteral("board.pcb"))
{
    QJsonObject d = testDesign();
    d.insert(QStringLiteral("components"), components);
    d.insert(QStringLiteral("selection"), QJsonArray());
    d.insert(QStringLiteral("type"), type);
    d.insert(QStringLiteral("name"), name);
    return d;
}

// Replaces the whole part object, so a part name that component() had set is overwritten too.
QJsonObject withPart(QJsonObject c, const QString& name, const QString& number, const QString& description)
{
    c.insert(QStringLiteral("part"), QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("number"), number},
                                                 {QStringLiteral("description"), description}});
    return c;
}

// Takes the component by value and returns the changed copy, which lets calls be nested to set
// several fields.
QJsonObject with(QJsonObject c, const QString& key, const QJsonValue& v)
{
    c.insert(key, v);
    return c;
}

class DesignLoad : public ::testing::Test {
protected:
    // Both options start off, so a plain load asks no question about parts and needs no library.
    // Tests switch them on as needed. A failed open is fatal here, and the test body is then not
    // run.
    void SetUp() override
    {
        ASSERT_TRUE(db.open(dir.newDatabase()));
        request.crossCheckParts = false;
        request.updateAttributes = false;
    }

    DesignLoadResult load(TestCadstar& cad)
    {
        EXPECT_TRUE(cad.running());
        panel.caption = QStringLiteral("Stop");  // as the click that starts a load leaves it
        // Takes the place of the real connection step. Without an application it returns an
        // unconnected result; with one it counts as connected even if the design or its name is
        // missing, and a missing name becomes an empty path, as for an untitled design.
        const auto connect = [&cad] {
            ConnectedDesign d;
            cadstar::Application app = cad.attach();
            if (app.isNothing())
                return d;
            d.connected = true;
            d.design = app.GetCurrentDesign().value_or(cadstar::Design());
            d.designPath = d.design.Name().value_or(QString());
            return d;
        };
        // Apart from the request and the connection, these are members of the fixture, so what the
        // load leaves in them can be checked afterwards. The hold in current outlasts the call.
        return LoadDesignData(request, connect, db, current, dialogs, progress, panel);
    }
    DesignLoadResult load(const QJsonObject& design, Via via = Via::InProcess)
    {
        TestCadstar cad(via, design);
        return load(cad);
    }

    // Makes a table with the standard fields and the given names as extra text columns. The order
    // of the calls is the order of request.libraries, and that order matters, since the last
    // library that holds a part gives its values.
    void addLibrary(const QString& name, const QStringList& attributes = {})
    {
        TableDef t{name, standardLibraryFields()};
        for (const QString& a : attributes)
            t.fields.append({a, FieldType::Text});
        DbError e;
        ASSERT_TRUE(db.createTable(t, &e)) << e.text.toStdString();
        request.libraries << name;
    }
    // Columns that are not named stay NULL, which the tests use to check how missing library
    // values are treated.
    void addPart(const QString& table, const QList<QPair<QString, QVariant>>& fields)
    {
        QStringList names, marks;
        QVariantList values;
        for (const auto& [n, v] : fields) {
            // Names go into the statement's text and so are quoted, while values are bound and can
            // hold characters such as "#" as they are.
            names << EngineDb::quoteIdentifier(n);
            marks << QStringLiteral("?");
            values << v;
        }
        DbError e;
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, names.join(u','), marks.join(u',')),
                            values, &e))
            << e.text.toStdString();
    }

    // Component names in the order stored.
    QStringList names()
    {
        QStringList out;
        // Sorting by rowid gives the rows in the order they were inserted. A failed query gives an
        // empty list, so an empty result does not prove that the table exists.
        auto q = db.query(QStringLiteral("SELECT Component_Name FROM DesignData ORDER BY rowid"));
        while (q && q->next())
            out << q->value(0).toString();
        return out;
    }
    QVariant cell(const QString& component, const QString& column)
    {
        // The column cannot be bound and is put into the text, whereas the component is bound. A
        // missing row is reported as a failure naming component and column, which keeps it apart
        // from a cell that is NULL.
        auto q = db.query(QStringLiteral("SELECT %1 FROM DesignData WHERE Component_Name = ?").arg(column), {component});
        EXPECT_TRUE(q && q->next()) << component.toStdString() << " " << column.toStdString();
        return q ? q->value(0) : QVariant();
    }
    // Titles in the order shown, a short way to check which questions came and how many.
    QStringList titles() const
    {
        QStringList out;
        for (const ShownDialog& d : dialogs.shown())
            out << d.title;
        return out;
    }

    // Members are destroyed in reverse order: the hold goes before the database it belongs to, and
    // the folder goes after both.
    TestFolder dir;
    EngineDb db;
    TableHold current;
    ScriptedDialogs dialogs;
    RecordingProgress progress;
    FakePanel panel;
    DesignLoadRequest request;
};

struct KindCase {
    const char* name;
    AttributeKind kind;
};

TEST(AttributeKinds, TheFirstRuleThatAppliesDecides)
{
    // Prefixes are compared ignoring case and come first, so "stv_Fitted" is a variant although it
    // contains "Fitted". Ignored names and "Cost" have to match as a whole: "Version" is ignored
    // but "Versions" is a user attribute. "fitted" counts anywhere in the name, as in "isfitted",
    // while "Fit" alone is not enough.
    const KindCase cases[] = {
        {"stv_Standard", AttributeKind::Variant}, {"STV_x", AttributeKind::Variant},
        {"stv_Fitted", AttributeKind::Variant},   {"DrawnBy", AttributeKind::Ignored},
        {"lastedit", AttributeKind::Ignored},     {"RefFileName", AttributeKind::Ignored},
        {"DesInfo", AttributeKind::Ignored},      {"Version", AttributeKind::Ignored},
        {"(Symbol Uses Reference)", AttributeKind::Ignored}, {"CL_Net", AttributeKind::Ignored},
        {"cl_anything", AttributeKind::Ignored},  {"Versions", AttributeKind::User},
        {"Cost", AttributeKind::Cost},            {"COST", AttributeKind::Cost},
        {"Costs", AttributeKind::User},           {"Fitted", AttributeKind::FittedMarker},
        {"NotFitted", AttributeKind::FittedMarker}, {"isfitted", AttributeKind::FittedMarker},
        {"Fit", AttributeKind::User},             {"Tolerance", AttributeKind::User},
        {"Component_Name", AttributeKind::User},
    };
    for (const KindCase& c : cases)
        EXPECT_EQ(attributeKind(QString::fromLatin1(c.name)), c.kind) << c.name;
}

TEST(DesignSiblingFile, ReplacesTheLastThreeCharacters)
{
    // The last three characters are exchanged, not whatever follows the last dot: "/d/board.pcb"
    // loses "pcb" and gains "bom". The path therefore has to end in a three-letter extension.
    EXPECT_EQ(designSiblingFile(QStringLiteral("/d/board.pcb"), QStringLiteral("bom")), QStringLiteral("/d/board.bom"));
    EXPECT_EQ(designSiblingFile(QStringLiteral("/d/board.sch"), QStringLiteral("sts")), QStringLiteral("/d/board.sts"));
}

class DesignLoadVia : public DesignLoad, public ::testing::WithParamInterface<Via> {};
// Runs the tests of this fixture once in-process and once over the socket, with the kind of
// connection in the test's name.
INSTANTIATE_TEST_SUITE_P(Cadstar, DesignLoadVia, ::testing::Values(Via::InProcess, Via::Socket),
                         ::testing::PrintToStringParamName());

// One PCB with what the classification meets: variants with ".", fitted in other letter case, not fitted and an
// alternate; ignored names; "Cost"; a not-fitted marker; user attributes with a line feed and an empty value; and
// references holding "_", "." and "-", kept as they are.
TEST_P(DesignLoadVia, PcbRowsListsAndTheEndOfTheWalk)
{
    // Covers both sides of the filter in one component: Tolerance and Cost must reach the list,
    // while DrawnBy and CL_Net must leave no trace in it.
    QJsonObject r1 = withPart(component("R_1", "RES", 100000, 200000,
                                        Attrs{{"stv_A", "FIT"}, {"stv_B", "."}, {"Tolerance", "1%"},
                                              {"DrawnBy", "me"}, {"CL_Net", "x"}, {"Cost", "0.25"}}),
                              "RES", "RC-1", "Resistor");
    r1 = with(with(with(r1, "footprint", "0805"), "alternate", "0805_HD"), "orientation", 900);
    QJsonObject tp = withPart(component("TP.1", "TP", -50000, 0,
                                        Attrs{{"stv_B", "Not-Fitted"}, {"Note", "two\nline\nnote"}, {"Empty", ""},
                                              {"stv_C", "RES-ALT"}}),
                              "TP", "", "");
    tp = with(tp, "mirrored", true);
    // "stv_a" has to meet the variant that R_1 introduced as "stv_A". It adds no list entry of its
    // own, and its value goes into Variant1.
    const QJsonObject j1 = component("J-1", "CONN", 0, 0, Attrs{{"Tolerance", "5%"}, {"stv_a", "Not-Fitted"}});
    // The marker attribute keeps this component out of the table, but its Colour attribute is
    // still read.
    const QJsonObject d1 = component("D1", "LED", 0, 0, Attrs{{"Fitted", "Nominal"}, {"Colour", "red"}});
    dialogs.acceptAllMessages();

    const DesignLoadResult r = load(designOf({r1, tp, j1, d1}), GetParam());

    EXPECT_EQ(r.end, LoadEnd::Completed);
    EXPECT_EQ(names(), (QStringList{"R_1", "TP.1", "J-1"}));  // D1 is not fitted
    // Colour is listed although D1, the one component that has it, gets no row. The order is that
    // of first appearance, which also fixes the numbers of the UserAttrib columns.
    EXPECT_EQ(panel.attribList, (fixedEntries() + QStringList{"Tolerance", "Cost", "Note", "Empty", "Colour"}));
    EXPECT_EQ(panel.variantList, (QStringList{"A", "B", "C"}));
    EXPECT_EQ(panel.variantText, QStringLiteral("C"));
    EXPECT_EQ(r.variantCount, 3);

    EXPECT_EQ(cell("R_1", "Part_Name").toString(), QStringLiteral("RES"));
    EXPECT_EQ(cell("R_1", "Part_Number").toString(), QStringLiteral("RC-1"));
    EXPECT_EQ(cell("R_1", "Description").toString(), QStringLiteral("Resistor"));
    // An empty number or description is stored as one blank and not as NULL or an empty text. The
    // missing footprint of TP.1 is treated the same way further down.
    EXPECT_EQ(cell("TP.1", "Part_Number").toString(), QStringLiteral(" "));
    EXPECT_EQ(cell("TP.1", "Description").toString(), QStringLiteral(" "));
    EXPECT_EQ(cell("R_1", "Comp").toString(), QStringLiteral("0805"));
    EXPECT_EQ(cell("R_1", "Comp_Alternate").toString(), QStringLiteral("0805_HD"));
    EXPECT_EQ(cell("TP.1", "Comp").toString(), QStringLiteral(" "));
    EXPECT_EQ(cell("R_1", "Side").toInt(), 0);
    // A mirrored component gives -1 and not 1, so code that reads Side should test for zero or not
    // zero.
    EXPECT_EQ(cell("TP.1", "Side").toInt(), -1);
    // Positions are divided by 10000: 100000 becomes 10.0 and -50000 becomes -5.0.
    EXPECT_DOUBLE_EQ(cell("R_1", "XPos").toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(cell("R_1", "YPos").toDouble(), 20.0);
    EXPECT_DOUBLE_EQ(cell("TP.1", "XPos").toDouble(), -5.0);
    // Angles come in tenths of a degree, so 900 is stored as 90.
    EXPECT_DOUBLE_EQ(cell("R_1", "Angle").toDouble(), 90.0);
    // The load leaves Quantity empty on purpose of the table's later use; no value of the design
    // goes there.
    EXPECT_TRUE(cell("R_1", "Quantity").isNull());

    // Variants: fitted in other case, "." gives no entry (so "True"), not fitted, an alternate kept as it is.
    EXPECT_EQ(cell("R_1", "Variant1").toString(), QStringLiteral("True"));
    EXPECT_EQ(cell("R_1", "Variant2").toString(), QStringLiteral("True"));
    EXPECT_EQ(cell("TP.1", "Variant2").toString(), QStringLiteral("False"));
    EXPECT_EQ(cell("TP.1", "Variant3").toString(), QStringLiteral("RES-ALT"));
    EXPECT_EQ(cell("J-1", "Variant1").toString(), QStringLiteral("False"));
    // The design has three variants, yet the sixteenth column reads "True" as well: a variant
    // without an entry for the component means fitted.
    EXPECT_EQ(cell("J-1", "Variant16").toString(), QStringLiteral("True"));
    // User attributes, numbered as first met; Cost in its own column and as a user attribute.
    EXPECT_EQ(cell("R_1", "UserAttrib0").toString(), QStringLiteral("1%"));
    EXPECT_EQ(cell("J-1", "UserAttrib0").toString(), QStringLiteral("5%"));
    // Cost was the second name met, so it has number 1 among the user attributes, in addition to
    // its own numeric column below.
    EXPECT_EQ(cell("R_1", "UserAttrib1").toString(), QStringLiteral("0.25"));
    EXPECT_DOUBLE_EQ(cell("R_1", "Cost").toDouble(), 0.25);
    EXPECT_TRUE(cell("TP.1", "Cost").isNull());
    // Both line feeds are replaced by "_". However many are replaced, the load tells the user
    // once, at its end.
    EXPECT_EQ(cell("TP.1", "UserAttrib2").toString(), QStringLiteral("two_line_note"));
    EXPECT_TRUE(cell("TP.1", "UserAttrib3").isNull());  // the empty value

    // The end of the walk: one line feed message, the file name beside the design, the output enabled.
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("New Line ? characters in attribute values have been replaced"));
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Replaced New Line Characters"));
    EXPECT_EQ(dialogs.shown()[0].icon, MessageIcon::Information);
    EXPECT_TRUE(panel.bomFileName.endsWith(QLatin1String("/board.csv"))) << panel.bomFileName.toStdString();
    EXPECT_TRUE(panel.settingsLoaded.isEmpty());
    EXPECT_EQ(panel.outputEnabled, true);
    // The caption has to be back at the end, or the next click would be taken for a stop and not
    // for a start.
    EXPECT_EQ(panel.caption, QStringLiteral("Load Design data"));
    EXPECT_EQ(progress.statuses, (QStringList{"Loading data ..", "Ready"}));
    // The bar starts at 0 and reaches 95 with the last of the four components: 95 * i / 4 with the
    // fraction dropped gives 23, 47, 71 and 95.
    EXPECT_EQ(progress.values, (QList<int>{0, 23, 47, 71, 95}));
    EXPECT_FALSE(progress.visible());
    EXPECT_FALSE(progress.busy());
    // One pause for each component walked, D1 included although it is not stored.
    EXPECT_EQ(progress.pauses, 4);
    // The load leaves the current recordset on DesignData: no seat can drop it meanwhile.
    EXPECT_TRUE(current.holds());
    // Even the database object that made the table is refused the drop while the hold lasts.
    EXPECT_FALSE(db.dropTable(QStringLiteral("DesignData")));
}

// Cadstar stops answering in the middle of the walk: the general failure, the rows stored so far kept.
TEST_P(DesignLoadVia, CadstarStoppingDuringTheWalkEndsWithTheGeneralFailure)
{
    QJsonArray parts;
    for (int i = 1; i <= 8; ++i)
        parts.append(component(QStringLiteral("R%1").arg(i), "RES", 0, 0, Attrs{{"Tolerance", "1%"}}));
    dialogs.acceptAllMessages();
    // The last argument limits how many requests are answered. 60 is enough to store at least one
    // of the eight components and too few for the whole walk.
    TestCadstar cad(GetParam(), designOf(parts), 60);
    EXPECT_EQ(load(cad).end, LoadEnd::Failed);
    expectOneMessage(dialogs, kGeneralFailure, QStringLiteral("OLE Access Error"), MessageIcon::Information);
    const int stored = int(names().size());
    // A range and not a fixed count, because the exact number depends on how many requests one
    // component takes.
    EXPECT_GE(stored, 1);
    EXPECT_LT(stored, 8);
    // Still empty: a failed load neither enables nor disables the output, in contrast to a
    // cancelled one.
    EXPECT_FALSE(panel.outputEnabled.has_value());
    EXPECT_EQ(panel.caption, QStringLiteral("Load Design data"));
    EXPECT_EQ(progress.statuses.last(), QStringLiteral("Ready"));
    EXPECT_FALSE(progress.visible());
    EXPECT_FALSE(progress.busy());
    EXPECT_TRUE(current.holds());
}

// A second user's seat on a shared folder whose hold file another user made under a narrow umask: that seat opens
// the database (as nobody) but cannot write the hold file, so it cannot see the first user's load holding
// DesignData. Its load drops neither working table and ends with the message for a table it cannot make again.
TEST_F(DesignLoad, ASeatThatCannotWriteTheHoldFileDropsNoTableUnderAnotherSeatsLoad)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs the superuser, to open the database as a second user";
    QJsonArray two;
    for (const char* name : {"R1", "R2"})
        two.append(component(QLatin1String(name), "RES", 0, 0, Attrs{}));
    // A complete first load creates both working tables and gives them known rows, which the
    // refused load must leave as they are.
    ASSERT_EQ(load(designOf(two)).end, LoadEnd::Completed);
    // The hold is given up before the hold file is replaced, so that the one remaining is the
    // other seat's.
    current.release();
    const QString path = db.path();
    db.close();
    const QString holds = path + QStringLiteral(".holds");
    QFile::remove(holds);
    {
        QFile f(holds);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Together with the rights set next, this makes the file writable for its new owner alone; the
    // second user can still read it.
    ASSERT_EQ(::chown(QFile::encodeName(holds).constData(), 1, 1), 0);
    ASSERT_TRUE(QFile::setPermissions(holds, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                 | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    // Database and folder are open to everyone, so the hold file is the one obstacle the second
    // user meets.
    const auto everyone = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                          | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    ASSERT_TRUE(QFile::setPermissions(path, everyone));
    ASSERT_TRUE(QFile::setPermissions(dir.path(), everyone | QFileDevice::ExeOwner | QFileDevice::ExeGroup
                                                      | QFileDevice::ExeOther));
    // The first user's seat holds DesignData, as its open load does.
    OtherSeat first(path, QStringLiteral("DesignData"));
    ASSERT_TRUE(first.ready());

    // Only the open runs under the second user's identity, as the rights to a file are checked
    // when it is opened.
    ASSERT_EQ(::seteuid(65534), 0);
    const bool opened = db.open(path);
    // The identity is restored before the result of the open is checked. Were it checked first, a
    // failure would leave the test while the process still ran as the other user.
    ASSERT_EQ(::seteuid(0), 0);
    ASSERT_TRUE(opened);
    // Shortens the wait for the refused table, which otherwise would just slow the test.
    db.setLockWaitMs(300);
    dialogs.answerMessage(Answer::Ok);
    QJsonArray three = two;
    three.append(component(QStringLiteral("R3"), "RES", 0, 0, Attrs{}));
    EXPECT_EQ(load(designOf(three)).end, LoadEnd::TableRefused);
    EXPECT_EQ(titles(), QStringList{"File Locking Error"});
    // R3 is missing, which shows that the old table was neither replaced nor added to.
    EXPECT_EQ(names(), (QStringList{"R1", "R2"}));
    EXPECT_TRUE(db.hasTable(QStringLiteral("BOMData")));
}

TEST_F(DesignLoad, ColumnFormatProposesBomAndTheDesignsSettingsFileIsLoaded)
{
    TestCadstar cad(Via::InProcess, designOf({component("R1", "RES", 0, 0)}));
    const QString path = cad.attach().GetCurrentDesign()->Name().value_or(QString());
    ASSERT_TRUE(path.endsWith(QLatin1String("board.pcb")));
    QFile sts(designSiblingFile(path, QStringLiteral("sts")));
    ASSERT_TRUE(sts.open(QIODevice::WriteOnly));
    // An empty file is enough: the load hands its path to the panel and the fake panel just
    // records it.
    sts.close();
    panel.column = true;
    EXPECT_EQ(load(cad).end, LoadEnd::Completed);
    // Column format proposes "bom" in place of the "csv" seen in the other tests.
    EXPECT_EQ(panel.bomFileName, designSiblingFile(path, QStringLiteral("bom")));
    EXPECT_EQ(panel.settingsLoaded, QStringList{designSiblingFile(path, QStringLiteral("sts"))});
}

TEST_F(DesignLoad, AnUntitledDesignLoadsFullyAndLeavesTheFileNameAlone)
{
    // Without a path there is no folder or name to derive a file name from, so that step is passed
    // over while the output is still enabled.
    EXPECT_EQ(load(designOf({component("R1", "RES", 0, 0)}, 1, QString())).end, LoadEnd::Completed);
    EXPECT_EQ(panel.bomFileName, QStringLiteral("unchanged"));
    EXPECT_EQ(panel.outputEnabled, true);
}

TEST_F(DesignLoad, SchematicRepeatsGiveOneRowWhosePartNameTheLaterAppearanceFills)
{
    request.crossCheckParts = true;
    // U1 first appears without a part; R_1 and R.1 are different references and both stay.
    const QJsonArray parts{component("U1", "", 0, 0, Attrs{{"Gate", "A"}}), component("R_1", "RES", 0, 0),
                           component("U1", "OPAMP", 0, 0, Attrs{{"Gate", "B"}}), component("R.1", "RES", 0, 0),
                           component("U1", "", 0, 0)};
    addLibrary(QStringLiteral("Lib"));
    addPart(QStringLiteral("Lib"), {{"Part_Name", "RES"}});
    addPart(QStringLiteral("Lib"), {{"Part_Name", "OPAMP"}});
    dialogs.answerMessage(Answer::Yes);
    dialogs.answerMessage(Answer::Yes);
    EXPECT_EQ(load(designOf(parts, 2, QStringLiteral("sheet.sch"))).end, LoadEnd::Completed);
    EXPECT_EQ(names(), (QStringList{"U1", "R_1", "R.1"}));
    EXPECT_EQ(cell("U1", "Part_Name").toString(), QStringLiteral("OPAMP"));
    EXPECT_EQ(cell("U1", "UserAttrib0").toString(), QStringLiteral("A"));
    // In a schematic these columns stay NULL. On a PCB a missing footprint would give a blank
    // instead.
    EXPECT_TRUE(cell("R_1", "Comp").isNull());
    EXPECT_TRUE(cell("R_1", "Side").isNull());
    EXPECT_TRUE(cell("R_1", "XPos").isNull());
    EXPECT_TRUE(cell("R_1", "Angle").isNull());
    // The no-part-name question for each part-less appearance.
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Component U1") + kNoPartName);
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("No Part Name"));
    EXPECT_EQ(dialogs.shown()[0].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(panel.bomFileName.endsWith(QLatin1String("sheet.csv")));
}

// A repeat is a reference the table's constraint takes for the same, which folds the case of ASCII letters only:
// "ä1" is not a repeat of "Ä1", and neither is lost.
TEST_F(DesignLoad, SchematicRepeatsAreTheReferencesTheTableTakesForTheSame)
{
    // "U2" repeats "u2" because ASCII letters are compared ignoring case, and the spelling stored
    // first is kept. The cross-check is off, so the appearances without a part raise no question.
    const QJsonArray parts{component("Ä1", "", 0, 0), component("ä1", "OPAMP", 0, 0), component("Ä1", "", 0, 0),
                           component("u2", "OPAMP", 0, 0), component("U2", "", 0, 0)};
    EXPECT_EQ(load(designOf(parts, 2, QStringLiteral("sheet.sch"))).end, LoadEnd::Completed);
    EXPECT_EQ(names(), (QStringList{"Ä1", "ä1", "u2"}));
    // If "ä1" were taken for a repeat, its part name would have ended up in this row.
    EXPECT_EQ(cell("Ä1", "Part_Name").toString(), QStringLiteral(" "));
    EXPECT_EQ(cell("ä1", "Part_Name").toString(), QStringLiteral("OPAMP"));
}

TEST_F(DesignLoad, NoAnswerToTheNoPartNameQuestionEndsTheWalkWithoutTheComponent)
{
    request.crossCheckParts = true;
    addLibrary(QStringLiteral("Lib"));
    addPart(QStringLiteral("Lib"), {{"Part_Name", "RES"}});
    // The single answer is used for TP1. R1 was stored before it, TP1 itself is left out, and R2
    // is not reached.
    dialogs.answerMessage(Answer::No);
    EXPECT_EQ(load(designOf({component("R1", "RES", 0, 0), component("TP1", "", 0, 0),
                             component("R2", "RES", 0, 0)})).end,
              LoadEnd::Answered);
    EXPECT_EQ(names(), QStringList{"R1"});
    EXPECT_FALSE(panel.outputEnabled.has_value());
    EXPECT_EQ(panel.caption, QStringLiteral("Load Design data"));
    EXPECT_EQ(progress.statuses.last(), QStringLiteral("Ready"));
}

TEST_F(DesignLoad, TwoComponentsWithOneReferenceEndAPcbLoadWithTheGeneralFailure)
{
    dialogs.acceptAllMessages();
    // "r1" is the same reference as "R1" to the table's constraint. On a PCB that ends the load
    // and keeps the earlier rows, whereas a schematic passes over the repeat.
    EXPECT_EQ(load(designOf({component("R1", "RES", 0, 0), component("r1", "RES", 0, 0),
                             component("R3", "RES", 0, 0)})).end,
              LoadEnd::Failed);
    expectOneMessage(dialogs, kGeneralFailure, QStringLiteral("OLE Access Error"), MessageIcon::Information);
    EXPECT_EQ(names(), QStringList{"R1"});
    EXPECT_FALSE(progress.visible());
    EXPECT_EQ(panel.caption, QStringLiteral("Load Design data"));
    EXPECT_EQ(progress.statuses.last(), QStringLiteral("Ready"));
}

// In a schematic too: only the refusal of a repeated reference is passed over there, not a value the row cannot
// take.
TEST_F(DesignLoad, ValuesTheirColumnsCannotTakeAndMissingAttributeListsFail)
{
    for (const int type : {1, 2}) {
        // The first component has a Cost that is no number. The second has null in place of its
        // attribute list, which is not the same as an empty list: components without attributes
        // load normally in the other tests.
        for (const QJsonObject& bad : {component("R2", "RES", 0, 0, Attrs{{"Cost", "cheap"}}),
                                       with(component("R2", "RES", 0, 0), "attributes", QJsonValue::Null)}) {
            SCOPED_TRACE(type);
            // Assigning a new object drops the boxes and answers of the previous round.
            ScriptedDialogs fresh;
            dialogs = fresh;
            dialogs.acceptAllMessages();
            EXPECT_EQ(load(designOf({component("R1", "RES", 0, 0), bad}, type)).end, LoadEnd::Failed);
            expectOneMessage(dialogs, kGeneralFailure, QStringLiteral("OLE Access Error"), MessageIcon::Information);
            // R1 was stored before the bad component was met and stays; R2 leaves no partial row.
            EXPECT_EQ(names(), QStringList{"R1"});
            // Gives up DesignData before the next round loads again.
            current.release();
        }
    }
}

TEST_F(DesignLoad, ADesignWithoutPartNamesGivesTheNoPartsMessage)
{
    // A design without components and one whose components have no part names end alike. With the
    // cross-check off, the load says so once at its end and asks nothing on the way.
    for (const QJsonArray& parts : {QJsonArray{}, QJsonArray{component("TP1", "", 0, 0), component("TP2", "", 0, 0)}}) {
        ScriptedDialogs fresh;
        dialogs = fresh;
        dialogs.acceptAllMessages();
        EXPECT_EQ(load(designOf(parts)).end, LoadEnd::NoParts);
        expectOneMessage(dialogs, QStringLiteral("No Part names found in the design, Parts List can not be generated"),
                         QStringLiteral("No Parts In Design"), MessageIcon::Critical);
        EXPECT_FALSE(panel.outputEnabled.has_value());
        EXPECT_EQ(panel.bomFileName, QStringLiteral("unchanged"));
        EXPECT_EQ(panel.caption, QStringLiteral("Load Design data"));
        current.release();
    }
}

TEST_F(DesignLoad, WithoutCadstarTheListsAreResetAndTheCaptionIsBack)
{
    // The default result is not connected, as when no Cadstar answers.
    const auto none = [] { return ConnectedDesign{}; };
    const DesignLoadResult r = LoadDesignData(request, none, db, current, dialogs, progress, panel);
    EXPECT_EQ(r.end, LoadEnd::NotStarted);
    // The lists are reset before the connection is tried, so a failed attempt still clears what an
    // earlier load had put there.
    EXPECT_EQ(panel.resets, 1);
    EXPECT_EQ(panel.attribList, fixedEntries());
    EXPECT_EQ(panel.caption, QStringLiteral("Load Design data"));
    // The load adds no message of its own here; telling the user is left to the connection step.
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_FALSE(db.hasTable(QStringLiteral("DesignData")));
}

TEST_F(DesignLoad, ABOMDataAnotherSeatHoldsEndsTheLoadBeforeDesignDataIsTouched)
{
    // The table must exist before another seat can hold it.
    ASSERT_TRUE(CreateBOMDataTable(db, dialogs, {}));
    EngineDb other;
    ASSERT_TRUE(other.open(db.path()));
    // A second EngineDb on the same file counts as another seat, even inside one process.
    const TableHold held = other.hold(QStringLiteral("BOMData"));
    ASSERT_TRUE(held.holds());
    db.setLockWaitMs(200);
    dialogs.acceptAllMessages();
    EXPECT_EQ(load(designOf({component("R1", "RES", 0, 0)})).end, LoadEnd::TableRefused);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("File Locking Error"));
    EXPECT_EQ(panel.caption, QStringLiteral("Load Design data"));
    EXPECT_EQ(progress.statuses, (QStringList{"Loading data ..", "Ready"}));
    EXPECT_FALSE(progress.busy());
    // BOMData is dealt with first. When that is refused the load ends without having made
    // DesignData.
    EXPECT_FALSE(db.hasTable(QStringLiteral("DesignData")));
}

TEST_F(DesignLoad, AnotherDesignTypeDoesNotLoad)
{
    // Type 3 ends the load as not started and without a box, just like a missing connection.
    EXPECT_EQ(load(designOf({component("R1", "RES", 0, 0)}, 3)).end, LoadEnd::NotStarted);
    EXPECT_EQ(panel.caption, QStringLiteral("Load Design data"));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(DesignLoad, StopAtAPauseCancelsWithTheRowsStoredSoFar)
{
    panel.outputEnabled = true;  // an earlier load enabled it
    progress.onPause = [this] {
        // The pause for a component comes before its row is stored, so a stop at the third pause
        // leaves two rows.
        if (progress.pauses == 3)
            panel.caption = QStringLiteral("Load Design data");  // the click on "Stop"
    };
    dialogs.acceptAllMessages();
    EXPECT_EQ(load(designOf({component("R1", "RES", 0, 0), component("R2", "RES", 0, 0),
                             component("R3", "RES", 0, 0), component("R4", "RES", 0, 0)})).end,
              LoadEnd::Cancelled);
    EXPECT_EQ(names(), (QStringList{"R1", "R2"}));
    expectOneMessage(dialogs, QStringLiteral("Loading of design data cancelled"), QStringLiteral("User Operation"),
                     MessageIcon::Information);
    // Cancelling switches the output off even though an earlier load had enabled it, because the
    // rows in the table are now incomplete.
    EXPECT_EQ(panel.outputEnabled, false);
    EXPECT_EQ(progress.statuses, (QStringList{"Loading data ..", "Stopped loading data", "Ready"}));
    // The bar is set back to 0, while a completed load leaves it at 95.
    EXPECT_EQ(progress.values.last(), 0);
    EXPECT_FALSE(progress.visible());
    EXPECT_FALSE(progress.busy());
}

TEST_F(DesignLoad, TheWindowsCloseStopsTheLoadWithoutAWordAndKeepsTheRows)
{
    progress.onPause = [this] {
        // By the same order as with "Stop", closing at the second pause leaves the first row
        // alone.
        if (progress.pauses == 2)
            panel.closing = true;
    };
    EXPECT_EQ(load(designOf({component("R1", "RES", 0, 0), component("R2", "RES", 0, 0),
                             component("R3", "RES", 0, 0)})).end,
              LoadEnd::WindowClosed);
    // A box would have no window left to belong to, so this end stays silent where "Stop" shows a
    // message.
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(names(), QStringList{"R1"});
    EXPECT_FALSE(panel.outputEnabled.has_value());
    // Committed: another seat sees the row.
    EngineDb other;
    ASSERT_TRUE(other.open(db.path()));
    auto q = other.query(QStringLiteral("SELECT COUNT(*) FROM DesignData"));
    ASSERT_TRUE(q && q->next());
    EXPECT_EQ(q->value(0).toInt(), 1);
}

// Another seat's program reads the file in one long read transaction from the fourth component's pause on. The
// rows of R1 to R3 were committed just before (a batch of more than 0.4 s); the next commit cannot complete while
// the reading lasts, and the seat waits 0.3 s for it at most.
class DesignLoadBesideAReader : public DesignLoad {
protected:
    // Just over the 0.4 s after which a waiting batch is kept at the next pause.
    static constexpr int kBatchPassesMs = 450;
    // `readerEndsAt`: the request for the next component at which the reader ends (one past the last component:
    // as the walk ends; 0: it outlasts the load); `longBatchAt`: pauses after which the batch has waited long
    // enough to be kept at the next one; `afterReaderBegan` runs at each pause after the one that began it, as a
    // click of another control during the pause would.
    DesignLoadResult loadBesideAReader(int readerEndsAt, QList<int> longBatchAt, int components = 6,
                                       const std::function<void()>& afterReaderBegan = {})
    {
        // A held-up commit gives up after this time, so the load goes on and the test can see what
        // it does next.
        db.setLockWaitMs(300);
        std::unique_ptr<OtherSeat> reader;
        progress.onPause = [&] {
            // Sleeping in pause 3 ages the batch of R1 to R3, so it is committed at pause 4 before
            // the reader is started there.
            if (longBatchAt.contains(progress.pauses))
                QThread::msleep(kBatchPassesMs);
            if (progress.pauses == 4) {
                // Reads a table that the load does not write. The reading still holds up the
                // commit, since the lock is on the file and not on one table.
                reader = std::make_unique<OtherSeat>(
                    QStringList{QStringLiteral("--read"), db.path(), QStringLiteral("Associations")}, "reading");
                EXPECT_TRUE(reader->ready()) << reader->errors().toStdString();
            } else if (progress.pauses > 4 && afterReaderBegan) {
                afterReaderBegan();
            }
        };
        dialogs.acceptAllMessages();
        QJsonArray parts;
        for (int i = 1; i <= components; ++i)
            parts.append(component(QStringLiteral("R%1").arg(i), "RES", 0, 0));
        TestCadstar cad(Via::InProcess, designOf(parts));
        int asked = 0;
        cad.model()->onRequest = [&](const cadstar::Request& r) {
            // The count starts at 1 with the first request, so a readerEndsAt of 0 is not met and
            // the reader stays. Ending it inside a request puts the release between two pauses.
            if (r.member == cadstar::Member::ListNext && ++asked == readerEndsAt)
                reader.reset();
        };
        const DesignLoadResult r = load(cad);
        // Ends a reader that outlasted the load, so that the checks afterwards find the file free.
        reader.reset();
        return r;
    }
    // The rows another seat sees.
    int rowsSeen()
    {
        // A new connection sees committed rows alone, which is what makes this differ from
        // names(). A failed query gives -1 and so cannot pass for an empty table.
        EngineDb other;
        EXPECT_TRUE(other.open(db.path()));
        auto q = other.query(QStringLiteral("SELECT COUNT(*) FROM DesignData"));
        return q && q->next() ? q->value(0).toInt() : -1;
    }
};

TEST_F(DesignLoadBesideAReader, ACommitTheReadingHoldsUpIsTriedAgainAtTheNextPause)
{
    // The batch of R4 and R5 cannot be committed at R6's pause; the reader ends as R7 is asked for, and R7's
    // pause commits it.
    const DesignLoadResult r = loadBesideAReader(7, {3, 5}, 8);
    EXPECT_EQ(r.end, LoadEnd::Completed);
    EXPECT_EQ(r.rowsStored, 8);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(names(), (QStringList{"R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8"}));
    EXPECT_EQ(rowsSeen(), 8);
    EXPECT_EQ(panel.outputEnabled, true);
}

TEST_F(DesignLoadBesideAReader, ALastCommitThatCannotCompleteEndsTheLoadWithTheGeneralFailure)
{
    // Set to false beforehand, so that an enabling by the failed load would show.
    panel.outputEnabled = false;
    const DesignLoadResult r = loadBesideAReader(0, {3});
    EXPECT_EQ(r.end, LoadEnd::Failed);
    // Six components were walked, but the count covers just the three whose commit completed.
    EXPECT_EQ(r.rowsStored, 3);
    expectOneMessage(dialogs, kGeneralFailure, QStringLiteral("OLE Access Error"), MessageIcon::Information);
    EXPECT_EQ(panel.outputEnabled, false);  // not enabled, and no file name proposed
    EXPECT_EQ(panel.bomFileName, QStringLiteral("unchanged"));
    EXPECT_EQ(panel.caption, QStringLiteral("Load Design data"));
    EXPECT_EQ(progress.statuses.last(), QStringLiteral("Ready"));
    // What was committed before stays, and the load leaves no lock behind.
    EXPECT_EQ(names(), (QStringList{"R1", "R2", "R3"}));
    EXPECT_EQ(rowsSeen(), 3);
    // Another seat that does not wait at all can write at once, so no transaction was left open.
    OtherSeat writer({QStringLiteral("--wait-ms"), QStringLiteral("0"), QStringLiteral("--insert"), db.path(),
                      QStringLiteral("DesignData")},
                     "inserted");
    EXPECT_TRUE(writer.ready()) << writer.errors().toStdString();
}

// While a commit that the reading holds up waits in its open transaction, the file is locked for every seat and
// whatever this seat wrote would join the load's transaction: no other control's work runs then. At the pauses
// that do let it run, another seat begins to read at once, and a table made there stays whatever end the load
// comes to.
TEST_F(DesignLoadBesideAReader, NoOtherWorkRunsWhileAHeldUpCommitIsOpen)
{
    // The two cases differ in when the reader ends. In the first, the held-up commit gets through
    // at R7's pause and all eight rows stay. In the second it is still open at the end, and the
    // load falls back to the three rows committed earlier.
    const struct {
        const char* name;
        int readerEndsAt;
        LoadEnd end;
        int rows;
    } cases[] = {{"the reader ends as R7 is asked for", 7, LoadEnd::Completed, 8},
                 {"the reader outlasts the load", 0, LoadEnd::Failed, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removes the table of the previous round, as createTable would otherwise meet an existing
        // one.
        db.dropTable(QStringLiteral("Added"));
        progress = RecordingProgress();
        dialogs = ScriptedDialogs();
        QStringList refused;
        bool made = false;
        // R4's batch cannot be committed at R5's pause.
        const DesignLoadResult r = loadBesideAReader(c.readerEndsAt, {3, 4}, 8, [&] {
            {
                // Without any waiting, the other seat can begin to read only if this seat has no
                // lock on the file at that moment.
                OtherSeat other({QStringLiteral("--wait-ms"), QStringLiteral("0"), QStringLiteral("--read"),
                                 db.path(), QStringLiteral("Associations")},
                                "reading");
                if (!other.ready())
                    refused << QStringLiteral("pause %1").arg(progress.pauses);
            }
            // Made once. Had this run inside the load's open transaction, a failing load would
            // have taken the table away again.
            if (!made)
                made = db.createTable({QStringLiteral("Added"), standardLibraryFields()});
        });
        EXPECT_EQ(r.end, c.end);
        EXPECT_EQ(rowsSeen(), c.rows);
        EXPECT_EQ(refused, QStringList{});
        EXPECT_EQ(db.hasTable(QStringLiteral("Added")), made);
        // The work first runs once the held-up commit is through. In the second case that does not
        // happen, so the table is made exactly when the load completes.
        EXPECT_EQ(made, c.end == LoadEnd::Completed);
    }
}

TEST_F(DesignLoad, ASeventeenthVariantAndAnEleventhUserAttributeEndTheLoad)
{
    // One more than each limit: there are 16 variant columns and 10 for user attributes.
    Attrs variants, attributes;
    for (int i = 1; i <= 17; ++i)
        variants << qMakePair(QStringLiteral("stv_V%1").arg(i), QStringLiteral("Fit"));
    for (int i = 1; i <= 11; ++i)
        attributes << qMakePair(QStringLiteral("A%1").arg(i), QStringLiteral("x"));
    dialogs.acceptAllMessages();
    EXPECT_EQ(load(designOf({component("R1", "RES", 0, 0), component("R2", "RES", 0, 0, variants)})).end,
              LoadEnd::VariantLimit);
    expectOneMessage(dialogs, QStringLiteral("Maximum Variant count has been exceeded"),
                     QStringLiteral("Variant Count Error"), MessageIcon::Critical);
    // The seventeenth name is already in the list when the limit is noticed, but the component
    // that brought it gets no row.
    EXPECT_EQ(panel.variantList.size(), 17);
    EXPECT_EQ(names(), QStringList{"R1"});
    EXPECT_EQ(panel.caption, QStringLiteral("Load Design data"));
    EXPECT_FALSE(progress.visible());
    current.release();

    ScriptedDialogs fresh;
    dialogs = fresh;
    dialogs.acceptAllMessages();
    EXPECT_EQ(load(designOf({component("R1", "RES", 0, 0, attributes)})).end, LoadEnd::AttributeLimit);
    expectOneMessage(dialogs,
                     QStringLiteral("Sorry, the maximum Attribute count has been exceeded\n"
                                    "Please contact Brackwen for assistance"),
                     QStringLiteral("Attribute Count Limit Exceeded"), MessageIcon::Critical);
    // Eight fixed entries and eleven user attributes: here too the excess name is listed before
    // the load ends.
    EXPECT_EQ(panel.attribList.size(), 19);
    EXPECT_TRUE(names().isEmpty());
    EXPECT_EQ(panel.caption, QStringLiteral("Load Design data"));
    EXPECT_FALSE(progress.visible());
    EXPECT_FALSE(progress.busy());
    EXPECT_EQ(progress.statuses.last(), QStringLiteral("Ready"));
    EXPECT_FALSE(panel.outputEnabled.has_value());
}

// The cross-check and the library values.
class CrossCheck : public DesignLoad {
protected:
    // Two libraries hold the same part as "RES" and "res", and the same attribute as "Tolerance"
    // and "TOLERANCE", so a result shows both which library wins and whether case is ignored.
    // CAP#1 is in the first library alone, without a number or description.
    void SetUp() override
    {
        DesignLoad::SetUp();
        request.crossCheckParts = true;
        request.updateAttributes = true;
        addLibrary(QStringLiteral("First"), {"Tolerance", "Power"});
        addLibrary(QStringLiteral("Second"), {"TOLERANCE", "Maker"});
        addPart(QStringLiteral("First"), {{"Part_Name", "RES"}, {"Part_Number", "F-1"}, {"Description", "first"},
                                          {"Tolerance", "2%"}, {"Power", "0.1W"}});
        addPart(QStringLiteral("Second"), {{"Part_Name", "res"}, {"Part_Number", "S-1"}, {"Description", "second"},
                                           {"TOLERANCE", "5%"}});
        addPart(QStringLiteral("First"), {{"Part_Name", "CAP#1"}, {"Tolerance", "10%"}});
    }
};

TEST_F(CrossCheck, TheLastLibraryInOrderGivesTheFieldsAndItsAttributesAreTakenOver)
{
    // The values from Cadstar differ from those in both libraries, so the origin of a stored value
    // can be told from its text.
    const QJsonObject r1 = withPart(component("R1", "RES", 0, 0, Attrs{{"Tolerance", "1%"}, {"Colour", "brown"}}),
                                    "RES", "CAD-1", "cadstar");
    const QJsonObject c1 = withPart(component("C1", "CAP#1", 0, 0), "CAP#1", "CAD-2", "cadstar cap");
    const QJsonObject tp = component("TP1", "", 0, 0, Attrs{{"Colour", "red"}});
    dialogs.answerMessage(Answer::Yes);  // the no-part-name question
    EXPECT_EQ(load(designOf({r1, c1, tp})).end, LoadEnd::Completed);
    EXPECT_EQ(dialogs.shown().size(), 1u);
    // Second holds RES as "res": equality ignoring case, and the later library wins.
    EXPECT_EQ(cell("R1", "Part_Number").toString(), QStringLiteral("S-1"));
    EXPECT_EQ(cell("R1", "Description").toString(), QStringLiteral("second"));
    // TOLERANCE replaces the design's Tolerance; Maker (NULL in the library) is a new user attribute.
    // Power comes with CAP#1's record in First (NULL there), after R1's Maker.
    EXPECT_EQ(panel.attribList, (fixedEntries() + QStringList{"Tolerance", "Colour", "Maker", "Power"}));
    EXPECT_EQ(cell("R1", "UserAttrib0").toString(), QStringLiteral("5%"));
    EXPECT_EQ(cell("R1", "UserAttrib1").toString(), QStringLiteral("brown"));
    EXPECT_TRUE(cell("R1", "UserAttrib2").isNull());
    // "CAP#1" is found by equality: "#" is no wildcard. Its NULL part number gives " ", its NULL description
    // stays NULL.
    EXPECT_EQ(cell("C1", "Part_Number").toString(), QStringLiteral(" "));
    EXPECT_TRUE(cell("C1", "Description").isNull());
    EXPECT_EQ(cell("C1", "UserAttrib0").toString(), QStringLiteral("10%"));
    EXPECT_TRUE(cell("C1", "UserAttrib3").isNull());
    EXPECT_TRUE(cell("R1", "UserAttrib3").isNull());  // Power of First: only the library that holds R1 counts
    // The part-less component after a found one gets no library values.
    EXPECT_EQ(cell("TP1", "Part_Number").toString(), QStringLiteral(" "));
    // TP1 has no Tolerance in the design. A value here would have been carried over from the
    // component before it.
    EXPECT_TRUE(cell("TP1", "UserAttrib0").isNull());
    EXPECT_EQ(cell("TP1", "UserAttrib1").toString(), QStringLiteral("red"));
}

TEST_F(CrossCheck, AWildcardInADesignsPartNameMatchesNothingElse)
{
    // "CAP#?" would match "CAP#1" as a pattern.
    dialogs.answerMessage(Answer::No);
    // The part is reported as missing, and after No the number from the design is stored
    // unchanged.
    EXPECT_EQ(load(designOf({withPart(component("C1", "CAP#?", 0, 0), "CAP#?", "N", "D")})).end, LoadEnd::Completed);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Part CAP#?") + kNotInDatabase);
    EXPECT_EQ(cell("C1", "Part_Number").toString(), QStringLiteral("N"));
}

// The answers remembered for the load agree with the database's own equality, which folds the case of ASCII
// letters only: "Ärger" is not "ärger" there, whichever comes first.
TEST_F(CrossCheck, ARememberedAnswerIsTheAnswerTheDatabaseGives)
{
    // Just the lower-case spelling is in the library. The three components differ from it, or
    // agree with it, in the case of letters outside ASCII or inside it.
    addPart(QStringLiteral("First"), {{"Part_Name", QStringLiteral("ärger")}, {"Part_Number", "LIB-Ä"}});
    dialogs.answerMessage(Answer::No);  // "Ärger" is in no library
    const QJsonArray parts{withPart(component("X1", "Ärger", 0, 0), QStringLiteral("Ärger"), "CAD-X1", "x"),
                           withPart(component("X2", "ärger", 0, 0), QStringLiteral("ärger"), "CAD-X2", "x"),
                           withPart(component("X3", "ÄRGER", 0, 0), QStringLiteral("ÄRGER"), "CAD-X3", "x")};
    dialogs.answerMessage(Answer::No);  // nor "ÄRGER"
    EXPECT_EQ(load(designOf(parts)).end, LoadEnd::Completed);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("Part Ärger") + kNotInDatabase);
    EXPECT_EQ(dialogs.shown()[1].text, QStringLiteral("Part ÄRGER") + kNotInDatabase);
    EXPECT_EQ(cell("X1", "Part_Number").toString(), QStringLiteral("CAD-X1"));
    // X2 comes right after "Ärger" was found missing. If the remembered answer were looked up with
    // full case folding, it would wrongly count as missing too.
    EXPECT_EQ(cell("X2", "Part_Number").toString(), QStringLiteral("LIB-Ä"));
    EXPECT_EQ(cell("X3", "Part_Number").toString(), QStringLiteral("CAD-X3"));
}

TEST_F(CrossCheck, AMissingPartAsksForEachComponentNoKeepsCadstarsValuesYesStopsAndUpdatesLibraries)
{
    // Three components of one missing part: the first is answered No, the second Yes, and the
    // third must not be reached.
    const QJsonArray parts{withPart(component("L1", "IND", 0, 0), "IND", "CAD-L", "inductor"),
                           withPart(component("L2", "IND", 0, 0), "IND", "CAD-L", "inductor"),
                           withPart(component("L3", "IND", 0, 0), "IND", "CAD-L", "inductor")};
    dialogs.answerMessage(Answer::No);
    dialogs.answerMessage(Answer::Yes);
    WatchedDialogs watched(dialogs);
    int seenRows = -1;
    // Runs at each box, so seenRows ends up with the count from the second question. The separate
    // connection sees just what has been committed by then.
    watched.before = [&] {
        EngineDb other;
        ASSERT_TRUE(other.open(db.path()));
        auto q = other.query(QStringLiteral("SELECT COUNT(*) FROM DesignData"));
        seenRows = q && q->next() ? q->value(0).toInt() : -1;
    };
    TestCadstar cad(Via::InProcess, designOf(parts));
    const auto connect = [&cad] {
        // The optionals are read without a test because this design is open and has a name.
        cadstar::Design d = *cad.attach().GetCurrentDesign();
        return ConnectedDesign{true, d, *d.Name()};
    };
    const DesignLoadResult r = LoadDesignData(request, connect, db, current, watched, progress, panel);
    EXPECT_EQ(r.end, LoadEnd::UpdateLibraries);
    // L2 asks again although the same part was already found missing for L1; an earlier No does
    // not cover later components.
    ASSERT_EQ(dialogs.shown().size(), 2u);
    for (const ShownDialog& d : dialogs.shown()) {
        EXPECT_EQ(d.text, QStringLiteral("Part IND") + kNotInDatabase);
        EXPECT_EQ(d.title, QStringLiteral("Part not found in database"));
        EXPECT_EQ(d.buttons, MessageButtons::YesNo);
    }
    EXPECT_EQ(seenRows, 1);  // the row stored before the second question was committed before it showed
    // Yes ends the walk before L2 is stored.
    EXPECT_EQ(names(), QStringList{"L1"});
    EXPECT_EQ(cell("L1", "Part_Number").toString(), QStringLiteral("CAD-L"));
    EXPECT_EQ(cell("L1", "Description").toString(), QStringLiteral("inductor"));
    // The load asks the panel to update the libraries, once.
    EXPECT_EQ(panel.libraryUpdates, 1);
    EXPECT_EQ(progress.statuses.last(), QStringLiteral("Ready"));
    EXPECT_FALSE(panel.outputEnabled.has_value());
}

TEST_F(CrossCheck, AnotherSeatWritesAtOnceWhileAQuestionWaitsAndDuringEveryPause)
{
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE Other (x TEXT)")));
    // Another seat's one-row insert that does not wait at all.
    QStringList refused;
    // Zero waiting time makes the insert fail at once if the load has the file locked. Failures
    // are collected with the moment they happened, so one run shows where the load kept a lock.
    const auto otherSeatWrites = [&](const QString& when) {
        OtherSeat writer({QStringLiteral("--wait-ms"), QStringLiteral("0"), QStringLiteral("--insert"), db.path(),
                          QStringLiteral("Other")},
                         "inserted");
        if (!writer.ready())
            refused << when;
    };
    progress.onPause = [&] { otherSeatWrites(QStringLiteral("pause %1").arg(progress.pauses)); };
    WatchedDialogs watched(dialogs);
    watched.before = [&] { otherSeatWrites(QStringLiteral("question")); };
    dialogs.answerMessage(Answer::No);  // "Part not found in database": go on
    TestCadstar cad(Via::InProcess, designOf({component("R1", "RES", 0, 0), component("L1", "IND", 0, 0),
                                              component("R2", "RES", 0, 0)}));
    const auto connect = [&cad] {
        cadstar::Design d = *cad.attach().GetCurrentDesign();
        return ConnectedDesign{true, d, *d.Name()};
    };
    EXPECT_EQ(LoadDesignData(request, connect, db, current, watched, progress, panel).end, LoadEnd::Completed);
    EXPECT_EQ(titles(), QStringList{"Part not found in database"});
    EXPECT_EQ(refused, QStringList{});
    EXPECT_EQ(names(), (QStringList{"R1", "L1", "R2"}));
    auto q = db.query(QStringLiteral("SELECT COUNT(*) FROM Other"));
    ASSERT_TRUE(q && q->next());
    // Three pauses, one for each component, and one question make four inserts.
    EXPECT_EQ(q->value(0).toInt(), 4);
}

TEST_F(CrossCheck, UpdateWithoutCrossCheckTakesNoLibraryValue)
{
    // The update option stays on, which shows that it has no effect without the cross-check.
    request.crossCheckParts = false;
    EXPECT_EQ(load(designOf({withPart(component("R1", "RES", 0, 0), "RES", "CAD-1", "cadstar")})).end,
              LoadEnd::Completed);
    EXPECT_EQ(cell("R1", "Part_Number").toString(), QStringLiteral("CAD-1"));
    EXPECT_EQ(panel.attribList, fixedEntries());
}

TEST_F(CrossCheck, NoLibraryAttributeBeyondTheTenthReachesAnotherColumn)
{
    // Two names more than there are user attribute columns.
    QStringList many;
    for (int i = 1; i <= 12; ++i)
        many << QStringLiteral("L%1").arg(i);
    addLibrary(QStringLiteral("Wide"), many);
    QList<QPair<QString, QVariant>> fields{{"Part_Name", "WIDE"}};
    for (const QString& n : many)
        fields << qMakePair(n, QVariant(QStringLiteral("v") + n));
    addPart(QStringLiteral("Wide"), fields);
    const QJsonArray parts{component("U1", "WIDE", 0, 0), component("U2", "WIDE", 0, 0)};

    // A schematic passes the fields over the tenth.
    EXPECT_EQ(load(designOf(parts, 2)).end, LoadEnd::Completed);
    EXPECT_EQ(names(), (QStringList{"U1", "U2"}));
    EXPECT_EQ(panel.attribList, fixedEntries() + many.mid(0, 10));
    EXPECT_EQ(cell("U1", "UserAttrib9").toString(), QStringLiteral("vL10"));
    // L11 and L12 must not spill into other columns of the row, and Quantity and Cost stay empty.
    EXPECT_TRUE(cell("U1", "Quantity").isNull());
    EXPECT_TRUE(cell("U1", "Cost").isNull());
    EXPECT_TRUE(dialogs.shown().empty());
    current.release();

    // A PCB stores the row with the ten and ends with the general failure.
    dialogs.acceptAllMessages();
    EXPECT_EQ(load(designOf(parts, 1)).end, LoadEnd::Failed);
    expectOneMessage(dialogs, kGeneralFailure, QStringLiteral("OLE Access Error"), MessageIcon::Information);
    // U1 is stored with its ten attributes before the load ends, so U2 is missing.
    EXPECT_EQ(names(), QStringList{"U1"});
    EXPECT_TRUE(cell("U1", "Quantity").isNull());
    EXPECT_TRUE(cell("U1", "Cost").isNull());
    EXPECT_EQ(panel.attribList, fixedEntries() + many.mid(0, 10));
}

TEST_F(CrossCheck, DifferentAttributesOfOnePartAskOnceOkGoesOnCancelEnds)
{
    request.crossCheckParts = false;
    // R1 sets what RES is compared with. R2 agrees ignoring case, R3 is the first to differ and
    // raises the question, and R4 differs as well but does not ask again after OK. C1 is another
    // part and is not compared with RES.
    const QJsonArray parts{component("R1", "RES", 0, 0, Attrs{{"Value", "10k"}}),
                           component("R2", "res", 0, 0, Attrs{{"Value", "10K"}}),  // the same ignoring case
                           component("R3", "RES", 0, 0, Attrs{{"Value", "4k7"}}),
                           component("R4", "RES", 0, 0, Attrs{{"Value", "1k"}}),
                           component("C1", "CAP", 0, 0, Attrs{{"Value", "1n"}})};
    dialogs.answerMessage(Answer::Ok);
    EXPECT_EQ(load(designOf(parts)).end, LoadEnd::Completed);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, attributeVariantText(QStringLiteral("R3"), QStringLiteral("RES")));
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Attribute variant found"));
    EXPECT_EQ(dialogs.shown()[0].buttons, MessageButtons::OkCancel);
    EXPECT_EQ(names().size(), 5);
    current.release();

    ScriptedDialogs fresh;
    dialogs = fresh;
    dialogs.answerMessage(Answer::Cancel);
    // The completed load above set this to true; it is cleared so that the cancelled one can be
    // checked by itself.
    panel.outputEnabled.reset();
    EXPECT_EQ(load(designOf(parts)).end, LoadEnd::Answered);
    // R3 is in the table, so the question comes after the row of the differing component was
    // stored, and Cancel does not take it back.
    EXPECT_EQ(names(), (QStringList{"R1", "R2", "R3"}));
    EXPECT_FALSE(panel.outputEnabled.has_value());
    EXPECT_EQ(panel.libraryUpdates, 0);
}

// The sample designs against the sample parts library, as the README's demo loads them.
TEST_F(DesignLoad, TheSampleDesignsLoadAgainstTheSampleLibrary)
{
    const QDir samples(QDir::cleanPath(QStringLiteral(HEXLET_FIXTURES "/../../samples")));
    const QString demo = dir.file(QStringLiteral("demo.mdb"));
    QProcess make;
    // Builds the database with the project's own tool from the sample library, so this test
    // depends on that tool having been built.
    make.start(QStringLiteral(HEXLET_BUILD_DIR "/tools/hexlet-demodb"),
               {demo, samples.filePath(QStringLiteral("library/hexdemo.lib"))});
    ASSERT_TRUE(make.waitForFinished(60000));
    ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
    // Leaves the empty database that SetUp opened and goes on with the demo file.
    db.close();
    ASSERT_TRUE(db.open(demo));
    request.crossCheckParts = true;
    request.updateAttributes = true;
    request.libraries = QStringList{QStringLiteral("hexdemo")};

    // answers holds one answer for each box in titles, in the same order; a change in the order of
    // the questions would give an answer to the wrong one.
    struct Case {
        const char* file;
        QList<Answer> answers;
        QStringList titles;
        int rows;
    };
    // The board has a part that is missing from the library and answers No to go on without it.
    // The schematic has two appearances without a part name and no missing part.
    const Case cases[] = {
        {"designs/demo-board.json",
         {Answer::Yes, Answer::No, Answer::Ok},
         {"No Part Name", "Part not found in database", "Replaced New Line Characters"},
         13},
        {"designs/demo-schematic.json",
         {Answer::Yes, Answer::Yes, Answer::Ok},
         {"No Part Name", "No Part Name", "Replaced New Line Characters"},
         8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        QFile f(samples.filePath(QString::fromLatin1(c.file)));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ScriptedDialogs fresh;
        dialogs = fresh;
        for (Answer a : c.answers)
            dialogs.answerMessage(a);
        EXPECT_EQ(load(QJsonDocument::fromJson(f.readAll()).object()).end, LoadEnd::Completed);
        EXPECT_EQ(titles(), c.titles);
        EXPECT_EQ(names().size(), c.rows);
        // 18 is the eight fixed entries and the ten user attributes a design can have at most.
        EXPECT_LE(panel.attribList.size(), 18);
        EXPECT_EQ(panel.variantList, (QStringList{"Standard", "Economy"}));
        EXPECT_EQ(panel.outputEnabled, true);
        current.release();
    }
    // Looks at the schematic's rows, as that design was loaded last.
    EXPECT_EQ(cell("U1", "Part_Name").toString(), QStringLiteral("IC-LM358-SO8"));
}

TEST_F(DesignLoad, AHandlerDuringThePauseWritesThroughItsOwnGuard)
{
    ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE Other (x TEXT)")));
    // The guard can begin a transaction here because the load has none open during the pause. Work
    // started by other controls at that point is committed by itself and does not depend on how
    // the load ends.
    progress.onPause = [this] {
        TransactionGuard g(db);
        EXPECT_TRUE(g.begun());
        EXPECT_TRUE(db.exec(QStringLiteral("INSERT INTO Other VALUES ('seen')")));
        EXPECT_TRUE(g.commit());
    };
    EXPECT_EQ(load(designOf({component("R1", "RES", 0, 0), component("R2", "RES", 0, 0)})).end, LoadEnd::Completed);
    auto q = db.query(QStringLiteral("SELECT COUNT(*) FROM Other"));
    ASSERT_TRUE(q && q->next());
    // One insert for each of the two pauses.
    EXPECT_EQ(q->value(0).toInt(), 2);
    EXPECT_EQ(names().size(), 2);
}

}  // namespace
