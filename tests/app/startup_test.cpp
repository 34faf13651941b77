// Start-up, the panel switch, help and the end of the program, through the real main window.

#include "database/connectdatabase.h"
#include "database/librarytables.h"
#include "platform/twips.h"
#include "controlvalues.h"
#include "testprogram.h"
#include "widgetitems.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <csignal>

using namespace hexlet;
using namespace hexlet::test;

namespace {

// Compared whole, line break included, by the tests for an emptied database line, an unreadable
// control file and a bad database folder. All three end without a usable database and so with this
// text.
const QString kNotRead = QStringLiteral(
    "The Database file name was not read from control file. Please check the\n"
    "'Database file' setup in Preferences then close and restart the program");

// A database holding Associations and the given tables (each a library table of the standard fields, plus
// `extra` text fields).
QString databaseWith(const TestFolder& dir, const QList<QPair<QString, int>>& tables,
                     const QString& name = QStringLiteral("bwhex.mdb"))
{
    const QString path = dir.newDatabase(name);
    EngineDb db;
    // EXPECT is used because ASSERT needs a function that returns void. A failure is still
    // reported, but the path is returned all the same.
    EXPECT_TRUE(db.open(path));
    for (const auto& [table, extra] : tables) {
        // With `extra` = 2 the table gets the standard fields, then Attr0 and Attr1; with 0 it is
        // a plain library table.
        TableDef def{table, standardLibraryFields()};
        for (int i = 0; i < extra; ++i)
            def.fields.append({QStringLiteral("Attr%1").arg(i), FieldType::Text});
        EXPECT_TRUE(db.createTable(def)) << table.toStdString();
    }
    return path;
}

void clickTab(Selector& s, int tab)
{
    QTabBar* bar = s.tabMain;
    // Tabs are counted from 1 here and from 0 in QTabBar, so tab 1 is clicked in the rectangle of
    // index 0. A real click makes the switch run as it does for a user, including the write of the
    // control file.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab - 1).center());
}

}  // namespace

TEST(StartUp, FirstStartCreatesTheControlFileAndShowsThePartsList)
{
    TestProgram p;
    // The database must be there before start(), because start-up opens it but does not make it.
    // Without it the check for no messages would fail.
    databaseWith(p.dir, {{QStringLiteral("Resistors"), 1}});
    Selector& s = p.start();

    EXPECT_TRUE(p.dialogs.shown().empty());
    const QStringList lines = p.controlLines();
    // The text after the last line ending counts as an empty 76th entry. Tests that write these
    // lines back drop it first.
    ASSERT_EQ(lines.size(), 76);  // 75 lines, each ended by CR LF
    EXPECT_EQ(lines[0], QStringLiteral("Control file for Brackwen Hexlet version 2.2.0"));
    EXPECT_EQ(lines[4], QStringLiteral("DBName=") + p.folder.filePath(QStringLiteral("bwhex.mdb")));
    EXPECT_EQ(lines[25], QStringLiteral("Editor=xdg-open"));
    EXPECT_EQ(lines[48], QStringLiteral("User="));
    EXPECT_EQ(lines[74], QStringLiteral("EndOfFile"));

    EXPECT_TRUE(p.state.DatabaseReady);
    EXPECT_EQ(items(s.PartType), QStringList{QStringLiteral("Resistors")});
    EXPECT_EQ(s.frontPanel(), s.fraBOM);
    EXPECT_EQ(s.tabMain->currentIndex(), 0);
    EXPECT_EQ(p.state.HelpTopic, 2);
    EXPECT_EQ(s.windowTitle(), QStringLiteral("Brackwen Hexlet Version 2.2.0     ") + makerWebAddress());
    // Leaving the user name to its default makes the Parts List panel take "User".
    EXPECT_EQ(s.UserName->text(), QStringLiteral("Single"));
}

