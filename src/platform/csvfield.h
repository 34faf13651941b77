#pragma once
// One value of a comma-separated line, as the files the program writes hold it.

#include <QString>

namespace hexlet {

// `value` as it stands, unless it holds a comma, a double quote, a carriage return or a line feed: then in double
// quotes, each double quote inside doubled, so that the value stays one field of its line.
QString csvField(const QString& value);

}  // namespace hexlet
