#include "platform/dialogs.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QInputDialog>
#include <QMessageBox>
#include <QSortFilterProxyModel>

namespace hexlet {

QString defaultMessageTitle() { return QStringLiteral("Hexlet"); }

QStringList qtNameFilters(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString description = parts[i].trimmed();
        // "Database files (*.mdb)" shows its patterns already: they are shown once, as the dialog reads them.
        if (description.endsWith(QLatin1Char(')'))) {
            const qsizetype open = description.lastIndexOf(QLatin1Char('('));
            if (open >= 0)
                description = description.left(open).trimmed();
        }
        out << QStringLiteral("%1 (%2)").arg(description, patterns.simplified());
    }
    if (out.isEmpty())
        out << QStringLiteral("All files (*)");
    return out;
}

namespace {

QString boxText(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QMessageBox::Icon qtIcon(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning:
    case MessageIcon::Exclamation: return QMessageBox::Warning;
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    case MessageIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

QString withExtension(QString name, const QString& ext)
{
    if (!name.isEmpty() && !ext.isEmpty() && QFileInfo(name).suffix().isEmpty())
        name += ext.startsWith(QLatin1Char('.')) ? ext : QLatin1Char('.') + ext;
    return name;
}

// Lets through the folders and the files that can be run (a link counts as its target), in the file model's own
// order: folders first, names ignoring case and numbers by their value, as every file dialog lists them.
class FoldersAndPrograms final : public QSortFilterProxyModel {
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    // The dialog's sort (a click on a column's heading too) orders the file model, which the proxy then
    // follows; sorted by the proxy itself, the names would be compared as plain texts.
    void sort(int column, Qt::SortOrder order) override
    {
        if (sourceModel())
            sourceModel()->sort(column, order);
        QSortFilterProxyModel::sort(-1, order);
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!files)
            return true;
        const QFileInfo info = files->fileInfo(files->index(row, 0, parent));
        return info.isDir() || (info.isFile() && info.isExecutable());
    }
};

}  // namespace

void setUpFileDialog(QFileDialog& dlg, const FileDialogRequest& request)
{
    dlg.setWindowTitle(request.title);
    dlg.setNameFilters(qtNameFilters(request.filter));
    QString ext = request.defaultExtension;
    if (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    dlg.setDefaultSuffix(ext);
    // The proxy comes before the folder and the file name, which the dialog then shows through it.
    if (request.executablesOnly) {
        // A desktop's own dialog knows name patterns only; Qt's lists what its proxy lets through. The file
        // model's own permission filter cannot do it: it hides every entry that has a permission the filter
        // leaves out, so "executable" alone hides every readable file and folder.
        dlg.setOption(QFileDialog::DontUseNativeDialog);
        dlg.setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
        dlg.setProxyModel(new FoldersAndPrograms(&dlg));
    }
    if (!request.initialFolder.isEmpty())
        dlg.setDirectory(request.initialFolder);
    if (!request.fileName.isEmpty()) {
        QFileInfo fi(request.fileName);
        if (fi.isAbsolute())
            dlg.setDirectory(fi.absolutePath());
        dlg.selectFile(fi.fileName());
    }
    dlg.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
}

Answer QtDialogs::message(const QString& text, const QString& title, MessageIcon icon, MessageButtons buttons)
{
    QMessageBox box(qtIcon(icon), title.isEmpty() ? defaultMessageTitle() : title, boxText(text),
                    QMessageBox::NoButton, parent_);
    switch (buttons) {
    case MessageButtons::Ok: box.setStandardButtons(QMessageBox::Ok); break;
    case MessageButtons::OkCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MessageButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return Answer::Ok;
    case QMessageBox::Yes: return Answer::Yes;
    case QMessageBox::No: return Answer::No;
    case QMessageBox::Cancel: return Answer::Cancel;
    default: break;
    }
    return buttons == MessageButtons::Ok ? Answer::Ok
         : buttons == MessageButtons::OkCancel ? Answer::Cancel
                                               : Answer::No;
}

std::optional<QString> QtDialogs::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    bool ok = false;
    const QString answer = QInputDialog::getText(parent_, title.isEmpty() ? defaultMessageTitle() : title,
                                                 boxText(prompt), QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return answer;
}

std::optional<QString> QtDialogs::openFile(const FileDialogRequest& request)
{
    QFileDialog dlg(parent_);
    setUpFileDialog(dlg, request);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::ExistingFile);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return dlg.selectedFiles().constFirst();
}

std::optional<QString> QtDialogs::saveFile(const FileDialogRequest& request)
{
    QFileDialog dlg(parent_);
    setUpFileDialog(dlg, request);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    dlg.setFileMode(QFileDialog::AnyFile);
    if (dlg.exec() != QDialog::Accepted || dlg.selectedFiles().isEmpty())
        return std::nullopt;
    return withExtension(dlg.selectedFiles().constFirst(), request.defaultExtension);
}

}  // namespace hexlet