TEST(StartUp, NewDatabaseFromTheToolStartsWithoutAMessage)
{
    TestProgram p;
    QProcess tool;
    // The tool makes the file under the name that a first start puts into its control file, so no
    // setting has to be changed before start().
    tool.start(QStringLiteral(HEXLET_NEWDB), {p.dir.file(QStringLiteral("bwhex.mdb"))});
    // The exit code means something only once the process has ended, so a timeout must stop the
    // test here.
    ASSERT_TRUE(tool.waitForFinished(30000));
    ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();

    Selector& s = p.start();
    EXPECT_TRUE(p.dialogs.shown().empty());
    EXPECT_TRUE(p.state.DatabaseReady);
    EXPECT_EQ(s.PartType->count(), 0);
    // The database is open but holds no library table. That alone gives no message on this panel,
    // unlike a database that could not be opened.
    clickTab(s, Selector::TabImportExport);
    EXPECT_TRUE(p.dialogs.shown().empty());
    EXPECT_EQ(s.TableListCombo->count(), 0);
}

TEST(StartUp, MissingDatabaseIsReportedAndTheProgramRunsOn)
{
    TestProgram p;
    p.dialogs.acceptAllMessages();
    Selector& s = p.start();
    // The whole list is compared, so a second message during start-up would fail the test as well.
    EXPECT_EQ(p.dialogs.messageTexts(), std::vector<QString>{QStringLiteral("Could not connect to Engineering database")});
    EXPECT_EQ(p.dialogs.shown()[0].title, QStringLiteral("File Access Error"));
    EXPECT_EQ(p.dialogs.shown()[0].icon, MessageIcon::Critical);
    EXPECT_FALSE(p.state.DatabaseReady);
    EXPECT_EQ(s.PartType->count(), 0);
    EXPECT_EQ(s.frontPanel(), s.fraBOM);
    // Opening never creates the database file.
    EXPECT_FALSE(p.dir.exists(QStringLiteral("bwhex.mdb")));

    // The Import/Export panel then finds no tables to list.
    p.dialogs.clear();
    // The messages of start-up were cleared before this click, so the count of one below is for
    // the panel switch alone.
    clickTab(s, Selector::TabImportExport);
    ASSERT_EQ(p.dialogs.shown().size(), 1u);
    EXPECT_EQ(p.dialogs.shown()[0].text, QStringLiteral("No database tables found, please check that the Database\n"
                                                          "has been selected and that the network path is accessible"));
    EXPECT_EQ(p.dialogs.shown()[0].title, QStringLiteral("Database Access Error"));
    EXPECT_EQ(s.TableListCombo->count(), 0);
}

TEST(StartUp, SecondInstanceIsWarnedAboutAndStartUpGoesOn)
{
    TestProgram p(/*otherInstance=*/true);
    databaseWith(p.dir, {{QStringLiteral("Caps"), 0}});
    p.dialogs.answerMessage(Answer::Ok);
    Selector& s = p.start();
    ASSERT_EQ(p.dialogs.shown().size(), 1u);
    EXPECT_EQ(p.dialogs.shown()[0].text, QStringLiteral("A previous instance of Hexlet is already running"));
    EXPECT_EQ(p.dialogs.shown()[0].title, QStringLiteral("Application Warning"));
    EXPECT_EQ(p.dialogs.shown()[0].icon, MessageIcon::Information);
    // The filled list shows that start-up went on to open the database after the warning was
    // answered.
    EXPECT_EQ(items(s.PartType), QStringList{QStringLiteral("Caps")});
}

TEST(StartUp, EmptyDatabaseLineGivesTheNotReadMessage)
{
    TestProgram p;
    {
        TestProgram writer;  // a control file as the program writes it, then the database line emptied
        writer.window();
        // The writer has no database, so its own start shows a message that has to be answered.
        // Its dialogs are separate from those of `p` and do not count in the checks below.
        writer.dialogs.acceptAllMessages();
        writer.start();
        QStringList lines = writer.controlLines();
        // Drops the empty entry after the last line ending, which leaves the 75 real lines.
        lines.removeLast();
        // Index 4 is the database line, as the first start test checks. The other lines stay
        // valid, so the message can only come from the missing name.
        lines[4] = QStringLiteral("DBName=");
        p.writeControlFile(lines);
    }
    p.dialogs.answerMessage(Answer::Ok);
    Selector& s = p.start();
    ASSERT_EQ(p.dialogs.shown().size(), 1u);
    EXPECT_EQ(p.dialogs.shown()[0].text, kNotRead);
    EXPECT_EQ(p.dialogs.shown()[0].title, QStringLiteral("Database Access Error"));
    EXPECT_FALSE(p.state.EngineeringDb.isOpen());
    EXPECT_EQ(s.frontPanel(), s.fraBOM);
}

