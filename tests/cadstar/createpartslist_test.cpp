// One whole road through the window and the stand-in Cadstar's socket: "Load Design data" reads the design, then
// "Create Parts List" writes its Parts List and shows it in the text editor.

#include "cadstartesting.h"
#include "database/connectdatabase.h"
#include "database/librarytables.h"
#include "partslist/partslistpanel.h"
#include "shell/statuspanels.h"
#include "testprogram.h"

#include <QCheckBox>
#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

using namespace hexlet;
using namespace hexlet::test;

namespace {

TEST(CreatePartsListThroughTheStandIn, LoadDesignDataThenCreatePartsListWritesTheDesignsList)
{
    TestProgram p;
    p.state.DatabasePath = p.dir.newDatabase();
    {
        // This connection lives in its own block, so it is gone before the program opens the same
        // file.
        EngineDb db;
        ASSERT_TRUE(db.open(p.state.DatabasePath));
        ASSERT_TRUE(db.createTable({QStringLiteral("Passives"), standardLibraryFields()}));
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Passives (Part_Name, Part_Number, Description, Comp, "
                                           "Comp_Alternate, Cost1) VALUES (?, ?, ?, ?, ?, ?)"),
                            {QStringLiteral("RES-10K-0805"), QStringLiteral("RC0805-10K"),
                             QStringLiteral("Resistor 10k"), QStringLiteral("0805"), QStringLiteral("0805_HD"), 0.05}));
        // The association is what later puts a LABEL line, without a component name, in front of
        // R1's line in the list.
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Associations (Part_Name, Comp, Comp_Alternate, "
                                           "Associate_Part_Name, Quantity) VALUES ('RES-10K-0805', '0805', "
                                           "'0805_HD', 'LABEL', 2)")));
    }
    p.state.DatabaseReady = true;
    Selector& s = p.window();
    ConnectDatabase(s);
    s.show();
    s.selectTab(Selector::TabPartsList);
    auto* panel = s.findChild<PartsListPanel*>();
    ASSERT_NE(panel, nullptr);
    // With the cross-check off, CAP-100N-0603, which is not in the library table, raises no
    // question; the load then asks just the one that is answered below.
    Selector::setCheckValue(s.chkCrossCheckParts, 0);
    Selector::setCheckValue(s.chkUpdateAttributes, 0);

    QJsonObject design = testDesign();
    QJsonArray components = design.value(QStringLiteral("components")).toArray();
    // Relies on TP1 being the last component of the default test design.
    components.removeLast();  // TP1, which has no part
    design.insert(QStringLiteral("components"), components);
    design.insert(QStringLiteral("name"), p.dir.file(QStringLiteral("board.pcb")));  // the list goes beside it
    TestCadstar cad(Via::Socket, design);
    ASSERT_TRUE(cad.running());
    p.cadstar().Attach = cad.attacher();
    p.dialogs.answerMessage(Answer::No);  // the inconsistent-settings question: the design has a variant
    // The click returns when the load has ended, so the button's state can be tested straight
    // away.
    QTest::mouseClick(panel->btnLoadDesignData, Qt::LeftButton);
    ASSERT_TRUE(panel->bntCreateBOM->isEnabled());

    QTest::mouseClick(panel->bntAddAll, Qt::LeftButton);
    // Cuts the output columns to three, which keeps the expected text below short and fixed.
    s.OutList->setRowCount(3);  // Component_Name, Part_Name, Part_Number
    // Date and time would make the file differ from run to run, and the exact comparison would
    // fail.
    panel->chkDate->setChecked(false);
    panel->chkTime->setChecked(false);
    panel->chkItemNumber->setChecked(false);
    panel->chkAllVariants->setChecked(true);
    // Read before the output is made; the load proposed this name from the design's path.
    const QString file = panel->txtBOMFileName->text();
    ASSERT_FALSE(file.isEmpty());
    QTest::mouseClick(panel->bntCreateBOM, Qt::LeftButton);

    // Counts the boxes of load and output together: the settings question is the single one.
    ASSERT_EQ(p.dialogs.shown().size(), 1u) << p.dialogs.shown().back().title.toStdString();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Compared byte for byte, including the CRLF line ends and the blanks that pad the columns.
    // The part number stays blank for parts that have none.
    EXPECT_EQ(QString::fromUtf8(f.readAll()),
              QStringLiteral("Design Name:       ") + p.cadstar().DesignPath
                  + QStringLiteral("\r\n"
                                   "Design Variant:    All\r\n"
                                   "Component_Name  Part_Name       Part_Number      \r\n"
                                   "C1              CAP-100N-0603                    \r\n"
                                   "                LABEL                            \r\n"
                                   "R1              RES-10K-0805    RC0805-10K       \r\n"));
    // The test's launcher records the start of the editor, and the list file is its one argument.
    ASSERT_EQ(p.launcher.launches.size(), 1u);
    EXPECT_EQ(p.launcher.launches[0].arguments, QStringList{file});
    EXPECT_EQ(s.SB2->panelText(1), QStringLiteral("Ready"));
    // The progress bar must be hidden again once the list is written.
    EXPECT_FALSE(s.PB2->isVisible());
}

}  // namespace
