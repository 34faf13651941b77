/*
 * Each dialog call first records what it was asked to show, then takes the front answer of its
 * queue. Open and save dialogs share one queue, so their answers must be queued in the order the
 * two kinds come up together. With no answer left, the call adds a non-fatal test failure and
 * returns a fallback, so the code under test runs on.
 */
#include "scripteddialogs.h"

#include <gtest/gtest.h>

namespace hexlet::test {

Answer ScriptedDialogs::message(const QString& text, const QString& title, MessageIcon icon,
                                MessageButtons buttons)
{
    shown_.push_back({ShownDialog::Kind::Message, text, title, icon, buttons, {}, {}});
    // Comes before the queue is looked at, so the callback can still queue the answer to this very
    // box.
    if (onMessage)
        onMessage(title);
    if (messages_.empty()) {
        // Reached only with an empty queue, so a queued answer wins over acceptAll_.
        if (acceptAll_ && buttons == MessageButtons::Ok)
            return Answer::Ok;
        ADD_FAILURE() << "unexpected message box: " << title.toStdString() << ": " << text.toStdString();
        return buttons == MessageButtons::Ok ? Answer::Ok : Answer::Cancel;
    }
    const Answer a = messages_.front();
    messages_.pop_front();
    return a;
}

std::optional<QString> ScriptedDialogs::input(const QString& prompt, const QString& title,
                                              const QString& defaultText)
{
    shown_.push_back({ShownDialog::Kind::Input, prompt, title, MessageIcon::None, MessageButtons::OkCancel,
                      defaultText, {}});
    if (inputs_.empty()) {
        ADD_FAILURE() << "unexpected input box: " << title.toStdString() << ": " << prompt.toStdString();
        return std::nullopt;
    }
    return take(inputs_);
}

std::optional<QString> ScriptedDialogs::openFile(const FileDialogRequest& request)
{
    shown_.push_back({ShownDialog::Kind::OpenFile, {}, request.title, MessageIcon::None, MessageButtons::OkCancel,
                      {}, request});
    if (files_.empty()) {
        ADD_FAILURE() << "unexpected open dialog: " << request.title.toStdString();
        return std::nullopt;
    }
    return take(files_);
}

std::optional<QString> ScriptedDialogs::saveFile(const FileDialogRequest& request)
{
    shown_.push_back({ShownDialog::Kind::SaveFile, {}, request.title, MessageIcon::None, MessageButtons::OkCancel,
                      {}, request});
    if (files_.empty()) {
        ADD_FAILURE() << "unexpected save dialog: " << request.title.toStdString();
        return std::nullopt;
    }
    return take(files_);
}

// The queue must not be empty, which the callers check first. A cancel gives nullopt, while an
// empty text that was not cancelled gives an empty string.
std::optional<QString> ScriptedDialogs::take(std::deque<Reply>& queue)
{
    const Reply r = queue.front();
    queue.pop_front();
    if (r.cancel)
        return std::nullopt;
    return r.text;
}

std::vector<QString> ScriptedDialogs::messageTexts() const
{
    std::vector<QString> out;
    for (const auto& d : shown_)
        if (d.kind == ShownDialog::Kind::Message)
            out.push_back(d.text);
    return out;
}

}  // namespace hexlet::test
