// The "Load Design data" button in the main window: the load fills the panel's lists, "Stop" during the load,
// the panel switch and the window's close while it runs, the inconsistent-settings question and the library
// update after the cross-check asked to stop; the buttons that reopen the database, used during the load's pause,
// and a library just imported, which the cross-check goes through at once.

#include "cadstartesting.h"
#include "cadstar/connection.h"
#include "database/connectdatabase.h"
#include "database/librarytables.h"
#include "partslist/partslistpanel.h"
#include "shell/statuspanels.h"
#include "otherseat.h"
#include "testprogram.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace hexlet;
using namespace hexlet::test;

namespace {

using Attrs = QList<QPair<QString, QString>>;

const QString kInconsistent =
    QStringLiteral("Your Preferences are set to disable cross-checking and  attribute update.\n"
                   "\n"
                   "As this design contains Variants these settings may cause some parts to \n"
                   "be listed twice in the Parts List\n"
                   "Do you want to enable these options and reload design data now?");

QJsonObject designOf(const QJsonArray& components)
{
    QJsonObject d = testDesign();
    d.insert(QStringLiteral("components"), components);
    d.insert(QStringLiteral("selection"), QJsonArray());
    d.insert(QStringLiteral("name"), QStringLiteral("board.pcb"));
    return d;
}

QJsonArray fourResistors()
{
    QJsonArray out;
    for (int i = 1; i <= 4; ++i)
        out.append(component(QStringLiteral("R%1").arg(i), "RES", 0, 0,
                             Attrs{{QStringLiteral("stv_V%1").arg(i), "Fit"}, {"Tolerance", "1%"}}));
    return out;
}

QJsonArray resistors(int n)
{
    QJsonArray out;
    for (int i = 1; i <= n; ++i)
        out.append(component(QStringLiteral("R%1").arg(i), "RES", 0, 0, Attrs{{"Tolerance", "1%"}}));
    return out;
}

QStringList entries(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out << list->item(i)->text();
    return out;
}
QStringList entries(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

class LoadButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        p.state.DatabasePath = p.dir.newDatabase();
        {
            EngineDb db;
            EXPECT_TRUE(db.open(p.state.DatabasePath));
            EXPECT_TRUE(db.createTable({QStringLiteral("Caps"), standardLibraryFields()}));
        }
        p.state.DatabaseReady = true;
        ConnectDatabase(s);
        s.show();
        s.selectTab(Selector::TabPartsList);
        panel = s.findChild<PartsListPanel*>();
        ASSERT_NE(panel, nullptr);
        Selector::setCheckValue(s.chkCrossCheckParts, 0);
        Selector::setCheckValue(s.chkUpdateAttributes, 0);
    }
    void use(TestCadstar& cad)
    {
        ASSERT_TRUE(cad.running());
        p.cadstar().Attach = cad.attacher();
    }
    // Runs `action` at the load's pause once Cadstar was asked for the `n`-th component.
    void atComponent(TestCadstar& cad, int n, std::function<void()> action)
    {
        auto count = std::make_shared<int>(0);
        cad.model()->onRequest = [count, n, action](const cadstar::Request& r) {
            if (r.member == cadstar::Member::ListNext && ++*count == n)
                QTimer::singleShot(0, action);
        };
    }
    QVariant designData(const QString& sql)
    {
        auto q = p.state.EngineeringDb.query(sql);
        return q && q->next() ? q->value(0) : QVariant();
    }
    QPushButton* button(const char* name) { return s.findChild<QPushButton*>(QLatin1String(name)); }
    // The rows of `table` in the database `path` that another connection sees: what was committed.
    static int committedRows(const QString& path, const QString& table)
    {
        EngineDb other;
        other.setLockWaitMs(2000);
        EXPECT_TRUE(other.open(path));
        auto q = other.query(QStringLiteral("SELECT COUNT(*) FROM %1").arg(EngineDb::quoteIdentifier(table)));
        return q && q->next() ? q->value(0).toInt() : -1;
    }
    // Nothing of this seat is left holding the database `path`: no journal, and another process writes to it.
    static void expectFileFree(const QString& path)
    {
        EXPECT_FALSE(QFile::exists(path + QStringLiteral("-journal")));
        OtherSeat writer({QStringLiteral("--wait-ms"), QStringLiteral("2000"), QStringLiteral("--write"), path,
                          QStringLiteral("Caps"), QStringLiteral("1")},
                         "written");
        EXPECT_TRUE(writer.ready()) << writer.errors().toStdString();
        EXPECT_EQ(writer.finish(), 0);
        EXPECT_TRUE(writer.output().contains("committed\n"));
    }

