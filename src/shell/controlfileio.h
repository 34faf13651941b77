#pragma once
// Reading and writing the control file from and into the main window's controls.

#include <QString>
#include <array>

namespace hexlet {

class Selector;

// Rewrites the control file from the current preferences; `searchFields` are the four search field names.
void WriteControlFile(Selector& s, const std::array<QString, 4>& searchFields);
// Reads the control file into the controls and preference values, or creates it with the defaults.
void ReadControlFile(Selector& s);

// The database path test: false when the path names an invalid drive or folder.
bool databasePathIsValid(const QString& path);

}  // namespace hexlet
