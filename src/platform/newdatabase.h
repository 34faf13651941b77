#pragma once
// A new, empty Engineering database: a new file holding the Associations table, which the program expects in
// every database it opens.

#include <QString>

namespace hexlet {

// Creates `path` with an empty Associations table. Refuses to overwrite an existing file; `why` says what failed.
bool createEngineeringDatabase(const QString& path, QString* why);

}  // namespace hexlet
