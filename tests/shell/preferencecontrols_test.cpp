// The preference values held once: the controls that store a value keep it in step, the program puts values into
// their controls, and the control file is written from the values.

#include "shell/controlfile.h"
#include "shell/preferencecontrols.h"

#include "shellwindow.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using namespace hexlet;
using namespace hexlet::test;

namespace {

QStringList writtenLines(const ShellWindow& w)
{
    return QString::fromUtf8(w.dir.read(QString::fromLatin1(kControlFileName))).split(QStringLiteral("\r\n"));
}

}  // namespace

TEST(PreferenceValues, TheControlsOwnStatesFollowEveryChangeAndTheFileIsWrittenFromTheValues)
{
    ShellWindow w;
    // At first the values hold the controls' design-time states.
    EXPECT_EQ(w.state.FitName, QStringLiteral("Fit"));
    EXPECT_EQ(w.state.OmitName, QStringLiteral("Not-Fitted"));
    EXPECT_EQ(w.state.CrossCheckParts, 1);
    EXPECT_TRUE(w.state.StartPartsList);

    QTest::mouseClick(w.s.chkAutoLoadDesign, Qt::LeftButton);
    QTest::mouseClick(w.s.chkCrossCheckParts, Qt::LeftButton);
    QTest::mouseClick(w.s.chkComplexSearch, Qt::LeftButton);
    w.s.TabFileFormat[1]->click();
    w.s.StartUp[1]->click();
    w.s.ReplaceQMark[1]->click();
    Selector::setCheckValue(w.s.ReplaceQuestionMark, 2);
    Selector::setCheckValue(w.s.chkUpdSymAlt, 0);
    w.s.FitName->setText(QStringLiteral("F"));
    EXPECT_EQ(w.state.AutoLoadDesign, 1);
    EXPECT_EQ(w.state.CrossCheckParts, 0);
    EXPECT_EQ(w.state.ComplexSearch, 1);
    EXPECT_FALSE(w.state.AssocReportCsv);
    EXPECT_FALSE(w.state.StartPartsList);
    EXPECT_FALSE(w.state.ReplaceWithSpace);
    EXPECT_EQ(w.state.ReplaceQuestionMark, 2);
    EXPECT_EQ(w.state.UpdateFields, (std::array<int, 7>{1, 1, 1, 1, 1, 0, 1}));
    EXPECT_EQ(w.state.FitName, QStringLiteral("F"));
    EXPECT_EQ(w.state.FittedName, QStringLiteral("Fit")) << "the variant name in use changes at a panel switch";

    // The panel switch writes the file from the values, and takes the variant names.
    w.s.selectTab(Selector::TabAbout);
    EXPECT_EQ(w.state.FittedName, QStringLiteral("F"));
    Preferences expected = w.state.preferences();
    const QStringList lines = writtenLines(w);
    ASSERT_EQ(lines.size(), 76);  // 75 lines, each ended
    const QStringList made = controlFileLines(expected, lines[1].mid(13));
    EXPECT_EQ(lines.mid(0, 75), made);
    EXPECT_EQ(lines[38], QStringLiteral("Fitted=F"));
    EXPECT_EQ(lines[52], QStringLiteral("AutoLoad=1"));
    EXPECT_EQ(lines[68], QStringLiteral("SymbolAlternate=0"));
}

TEST(PreferenceValues, ShowPutsEachValueIntoItsControlAndItsHandlersRun)
{
    ShellWindow w;
    PreferenceControls& controls = w.s.preferenceControls();
    w.state.DatabasePath = QStringLiteral("/d/parts.mdb");
    w.state.SearchField[2] = QStringLiteral("Value");
    w.state.LibrariesDir = QStringLiteral("/libs");
    w.state.CurrentUserName = QStringLiteral("Jo");
    w.state.ComplexSearch = 1;
    w.state.AssocReportCsv = false;
    w.state.UpdateFields[0] = 2;
    for (PreferenceKey key : {PreferenceKey::DatabasePath, PreferenceKey::SearchField3, PreferenceKey::LibrariesDir,
                              PreferenceKey::CurrentUserName, PreferenceKey::ComplexSearch,
                              PreferenceKey::AssocReportCsv, PreferenceKey::UpdateField0})
        controls.show(key);
    EXPECT_EQ(w.s.Databasename->text(), QStringLiteral("/d/parts.mdb"));
    EXPECT_EQ(w.s.FieldCombo[2]->currentText(), QStringLiteral("Value"));
    EXPECT_EQ(w.s.LibrariesPath->text(), QStringLiteral("/libs"));
    EXPECT_EQ(w.s.UserName->text(), QStringLiteral("Jo"));
    EXPECT_TRUE(w.s.chkComplexSearch->isChecked());
    EXPECT_TRUE(w.s.TabFileFormat[1]->isChecked());
    EXPECT_TRUE(w.s.TabFieldWidth->isEnabled()) << "the option's own handler ran";
    EXPECT_EQ(Selector::checkValue(w.s.chkUpdPartNo), 2);

    // Databasename stores nothing: a name typed there is not the database's, until the program puts it back.
    w.s.Databasename->setText(QStringLiteral("/typed.mdb"));
    EXPECT_EQ(w.state.DatabasePath, QStringLiteral("/d/parts.mdb"));
    w.s.selectTab(Selector::TabImportExport);
    EXPECT_EQ(w.s.Databasename->text(), QStringLiteral("/d/parts.mdb"));

    // A box's text is taken into its value only where the program takes it.
    w.state.BrowserPath.clear();
    w.s.Browser->blockSignals(true);
    w.s.Browser->setText(QStringLiteral("lynx"));
    w.s.Browser->blockSignals(false);
    controls.take(PreferenceKey::BrowserPath);
    EXPECT_EQ(w.state.BrowserPath, QStringLiteral("lynx"));
}
