#pragma once
// The variant table file (*.tbl): the Variant table as fixed-width text for people to read. The program never
// reads it back.

#include "cadstar/automation.h"
#include "cadstar/varianttable.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

namespace hexlet {

class Dialogs;
class ProgressSink;

// Width of every cell in the file.
inline constexpr int kVariantFileCellWidth = 20;

// The file's lines: the design's full path, who made it (the database engine's version text) and when, then one
// line per table row, every cell cut or padded to 20 characters, with one closing space.
QStringList variantFileLines(const VariantTable& table, const QString& designPath, const QString& engineVersion,
                             const QDateTime& when, Dialogs& dialogs);

// "Save table to file": proposes the design's name with "tbl" for its last three characters, asks for the file
// (and, when it exists, whether to overwrite it) and writes the whole file before it takes the old one's place,
// so that a failure keeps the earlier file. The time in the file is read from `now` when the file is written,
// after the questions.
void saveVariantTable(const VariantTable& table, const cadstar::Design& design, const QString& engineVersion,
                      const std::function<QDateTime()>& now, Dialogs& dialogs, ProgressSink& progress);

}  // namespace hexlet
