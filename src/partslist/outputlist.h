#pragma once
// The field list (AttribList) and the output list (OutList) of the Parts List panel as values, and the cores of
// the panel's handlers that edit them. The panel reads its controls into these values, calls a core and shows the
// result; nothing here needs a window.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace hexlet {

class Dialogs;

// The fields the output list can take: the fixed entries, then the user attributes the design load met.
struct FieldList {
    QStringList entries = fixedEntries();
    int fixedCount = 8;  // FixedFieldCount

    static QStringList fixedEntries();  // "Component_Name" .. "Item_Cost"
    // The BOMData field entry `i` prints: the entry itself for a fixed entry, "UserAttrib" and its number for a
    // user attribute.
    QString key(int i) const;
};

// One row of the output list: one column of the Parts List file.
struct OutRow {
    QString heading;  // grid column 0: the text of the heading line
    QString width;    // grid column 1: decimal text of a 16-bit integer, used in the Column format
    // Grid column 2: the BOMData field printed. A settings file may put any text here; it stays text until the
    // Parts List writer checks it against BOMData's fields, before any key is named in SQL.
    QString key;
    QString source;   // grid column 3: the field-list entry the row came from
    QString cell(int column) const;
    void setCell(int column, const QString& text);
    bool isEmpty() const { return heading.isEmpty() && width.isEmpty() && key.isEmpty() && source.isEmpty(); }
    bool operator==(const OutRow&) const = default;
};

inline constexpr int kOutListColumns = 4;
inline constexpr int kDefaultColumnWidth = 15;

// The output list and its current cell. It may hold no row at all: "Load settings" empties it to none before it
// asks for the file, and a cancelled dialog leaves it so; every core below works on that state.
struct OutListState {
    QList<OutRow> rows{OutRow{}};
    int row = 0;     // current cell
    int column = 0;

    // One row of four empty cells: what "Remove all <<", the design load's reset and the panel refresh leave.
    static OutListState emptyState();
    // True when the list holds no field: no row, or its only row empty. The Parts List request refuses it.
    bool holdsNoField() const;
    bool hasCurrentCell() const { return row >= 0 && row < rows.size() && column >= 0 && column < kOutListColumns; }
    QString currentText() const { return hasCurrentCell() ? rows[row].cell(column) : QString(); }
};

// A text read as the program reads a 16-bit integer: a number (spaces around it allowed), rounded to a whole
// number with halves to the even one, within -32768 to 32767. No value otherwise.
std::optional<int> readInteger16(const QString& text);
// The width the width question of "Add item" gives: 15 for Cancel, an empty answer, text that is not such an
// integer, and 0; otherwise the number.
int askedColumnWidth(const std::optional<QString>& answer);

// "> Add item" (and a double click in the field list) for the entry at `selected` (-1: none).
void AddItem(OutListState& list, const FieldList& fields, int selected, Dialogs& dialogs);
// ">> Add all": every field-list entry as a row, width 15, in field-list order.
void AddAll(OutListState& list, const FieldList& fields);
void MoveUp(OutListState& list);
void MoveDown(OutListState& list);
// "Remove item <": refuses to remove the only row, with a message.
void RemoveItem(OutListState& list, Dialogs& dialogs);
// "Remove all <<".
void RemoveAll(OutListState& list);
// A click in the output list: on a width cell, asks for the width.
void EditOutListWidth(OutListState& list, Dialogs& dialogs);
// A double click in the output list: the heading or the width of the current cell.
void EditOutListCell(OutListState& list, Dialogs& dialogs);

// The Parts List file name after the format changed: the file name's extension (everything from the first "."
// of the name after the last folder separator) becomes ".csv" or ".bom"; a file name without a "." gets the
// extension appended. An empty text, or a text that names no file after its last separator, stays as it is.
QString swapFileExtension(const QString& fileName, bool csv);

}  // namespace hexlet
