/*
 * Runs the folder picker, whose centre is folder_, the cleaned path of the open folder. Activating
 * a tree entry or choosing a drive goes through setPath, which checks the folder, stores it and
 * rebuilds the tree from it. "Set" turns folder_ into a native path and puts it into the settings
 * or libraries folder of the AppState. The drives are listed once, when the window is built, and
 * an index into drives_ is also the index of the entry in Drive1.
 */
#include "shell/dirselect.h"

#include "platform/twips.h"
#include "shell/preferencecontrols.h"
#include "shell/selector.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStorageInfo>
#include <QStyle>
#include <QTreeWidget>
#include <algorithm>

namespace hexlet {

namespace {

// Built on first use and returned by reference, so setDriveLister replaces the lister that later
// pickers call.
DriveLister& driveLister()
{
    static DriveLister lister = mountedDrives;
    return lister;
}

// Folders are compared as plain text, so each is first made absolute and freed of "." and ".."
// parts and doubled separators. Symbolic links are not resolved.
QString cleanFolder(const QString& folder) { return QDir::cleanPath(QDir(folder).absolutePath()); }

// The separator is added so that "/mnt/ab" does not count as lying in "/mnt/a". The root "/"
// already ends in one and gets no second.
bool lies(const QString& folder, const QString& root)
{
    if (folder == root)
        return true;
    const QString prefix = root.endsWith(QLatin1Char('/')) ? root : root + QLatin1Char('/');
    return folder.startsWith(prefix);
}

// Folders nest by indentation alone, with no branch marks: every entry is always open.
class FolderTree final : public QTreeWidget {
public:
    using QTreeWidget::QTreeWidget;

protected:
    void drawBranches(QPainter*, const QRect&, const QModelIndex&) const override {}
};

QTreeWidgetItem* folderItem(QTreeWidgetItem* parent, const QString& path, const QString& name, bool open)
{
    // The entry must be in the tree before its icon is chosen, because treeWidget() is null for an
    // entry outside a tree.
    auto* item = new QTreeWidgetItem(parent, QStringList{name});
    item->setIcon(0, item->treeWidget()->style()->standardIcon(open ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon));
    item->setData(0, Qt::UserRole, path);
    return item;
}

}  // namespace

QList<DriveEntry> mountedDrives()
{
    QList<DriveEntry> drives;
    for (const QStorageInfo& v : QStorageInfo::mountedVolumes()) {
        if (!v.isValid())
            continue;
        const QString root = QDir::cleanPath(v.rootPath());
        // File systems mounted on the same folder give one entry, the first one met. Volumes that
        // are not ready are kept and marked, and Drive1_Change refuses them.
        if (std::any_of(drives.cbegin(), drives.cend(), [&](const DriveEntry& d) { return d.root == root; }))
            continue;
        drives.append({root, v.name(), v.isReady()});
    }
    std::sort(drives.begin(), drives.end(), [](const DriveEntry& a, const DriveEntry& b) { return a.root < b.root; });
    return drives;
}

// An empty lister brings mountedDrives back, so the stored function can always be called. A picker
// that is already open keeps the drives it has.
DriveLister setDriveLister(DriveLister lister)
{
    DriveLister old = std::move(driveLister());
    driveLister() = lister ? std::move(lister) : DriveLister(mountedDrives);
    return old;
}

FrmDirSelect::FrmDirSelect(Selector& s)
    : QDialog(&s, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                      Qt::MSWindowsFixedSizeDialogHint),
      s_(s)
{
    s.dirSelectWindow = this;
    setObjectName(QStringLiteral("frmDirSelect"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowIcon(s.windowIcon());
    setFixedSize(px(3750), px(1845));

    Dir1 = new FolderTree(this);
    Dir1->setObjectName(QStringLiteral("Dir1"));
    Dir1->setHeaderHidden(true);
    Dir1->setRootIsDecorated(false);
    Dir1->setItemsExpandable(false);
    Dir1->setExpandsOnDoubleClick(false);
    Dir1->setIndentation(px(180));
    place(Dir1, 0, 0, 3735, 1440);
    // toString() makes its own copy of the path, which matters because setPath clears the tree and
    // so deletes the entry it came from.
    connect(Dir1, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { setPath(item->data(0, Qt::UserRole).toString()); });

    Drive1 = new QComboBox(this);
    Drive1->setObjectName(QStringLiteral("Drive1"));
    place(Drive1, 0, 1500, 2895, 315);

    btnSetDir = new QPushButton(QStringLiteral("Set"), this);
    btnSetDir->setObjectName(QStringLiteral("btnSetDir"));
    // Push buttons in a dialog are otherwise auto-default, and Enter in the folder list would then
    // press "Set" as well as open the folder.
    btnSetDir->setAutoDefault(false);
    place(btnSetDir, 3000, 1485, 705, 345);
    connect(btnSetDir, &QPushButton::clicked, this, [this] { btnSetDir_Click(); });

    drives_ = driveLister()();
    for (DriveEntry& d : drives_) {
        // The roots are cleaned like folder_, since lies() and path() compare the two as text.
        d.root = QDir::cleanPath(d.root);
        const QString root = QDir::toNativeSeparators(d.root);
        Drive1->addItem(d.label.isEmpty() ? root : QStringLiteral("%1 [%2]").arg(root, d.label));
    }

    // The process's current folder, on its drive.
    const QString current = cleanFolder(QDir::currentPath());
    // If the current folder cannot be read it is shown all the same, so that folder_ is set from
    // the start.
    if (!setPath(current)) {
        folder_ = current;
        fillFolders();
    }
    showDrive(driveOf(folder_));
    // Connected last, so that filling the list, which selects its first entry, does not run
    // Drive1_Change.
    connect(Drive1, &QComboBox::currentIndexChanged, this, [this] { Drive1_Change(); });
}

// A closed picker may exist for a moment until Qt deletes it, so one that is not visible counts as
// none.
FrmDirSelect* openDirSelect(Selector& s)
{
    auto* picker = qobject_cast<FrmDirSelect*>(s.dirSelectWindow.data());
    return picker && picker->isVisible() ? picker : nullptr;
}

// Mounts nest, so the longest matching root wins: "/home/work" lies on both "/" and "/home" and
// belongs to "/home". The result is -1 when no root matches.
int FrmDirSelect::driveOf(const QString& folder) const
{
    int best = -1;
    for (int i = 0; i < drives_.size(); ++i)
        if (lies(folder, drives_[i].root) && (best < 0 || drives_[i].root.size() > drives_[best].root.size()))
            best = i;
    return best;
}

void FrmDirSelect::showDrive(int index)
{
    // Without the blocker, selecting the entry would run Drive1_Change and open another folder. An
    // index of -1 shows no drive.
    const QSignalBlocker block(Drive1);
    Drive1->setCurrentIndex(index);
    drive_ = index;
}

QString FrmDirSelect::path() const
{
    // With a drive mounted on "/mnt/disk", that folder gives "/mnt/disk/", while "/mnt/disk/lib"
    // stays as it is.
    const bool driveRoot =
        std::any_of(drives_.cbegin(), drives_.cend(), [this](const DriveEntry& d) { return d.root == folder_; });
    QString p = folder_;
    if (driveRoot && !p.endsWith(QLatin1Char('/')))
        p += QLatin1Char('/');
    return QDir::toNativeSeparators(p);
}

bool FrmDirSelect::setPath(const QString& folder)
{
    const QFileInfo info(folder);
    // Tested before folder_ changes, so that after a refusal the tree and folder_ still agree.
    if (!info.isDir() || !info.isReadable())
        return false;
    folder_ = cleanFolder(folder);
    fillFolders();
    return true;
}

void FrmDirSelect::fillFolders()
{
    Dir1->clear();
    // From the root down to the open folder, each inside the one above it.
    const QStringList parts = folder_.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // "/usr/lib" gives the nested entries "/", "/usr" and "/usr/lib". The root itself has no parts
    // and gives just the first entry.
    QString at = QStringLiteral("/");
    QTreeWidgetItem* open = folderItem(Dir1->invisibleRootItem(), at, QDir::toNativeSeparators(at), true);
    for (const QString& part : parts) {
        at = QDir(at).filePath(part);
        open = folderItem(open, at, part, true);
    }
    // Then the open folder's own folders.
    const QFileInfoList subfolders =
        QDir(folder_).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& f : subfolders)
        folderItem(open, cleanFolder(f.absoluteFilePath()), f.fileName(), false);
    // New entries start closed and the user cannot expand them, so they are all opened here.
    Dir1->expandAll();
    Dir1->setCurrentItem(open);
}

void FrmDirSelect::Drive1_Change()
{
    const int index = Drive1->currentIndex();
    if (index < 0 || index >= drives_.size())
        return;
    const DriveEntry& drive = drives_[index];
    // The drive's current folder: the process's own when it lies on that drive, otherwise the drive's root.
    const QString current = cleanFolder(QDir::currentPath());
    // With the process in "/home/work", choosing the drive "/home" opens "/home/work", but
    // choosing "/" opens "/", because driveOf puts the current folder on "/home".
    const QString target = driveOf(current) == index ? current : drive.root;
    if (!drive.ready || !setPath(target)) {
        // A drive that cannot be read keeps the folder and drive shown before.
        showDrive(drive_);
        return;
    }
    // Changed only after success, as this is the entry that a refused choice goes back to.
    drive_ = index;
}

void FrmDirSelect::btnSetDir_Click()
{
    const QString folder = path();
    AppState& st = s_.state();
    if (st.DirSelectForSettings) {
        st.SettingsDir = folder;
        s_.preferenceControls().show(PreferenceKey::SettingsDir);
    } else {
        st.LibrariesDir = folder;
        s_.preferenceControls().show(PreferenceKey::LibrariesDir);
    }
    // Closing comes last because the dialog is set to delete itself when closed.
    close();
}

}  // namespace hexlet
