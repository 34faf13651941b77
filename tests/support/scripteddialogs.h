#pragma once
// A Dialogs double for tests: records every dialog exactly as shown and answers from a queue. A dialog with no
// answer queued for it fails the test.

#include "platform/dialogs.h"
#include "qtprint.h"

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

namespace hexlet::test {

struct ShownDialog {
    enum class Kind { Message, Input, OpenFile, SaveFile } kind;
    QString text;   // message text or input prompt
    QString title;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
    QString defaultText;   // input box default
    FileDialogRequest file;   // file dialogs
};

class ScriptedDialogs final : public Dialogs {
public:
    // Queue answers in the order the dialogs will appear.
    void answerMessage(Answer a) { messages_.push_back(a); }
    // Answers every OK-only message box that has no queued answer with OK.
    void acceptAllMessages(bool on = true) { acceptAll_ = on; }
    // An answer of std::nullopt is Cancel.
    void answerInput(const std::optional<QString>& a) { inputs_.push_back({!a.has_value(), a.value_or(QString())}); }
    void answerFile(const std::optional<QString>& a) { files_.push_back({!a.has_value(), a.value_or(QString())}); }

    Answer message(const QString& text, const QString& title, MessageIcon icon, MessageButtons buttons) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;
    std::optional<QString> openFile(const FileDialogRequest& request) override;
    std::optional<QString> saveFile(const FileDialogRequest& request) override;

    // Runs as each message box shows, before it is answered (what another program does meanwhile).
    std::function<void(const QString& title)> onMessage;

    const std::vector<ShownDialog>& shown() const { return shown_; }
    // The texts of the message boxes shown, in order.
    std::vector<QString> messageTexts() const;
    void clear() { shown_.clear(); }
    bool allAnswersUsed() const { return messages_.empty() && inputs_.empty() && files_.empty(); }

private:
    std::deque<Answer> messages_;
    struct Reply {
        bool cancel;
        QString text;
    };
    static std::optional<QString> take(std::deque<Reply>& queue);
    std::deque<Reply> inputs_;
    std::deque<Reply> files_;
    std::vector<ShownDialog> shown_;
    bool acceptAll_ = false;
};

}  // namespace hexlet::test
