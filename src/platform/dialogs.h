#pragma once
// Every message box, question, input box and file dialog of the program goes through Dialogs, so that tests can
// answer them from a script and check each one word for word.

#include <QString>
#include <QStringList>
#include <optional>

class QFileDialog;
class QWidget;

namespace hexlet {

enum class MessageIcon { None, Information, Warning, Critical, Question, Exclamation };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

struct FileDialogRequest {
    QString title;
    QString filter;            // "Description|pattern|Description|pattern", as the program writes it
    QString defaultExtension;  // ".mdb"; empty when none
    QString initialFolder;     // empty keeps the dialog's own choice
    QString fileName;          // preset file name, possibly empty
    bool confirmOverwrite = true;  // a save dialog asks before it replaces a file; false where the caller asks
    bool executablesOnly = false;  // list only the files that can be run, whatever their names
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // `text` may hold several lines separated by "\n" (or "\r" as the program writes them).
    virtual Answer message(const QString& text, const QString& title, MessageIcon icon,
                           MessageButtons buttons = MessageButtons::Ok) = 0;
    // No value when the user cancelled.
    virtual std::optional<QString> input(const QString& prompt, const QString& title,
                                         const QString& defaultText) = 0;
    // The chosen file's full name, or no value after Cancel.
    virtual std::optional<QString> openFile(const FileDialogRequest& request) = 0;
    virtual std::optional<QString> saveFile(const FileDialogRequest& request) = 0;
};

// Turns "Description|pattern|Description|pattern" into the name filters of a Qt file dialog: each description
// followed once by its patterns in brackets (a description that already ends with bracketed patterns loses them).
QStringList qtNameFilters(const QString& filter);
// Sets a Qt file dialog up as the request asks: title, filters, default extension, folder and file name.
void setUpFileDialog(QFileDialog& dialog, const FileDialogRequest& request);

// Production dialogs: QMessageBox, QInputDialog and QFileDialog, parented to the main window.
class QtDialogs final : public Dialogs {
public:
    explicit QtDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void setParent(QWidget* parent) { parent_ = parent; }
    Answer message(const QString& text, const QString& title, MessageIcon icon, MessageButtons buttons) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;
    std::optional<QString> openFile(const FileDialogRequest& request) override;
    std::optional<QString> saveFile(const FileDialogRequest& request) override;

private:
    QWidget* parent_;
};

// The title a message box shows when the program gives none of its own.
QString defaultMessageTitle();

}  // namespace hexlet