    TestProgram p;
    Selector& s = p.window();
    PartsListPanel* panel = nullptr;
};

TEST_F(LoadButton, AClickLoadsTheDesignAndFillsTheLists)
{
    TestCadstar cad(Via::InProcess, designOf(fourResistors()));
    use(cad);
    s.OutList->setRowCount(3);
    s.OutList->setItem(1, 0, new QTableWidgetItem(QStringLiteral("Old")));
    p.dialogs.answerMessage(Answer::No);  // the inconsistent-settings question: variants, both boxes clear
    QTest::mouseClick(panel->btnLoadDesignData, Qt::LeftButton);
    // ResetFieldLists: the output list is one row of empty cells.
    ASSERT_EQ(s.OutList->rowCount(), 1);
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(!s.OutList->item(0, c) || s.OutList->item(0, c)->text().isEmpty()) << c;
    ASSERT_EQ(p.dialogs.shown().size(), 1u);
    EXPECT_EQ(p.dialogs.shown()[0].text, kInconsistent);
    EXPECT_EQ(p.dialogs.shown()[0].title, QStringLiteral("Caution: Inconsistent Settings Detected"));
    EXPECT_EQ(p.dialogs.shown()[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(entries(panel->AttribList).mid(8), QStringList{"Tolerance"});
    EXPECT_EQ(entries(s.VariantList), (QStringList{"V1", "V2", "V3", "V4"}));
    EXPECT_EQ(s.VariantList->currentText(), QStringLiteral("V4"));
    EXPECT_EQ(designData(QStringLiteral("SELECT COUNT(*) FROM DesignData")).toInt(), 4);
    EXPECT_EQ(panel->btnLoadDesignData->text(), QStringLiteral("Load Design data"));
    EXPECT_TRUE(panel->bntCreateBOM->isEnabled());
    EXPECT_TRUE(s.fraOutput->isEnabled());
    EXPECT_EQ(panel->txtBOMFileName->text(), p.cadstar().DesignPath.chopped(3) + QStringLiteral("bom"));  // Column
    EXPECT_EQ(s.SB2->panelText(1), QStringLiteral("Ready"));
    EXPECT_FALSE(s.PB2->isVisible());
}

// The load empties the output list to one row, then the settings file beside the design fills it again and chooses
// its variant.
TEST_F(LoadButton, TheSettingsFileBesideTheDesignFillsTheOutputList)
{
    TestCadstar cad(Via::InProcess, designOf(fourResistors()));
    use(cad);
    const QString design = cad.attach().GetCurrentDesign()->Name().value_or(QString());
    ASSERT_TRUE(design.endsWith(QLatin1String("board.pcb")));
    QFile golden(QStringLiteral(HEXLET_FIXTURES "/settings/golden.sts"));
    ASSERT_TRUE(golden.open(QIODevice::ReadOnly));
    QFile sts(design.chopped(3) + QStringLiteral("sts"));
    ASSERT_TRUE(sts.open(QIODevice::WriteOnly));
    sts.write(golden.readAll().replace("Selected=Low cost", "Selected=V2"));
    sts.close();
    p.dialogs.answerMessage(Answer::No);  // the inconsistent-settings question
    panel->btnLoadDesignData->click();
    EXPECT_EQ(p.dialogs.shown().size(), 1u);
    ASSERT_GE(s.OutList->rowCount(), 3);
    EXPECT_EQ(s.OutList->item(0, 2)->text(), QStringLiteral("Component_Name"));
    EXPECT_EQ(s.OutList->item(2, 0)->text(), QStringLiteral("Value (ohm)"));
    EXPECT_EQ(s.VariantList->currentText(), QStringLiteral("V2"));
    EXPECT_EQ(entries(s.VariantList), (QStringList{"V1", "V2", "V3", "V4"}));
}

TEST_F(LoadButton, YesToTheInconsistentSettingsQuestionTicksBothBoxesAndLoadsAgain)
{
    TestCadstar cad(Via::InProcess, designOf(fourResistors()));
    use(cad);
    p.dialogs.answerMessage(Answer::Yes);
    // The second load cross-checks: RES is in no library, and No goes on for each component.
    for (int i = 0; i < 4; ++i)
        p.dialogs.answerMessage(Answer::No);
    QTest::mouseClick(panel->btnLoadDesignData, Qt::LeftButton);
    EXPECT_EQ(p.dialogs.shown().size(), 5u);
    EXPECT_EQ(Selector::checkValue(s.chkCrossCheckParts), 1);
    EXPECT_EQ(Selector::checkValue(s.chkUpdateAttributes), 1);
    EXPECT_EQ(p.state.CrossCheckParts, 1);
    EXPECT_EQ(p.dialogs.shown()[1].title, QStringLiteral("Part not found in database"));
    EXPECT_TRUE(p.dialogs.allAnswersUsed());
}

// The question comes only when the design has variants, "None" is not ticked and both Preferences boxes are clear.
TEST_F(LoadButton, TheInconsistentSettingsQuestionNeedsVariantsNoneClearAndBothBoxesClear)
{
    ASSERT_TRUE(p.state.EngineeringDb.exec(QStringLiteral("INSERT INTO Caps (Part_Name) VALUES (?)"), {"RES"}));
    QJsonArray plain;
    for (int i = 1; i <= 2; ++i)
        plain.append(component(QStringLiteral("R%1").arg(i), "RES", 0, 0, Attrs{{"Tolerance", "1%"}}));
    struct Case {
        const char* name;
        bool variants, none, crossCheck, update, asked;
    };
    const Case cases[] = {
        {"all clear", true, false, false, false, true},
        {"None ticked", true, true, false, false, false},
        {"cross-check ticked", true, false, true, false, false},
        {"update ticked", true, false, false, true, false},
        {"no variants", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestCadstar cad(Via::InProcess, designOf(c.variants ? fourResistors() : plain));
        use(cad);
        Selector::setCheckValue(panel->chkAllVariants, c.none ? 1 : 0);
        Selector::setCheckValue(s.chkCrossCheckParts, c.crossCheck ? 1 : 0);
        Selector::setCheckValue(s.chkUpdateAttributes, c.update ? 1 : 0);
        p.dialogs = ScriptedDialogs();
        if (c.asked)
            p.dialogs.answerMessage(Answer::No);
        panel->btnLoadDesignData->click();
        EXPECT_EQ(p.dialogs.shown().size(), c.asked ? 1u : 0u);
        if (c.asked && !p.dialogs.shown().empty()) {
            EXPECT_EQ(p.dialogs.shown()[0].text, kInconsistent);
        }
        EXPECT_EQ(designData(QStringLiteral("SELECT COUNT(*) FROM DesignData")).toInt(), c.variants ? 4 : 2);
        // No answers no reload: the boxes stay as they were.
        EXPECT_EQ(Selector::checkValue(s.chkCrossCheckParts), c.crossCheck ? 1 : 0);
        p.state.CurrentRecordset.release();
    }
}

TEST_F(LoadButton, StopDuringTheLoadCancelsIt)
{
    TestCadstar cad(Via::InProcess, designOf(fourResistors()));
    use(cad);
    atComponent(cad, 3, [this] {
        EXPECT_EQ(panel->btnLoadDesignData->text(), QStringLiteral("Stop"));
        QTest::mouseClick(panel->btnLoadDesignData, Qt::LeftButton);
        EXPECT_EQ(s.SB2->panelText(1), QStringLiteral("Stopped"));
    });
    p.dialogs.answerMessage(Answer::Ok);  // "Loading of design data cancelled"
    p.dialogs.answerMessage(Answer::No);  // the inconsistent-settings question still comes
    QTest::mouseClick(panel->btnLoadDesignData, Qt::LeftButton);
    ASSERT_EQ(p.dialogs.shown().size(), 2u);
    EXPECT_EQ(p.dialogs.shown()[0].title, QStringLiteral("User Operation"));
    EXPECT_EQ(designData(QStringLiteral("SELECT COUNT(*) FROM DesignData")).toInt(), 2);
    EXPECT_FALSE(panel->bntCreateBOM->isEnabled());
    EXPECT_EQ(panel->btnLoadDesignData->text(), QStringLiteral("Load Design data"));
}

TEST_F(LoadButton, ASwitchToThePartsListDuringTheLoadKeepsItsListsAndWithAutoLoadStopsIt)
{
    Selector::setCheckValue(s.chkAutoLoadDesign, 1);
    TestCadstar cad(Via::InProcess, designOf(fourResistors()));
    use(cad);
    QStringList variantsAtSwitch;
    atComponent(cad, 3, [&] {
        s.selectTab(Selector::TabPartsList);
        variantsAtSwitch = entries(s.VariantList);
    });
    p.dialogs.answerMessage(Answer::Ok);  // cancelled
    p.dialogs.answerMessage(Answer::No);
    panel->btnLoadDesignData->click();
    EXPECT_EQ(variantsAtSwitch, (QStringList{"V1", "V2"}));
    EXPECT_EQ(entries(s.VariantList), (QStringList{"V1", "V2"}));
    EXPECT_EQ(entries(panel->AttribList).mid(8), QStringList{"Tolerance"});
    ASSERT_GE(p.dialogs.shown().size(), 1u);
    EXPECT_EQ(p.dialogs.shown()[0].text, QStringLiteral("Loading of design data cancelled"));
    // Without a running load the switch empties them as always.
    s.selectTab(Selector::TabSelector);
    Selector::setCheckValue(s.chkAutoLoadDesign, 0);
    s.selectTab(Selector::TabPartsList);
    EXPECT_EQ(s.VariantList->count(), 0);
}

TEST_F(LoadButton, WithAutoLoadTheSwitchToThePartsListLoadsTheDesign)
{
    Selector::setCheckValue(s.chkAutoLoadDesign, 1);
    TestCadstar cad(Via::InProcess, designOf(fourResistors()));
    use(cad);
    p.dialogs.answerMessage(Answer::No);  // the inconsistent-settings question
    s.selectTab(Selector::TabSelector);
    s.selectTab(Selector::TabPartsList);
    EXPECT_EQ(designData(QStringLiteral("SELECT COUNT(*) FROM DesignData")).toInt(), 4);
    EXPECT_EQ(entries(s.VariantList), (QStringList{"V1", "V2", "V3", "V4"}));
    EXPECT_EQ(panel->btnLoadDesignData->text(), QStringLiteral("Load Design data"));
}

TEST_F(LoadButton, ClosingTheWindowDuringTheLoadStopsItWithoutABox)
{
    TestCadstar cad(Via::InProcess, designOf(fourResistors()));
    use(cad);
    atComponent(cad, 2, [this] { s.close(); });
    panel->btnLoadDesignData->click();
    EXPECT_TRUE(p.dialogs.shown().empty());
    EXPECT_EQ(designData(QStringLiteral("SELECT COUNT(*) FROM DesignData")).toInt(), 1);
    EXPECT_FALSE(s.isVisible());
}

TEST_F(LoadButton, StoppingToUpdateLibrariesOpensTheLibraryFileChooser)
{
    Selector::setCheckValue(s.chkCrossCheckParts, 1);
    TestCadstar cad(Via::InProcess, designOf(fourResistors()));
    use(cad);
    p.dialogs.answerMessage(Answer::Yes);    // stop and update libraries
    p.dialogs.answerFile(std::nullopt);      // the library file chooser, cancelled: no update
    panel->btnLoadDesignData->click();
    ASSERT_EQ(p.dialogs.shown().size(), 2u);
    EXPECT_EQ(p.dialogs.shown()[0].title, QStringLiteral("Part not found in database"));
    EXPECT_EQ(p.dialogs.shown()[1].kind, ShownDialog::Kind::OpenFile);
    EXPECT_EQ(s.frontPanel(), s.fraDataIOForm);
    EXPECT_EQ(s.tabMain->tabText(s.tabMain->currentIndex()), QStringLiteral("Import/Export"));
    EXPECT_EQ(designData(QStringLiteral("SELECT COUNT(*) FROM DesignData")).toInt(), 0);
    EXPECT_EQ(panel->btnLoadDesignData->text(), QStringLiteral("Load Design data"));
    // A click on the Parts List tab brings its panel back.
    QTest::mouseClick(s.tabMain, Qt::LeftButton, {}, s.tabMain->tabRect(Selector::TabPartsList - 1).center());
    EXPECT_EQ(s.frontPanel(), s.fraBOM);
    EXPECT_EQ(s.tabMain->tabText(s.tabMain->currentIndex()), QStringLiteral("Parts List"));
}

// Each button that opens the database again, clicked during the load's pause on the Import/Export panel: the
// connection the load writes through stays (it serves the same file), the button's work is done, and the load
// goes on to its end. Nothing is left holding the file afterwards.
TEST_F(LoadButton, AReopenDuringThePauseKeepsTheLoadsConnection)
{
    const QString library = p.dir.file(QStringLiteral("Resistors.lib"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(HEXLET_FIXTURES "/libraries/Resistors.lib"), library));
    struct Case {
        const char* name;
        std::function<void()> click;
        std::function<void()> expect;
    };
    const Case cases[] = {
        {"Add new",
         [&] {
             s.findChild<QLineEdit*>(QStringLiteral("NewTableName"))->setText(QStringLiteral("Added"));
             QTest::mouseClick(button("AddNewTableButton"), Qt::LeftButton);
         },
         [&] {
             EXPECT_TRUE(entries(s.PartType).contains(QStringLiteral("Added")));
             EXPECT_EQ(committedRows(p.state.DatabasePath, QStringLiteral("Added")), 0);
         }},
        {"Delete library",
         [&] {
             s.TableListCombo->setCurrentIndex(s.TableListCombo->findText(QStringLiteral("Old")));
             p.dialogs.answerMessage(Answer::Yes);  // "Confirm deletion of database table 'Old'"
             QTest::mouseClick(button("btnDeleteTable"), Qt::LeftButton);
         },
         [&] {
             EXPECT_FALSE(entries(s.PartType).contains(QStringLiteral("Old")));
             EXPECT_FALSE(p.state.EngineeringDb.hasTable(QStringLiteral("Old")));
         }},
        {"Import new",
         [&] {
             p.dialogs.answerFile(library);
             QTest::mouseClick(s.ImportLibraryButton, Qt::LeftButton);
         },
         [&] {
             EXPECT_TRUE(entries(s.PartType).contains(QStringLiteral("Resistors")));
             EXPECT_EQ(committedRows(p.state.DatabasePath, QStringLiteral("Resistors")), 5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(p.state.EngineeringDb.createTable({QStringLiteral("Old"), standardLibraryFields()}));
        TestCadstar cad(Via::InProcess, designOf(resistors(8)));
        use(cad);
        atComponent(cad, 3, [&] {
            s.selectTab(Selector::TabImportExport);
            c.click();
        });
        p.dialogs = ScriptedDialogs();
        panel->btnLoadDesignData->click();
        EXPECT_TRUE(p.dialogs.allAnswersUsed());
        for (const ShownDialog& d : p.dialogs.shown())
            EXPECT_NE(d.title, QStringLiteral("OLE Access Error"));
        EXPECT_TRUE(panel->bntCreateBOM->isEnabled());
        EXPECT_EQ(panel->btnLoadDesignData->text(), QStringLiteral("Load Design data"));
        EXPECT_EQ(committedRows(p.state.DatabasePath, QStringLiteral("DesignData")), 8);
        c.expect();
        expectFileFree(p.state.DatabasePath);
        p.state.EngineeringDb.dropTable(QStringLiteral("Old"));
        s.selectTab(Selector::TabPartsList);
    }
}

// Another database chosen in Preferences during the pause, then "Add new": the database the load wrote to is
// closed under it, so the load keeps the rows it stored and ends through its failure message; the new database
// is open and listed, and nothing is left holding the old one.
TEST_F(LoadButton, AnotherDatabaseOpenedDuringThePauseEndsTheLoadWithItsRowsKept)
{
    const QString first = p.state.DatabasePath;
    const QString second = p.dir.newDatabase(QStringLiteral("second.mdb"));
    {
        EngineDb db;
        ASSERT_TRUE(db.open(second));
        ASSERT_TRUE(db.createTable({QStringLiteral("Theirs"), standardLibraryFields()}));
    }
    TestCadstar cad(Via::InProcess, designOf(resistors(8)));
    use(cad);
    atComponent(cad, 3, [&] {
        s.selectTab(Selector::TabPreferences);
        p.dialogs.answerFile(second);
        QTest::mouseClick(s.BrowseDatabaseName, Qt::LeftButton);
        s.selectTab(Selector::TabImportExport);
        s.findChild<QLineEdit*>(QStringLiteral("NewTableName"))->setText(QStringLiteral("Added"));
        QTest::mouseClick(button("AddNewTableButton"), Qt::LeftButton);
        p.dialogs.answerMessage(Answer::Ok);  // the load's failure message, once it goes on
    });
    panel->btnLoadDesignData->click();
    ASSERT_EQ(p.dialogs.messageTexts().size(), 1u);
    EXPECT_EQ(p.dialogs.shown().back().title, QStringLiteral("OLE Access Error"));
    EXPECT_TRUE(p.dialogs.allAnswersUsed());
    EXPECT_FALSE(panel->bntCreateBOM->isEnabled());
    EXPECT_EQ(panel->btnLoadDesignData->text(), QStringLiteral("Load Design data"));
    // The two components stored before the pause stay; "Add new" made its table where the database was open.
    EXPECT_EQ(committedRows(first, QStringLiteral("DesignData")), 2);
    EXPECT_EQ(committedRows(first, QStringLiteral("Added")), 0);
    EXPECT_EQ(QFileInfo(p.state.EngineeringDb.path()).canonicalFilePath(), QFileInfo(second).canonicalFilePath());
    EXPECT_EQ(entries(s.PartType), QStringList{"Theirs"});
    expectFileFree(first);
}

// A library imported now is one of the libraries the design load cross-checks and takes values from at once.
TEST_F(LoadButton, ALibraryJustImportedIsCrossCheckedAtOnce)
{
    const QString library = p.dir.file(QStringLiteral("Resistors.lib"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(HEXLET_FIXTURES "/libraries/Resistors.lib"), library));
    s.PartType->setCurrentRow(0);
    ASSERT_EQ(Selector::chosenText(s.PartType), QStringLiteral("Caps"));
    s.selectTab(Selector::TabImportExport);
    p.dialogs.answerFile(library);
    QTest::mouseClick(s.ImportLibraryButton, Qt::LeftButton);
    ASSERT_EQ(p.dialogs.messageTexts().size(), 0u);
    EXPECT_EQ(entries(s.PartType), (QStringList{"Caps", "Resistors"}));
    EXPECT_EQ(Selector::chosenText(s.PartType), QStringLiteral("Caps"));
    EXPECT_TRUE(entries(s.TableListCombo).contains(QStringLiteral("Resistors")));

    s.selectTab(Selector::TabPartsList);
    Selector::setCheckValue(s.chkCrossCheckParts, 1);
    Selector::setCheckValue(s.chkUpdateAttributes, 1);
    TestCadstar cad(Via::InProcess,
                    designOf(QJsonArray{component(QStringLiteral("R1"), "RES-10K-0805", 0, 0, Attrs{})}));
    use(cad);
    p.dialogs = ScriptedDialogs();  // "Part not found in database" would be a dialog nobody answers
    panel->btnLoadDesignData->click();
    EXPECT_TRUE(p.dialogs.shown().empty());
    EXPECT_EQ(designData(QStringLiteral("SELECT Part_Number FROM DesignData")).toString(), QStringLiteral("RC0805-10K"));
}

}  // namespace
