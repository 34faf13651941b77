#pragma once
// The text of the Parts List file, built line by line from the request, the lines and the run values: the
// header items, the heading line, one line per output line and the trailer, in the CSV or the Column format.
// Nothing here touches the database or a file; the run writes the lines out once they are all made.

#include "partslist/bomfailure.h"
#include "partslist/bomlines.h"
#include "partslist/bomrow.h"
#include "partslist/partslistrequest.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <optional>

namespace hexlet {

class Dialogs;

// Cuts `text` to `width` characters or fills it with spaces to that width: on the right when `leftAligned`
// (the text stands at the left), else on the left. Nothing for a negative width.
std::optional<QString> PadField(const QString& text, int width, bool leftAligned);

// A number in the format "#00.000##" (`integerDigits` 2) or "##000.000##" (3): at least that many digits before
// the system's decimal separator, at least three and at most five after it, rounded at the fifth.
QString formatCost(double value, int integerDigits = 2);

// A line of text being written, with moves to a column: a move to column n (from 1) fills the line with spaces
// up to n - 1 characters, or, when it already holds more, ends it and starts the next with n - 1 spaces.
class TextLines {
public:
    void write(const QString& text) { current_ += text; }
    void moveTo(int column);
    void endLine();
    // Ends the line being written when it holds anything, then adds `lines`.
    void append(const QStringList& lines);
    // Every line ended so far, and the one being written when it holds anything.
    QStringList lines() const;

private:
    QStringList done_;
    QString current_;
};

// A component not fitted in the chosen variant: its name and its part.
using NonFittedItem = QPair<QString, QString>;

class PartsListText {
public:
    // `fields` is the distinct field list (distinctFields) the lines' values follow.
    PartsListText(const PartsListRequest& request, const QStringList& fields, Dialogs& dialogs);

    // The header items the request ticks. `name` and `title` are the design's, asked of Cadstar only for the
    // items that show them; nothing where Cadstar did not answer. Fails with the file open failure.
    std::optional<BomFailure> header(const std::optional<QString>& name, const std::optional<QString>& title,
                                     const QString& chosenVariantName);
    // The heading line, when field names are asked for; the generation failure for a width that is not a 16-bit
    // integer or is negative (Column format).
    std::optional<BomFailure> headingLine();
    // One output line numbered `number` (from 1); shows the used-by warning where the list does not fit.
    std::optional<BomFailure> itemLine(int number, const BomLine& line);
    // The non-fitted list (when `nonFitted` is to be written and holds any), then the summaries.
    std::optional<BomFailure> trailer(const RunValues& values, const QList<NonFittedItem>& nonFitted);

    QStringList lines() const { return out_.lines(); }
    // Adds whole lines another text of the same request wrote (its item lines).
    void append(const QStringList& lines) { out_.append(lines); }

private:
    QString separator() const;
    std::optional<int> width(int row) const;
    std::optional<QString> fieldText(int row, const BomLine& line, bool& wrapped);

    const PartsListRequest& r_;
    QStringList fields_;
    QList<std::optional<int>> widths_;  // each output row's width, read once
    Dialogs& dialogs_;
    TextLines out_;
};

}  // namespace hexlet