TEST(StartUp, UnreadableControlFileIsReportedThenTheNotReadMessage)
{
    TestProgram p;
    // The database section takes the last line, so the read that ends the pass finds the end of the file.
    p.writeControlFile({QStringLiteral("Control file"), QStringLiteral("[DatabaseName]"), QStringLiteral("DBName=/x.mdb")});
    // One answer for each of the two messages: first the failed load of the control file, then the
    // database name that was not read because of it.
    p.dialogs.answerMessage(Answer::Ok);
    p.dialogs.answerMessage(Answer::Ok);
    p.start();
    EXPECT_EQ(p.dialogs.messageTexts(),
              (std::vector<QString>{QStringLiteral("An error occurred when loading the control file. Please\n"
                                                   "check Preferences then re-start the program"),
                                    kNotRead}));
    EXPECT_EQ(p.dialogs.shown()[0].title, QStringLiteral("Control File Error"));
    EXPECT_FALSE(p.state.DatabaseReady);
}

TEST(StartUp, InvalidDatabaseFolderIsReported)
{
    // One path has a folder that does not exist, the other a drive letter, which means nothing on
    // Linux. Both must give the same message, with the path shown just as it stands in the control
    // file.
    for (const QString& bad : {QStringLiteral("/no/such/folder/bwhex.mdb"), QStringLiteral("Q:\\Data\\bwhex.mdb")}) {
        TestProgram p;
        // A complete control file with default values is built around the bad path, so nothing but
        // the path can cause a message.
        QStringList lines = controlFileLines(designDefaults(bad), QStringLiteral("today"));
        p.writeControlFile(lines);
        p.dialogs.acceptAllMessages();
        p.start();
        // ASSERT stops the test before the list is indexed, should fewer than two messages have
        // been shown.
        ASSERT_EQ(p.dialogs.shown().size(), 2u) << bad.toStdString();
        EXPECT_EQ(p.dialogs.shown()[0].text,
                  QStringLiteral("Invalid drive or path for database '%1'\n"
                                 "Please check the INI file and correct the drive, path or filename").arg(bad));
        EXPECT_EQ(p.dialogs.shown()[0].title, QStringLiteral("File Access Error"));
        EXPECT_EQ(p.dialogs.shown()[1].text, kNotRead);
    }
}

TEST(StartUp, SavedPreferencesComeBackAndSelectorStartPanel)
{
    TestProgram first;
    databaseWith(first.dir, {{QStringLiteral("Resistors"), 0}});
    Selector& a = first.start();
    // Chooses the Selector panel for the next start. The second program below must open on it
    // instead of on the Parts List.
    a.StartUp[1]->setChecked(true);
    a.TabFileFormat[1]->setChecked(true);
    // This box is switched off while chkUpdAttribs is left alone. The second program must show the
    // one off and the other on, so a mix-up of the two settings would be seen.
    a.chkUpdSymAlt->setChecked(false);
    a.ReplaceQuestionMark->setChecked(true);
    a.ReplaceQMark[1]->setChecked(true);
    // The two leading blanks must survive both the write and the read, which shows that the name
    // is not trimmed on the way.
    a.UserName->setText(QStringLiteral("  Jo"));
    a.Browser->setText(QStringLiteral("firefox"));
    a.chkComplexSearch->setChecked(true);
    a.FieldCombo[1]->setEditText(QStringLiteral("Value"));
    clickTab(a, Selector::TabAbout);  // the switch writes the control file

    TestProgram second;
    // Hands over the 75 lines without the empty entry behind them. The second program has its own
    // folder, so the control file is the one thing that carries the settings across.
    second.writeControlFile(first.controlLines().mid(0, 75));
    databaseWith(second.dir, {{QStringLiteral("Resistors"), 0}});
    // The database line still names the first folder's database, which exists.
    Selector& b = second.start();
    EXPECT_TRUE(second.dialogs.shown().empty());
    EXPECT_EQ(b.frontPanel(), b.fraSelector);
    EXPECT_EQ(second.state.HelpTopic, 5);
    EXPECT_TRUE(b.TabFileFormat[1]->isChecked());
    // Restoring the file format must also enable the width box that belongs to it, not just set
    // the radio button.
    EXPECT_TRUE(b.TabFieldWidth->isEnabled());
    EXPECT_FALSE(b.chkUpdSymAlt->isChecked());
    EXPECT_TRUE(b.chkUpdAttribs->isChecked());
    EXPECT_TRUE(b.ReplaceQuestionMark->isChecked());
    EXPECT_TRUE(b.ReplaceQMark[1]->isChecked());
    EXPECT_EQ(b.UserName->text(), QStringLiteral("  Jo"));
    EXPECT_EQ(second.state.CurrentUserName, QStringLiteral("  Jo"));
    EXPECT_EQ(second.state.BrowserPath, QStringLiteral("firefox"));
    EXPECT_TRUE(b.chkComplexSearch->isChecked());
    EXPECT_EQ(b.FieldCombo[1]->currentText(), QStringLiteral("Value"));
    // The stored value is checked beside the box: a restored preference has to reach the state,
    // which other code reads, as well as the screen.
    EXPECT_EQ(second.state.SearchField[1], QStringLiteral("Value"));
    // The control file holds a full path, so the second program opens the first folder's database
    // and not the bwhex.mdb in its own.
    EXPECT_EQ(second.state.DatabasePath, first.state.DatabasePath);
}

