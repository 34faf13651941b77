#pragma once
// The part associations: the Associations table, in which a design part brings an associate part in a quantity,
// and the parts of a library the Associations panel picks them from. The procedures take the values the panel's
// controls held and the database, and show their messages through Dialogs.

#include "database/recordsetmodel.h"
#include "platform/enginedb.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace hexlet {

class Dialogs;

inline constexpr char kAssociationsTable[] = "Associations";

// The fields of the Associations table, in order.
QStringList associationFields();

// The parts of a library for the Associations panel's parts grid.
struct AssocPartRows {
    RowSelection rows;
    // Set when no search narrowed the rows: the library's fields in order, for the search-field list.
    std::optional<QStringList> fields;
};

// The rows of `library` whose field `field` contains `text` (the engine's LIKE with "*" text "*", so "*", "?" and
// "#" typed in it keep their pattern meaning), when both are given; every row otherwise, with the library's
// fields. Ordered by Part_Name. No value when no library is given, the library or the field (looked up among the
// library's own fields, ignoring case) is not there; nothing is shown.
std::optional<AssocPartRows> assocPartsList(const EngineDb& db, const QString& library, const QString& field,
                                            const QString& text);
// Every row of the Associations table, in the order it was stored.
RowSelection associationRows();

// A new association as the panel's boxes hold it.
struct NewAssociation {
    QString designPartLibrary;  // the library chosen when the design part was taken over
    QString designPart;
    QString associatePart;
    QString quantity;           // as typed: a whole number of the Quantity field's range
};

// Looks the design part up in its library (ignoring case) for its footprint and alternate, and adds the
// association. Any failure (no library taken over, the part not in it, an empty part name, a quantity that is
// not a whole number, no Associations table) shows "Error adding data to the Associations table" / "Please
// ensure all fields have been filled in" and adds nothing. True when the row was added.
bool addAssociation(EngineDb& db, const NewAssociation& association, Dialogs& dialogs);

// The association the user chose in the associations grid: its row id and its design part.
struct ChosenAssociation {
    qint64 rowId = 0;
    QString designPart;
};

// Asks "Confirm deletion of association for " and the design part; on Yes deletes that row, and only it. No row
// chosen, or one that is no longer in the table, or a failed delete, shows "Error accessing the Associations
// table" and deletes nothing. True when the row was deleted.
bool deleteAssociation(EngineDb& db, const std::optional<ChosenAssociation>& chosen, Dialogs& dialogs);

}  // namespace hexlet
