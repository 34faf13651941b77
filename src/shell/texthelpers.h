#pragma once
// Text helpers shared by the library import and the Parts List writer.

#include <QString>

namespace hexlet {

class Dialogs;

// Cleans a value cut out of a comma-separated or quoted line: when a double quote stands after the first
// character, keeps the text before it without a leading double quote; then strips trailing spaces and commas
// until none is left.
void TrimQuotesAndCommas(QString& text, Dialogs& dialogs);

// Asks again, until the name holds only letters, digits and underscores. An empty name on return means the user
// cancelled. `newTable` chooses the prompt.
void ValidateTableName(QString& name, bool newTable, Dialogs& dialogs);

}  // namespace hexlet