TEST(StartUp, FittedNameOfAFullStopIsRestoredAndComplainedAbout)
{
    TestProgram p;
    Preferences v = designDefaults(p.folder.filePath(QStringLiteral("bwhex.mdb")));
    // The value is put straight into the file, so it reaches the program by the load at start-up
    // and not by typing in the box.
    v.FitName = QStringLiteral(".");
    v.OmitName = QStringLiteral("Omit");
    p.writeControlFile(controlFileLines(v, QStringLiteral("today")));
    databaseWith(p.dir, {{QStringLiteral("Resistors"), 0}});
    p.dialogs.answerMessage(Answer::Ok);
    Selector& s = p.start();
    ASSERT_EQ(p.dialogs.shown().size(), 1u);
    EXPECT_EQ(p.dialogs.shown()[0].text, QStringLiteral("Invalid characters, please enter alpha-numeric characters only"));
    EXPECT_EQ(p.dialogs.shown()[0].title, QStringLiteral("Data Error"));
    // The complaint does not change the value: both the box and the state keep the full stop that
    // was read.
    EXPECT_EQ(s.FitName->text(), QStringLiteral("."));
    EXPECT_EQ(p.state.FittedName, QStringLiteral("."));
}

TEST(PanelSwitch, EachTabBringsItsPanelAndHelpTopicAndRewritesTheControlFile)
{
    TestProgram p;
    databaseWith(p.dir, {{QStringLiteral("Resistors"), 0}});
    Selector& s = p.start();
    struct Case {
        int tab;
        QFrame* panel;
        int topic;
    };
    // The Parts List comes last because it is already in front after start(). QTabBar reports no
    // change when its current tab is clicked, so as the first case it would have switched nothing.
    const Case cases[] = {{Selector::TabDesignVariants, s.fraVariants, 3}, {Selector::TabAssociations, s.fraAssociations, 4},
                          {Selector::TabSelector, s.fraSelector, 5},      {Selector::TabImportExport, s.fraDataIOForm, 6},
                          {Selector::TabPreferences, s.fraPreferences, 7}, {Selector::TabAbout, s.fraHelp, 8},
                          {Selector::TabPartsList, s.fraBOM, 2}};
    for (const Case& c : cases) {
        p.dir.write(QString::fromLatin1(kControlFileName), "stale");
        // The text differs for each tab, so a value left over from an earlier pass cannot satisfy
        // the checks.
        s.FitName->setText(QStringLiteral("Fit%1").arg(c.tab));
        clickTab(s, c.tab);
        EXPECT_EQ(s.frontPanel(), c.panel) << c.tab;
        EXPECT_EQ(p.state.HelpTopic, c.topic);
        EXPECT_EQ(p.state.FittedName, QStringLiteral("Fit%1").arg(c.tab));
        // value() gives an empty string when the file has too few lines, so a file that is still
        // "stale" fails the comparison and does not crash the test.
        EXPECT_EQ(p.controlLines().value(38), QStringLiteral("Fitted=Fit%1").arg(c.tab));
    }
    EXPECT_EQ(s.VersionLabel->text(), QStringLiteral("2.2.0"));
    EXPECT_TRUE(p.dialogs.shown().empty());
}

