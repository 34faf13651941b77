/*
 * Builds the Parts List text in memory as a list of lines, for either the CSV or the Column
 * format. A line buffer holds the finished lines and the one being written, and the header,
 * heading, item and trailer steps all write to its end, so the order of the calls is the order of
 * the text. A step that fails leaves what it has already written in the buffer, so the text is
 * only complete when every step has returned no failure. The request is held by reference and must
 * outlive the text object.
 */
#include "partslist/bomtext.h"

#include "platform/csvfield.h"
#include "platform/dialogs.h"
#include "platform/systemformat.h"
#include "shell/texthelpers.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace hexlet {

namespace {

// Columns count from 1, so a value at column 20 follows 19 characters of label and fill.
constexpr int kHeaderValueColumn = 20;
constexpr int kSummaryValueColumn = 35;
constexpr int kSummaryValueWidth = 8;
constexpr int kNonFittedPartColumn = 15;

// Counts are worked out in 64 bits and tested here before they are printed: 300 parts on 100
// boards pass as 30000, 500 parts on 100 boards fail as 50000.
bool fitsInt16(qint64 v) { return v >= std::numeric_limits<qint16>::min() && v <= std::numeric_limits<qint16>::max(); }

}  // namespace

std::optional<QString> PadField(const QString& text, int width, bool leftAligned)
{
    // Width 0 is valid and gives empty text. Only a negative width gives nothing, so callers
    // holding a checked width or a constant read the result without testing it.
    if (width < 0)
        return std::nullopt;
    if (text.size() >= width)
        return text.left(width);
    const QString fill(width - text.size(), QLatin1Char(' '));
    return leftAligned ? text + fill : fill + text;
}

QString formatCost(double value, int integerDigits)
{
    // 1.5 becomes "1.50000", loses two zeros to give "1.500", and is filled to "01.500"; 1.23456
    // keeps all five decimals. The sign is left off until the end so that it does not count as an
    // integer digit.
    QString digits = QString::number(std::fabs(value), 'f', 5);
    while (digits.endsWith(QLatin1Char('0')) && digits.size() - digits.indexOf(QLatin1Char('.')) - 1 > 3)
        digits.chop(1);
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    QString whole = digits.left(point);
    while (whole.size() < integerDigits)
        whole.prepend(QLatin1Char('0'));
    const QString fraction = digits.mid(point + 1);
    // A negative value that rounds to nothing but zeros prints without its sign: -0.000001 gives
    // "00.000".
    const bool negative = value < 0 && (whole.count(QLatin1Char('0')) != whole.size()
                                        || fraction.count(QLatin1Char('0')) != fraction.size());
    // The system's separator goes in last, because the steps above look for the point that
    // QString::number writes in every locale.
    return (negative ? QStringLiteral("-") : QString()) + whole + QLocale::system().decimalPoint() + fraction;
}

void TextLines::moveTo(int column)
{
    const int before = column - 1;
    // A line of exactly `before` characters is not ended: the fill is then zero spaces and the
    // next text follows directly.
    if (current_.size() > before) {
        endLine();
        current_ = QString(before, QLatin1Char(' '));
    } else {
        current_ += QString(before - current_.size(), QLatin1Char(' '));
    }
}

void TextLines::endLine()
{
    // An empty line is stored too, which is how the trailer gets its blank lines.
    done_ << current_;
    current_.clear();
}

void TextLines::append(const QStringList& lines)
{
    if (!current_.isEmpty())
        endLine();
    done_ << lines;
}

QStringList TextLines::lines() const
{
    // Works on a copy and leaves the line being written open, so asking for the lines does not
    // disturb later writes.
    QStringList all = done_;
    if (!current_.isEmpty())
        all << current_;
    return all;
}

PartsListText::PartsListText(const PartsListRequest& request, const QStringList& fields, Dialogs& dialogs)
    : r_(request), fields_(fields), dialogs_(dialogs)
{
    // A bad width is no failure yet: it is kept as an empty entry and only fails when the Column
    // format needs it, as CSV ignores widths. The entries run parallel to the request's output
    // rows, so those rows must not change afterwards.
    for (const OutRow& row : r_.outRows) {
        const std::optional<int> w = readInteger16(row.width);
        widths_ << (w && *w >= 0 ? w : std::nullopt);
    }
}

