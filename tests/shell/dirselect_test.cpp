// The folder picker, opened from the Preferences panel's folder buttons, on drives made of temporary folders.

#include "shell/dirselect.h"

#include "shellwindow.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <gtest/gtest.h>

using namespace hexlet;
using namespace hexlet::test;

namespace {

// Drives A (holding the process's current folder A/work), B, C (not ready) and D (gone), all in a temporary folder.
struct Drives {
    Drives()
    {
        for (const char* f : {"A/work/beta", "A/work/Alpha", "A/work/.hidden", "B/inside", "C"})
            EXPECT_TRUE(QDir(base).mkpath(QString::fromLatin1(f)));
        previous = setDriveLister([this] {
            return QList<DriveEntry>{{drive("A"), QStringLiteral("System"), true},
                                     {drive("B"), QString(), true},
                                     {drive("C"), QStringLiteral("Card"), false},
                                     {drive("D"), QString(), true}};
        });
        EXPECT_TRUE(QDir::setCurrent(drive("A/work")));
    }
    ~Drives()
    {
        QDir::setCurrent(oldCurrent);
        setDriveLister(previous);
    }
    QString drive(const char* name) const { return base + QLatin1Char('/') + QString::fromLatin1(name); }

    TestFolder folder;
    QString base = QFileInfo(folder.path()).canonicalFilePath();
    QString oldCurrent = QDir::currentPath();
    DriveLister previous;
};

// The folders of the folder list, top to bottom.
QStringList folders(const FrmDirSelect* picker)
{
    QStringList out;
    for (QTreeWidgetItemIterator it(picker->Dir1); *it; ++it)
        out << (*it)->data(0, Qt::UserRole).toString();
    return out;
}

// The folder list's entry of `folder`, scrolled into view.
QTreeWidgetItem* entry(const FrmDirSelect* picker, const QString& folder)
{
    for (QTreeWidgetItemIterator it(picker->Dir1); *it; ++it)
        if ((*it)->data(0, Qt::UserRole).toString() == folder) {
            picker->Dir1->scrollToItem(*it);
            return *it;
        }
    ADD_FAILURE() << "no entry " << folder.toStdString();
    return nullptr;
}

void doubleClick(FrmDirSelect* picker, const QString& folder)
{
    QTreeWidgetItem* item = entry(picker, folder);
    ASSERT_NE(item, nullptr);
    // A double click is a click followed by the double-click event.
    const QPoint at = picker->Dir1->visualItemRect(item).center();
    QTest::mouseClick(picker->Dir1->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(picker->Dir1->viewport(), Qt::LeftButton, {}, at);
}

FrmDirSelect* open(ShellWindow& w, QPushButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
    FrmDirSelect* picker = openDirSelect(w.s);
    EXPECT_NE(picker, nullptr);
    return picker;
}

QPoint besideBox(const ShellWindow& w, const QLineEdit* box)
{
    return w.s.frameGeometry().topLeft() + w.s.fraPreferences->pos() + box->pos() + QPoint(200, 0);
}

}  // namespace

TEST(FolderPicker, OpensOnTheCurrentFolderBesideThePathBoxAndIsReusedBySecondButton)
{
    Drives d;
    ShellWindow w;
    w.s.SettingsPath->setText(d.drive("B"));
    FrmDirSelect* picker = open(w, w.s.BrowseSettingsFileDir);
    ASSERT_NE(picker, nullptr);
    EXPECT_TRUE(picker->isVisible());
    EXPECT_FALSE(picker->isModal());
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("Settings file path "));
    EXPECT_TRUE(w.state.DirSelectForSettings);
    EXPECT_EQ(picker->pos(), besideBox(w, w.s.SettingsPath));
    EXPECT_EQ(picker->size(), QSize(250, 123));

    // The current folder, not the current setting, on its drive; the root down to it, then its folders by name.
    EXPECT_EQ(picker->path(), d.drive("A/work"));
    QStringList expected{QStringLiteral("/")};
    for (const QString& part : d.drive("A/work").split(QLatin1Char('/'), Qt::SkipEmptyParts))
        expected << QDir(expected.last()).filePath(part);
    expected << d.drive("A/work/Alpha") << d.drive("A/work/beta");
    EXPECT_EQ(folders(picker), expected);
    EXPECT_EQ(picker->Dir1->currentItem()->data(0, Qt::UserRole).toString(), d.drive("A/work"));
    EXPECT_EQ(picker->Drive1->currentIndex(), 0);
    QStringList drives;
    for (int i = 0; i < picker->Drive1->count(); ++i)
        drives << picker->Drive1->itemText(i);
    EXPECT_EQ(drives, (QStringList{d.drive("A") + " [System]", d.drive("B"), d.drive("C") + " [Card]", d.drive("D")}));