TEST(PanelSwitch, PartsListEmptiesItsListsAndTakesTheUserName)
{
    TestProgram p;
    databaseWith(p.dir, {{QStringLiteral("Resistors"), 0}});
    Selector& s = p.start();
    // Three rows, a cell text and a variant are planted, so that the emptying can be told from
    // lists that were empty all along.
    s.OutList->setRowCount(3);
    s.OutList->setItem(1, 0, new QTableWidgetItem(QStringLiteral("Part_Name")));
    s.VariantList->addItem(QStringLiteral("V1"));
    s.UserName->setText(QString());
    // The Parts List is in front after start(), so the test has to leave it before it can enter it
    // again. Leaving stores the emptied user name as it is.
    clickTab(s, Selector::TabSelector);
    EXPECT_EQ(p.state.CurrentUserName, QString());
    clickTab(s, Selector::TabPartsList);
    // Entering the Parts List turns the empty name into "User". The box itself is not checked
    // here, because it is filled on the later visit to Import/Export.
    EXPECT_EQ(p.state.CurrentUserName, QStringLiteral("User"));
    EXPECT_EQ(s.VariantList->count(), 0);
    // One blank row is left, not zero. ASSERT guards the loop below, where item() would return
    // null for a missing row.
    ASSERT_EQ(s.OutList->rowCount(), 1);
    for (int c = 0; c < 4; ++c)
        EXPECT_TRUE(s.OutList->item(0, c)->text().isEmpty());
    EXPECT_EQ(s.OutList->columnWidth(0), px(1900));
    EXPECT_EQ(s.OutList->columnWidth(1), px(650));
    // The next visit to Import/Export puts "User" into the user name box.
    clickTab(s, Selector::TabImportExport);
    EXPECT_EQ(s.UserName->text(), QStringLiteral("User"));
}

TEST(PanelSwitch, AutoLoadRunsTheDesignLoadOnEveryVisitToThePartsList)
{
    TestProgram p;
    databaseWith(p.dir, {{QStringLiteral("Resistors"), 0}});
    // window() is used instead of start(), so that the hook can be set before Load() runs.
    Selector& s = p.window();
    int loads = 0;
    s.hooks.LoadDesignData = [&] { ++loads; };
    s.Load();
    // Load() brings up the Parts List too, but with the box unticked no design is loaded.
    EXPECT_EQ(loads, 0);
    s.chkAutoLoadDesign->setChecked(true);
    clickTab(s, Selector::TabSelector);
    clickTab(s, Selector::TabPartsList);
    // One load for the round trip: entering the Selector panel adds none, coming back to the Parts
    // List adds one.
    EXPECT_EQ(loads, 1);
}

TEST(PanelSwitch, ImportExportPutsTheStoredValuesBack)
{
    TestProgram p;
    // "bomdata" is in lower case on purpose: the Import/Export list must leave it out although its
    // case differs from the special name.
    databaseWith(p.dir, {{QStringLiteral("Resistors"), 0}, {QStringLiteral("bomdata"), 4}, {QStringLiteral("Caps"), 0}});
    Selector& s = p.start();
    // A path typed but not taken over must give way to the stored one when the panel is entered.
    s.Databasename->setText(QStringLiteral("/typed/by/hand.mdb"));
    clickTab(s, Selector::TabImportExport);
    EXPECT_EQ(s.Databasename->text(), p.state.DatabasePath);
    // Library tables only, special names left out ignoring case; the box shows the last one.
    EXPECT_EQ(items(s.TableListCombo), (QStringList{QStringLiteral("Caps"), QStringLiteral("Resistors")}));
    EXPECT_EQ(s.TableListCombo->currentText(), QStringLiteral("Resistors"));
}

