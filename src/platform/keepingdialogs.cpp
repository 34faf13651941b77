#include "platform/keepingdialogs.h"

#include "platform/transactionguard.h"

namespace hexlet {

void KeepingDialogs::keep()
{
    // Its result stays with the guard (see the header): the work's next write or its last commit meets it. A
    // commit that another seat's reading keeps from completing would leave the file locked for every seat while
    // the box waits: what it holds is let go instead.
    if (!guard_.commitAndContinue() && guard_.holdsWrites())
        guard_.rollback();
}

Answer KeepingDialogs::message(const QString& text, const QString& title, MessageIcon icon, MessageButtons buttons)
{
    keep();
    return inner_.message(text, title, icon, buttons);
}

std::optional<QString> KeepingDialogs::input(const QString& prompt, const QString& title, const QString& defaultText)
{
    keep();
    return inner_.input(prompt, title, defaultText);
}

std::optional<QString> KeepingDialogs::openFile(const FileDialogRequest& request)
{
    keep();
    return inner_.openFile(request);
}

std::optional<QString> KeepingDialogs::saveFile(const FileDialogRequest& request)
{
    keep();
    return inner_.saveFile(request);
}

}  // namespace hexlet
