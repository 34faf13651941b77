// The README's own road on the demo: the demo database made by hexlet-demodb from the sample library, a sample
// design served by the Cadstar, "Load Design data", ">> Add all", a variant, "Create Parts List". Every reference
// is listed once, the lines' quantities add up to the part count summary and their item costs to the cost
// summary, and no message comes that the README does not name.

#include "database/connectdatabase.h"
#include "partslist/partslistpanel.h"
#include "standin-model/inprocesscadstar.h"
#include "testprogram.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace hexlet;
using namespace hexlet::test;

namespace {

const QDir kSamples(QDir::cleanPath(QStringLiteral(HEXLET_FIXTURES "/../../samples")));

// The fields of one CSV line, quoted fields unquoted.
QStringList csvFields(const QString& line)
{
    QStringList out;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == u'"' && i + 1 < line.size() && line[i + 1] == u'"')
                field += c, ++i;
            else if (c == u'"')
                quoted = false;
            else
                field += c;
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            out << field;
            field.clear();
        } else {
            field += c;
        }
    }
    out << field;
    return out;
}

double number(QString text)
{
    return text.replace(QLocale::system().decimalPoint(), QStringLiteral(".")).trimmed().toDouble();
}

struct DemoRun {
    const char* design;
    const char* variant;
    QList<Answer> loadAnswers;  // TP1 has no part name; the trimmer is in no library; J1's line feed
    QStringList loadTitles;     // the boxes of the design load, which the README names
    QStringList references;     // the components the variant fits, in any order
};

const QStringList kBoardLoad{"No Part Name", "Part not found in database", "Replaced New Line Characters"};
// The schematic's U1 has a gate without a part name.
const QStringList kSchematicLoad{"No Part Name", "No Part Name", "Replaced New Line Characters"};

void PrintTo(const DemoRun& run, std::ostream* os) { *os << run.design << " " << run.variant; }

class DemoProgram : public ::testing::Test {
protected:
    // The demo folder as scripts/run.sh makes it, and the program started on it.
    void SetUp() override
    {
        p.state.DatabasePath = p.dir.file(QStringLiteral("bwhex.mdb"));
        QProcess make;
        make.start(QStringLiteral(HEXLET_DEMODB),
                   {p.state.DatabasePath, kSamples.filePath(QStringLiteral("library/hexdemo.lib"))});
        ASSERT_TRUE(make.waitForFinished(60000));
        ASSERT_EQ(make.exitCode(), 0) << make.readAllStandardError().toStdString();
        p.state.DatabaseReady = true;
        ConnectDatabase(s);
        s.show();
        s.selectTab(Selector::TabPartsList);
        ASSERT_NE(panel, nullptr);
    }

    // "Load Design data" on the sample design `file` (without its variants when `variants` is false), the load's
    // questions answered by `answers`; the titles of the boxes it showed.
    QStringList loadDesign(const char* file, const QList<Answer>& answers, bool variants = true)
    {
        QFile f(kSamples.filePath(QStringLiteral("designs/") + QLatin1String(file)));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QString why;
        std::optional<cadstar::DesignModel> model =
            cadstar::DesignModel::fromJson(f.readAll(), p.dir.path(), &why);  // the list goes beside it
        EXPECT_TRUE(model) << why.toStdString();
        if (!model)
            return {};
        if (!variants)
            for (cadstar::DesignComponent& c : model->components)
                if (c.attributes)
                    std::erase_if(*c.attributes, [](const cadstar::DesignAttribute& a) {
                        return a.name.startsWith(QLatin1String("stv_"), Qt::CaseInsensitive);
                    });
        auto shared = std::make_shared<cadstar::DesignModel>(std::move(*model));
        p.cadstar().Attach = [shared] { return cadstar::inProcessCadstar(shared); };
        const size_t before = p.dialogs.shown().size();
        for (Answer a : answers)
            p.dialogs.answerMessage(a);
        QTest::mouseClick(panel->btnLoadDesignData, Qt::LeftButton);
        EXPECT_TRUE(p.dialogs.allAnswersUsed());
        QStringList titles;
        for (size_t i = before; i < p.dialogs.shown().size(); ++i)
            titles << p.dialogs.shown()[i].title;
        return titles;
    }

    TestProgram p;
    Selector& s = p.window();
    PartsListPanel* panel = s.findChild<PartsListPanel*>();
};

