#pragma once
// Dialogs for work that writes in a transaction while it may show a box: before each box (or input box or file
// dialog) shows, what was written so far is committed, so that no write transaction is open while the box waits
// for the user and other seats can write meanwhile. The next write begins the next transaction
// (TransactionGuard::beginWrite). A commit that does not complete is the guard's to remember: what it held is gone
// (let go before the box, should another seat's reading have kept it waiting in the open transaction), the guard
// takes no more writes and its last commit fails.

#include "platform/dialogs.h"

namespace hexlet {

class TransactionGuard;

class KeepingDialogs final : public Dialogs {
public:
    KeepingDialogs(Dialogs& inner, TransactionGuard& guard) : inner_(inner), guard_(guard) {}

    Answer message(const QString& text, const QString& title, MessageIcon icon, MessageButtons buttons) override;
    std::optional<QString> input(const QString& prompt, const QString& title, const QString& defaultText) override;
    std::optional<QString> openFile(const FileDialogRequest& request) override;
    std::optional<QString> saveFile(const FileDialogRequest& request) override;

private:
    void keep();

    Dialogs& inner_;
    TransactionGuard& guard_;
};

}  // namespace hexlet
