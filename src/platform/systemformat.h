#pragma once
// Dates and times as the system formats them, for files the program writes and for the status bar.

#include <QDateTime>
#include <QString>

namespace hexlet {

QString systemShortDate(const QDate& date);
QString systemLongTime(const QTime& time);

}  // namespace hexlet
