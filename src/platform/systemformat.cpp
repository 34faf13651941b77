#include "platform/systemformat.h"

#include <QLocale>

namespace hexlet {

QString systemShortDate(const QDate& date) { return QLocale::system().toString(date, QLocale::ShortFormat); }

QString systemLongTime(const QTime& time)
{
    // The locale's long time format names the time zone, which a time of day on its own does not carry.
    QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    format.remove(QLatin1Char('t'));
    return QLocale::system().toString(time, format.trimmed());
}

}  // namespace hexlet
