#pragma once
// The folder picker frmDirSelect: a folder list over a drive list and a "Set" button. It sets the settings folder
// or the libraries folder of the Preferences panel (AppState::DirSelectForSettings says which). It is not modal:
// the main window stays usable while it is open, and it is deleted when it closes.
//
// On this system the drives are the mounted file systems; the folder list shows the folders from the file
// system's root down to the open folder, then the open folder's own folders. A double click (or Enter) opens a
// folder; a single click only highlights it.

#include <QDialog>
#include <QList>
#include <QString>
#include <functional>

class QComboBox;
class QTreeWidget;
class QPushButton;

namespace hexlet {

class Selector;

struct DriveEntry {
    QString root;   // the folder the file system is mounted on
    QString label;  // its volume name, possibly empty
    bool ready = true;
};
using DriveLister = std::function<QList<DriveEntry>()>;

// The mounted file systems, as the drive list offers them.
QList<DriveEntry> mountedDrives();
// Replaces what the drive list offers (tests give folders of their own); returns the lister it replaced.
DriveLister setDriveLister(DriveLister lister);

class FrmDirSelect final : public QDialog {
    Q_OBJECT
public:
    explicit FrmDirSelect(Selector& s);

    // The open folder, as "Set" takes it: a drive's root with a trailing separator, any other folder without one.
    QString path() const;
    // Opens `folder` in the folder list. A folder that cannot be read leaves the list as it was (false).
    bool setPath(const QString& folder);

    void Drive1_Change();
    void btnSetDir_Click();

    QTreeWidget* Dir1 = nullptr;  // one column; each entry's folder in Qt::UserRole
    QComboBox* Drive1 = nullptr;
    QPushButton* btnSetDir = nullptr;

private:
    void fillFolders();
    int driveOf(const QString& folder) const;
    void showDrive(int index);

    Selector& s_;
    QList<DriveEntry> drives_;
    QString folder_;  // cleaned absolute path of the open folder
    int drive_ = -1;  // the drive list's entry shown last
};

// The open folder picker of the main window, or null.
FrmDirSelect* openDirSelect(Selector& s);

}  // namespace hexlet