    // The other button takes the open picker over, with its own caption, target and place.
    doubleClick(picker, d.drive("A/work/beta"));
    EXPECT_EQ(open(w, w.s.Command4), picker);
    EXPECT_EQ(picker->windowTitle(), QStringLiteral("Libraries path "));
    EXPECT_FALSE(w.state.DirSelectForSettings);
    EXPECT_EQ(picker->pos(), besideBox(w, w.s.LibrariesPath));
    EXPECT_EQ(picker->path(), d.drive("A/work/beta"));
    EXPECT_TRUE(w.dialogs.shown().empty());
}

TEST(FolderPicker, DoubleClickOpensAFolderAndSetPutsItIntoTheTargetBox)
{
    Drives d;
    ShellWindow w;
    FrmDirSelect* picker = open(w, w.s.Command4);
    ASSERT_NE(picker, nullptr);
    QPointer<FrmDirSelect> alive(picker);

    // A single click only highlights.
    QTreeWidgetItem* alpha = entry(picker, d.drive("A/work/Alpha"));
    QTest::mouseClick(picker->Dir1->viewport(), Qt::LeftButton, {}, picker->Dir1->visualItemRect(alpha).center());
    EXPECT_EQ(picker->Dir1->currentItem(), alpha);
    EXPECT_EQ(picker->path(), d.drive("A/work"));

    doubleClick(picker, d.drive("A/work/Alpha"));
    EXPECT_EQ(picker->path(), d.drive("A/work/Alpha"));
    EXPECT_EQ(folders(picker).last(), d.drive("A/work/Alpha"));
    // Up to the folder above: the root of drive A, which comes with its trailing separator.
    doubleClick(picker, d.drive("A"));
    EXPECT_EQ(picker->path(), d.drive("A") + QLatin1Char('/'));
    doubleClick(picker, d.drive("A/work"));

    QTest::mouseClick(picker->btnSetDir, Qt::LeftButton);
    EXPECT_EQ(w.s.LibrariesPath->text(), d.drive("A/work"));
    EXPECT_EQ(w.state.LibrariesDir, d.drive("A/work"));
    EXPECT_EQ(w.s.SettingsPath->text(), QString());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    EXPECT_EQ(openDirSelect(w.s), nullptr);
}

TEST(FolderPicker, DriveChangeMovesToTheDrivesFolderAndAnUnreadableDriveKeepsThePreviousOne)
{
    Drives d;
    ShellWindow w;
    FrmDirSelect* picker = open(w, w.s.BrowseSettingsFileDir);
    ASSERT_NE(picker, nullptr);

    picker->Drive1->setCurrentIndex(1);
    EXPECT_EQ(picker->path(), d.drive("B") + QLatin1Char('/'));
    EXPECT_EQ(folders(picker).last(), d.drive("B/inside"));

    for (const int unreadable : {2, 3}) {  // not ready; no longer there
        picker->Drive1->setCurrentIndex(unreadable);
        EXPECT_EQ(picker->Drive1->currentIndex(), 1);
        EXPECT_EQ(picker->path(), d.drive("B") + QLatin1Char('/'));
    }
    EXPECT_TRUE(w.dialogs.shown().empty());

    QTest::mouseClick(picker->btnSetDir, Qt::LeftButton);
    EXPECT_EQ(w.s.SettingsPath->text(), d.drive("B") + QLatin1Char('/'));
    EXPECT_EQ(w.state.SettingsDir, d.drive("B") + QLatin1Char('/'));

    // Drive A's current folder is the process's own, which lies on it.
    picker = open(w, w.s.BrowseSettingsFileDir);
    ASSERT_NE(picker, nullptr);
    picker->Drive1->setCurrentIndex(1);
    picker->Drive1->setCurrentIndex(0);
    EXPECT_EQ(picker->path(), d.drive("A/work"));
}

TEST(FolderPicker, ClosingItChangesNothing)
{
    Drives d;
    ShellWindow w;
    w.s.SettingsPath->setText(QStringLiteral("/kept"));
    FrmDirSelect* picker = open(w, w.s.BrowseSettingsFileDir);
    ASSERT_NE(picker, nullptr);
    doubleClick(picker, d.drive("A/work/beta"));
    picker->close();
    EXPECT_EQ(w.s.SettingsPath->text(), QStringLiteral("/kept"));
    EXPECT_EQ(w.state.SettingsDir, QStringLiteral("/kept"));
    EXPECT_EQ(openDirSelect(w.s), nullptr);
}

TEST(FolderPicker, DrivesAreTheMountedFileSystems)
{
    const QList<DriveEntry> drives = mountedDrives();
    ASSERT_FALSE(drives.isEmpty());
    EXPECT_EQ(drives.first().root, QStringLiteral("/"));
    EXPECT_TRUE(drives.first().ready);
}