QString PartsListText::separator() const { return r_.csv ? QStringLiteral(",") : QStringLiteral(" "); }

std::optional<int> PartsListText::width(int row) const { return widths_[row]; }

std::optional<BomFailure> PartsListText::header(const std::optional<QString>& name, const std::optional<QString>& title,
                                                const QString& chosenVariantName)
{
    if (r_.designName) {
        if (!name)
            return BomFailure::FileOpen;
        out_.write(QStringLiteral("Design Name: "));
        out_.moveTo(kHeaderValueColumn);
        out_.write(*name);
        out_.endLine();
        // The variant line depends on the design name being ticked as well as on a chosen variant
        // and a request that lists variants.
        if (!chosenVariantName.isEmpty() && !r_.variants.isEmpty()) {
            out_.write(QStringLiteral("Design Variant:"));
            out_.moveTo(kHeaderValueColumn);
            out_.write(chosenVariantName);
            out_.endLine();
        }
    }
    if (r_.designTitle) {
        // Tested before any of the title is written. A title that ends in a carriage return and a
        // line feed passes, and gives a last line of 19 spaces.
        if (!title || title->endsWith(QLatin1Char('\r')))
            return BomFailure::FileOpen;
        out_.write(QStringLiteral("Design Title: "));
        QString rest = *title;
        // Each part of the title goes on its own line at the value column; only the first shares
        // its line with the label.
        for (qsizetype cr = rest.indexOf(QLatin1Char('\r')); cr >= 0; cr = rest.indexOf(QLatin1Char('\r'))) {
            out_.moveTo(kHeaderValueColumn);
            out_.write(rest.left(cr));
            out_.endLine();
            rest = rest.mid(cr + 2);  // the carriage return and the line feed after it
        }
        out_.moveTo(kHeaderValueColumn);
        out_.write(rest);
        out_.endLine();
    }
    if (r_.date) {
        out_.write(QStringLiteral("Date: "));
        out_.moveTo(kHeaderValueColumn);
        out_.write(systemShortDate(r_.now.date()));
        out_.endLine();
    }
    if (r_.time) {
        out_.write(QStringLiteral("Time: "));
        out_.moveTo(kHeaderValueColumn);
        out_.write(systemLongTime(r_.now.time()));
        out_.endLine();
    }
    return std::nullopt;
}

std::optional<BomFailure> PartsListText::headingLine()
{
    if (!r_.fieldNames)
        return std::nullopt;
    // "Item" and the separator take five characters, the same as the four-character number and
    // separator in the item lines, so the columns stand under their headings.
    if (r_.itemNumber)
        out_.write(QStringLiteral("Item") + separator());
    for (int i = 0; i < r_.outRows.size(); ++i) {
        QString heading = r_.outRows[i].heading;
        if (r_.csv) {
            heading = csvField(heading);
        } else {
            const std::optional<int> w = width(i);
            if (!w)
                return BomFailure::Generation;
            heading = *PadField(heading, *w, true);
        }
        out_.write(heading + separator());
    }
    // Heading and item lines both end with this space after the last separator, so a CSV line ends
    // in a comma and a space.
    out_.write(QStringLiteral(" "));
    out_.endLine();
    return std::nullopt;
}

