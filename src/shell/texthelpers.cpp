#include "shell/texthelpers.h"

#include "platform/dialogs.h"

#include <algorithm>

namespace hexlet {

namespace {

// Positions are held as 16-bit signed numbers, so a double quote further on than this cannot be handled.
constexpr qsizetype kLastPosition = 32767;

bool isTableNameCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '_';
}

}  // namespace

void TrimQuotesAndCommas(QString& text, Dialogs& dialogs)
{
    const qsizetype quote = text.indexOf(QLatin1Char('"'), 1);
    if (quote >= 0) {
        if (quote + 1 > kLastPosition) {
            dialogs.message(QStringLiteral("An error occurred modifying text strings"), QStringLiteral("String Error"),
                            MessageIcon::Information, MessageButtons::Ok);
            return;
        }
        text.truncate(quote);
        if (text.startsWith(QLatin1Char('"')))
            text.remove(0, 1);
    }

    qsizetype before;
    do {
        before = text.size();
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        while (text.endsWith(QLatin1Char(',')))
            text.chop(1);
    } while (text.size() != before);
}

void ValidateTableName(QString& name, bool newTable, Dialogs& dialogs)
{
    // ASCII letters, digits and "_" only: a class range A-z would also pass [ \ ] ^ `, which break the SQL texts.
    const auto valid = [](const QString& n) { return std::all_of(n.begin(), n.end(), isTableNameCharacter); };
    const QString prompt = newTable
                               ? QStringLiteral("Edit or enter the new table name. You cannot use characters &, -")
                               : QStringLiteral("Enter an existing table name. You cannot use characters &, -");
    while (!valid(name)) {
        const std::optional<QString> answer = dialogs.input(prompt, QStringLiteral("Table Name"), name);
        name = answer.value_or(QString());
    }
}

}  // namespace hexlet
