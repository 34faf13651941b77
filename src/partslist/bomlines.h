#pragma once
// The lines of the Parts List: one per distinct combination of what the listed fields print, each with the
// references, quantity, users and cost of its own rows, the BOMData rows that print that combination.

#include "partslist/bomfailure.h"
#include "partslist/bomrow.h"
#include "partslist/outputlist.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace hexlet {

class Dialogs;

struct BomLine {
    QList<QVariant> values;  // the distinct fields' values, in the distinct field list's order
    QString references;      // each component name followed by one space
    qint64 quantity = 0;
    QString usedBy;          // each Used_By value followed by one space
    double cost = 0;         // Quantity times Cost over the line's rows
    QVariant unitCost;       // Cost of the first row of the line's Part_Name; null when there is none
    QList<qsizetype> rows;   // the line's rows: their places in BOMData's rows, in table order
};

// What an output column prints. The computed texts belong to the fixed fields: a column whose field key is a
// user attribute's field prints that field's own value, whatever its source field name.
enum class ColumnKind { Value, Side, References, UsedBy, Quantity, UnitCost, ItemCost };
ColumnKind columnKind(const OutRow& row);

// The place of `field` in the distinct field list (ignoring case); -1 when it is not listed.
qsizetype listedField(const QStringList& fields, const QString& field);
// The distinct field a column of kind Value or Side reads: a Side column reads Side where it is listed, else its
// own key; -1 when none is listed.
qsizetype fieldOfColumn(const OutRow& row, const QStringList& fields);

// The text a Value column prints for a value of `field`: NULL, and a value whose first character is a space,
// print as empty text; Side prints "True" or "False".
QString printedValue(const QVariant& value, const QString& field);
// Whether a Side column prints "Max" for this value.
bool printsMax(const QVariant& value);

// The distinct field list: the output rows' field keys, less those computed per line, each as the BOMData field
// it names (ignoring case, spelled as `bomFields` spells it). Nothing when a key names no field of `bomFields`, or
// no key is left: the field name failure.
std::optional<QStringList> distinctFields(const QList<OutRow>& outRows, const QStringList& bomFields);

// The lines: the distinct combinations over `rows` of what the `fields` print in the columns of `outRows`
// (compared ignoring case, as the engine compares text), ordered by those values in the fields' order. Each line
// knows its rows; where its first row has NULL in a field and a later row a value that prints the same, the line
// takes the value.
QList<BomLine> distinctLines(const QList<OutRow>& outRows, const QStringList& fields, const QList<BomRow>& rows);

// Gathers each line's references, quantity, users and cost from its own rows (`rows`, BOMData's rows in table
// order, as distinctLines was given them). The group key is Part_Name when the distinct field list names
// "Part_Name" as it is spelled, else Part_Number. Fails with the line look-up failure when the key is not listed
// or the first line has no value for it, and with the generation failure when a later line has none.
std::optional<BomFailure> groupLines(QList<BomLine>& lines, const QStringList& fields, const QList<BomRow>& rows);

}  // namespace hexlet

// Moved in memory as their Qt members are.
Q_DECLARE_TYPEINFO(hexlet::BomLine, Q_RELOCATABLE_TYPE);
