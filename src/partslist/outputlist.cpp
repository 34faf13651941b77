/*
 * Edits the output list as plain values: each handler core takes an OutListState, changes its rows
 * and current cell in place, and asks the user through Dialogs where it needs an answer. A row
 * carries its field twice, as the key to print and as the field-list entry it came from, while its
 * heading is free text. Widths typed by the user pass through readInteger16 before they are stored
 * as decimal text. The cores check the current cell before indexing with it, since the list may
 * hold no row.
 */
#include "partslist/outputlist.h"

#include "platform/dialogs.h"

#include <QDir>
#include <QLocale>
#include <cmath>

namespace hexlet {

QStringList FieldList::fixedEntries()
{
    return {QStringLiteral("Component_Name"), QStringLiteral("Part_Name"), QStringLiteral("Part_Number"),
            QStringLiteral("Description"),    QStringLiteral("Quantity"),  QStringLiteral("Used_By"),
            QStringLiteral("Unit_Cost"),      QStringLiteral("Item_Cost")};
}

// User attributes are numbered from 0 after the fixed entries: with fixedCount 8, entry 8 gives
// "UserAttrib0" and entry 10 gives "UserAttrib2". An index outside the list gives an empty key.
QString FieldList::key(int i) const
{
    if (i < 0 || i >= entries.size())
        return {};
    return i < fixedCount ? entries[i] : QStringLiteral("UserAttrib%1").arg(i - fixedCount);
}

QString OutRow::cell(int column) const
{
    switch (column) {
    case 0: return heading;
    case 1: return width;
    case 2: return key;
    case 3: return source;
    default: return {};
    }
}

void OutRow::setCell(int column, const QString& text)
{
    switch (column) {
    case 0: heading = text; break;
    case 1: width = text; break;
    case 2: key = text; break;
    case 3: source = text; break;
    default: break;
    }
}

OutListState OutListState::emptyState() { return OutListState{}; }

bool OutListState::holdsNoField() const
{
    return rows.isEmpty() || (rows.size() == 1 && rows[0].isEmpty());
}

std::optional<int> readInteger16(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    // The C locale is tried first, so "2.5" means two and a half whatever the system's decimal
    // sign; the system's own notation is the fallback.
    double v = QLocale::c().toDouble(t, &ok);
    if (!ok)
        v = QLocale::system().toDouble(t, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    // Rounding comes before the range check: "32767.4" becomes 32767 and passes, "32767.5" becomes
    // 32768 and is refused. "2.5" gives 2 and "3.5" gives 4.
    const double rounded = std::nearbyint(v);  // the default rounding: halves to the even one
    if (rounded < -32768.0 || rounded > 32767.0)
        return std::nullopt;
    return int(rounded);
}

int askedColumnWidth(const std::optional<QString>& answer)
{
    if (!answer)
        return kDefaultColumnWidth;
    const std::optional<int> v = readInteger16(*answer);
    // Zero is tested after rounding, so "0.4" also gives 15, while a negative number is kept.
    return v && *v != 0 ? *v : kDefaultColumnWidth;
}

void AddItem(OutListState& list, const FieldList& fields, int selected, Dialogs& dialogs)
{
    if (selected < 0 || selected >= fields.entries.size())
        return;
    const QString entry = fields.entries[selected];
    // Duplicates are found by source, not heading, so a field whose heading was edited still
    // cannot be added twice.
    for (const OutRow& r : list.rows)
        if (r.source == entry)
            return;
    int target = 0;
    // The blank row of an emptied list is filled instead of being left above the new one. With no
    // row at all, the append below makes row 0.
    if (list.rows.size() == 1 && list.currentText().isEmpty()) {
        list.rows[0] = OutRow{};
    } else {
        list.rows.append(OutRow{});
        target = list.rows.size() - 1;
    }
    list.rows[target].heading = entry;
    const std::optional<QString> answer = dialogs.input(QStringLiteral("Enter the Column width"),
                                                        QStringLiteral("Column Width"), QStringLiteral("15"));
    // Cancelling the question does not cancel the addition: the row is already in the list and
    // gets width 15.
    list.rows[target].width = QString::number(askedColumnWidth(answer));
    list.rows[target].key = fields.key(selected);
    list.rows[target].source = entry;
}

void AddAll(OutListState& list, const FieldList& fields)
{
    // Also puts the current cell back to row 0, column 0; the blank row that comes with the empty
    // state is then cleared.
    list = OutListState::emptyState();
    list.rows.clear();
    for (int i = 0; i < fields.entries.size(); ++i)
        list.rows.append(OutRow{fields.entries[i], QString::number(kDefaultColumnWidth), fields.key(i),
                                fields.entries[i]});
    if (list.rows.isEmpty())
        list.rows.append(OutRow{});
}

void MoveUp(OutListState& list)
{
    if (!list.hasCurrentCell() || list.row == 0)
        return;
    list.rows.swapItemsAt(list.row, list.row - 1);
    // The current cell follows the moved row, so repeated calls carry the same row further up.
    --list.row;
}

void MoveDown(OutListState& list)
{
    if (!list.hasCurrentCell() || list.row >= list.rows.size() - 1)
        return;
    list.rows.swapItemsAt(list.row, list.row + 1);
    ++list.row;
}

void RemoveItem(OutListState& list, Dialogs& dialogs)
{
    if (list.rows.size() == 1) {
        dialogs.message(QStringLiteral("Cannot remove last row, please use << to clear all values"),
                        QStringLiteral("Table Access Error"), MessageIcon::Information);
        return;
    }
    // With no row there is nothing to remove.
    if (!list.hasCurrentCell())
        return;
    list.rows.removeAt(list.row);
    // The row that slides into the gap becomes current; after removing the last of four rows,
    // index 3 drops to 2.
    list.row = std::min(list.row, int(list.rows.size()) - 1);
}

void RemoveAll(OutListState& list) { list = OutListState::emptyState(); }

namespace {

// Needs a valid current cell, which both callers check first. Unlike the width question of
// AddItem, it accepts 0.
void editWidth(OutListState& list, Dialogs& dialogs)
{
    const QString old = list.rows[list.row].width;
    const std::optional<QString> answer =
        dialogs.input(QStringLiteral("Edit the Column width"), QStringLiteral("Column Width"), old);
    // Cancel and an empty answer fall back to the old text, which is still checked below, so an
    // old width that is no integer brings up the message too.
    const QString text = answer && !answer->isEmpty() ? *answer : old;
    const std::optional<int> v = readInteger16(text);
    if (!v) {
        dialogs.message(QStringLiteral("An error occurred saving the data. Please ensure\n"
                                       "you entered an integer value for the column width"),
                        QStringLiteral("Data Entry Error"), MessageIcon::Information);
        return;
    }
    // The rounded number is stored, not the typed text: "12.6" becomes "13".
    list.rows[list.row].width = QString::number(*v);
}

}  // namespace

void EditOutListWidth(OutListState& list, Dialogs& dialogs)
{
    if (list.hasCurrentCell() && list.column == 1)
        editWidth(list, dialogs);
}

void EditOutListCell(OutListState& list, Dialogs& dialogs)
{
    if (!list.hasCurrentCell())
        return;
    if (list.column == 0) {
        const std::optional<QString> answer = dialogs.input(QStringLiteral("Edit the Field name"),
                                                            QStringLiteral("Field name"), list.rows[list.row].heading);
        if (answer && !answer->isEmpty())
            list.rows[list.row].heading = *answer;
    } else if (list.column == 1) {
        editWidth(list, dialogs);
    }
}

QString swapFileExtension(const QString& fileName, bool csv)
{
    if (fileName.isEmpty())
        return fileName;
    qsizetype sep = fileName.lastIndexOf(QLatin1Char('/'));
    if (QDir::separator() != QLatin1Char('/'))
        sep = std::max(sep, fileName.lastIndexOf(QDir::separator()));
    // Without a separator sep is -1 and the name starts at 0.
    const qsizetype nameStart = sep + 1;
    if (nameStart >= fileName.size())
        return fileName;
    const QString extension = csv ? QStringLiteral(".csv") : QStringLiteral(".bom");
    // Searching from the name's start leaves dots in folder names alone: "rev.1/parts" becomes
    // "rev.1/parts.csv". The first dot counts, so "v1.2.bom" becomes "v1.csv".
    const qsizetype dot = fileName.indexOf(QLatin1Char('.'), nameStart);
    return (dot < 0 ? fileName : fileName.left(dot)) + extension;
}

}  // namespace hexlet
