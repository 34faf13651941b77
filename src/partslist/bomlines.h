#pragma once
// The lines of the Parts List: one per distinct combination of the listed fields' values, each with the
// references, quantity, users and cost of its group, the BOMData rows that share its Part_Name (or Part_Number).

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
    double cost = 0;         // Quantity times Cost over the group's rows
    QVariant unitCost;       // Cost of the first row of the line's Part_Name; null when there is none
};

// The distinct field list: the output rows' field keys, less those computed per line, each as the BOMData field
// it names (ignoring case, spelled as `bomFields` spells it). Nothing when a key names no field of `bomFields`, or
// no key is left: the field name failure.
std::optional<QStringList> distinctFields(const QList<OutRow>& outRows, const QStringList& bomFields);

// The lines: the distinct combinations of the `fields`' values over `rows`, compared as the engine compares them
// (text ignoring case, NULL equal to NULL), ordered by those values in the fields' order.
QList<BomLine> distinctLines(const QStringList& fields, const QList<BomRow>& rows);

// Gathers each line's group in one pass over `rows` (BOMData's rows in table order). The group key is Part_Name
// when the distinct field list names "Part_Name" as it is spelled, else Part_Number. Fails with the line look-up
// failure when the first line has no group-key value (or the key is not listed), and with the generation failure
// when a later line has none.
std::optional<BomFailure> groupLines(QList<BomLine>& lines, const QStringList& fields, const QList<BomRow>& rows);

}  // namespace hexlet

// Moved in memory as their Qt members are.
Q_DECLARE_TYPEINFO(hexlet::BomLine, Q_RELOCATABLE_TYPE);