// Returns the text without its separator, which the caller adds; nothing means the generation
// failure. A wrapped reference list is the exception: it writes itself to the buffer and returns
// empty text.
std::optional<QString> PartsListText::fieldText(int row, const BomLine& line, bool& wrapped)
{
    wrapped = false;
    const OutRow& o = r_.outRows[row];
    std::optional<int> w;
    // In CSV `w` stays empty, so it may only be read on the Column paths.
    if (!r_.csv && !(w = width(row)))
        return std::nullopt;
    const auto pad = [&](const QString& text, bool left) -> QString {
        return r_.csv ? csvField(text) : *PadField(text, *w, left);
    };
    const ColumnKind kind = columnKind(o);

    if (kind == ColumnKind::Side) {
        const qsizetype c = fieldOfColumn(o, fields_);
        if (c < 0)
            return std::nullopt;
        return pad(printsMax(line.values[c]) ? QStringLiteral("Max") : QStringLiteral("Min"), true);
    }
    if (kind == ColumnKind::References) {
        QString refs = line.references;
        if (r_.csv) {
            TrimQuotesAndCommas(refs, dialogs_);
            if (refs.startsWith(QLatin1Char(' ')))
                refs.clear();
            return csvField(refs);
        }
        // The space after the last name counts: "C1 C2 " needs width 6, and at width 5 it wraps
        // into "C1 " and "C2 ".
        if (refs.size() <= *w)
            return *PadField(refs, *w, true);
        // Wrapped: every piece on its own line, under the first, the line's later fields after the last.
        int start = 1 + (r_.itemNumber ? 5 : 0);
        // Each column to the left takes its width plus one separator. With item numbers and one
        // column of width 10 before it, the list starts at column 1 + 5 + 11 = 17.
        for (int above = 0; above < row; ++above) {
            if (columnKind(r_.outRows[above]) == ColumnKind::References)
                break;
            const std::optional<int> wa = width(above);
            if (!wa)
                return std::nullopt;
            start += *wa + 1;
        }
        QString rest = refs;
        bool first = true;
        for (;;) {
            QString piece = rest.left(*w);
            // Cuts back to the last space so that no name is split. The final piece survives whole
            // only because the reference list ends in a space.
            while (!piece.isEmpty() && !piece.endsWith(QLatin1Char(' ')))
                piece.chop(1);
            if (piece.isEmpty())
                return std::nullopt;  // a name as long as the width
            const bool last = rest.size() <= *w;
            if (!last)
                rest.remove(0, piece.size());
            const QString padded = *PadField(piece, *w, true);
            if (first) {
                out_.write(padded + separator());
                out_.endLine();
                first = false;
            } else {
                // After the first piece the line is empty and is just filled up to `start`. After
                // later ones it already reaches past `start`, so the move itself ends it and
                // begins the next.
                out_.moveTo(start);
                out_.write(padded);
            }
            if (last)
                break;
        }
        // The last piece is padded to the full width, so the line stands at this column and the
        // caller's separator leads into the next field.
        out_.moveTo(start + *w);
        wrapped = true;
        return QString();
    }
    if (kind == ColumnKind::UsedBy) {
        // A design part's Used_By is a single space, so a list that begins with one prints as
        // empty.
        QString users = line.usedBy;
        if (users.startsWith(QLatin1Char(' ')))
            users.clear();
        if (r_.csv) {
            if (users.endsWith(QLatin1Char(' ')))
                users.chop(1);
            return csvField(users);
        }
        // Only a warning: the line is still written, with the list cut to the width. The trailing
        // space counts towards the size here, while CSV drops it.
        if (users.size() > *w)
            dialogs_.message(QStringLiteral("Field width '") + o.width
                                 + QStringLiteral("' for 'Used_By' is not wide enough to contain all names\n")
                                 + QString::number(users.size())
                                 + QStringLiteral("' characters are required so string will be truncated"),
                             QStringLiteral("Field Width Error"), MessageIcon::Information, MessageButtons::Ok);
        return *PadField(users, *w, true);
    }
    if (kind == ColumnKind::Quantity)
        return pad(QString::number(line.quantity), false);
    if (kind == ColumnKind::UnitCost) {
        if (listedField(fields_, QStringLiteral("Part_Name")) < 0)
            return std::nullopt;
        // A part without a cost prints empty text, where a cost of zero prints "00.000".
        return pad(line.unitCost.isNull() ? QString() : formatCost(line.unitCost.toDouble()), false);
    }
    if (kind == ColumnKind::ItemCost)
        return pad(formatCost(line.cost), false);
    // The place found in the field list also indexes the line's values, which follow the same
    // order.
    const qsizetype c = fieldOfColumn(o, fields_);
    if (c < 0)
        return std::nullopt;
    return pad(printedValue(line.values[c], fields_[c]), true);
}

std::optional<BomFailure> PartsListText::itemLine(int number, const BomLine& line)
{
    if (r_.itemNumber) {
        const QString n = QString::number(number);
        out_.write((r_.csv ? n : *PadField(n, 4, false)) + separator());
    }
    for (int i = 0; i < r_.outRows.size(); ++i) {
        bool wrapped = false;
        const std::optional<QString> text = fieldText(i, line, wrapped);
        if (!text)
            return BomFailure::Generation;
        out_.write(*text + separator());
    }
    out_.write(QStringLiteral(" "));
    out_.endLine();
    return std::nullopt;
}

