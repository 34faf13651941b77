/*
 * Cuts or pads a text in place to a given number of characters.
 */
#include "cadstar/fittext.h"

#include "platform/dialogs.h"

namespace hexlet {

bool FitTextToWidth(QString& text, qint16 width, Dialogs& dialogs)
{
    if (width < 0) {
        dialogs.message(QStringLiteral("An error occurred building a text string"), QStringLiteral("String Error"),
                        MessageIcon::Information);
        return false;
    }
    // "abc" becomes "ab" at width 2 and gains two spaces at width 5.
    if (text.size() > width)
        text.truncate(width);
    else if (text.size() < width)
        text.append(QString(width - text.size(), QLatin1Char(' ')));
    return true;
}

}  // namespace hexlet