class Demo : public DemoProgram, public ::testing::WithParamInterface<DemoRun> {
protected:
    // The design loaded, every field listed, the variant chosen, both summaries ticked; the file's lines.
    QStringList createPartsList(const DemoRun& run, bool csv)
    {
        EXPECT_EQ(loadDesign(run.design, run.loadAnswers), run.loadTitles);
        EXPECT_TRUE(panel->bntCreateBOM->isEnabled());
        loadMessages = p.dialogs.shown().size();

        QTest::mouseClick(panel->bntAddAll, Qt::LeftButton);
        s.VariantList->setCurrentIndex(s.VariantList->findText(QLatin1String(run.variant)));
        if (csv)
            panel->BOMFormat[0]->setChecked(true);
        panel->chkQuantitySum->setChecked(true);
        panel->chkCostSum->setChecked(true);
        QTest::mouseClick(panel->bntCreateBOM, Qt::LeftButton);
        QFile out(panel->txtBOMFileName->text());
        EXPECT_TRUE(out.open(QIODevice::ReadOnly));
        return QString::fromUtf8(out.readAll()).split(QStringLiteral("\r\n"));
    }

    // The messages "Create Parts List" showed.
    std::vector<QString> runMessages() const
    {
        std::vector<QString> out;
        for (size_t i = loadMessages; i < p.dialogs.shown().size(); ++i)
            out.push_back(p.dialogs.shown()[i].title + QStringLiteral(": ") + p.dialogs.shown()[i].text);
        return out;
    }

    size_t loadMessages = 0;
};

// The value at column 35 of the summary line that starts with `label`.
double summary(const QStringList& lines, const QString& label)
{
    for (const QString& l : lines)
        if (l.startsWith(label))
            return number(l.mid(34));
    ADD_FAILURE() << "no summary line " << label.toStdString();
    return -1;
}

TEST_P(Demo, EveryReferenceOnceAndTheLinesAddUpToTheSummaries)
{
    const DemoRun& run = GetParam();
    const QStringList lines = createPartsList(run, true);
    EXPECT_EQ(runMessages(), std::vector<QString>{});

    // The heading line names the columns; the item lines follow it up to the empty line before the trailer.
    qsizetype heading = 0;
    while (heading < lines.size() && !lines[heading].startsWith(QLatin1String("Item,")))
        ++heading;
    ASSERT_LT(heading, lines.size()) << lines.join(u'\n').toStdString();
    const QStringList columns = csvFields(lines[heading]);
    const qsizetype refs = columns.indexOf(QStringLiteral("Component_Name"));
    const qsizetype quantity = columns.indexOf(QStringLiteral("Quantity"));
    const qsizetype itemCost = columns.indexOf(QStringLiteral("Item_Cost"));
    ASSERT_TRUE(refs > 0 && quantity > 0 && itemCost > 0);
    QStringList listed;
    qint64 quantities = 0;
    double costs = 0;
    for (qsizetype i = heading + 1; i < lines.size() && !lines[i].isEmpty(); ++i) {
        const QStringList f = csvFields(lines[i]);
        ASSERT_EQ(f.size(), columns.size()) << lines[i].toStdString();
        if (!f[refs].isEmpty())
            listed << f[refs].split(u' ');
        quantities += f[quantity].toLongLong();
        costs += number(f[itemCost]);
    }
    listed.sort();
    QStringList expected = run.references;
    expected.sort();
    EXPECT_EQ(listed, expected);
    EXPECT_EQ(quantities, qint64(summary(lines, QStringLiteral("Total number of all Parts"))));
    EXPECT_NEAR(costs, summary(lines, QStringLiteral("Total cost of all Parts")), 1e-9);
    EXPECT_GT(costs, 0);
}

INSTANTIATE_TEST_SUITE_P(
    SampleDesigns, Demo,
    ::testing::Values(
        DemoRun{"demo-board.json", "Economy", {Answer::Yes, Answer::No, Answer::Ok}, kBoardLoad,
                {"R1", "R3", "C1", "C2", "U1", "J1", "D2", "TP1"}},
        DemoRun{"demo-board.json", "Standard", {Answer::Yes, Answer::No, Answer::Ok}, kBoardLoad,
                {"R1", "R2", "R3", "R4", "C1", "C2", "U1", "U2", "J1", "D1", "D2", "TP1", "VR1"}},
        DemoRun{"demo-schematic.json", "Economy", {Answer::Yes, Answer::Yes, Answer::Ok}, kSchematicLoad,
                {"R1", "R2", "U1", "J1", "TP1"}},
        DemoRun{"demo-schematic.json", "Standard", {Answer::Yes, Answer::Yes, Answer::Ok}, kSchematicLoad,
                {"R1", "R2", "C1", "U1", "U2", "D1", "J1", "TP1"}}),
    [](const ::testing::TestParamInfo<DemoRun>& info) {
        return QString::fromLatin1(info.param.design).section(u'.', 0, 0).remove(u'-').toStdString()
               + info.param.variant;
    });