TEST(PanelSwitch, AssociationsListsTablesComparingNamesExactlyAndBindsTheAssociations)
{
    TestProgram p;
    const QString path = databaseWith(p.dir, {{QStringLiteral("Resistors"), 0},
                                              {QStringLiteral("bomdata"), 4},
                                              {QStringLiteral("AllTables"), 1}});
    {
        EngineDb db;
        ASSERT_TRUE(db.open(path));
        // The five values follow the column order that the captions below show: design part,
        // component, alternate, associate part, quantity. The alternate is a single blank.
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Associations VALUES (?, ?, ?, ?, ?)"),
                            {QStringLiteral("R1"), QStringLiteral("0805"), QStringLiteral(" "),
                             QStringLiteral("Spacer"), 2}));
    }
    Selector& s = p.start();
    // This list leaves out both "bomdata" and AllTables, while the list on the Associations panel
    // shows them. The two lists use different rules and must not be merged.
    EXPECT_EQ(items(s.PartType), QStringList{QStringLiteral("Resistors")});
    clickTab(s, Selector::TabAssociations);
    // The catalogue's order sorts names ignoring case; "bomdata" is not "BOMData", and AllTables is listed.
    EXPECT_EQ(items(s.AssocLibList),
              (QStringList{QStringLiteral("AllTables"), QStringLiteral("bomdata"), QStringLiteral("Resistors")}));
    QAbstractItemModel* m = s.AssocGrid->model();
    // The grid has a model only once the associations are bound, so the pointer is tested before
    // it is used.
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->rowCount(), 1);
    QStringList captions;
    // The loop runs over the model's own column count, so an extra column would make the
    // comparison fail as well as a missing one.
    for (int c = 0; c < m->columnCount(); ++c)
        captions << m->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Design Part"), QStringLiteral("Comp"), QStringLiteral("Alt"),
                                     QStringLiteral("Associate Part"), QStringLiteral("Qty")}));
    EXPECT_EQ(m->index(0, 3).data().toString(), QStringLiteral("Spacer"));
    EXPECT_TRUE(p.dialogs.shown().empty());
}

TEST(PanelSwitch, MissingAssociationsTableIsReportedAndTheListStillFilled)
{
    TestProgram p;
    const QString path = databaseWith(p.dir, {{QStringLiteral("Resistors"), 0}, {QStringLiteral("Caps"), 0}});
    {
        EngineDb db;
        ASSERT_TRUE(db.open(path));
        // A new database comes with the Associations table, so the test has to drop it to get the
        // error.
        ASSERT_TRUE(db.dropTable(QStringLiteral("Associations")));
    }
    Selector& s = p.start();
    // Answered only after start(), because start-up does not need the table; the message belongs
    // to the click on the tab.
    p.dialogs.answerMessage(Answer::Ok);
    clickTab(s, Selector::TabAssociations);
    ASSERT_EQ(p.dialogs.shown().size(), 1u);
    EXPECT_EQ(p.dialogs.shown()[0].text, QStringLiteral("Error retrieving Associations from the Engineering Database"));
    EXPECT_EQ(p.dialogs.shown()[0].icon, MessageIcon::Critical);
    // Resistors and Caps are still listed, so the failed read of the associations does not end the
    // filling of the panel.
    EXPECT_EQ(s.AssocLibList->count(), 2);
}

TEST(Help, StartsTheHelpViewerOnTheTopicOfTheVisiblePanel)
{
    TestProgram p;
    databaseWith(p.dir, {{QStringLiteral("Resistors"), 0}});
    Selector& s = p.start();
    // Import/Export has help topic 6, which must come back as "-N6" in the arguments below.
    clickTab(s, Selector::TabImportExport);
    QTest::mouseClick(s.HelpPreferences, Qt::LeftButton);
    ASSERT_EQ(p.launcher.launches.size(), 1u);
    EXPECT_EQ(p.launcher.launches[0].program, QStringLiteral("winhlp32"));
    EXPECT_EQ(p.launcher.launches[0].arguments,
              (QStringList{QStringLiteral("-N6"), p.folder.filePath(QStringLiteral("bwhex.hlp"))}));

    // Makes the next launch fail, to reach the message without depending on which programs are
    // installed.
    p.launcher.succeed = false;
    p.dialogs.answerMessage(Answer::Ok);
    QTest::mouseClick(s.HelpPreferences, Qt::LeftButton);
    ASSERT_EQ(p.dialogs.shown().size(), 1u);
    EXPECT_EQ(p.dialogs.shown()[0].text, QStringLiteral("An error occurred trying to open the Help file"));
    EXPECT_EQ(p.dialogs.shown()[0].title, QStringLiteral("File Error"));
}

