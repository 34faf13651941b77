#pragma once
// One value of a comma-separated line, as the files the program writes give it.

#include <QString>

namespace hexlet {

// The value as it stands, or, when it holds a comma, a double quote, a carriage return or a line feed, in double
// quotes with every double quote doubled (RFC 4180). Every other value is written unchanged, so a file whose
// values hold none of these is the same as one written without quoting.
QString csvField(const QString& value);

}  // namespace hexlet
