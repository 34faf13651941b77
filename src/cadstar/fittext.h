#pragma once
// Fixed-width cells of the text tables the program writes (the variant table file, the associations report).

#include <QString>

namespace hexlet {

class Dialogs;

// Makes `text` exactly `width` characters long: cut to its first `width` characters, or padded with spaces on the
// right. The width is a 16-bit integer, so a cell is never longer than 32767 characters. A negative width shows
// "An error occurred building a text string" (title "String Error"), leaves the text unchanged and gives false.
bool FitTextToWidth(QString& text, qint16 width, Dialogs& dialogs);

}  // namespace hexlet