std::optional<BomFailure> PartsListText::trailer(const RunValues& values, const QList<NonFittedItem>& nonFitted)
{
    const QString dashes43(43, QLatin1Char('-'));
    const auto block = [this](const QString& title, const QString& dashes) {
        // The line before is already ended, so this stores a blank line above the title.
        out_.endLine();
        out_.write(title);
        out_.endLine();
        out_.write(dashes);
        out_.endLine();
    };
    // A summary value right-aligned in eight characters at column 35; a longer one is written whole.
    const auto summary = [this](const QString& label, const QString& value) {
        out_.write(label);
        // Labels must stay within 34 characters, or the move puts the value on the next line.
        out_.moveTo(kSummaryValueColumn);
        out_.write(value.size() > kSummaryValueWidth ? value : *PadField(value, kSummaryValueWidth, false));
        out_.endLine();
    };

    if (!nonFitted.isEmpty()) {
        block(QStringLiteral("Non-Fitted Items in this design variant"), dashes43);
        for (const NonFittedItem& item : nonFitted) {
            if (r_.csv) {
                out_.write(csvField(item.first) + QLatin1Char(',') + csvField(item.second));
            } else {
                out_.write(item.first);
                // A name that reaches the part's column puts the part on the next line.
                if (item.first.size() >= kNonFittedPartColumn - 1)
                    out_.endLine();
                // The test above matters for a name of exactly 14 characters, which the move alone
                // would leave touching the part.
                out_.moveTo(kNonFittedPartColumn);
                out_.write(item.second);
            }
            out_.endLine();
        }
    }

    // Read for the board summaries even when neither is asked for.
    const std::optional<int> boards = readInteger16(r_.boardQuantity);
    // Comes after the non-fitted list, which is therefore already in the buffer when this fails.
    if (!boards)
        return BomFailure::Generation;
    const qint64 designCount = values.designPartCount;
    const qint64 associateCount = values.associatePartCount;
    const qint64 allCount = designCount + associateCount;
    const double allCost = values.designPartCost + values.associatePartCost;

    if (r_.quantitySum) {
        if (!fitsInt16(allCount))
            return BomFailure::Generation;
        block(QStringLiteral("Part Count Summary for 1 off"), dashes43);
        summary(QStringLiteral("Total number of design Parts ="), QString::number(designCount));
        summary(QStringLiteral("Total number of Associate Parts ="), QString::number(associateCount));
        summary(QStringLiteral("Total number of all Parts  ="), QString::number(allCount));
    }
    if (r_.costSum) {
        block(QStringLiteral("Part Cost Summary for 1 off in band ") + r_.costOption, dashes43);
        summary(QStringLiteral("Total cost of design Parts ="), formatCost(values.designPartCost));
        summary(QStringLiteral("Total cost of Associate Parts ="), formatCost(values.associatePartCost));
        summary(QStringLiteral("Total cost of all Parts  ="), formatCost(allCost));
    }
    const qint64 n = *boards;
    // One board would repeat the summary above; zero and negative quantities print no board
    // summary either.
    if (r_.quantitySum && n > 1) {
        if (!fitsInt16(designCount * n) || !fitsInt16(associateCount * n) || !fitsInt16(allCount * n))
            return BomFailure::Generation;
        block(QStringLiteral("Part Count Summary for ") + r_.boardQuantity + QStringLiteral(" boards"), dashes43);
        summary(QStringLiteral("Total number of design Parts ="), QString::number(designCount * n));
        summary(QStringLiteral("Total number of Associate Parts ="), QString::number(associateCount * n));
        summary(QStringLiteral("Total number of all Parts  ="), QString::number(allCount * n));
    }
    if (r_.costSum && n > 1) {
        block(QStringLiteral("Part Cost Summary for ") + r_.boardQuantity + QStringLiteral(" boards in band ")
                  + r_.costOption,
              QString(44, QLatin1Char('-')));
        // Board totals use three integer digits: 2.5 on 2 boards prints "005.000". Costs have no
        // range test, unlike the counts.
        summary(QStringLiteral("Total cost of design Parts ="), formatCost(values.designPartCost * double(n), 3));
        summary(QStringLiteral("Total cost of Associate Parts ="), formatCost(values.associatePartCost * double(n), 3));
        summary(QStringLiteral("Total cost of all Parts  ="), formatCost(allCost * double(n), 3));
    }
    return std::nullopt;
}

}  // namespace hexlet