TEST(EndOfProgram, CloseEndsAtOnceWithoutWritingTheControlFile)
{
    TestProgram p;
    databaseWith(p.dir, {{QStringLiteral("Resistors"), 0}});
    Selector& s = p.start();
    // The file as start-up left it is the measure: closing must not change a single byte.
    const QByteArray before = p.dir.read(QString::fromLatin1(kControlFileName));
    s.Browser->setText(QStringLiteral("changed-but-not-saved"));
    // The window is shown first, because a window that was not shown would pass the isVisible()
    // check without being closed.
    s.show();
    QTest::mouseClick(s.CloseAssocForm, Qt::LeftButton);
    EXPECT_FALSE(s.isVisible());
    EXPECT_EQ(p.dir.read(QString::fromLatin1(kControlFileName)), before);
    EXPECT_TRUE(p.dialogs.shown().empty());
}

TEST(ControlFileWrite, FailedWriteIsReportedAndTheOldFileSurvives)
{
    TestProgram p;
    databaseWith(p.dir, {{QStringLiteral("Resistors"), 0}});
    Selector& s = p.start();
    const QByteArray before = p.dir.read(QString::fromLatin1(kControlFileName));
    // Kept from before the edit, to show later that a failed write leaves the stored search field
    // as it was.
    const QString oldField = p.state.SearchField[0];

    // Files may grow no larger than a few bytes, so the new file cannot be written whole.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // By default the signal for passing the size limit ends the process. Ignored, it lets the
    // write fail with an error, which the program can then report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = old;
    // Only the soft limit is lowered. The hard limit stays, so the old value can be set again
    // without special rights. 64 bytes are far too few for the 75 lines.
    tiny.rlim_cur = 64;
    setrlimit(RLIMIT_FSIZE, &tiny);
    p.dialogs.answerMessage(Answer::Ok);
    s.FieldCombo[0]->setEditText(QStringLiteral("Description"));
    clickTab(s, Selector::TabSelector);
    // The limit and the handler hold for the whole process, so they are put back before the first
    // ASSERT. A failed ASSERT leaves the test at once and would hand the tiny limit on to later
    // tests.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    ASSERT_EQ(p.dialogs.shown().size(), 1u);
    EXPECT_EQ(p.dialogs.shown()[0].text, QStringLiteral("An error occurred writing the program control file"));
    EXPECT_EQ(p.dialogs.shown()[0].title, QStringLiteral("File Error"));
    // The same bytes as before: the failed attempt neither shortened the old file nor wrote over
    // part of it.
    EXPECT_EQ(p.dir.read(QString::fromLatin1(kControlFileName)), before);
    // The box says "Description", but the state keeps the old field, so state and control file
    // still agree.
    EXPECT_EQ(p.state.SearchField[0], oldField);
    EXPECT_EQ(s.frontPanel(), s.fraSelector);  // the switch goes on
}

TEST(PanelSwitch, ImportExportReadsTheAssociationsGridAgain)
{
    TestProgram p;
    const QString path = databaseWith(p.dir, {{QStringLiteral("Resistors"), 0}});
    Selector& s = p.start();
    clickTab(s, Selector::TabAssociations);
    ASSERT_NE(s.AssocGrid->model(), nullptr);
    // No rows yet, which makes the single row found later the one added from outside.
    EXPECT_EQ(s.AssocGrid->model()->rowCount(), 0);
    {  // another seat adds an association
        // A second handle on the same file changes the table without the program being told, so
        // the new row can be seen only by reading again.
        EngineDb other;
        ASSERT_TRUE(other.open(path));
        ASSERT_TRUE(other.exec(QStringLiteral("INSERT INTO Associations VALUES (?, ?, ?, ?, ?)"),
                               {QStringLiteral("R1"), QStringLiteral("0805"), QStringLiteral(" "),
                                QStringLiteral("Spacer"), 1}));
    }
    // The click goes straight to Import/Export. The grid must be read again on this switch too,
    // not just on a visit to the Associations panel.
    clickTab(s, Selector::TabImportExport);
    EXPECT_EQ(s.AssocGrid->model()->rowCount(), 1);
    // Reopening the database leaves the grid's rows in place.
    ConnectDatabase(s);
    EXPECT_EQ(s.AssocGrid->model()->index(0, 0).data().toString(), QStringLiteral("R1"));
}
