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

class Demo : public ::testing::TestWithParam<DemoRun> {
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

    // The design loaded, every field listed, the variant chosen, both summaries ticked; the file's lines.
    QStringList createPartsList(const DemoRun& run, bool csv)
    {
        QFile f(kSamples.filePath(QStringLiteral("designs/") + QLatin1String(run.design)));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QString why;
        std::optional<cadstar::DesignModel> model = cadstar::DesignModel::fromJson(f.readAll(), p.dir.path(), &why);  // the list goes beside it
        EXPECT_TRUE(model) << why.toStdString();
        if (!model)
            return {};
        auto shared = std::make_shared<cadstar::DesignModel>(std::move(*model));
        p.cadstar().Attach = [shared] { return cadstar::inProcessCadstar(shared); };
        for (Answer a : run.loadAnswers)
            p.dialogs.answerMessage(a);
        QTest::mouseClick(panel->btnLoadDesignData, Qt::LeftButton);
        EXPECT_TRUE(p.dialogs.allAnswersUsed());
        QStringList titles;
        for (const ShownDialog& d : p.dialogs.shown())
            titles << d.title;
        EXPECT_EQ(titles, run.loadTitles);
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

    TestProgram p;
    Selector& s = p.window();
    PartsListPanel* panel = s.findChild<PartsListPanel*>();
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

}  // namespace