// The lines of a list as the README shows them: without their trailing spaces, and the design's name, the date and
// the time, which are the run's own, left out.
QStringList comparable(QStringList lines)
{
    while (!lines.isEmpty() && lines.last().trimmed().isEmpty())
        lines.removeLast();
    for (QString& l : lines) {
        while (l.endsWith(u' '))
            l.chop(1);
        for (const char* label : {"Design Name:", "Date:", "Time:"})
            if (l.startsWith(QLatin1String(label)))
                l = QLatin1String(label);
    }
    return lines;
}

// The example list of the README: the block indented by eight spaces after the words that introduce it.
QStringList readmeExample()
{
    QFile f(QStringLiteral(HEXLET_FIXTURES "/../../README.md"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
    qsizetype i = 0;
    while (i < lines.size() && !lines[i].contains(QLatin1String("give this list")))
        ++i;
    while (i < lines.size() && !lines[i].startsWith(QString(8, u' ')))
        ++i;
    QStringList block;
    for (; i < lines.size() && (lines[i].trimmed().isEmpty() || lines[i].startsWith(QString(8, u' '))); ++i)
        block << lines[i].mid(8);
    while (!block.isEmpty() && block.first().trimmed().isEmpty())
        block.removeFirst();
    return comparable(block);
}

// The README's path word for word: the list it shows is the demo's own.
TEST_F(DemoProgram, TheReadmesExampleIsTheDemosOwnList)
{
    EXPECT_EQ(loadDesign("demo-board.json", {Answer::Yes, Answer::No, Answer::Ok}), kBoardLoad);
    const size_t loaded = p.dialogs.shown().size();
    QTest::mouseClick(panel->bntAddAll, Qt::LeftButton);
    s.VariantList->setCurrentIndex(s.VariantList->findText(QStringLiteral("Economy")));
    QTest::mouseClick(panel->bntCreateBOM, Qt::LeftButton);
    EXPECT_EQ(p.dialogs.shown().size(), loaded);
    QFile out(panel->txtBOMFileName->text());
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    const QStringList list = comparable(QString::fromUtf8(out.readAll()).split(QStringLiteral("\r\n")));
    EXPECT_EQ(readmeExample(), list) << list.join(u'\n').toStdString();
}

// The panel switch empties the variant list and the output list; a list made then would list every component, the
// not-fitted ones too, with no variant named. "Create Parts List" waits for the next design load.
TEST_F(DemoProgram, AfterThePanelSwitchEmptiedAVariantDesignsListsCreatePartsListWaitsForALoad)
{
    const QList<Answer> answers{Answer::Yes, Answer::No, Answer::Ok};
    loadDesign("demo-board.json", answers);
    ASSERT_TRUE(panel->bntCreateBOM->isEnabled());
    s.selectTab(Selector::TabSelector);
    s.selectTab(Selector::TabPartsList);
    EXPECT_EQ(s.VariantList->count(), 0);
    EXPECT_FALSE(panel->bntCreateBOM->isEnabled());
    QTest::mouseClick(panel->bntAddAll, Qt::LeftButton);
    s.VariantList->setEditText(QStringLiteral("Economy"));
    EXPECT_FALSE(panel->bntCreateBOM->isEnabled());
    loadDesign("demo-board.json", answers);
    EXPECT_TRUE(panel->bntCreateBOM->isEnabled());

    // A design without variants lists the same with the lists emptied: the button stays.
    loadDesign("demo-board.json", answers, false);
    ASSERT_EQ(s.VariantList->count(), 0);
    ASSERT_TRUE(panel->bntCreateBOM->isEnabled());
    s.selectTab(Selector::TabSelector);
    s.selectTab(Selector::TabPartsList);
    EXPECT_TRUE(panel->bntCreateBOM->isEnabled());
}

}  // namespace
