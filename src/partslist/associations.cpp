/*
 * Supplies the Associations panel's row selections and carries out its insert and delete, each
 * through statements whose values are bound and whose table names come quoted from the database's
 * own catalogue. Listing only describes rows for a model to open and shows no message, whereas
 * adding and deleting report a failure themselves through one fixed message each, so a caller
 * needs only the returned bool. Nothing is kept between calls.
 */
#include "partslist/associations.h"

#include "platform/dialogs.h"

#include <QSqlQuery>

namespace hexlet {

namespace {

const QString kPartName = QStringLiteral("Part_Name");

void addFailed(Dialogs& dialogs)
{
    dialogs.message(QStringLiteral("Error adding data to the Associations table\n"
                                   "Please ensure all fields have been filled in"),
                    QStringLiteral("Write Table Error"), MessageIcon::Information);
}

void accessFailed(Dialogs& dialogs)
{
    dialogs.message(QStringLiteral("Error accessing the Associations table"), QStringLiteral("Database Access Error"),
                    MessageIcon::Critical);
}

// The catalogue's name of the Associations table; empty when the database has none.
QString associationsTable(const EngineDb& db)
{
    const std::optional<TableDef> def = db.table(QString::fromLatin1(kAssociationsTable));
    return def ? def->name : QString();
}

}  // namespace

QStringList associationFields()
{
    return {QStringLiteral("Part_Name"), QStringLiteral("Comp"), QStringLiteral("Comp_Alternate"),
            QStringLiteral("Associate_Part_Name"), QStringLiteral("Quantity")};
}

std::optional<AssocPartRows> assocPartsList(const EngineDb& db, const QString& library, const QString& field,
                                            const QString& text)
{
    if (library.isEmpty())
        return std::nullopt;
    const std::optional<TableDef> def = db.table(library);
    if (!def)
        return std::nullopt;
    // The catalogue's spelling of the table and field goes into the selection, not the caller's,
    // because identifiers cannot be bound and have to be quoted into the statement. Only the
    // search text travels as a value: "10" is bound as "*10*". If either field or text is empty
    // the search is dropped and every row is selected.
    AssocPartRows list;
    list.rows.table = def->name;
    list.rows.orderBy = kPartName;
    if (!field.isEmpty() && !text.isEmpty()) {
        const int index = def->fieldIndex(field);
        if (index < 0)
            return std::nullopt;
        list.rows.where = EngineDb::quoteIdentifier(def->fields[index].name) + QStringLiteral(" LIKE ?");
        list.rows.values = {QStringLiteral("*") + text + QStringLiteral("*")};
    } else {
        list.fields = def->fieldNames();
    }
    return list;
}

RowSelection associationRows() { return RowSelection(QString::fromLatin1(kAssociationsTable)); }

bool addAssociation(EngineDb& db, const NewAssociation& a, Dialogs& dialogs)
{
    const QString table = associationsTable(db);
    const std::optional<TableDef> library =
        a.designPartLibrary.isEmpty() ? std::nullopt : db.table(a.designPartLibrary);
    // Every text field of the association takes no empty text, whatever the table was made with.
    bool whole = false;
    // toShort limits the number to 16 bits as well as checking its form: " 2 " is trimmed and
    // gives 2, while "2.5", "40000" and an empty text leave whole false and are refused below.
    const qint16 quantity = a.quantity.trimmed().toShort(&whole);
    if (table.isEmpty() || !library || a.designPart.isEmpty() || a.associatePart.isEmpty() || !whole) {
        addFailed(dialogs);
        return false;
    }
    // The footprint and alternate are copied into the association from the first row found, so
    // later edits of the library part do not reach associations already stored.
    std::optional<QSqlQuery> found =
        db.query(QStringLiteral("SELECT Comp, Comp_Alternate FROM %1 WHERE Part_Name = ?")
                     .arg(EngineDb::quoteIdentifier(library->name)),
                 {a.designPart});
    if (!found || !found->next()) {
        addFailed(dialogs);
        return false;
    }
    const QVariant comp = found->value(0);
    const QVariant compAlternate = found->value(1);
    // Ends the SELECT before the INSERT, so that no read is still open on the database while it is
    // written. The two values were copied out first because they cannot be fetched afterwards.
    found.reset();
    if (!db.exec(QStringLiteral("INSERT INTO %1 (Part_Name, Comp, Comp_Alternate, Associate_Part_Name, Quantity) "
                                "VALUES (?, ?, ?, ?, ?)")
                     .arg(EngineDb::quoteIdentifier(table)),
                 {a.designPart, comp, compAlternate, a.associatePart, int(quantity)})) {
        addFailed(dialogs);
        return false;
    }
    return true;
}

bool deleteAssociation(EngineDb& db, const std::optional<ChosenAssociation>& chosen, Dialogs& dialogs)
{
    const QString table = associationsTable(db);
    if (!chosen || table.isEmpty()) {
        accessFailed(dialogs);
        return false;
    }
    const QString quoted = EngineDb::quoteIdentifier(table);
    // The row the user chose, as long as it still holds the design part the grid showed.
    const QString where = QStringLiteral(" WHERE rowid = ? AND Part_Name = ? COLLATE BINARY");
    const QVariantList key{chosen->rowId, chosen->designPart};
    {
        // Looks before asking, so the user is not asked to confirm the deletion of a row that is
        // gone. The inner block ends this query before the dialog opens.
        std::optional<QSqlQuery> q = db.query(QStringLiteral("SELECT rowid FROM ") + quoted + where, key);
        if (!q || !q->next()) {
            accessFailed(dialogs);
            return false;
        }
    }
    // Declining returns false without a message, so false does not by itself mean that something
    // failed.
    if (dialogs.message(QStringLiteral("Confirm deletion of association for ") + chosen->designPart,
                        QStringLiteral("Confirm Deletion"), MessageIcon::None, MessageButtons::YesNo) != Answer::Yes)
        return false;
    // The same condition is tested again because the row may have changed or gone while the
    // question was open; in that case no row is affected and the access error is shown.
    std::optional<QSqlQuery> deleted = db.query(QStringLiteral("DELETE FROM ") + quoted + where, key);
    if (!deleted || deleted->numRowsAffected() != 1) {
        accessFailed(dialogs);
        return false;
    }
    return true;
}

}  // namespace hexlet
