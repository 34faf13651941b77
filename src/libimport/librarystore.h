#pragma once
// Writing part definitions into a library table: the rows "Import new" adds (and "Update existing" adds for parts
// the table lacks), the look-up of a part by name and the update's edit of a part held once. Statements are
// prepared once per table and run again for every row; the caller holds the transaction.

#include "libimport/libraryreader.h"
#include "platform/enginedb.h"
#include "platform/enginestatement.h"

#include <QHash>
#include <QVariant>
#include <array>
#include <map>
#include <optional>
#include <vector>

namespace hexlet {

// Which fields the update rewrites in a part held once ("Update Fields " boxes).
struct UpdateChoice {
    bool partNumber = true;
    bool description = true;
    bool component = true;
    bool componentAlternate = true;
    bool symbol = true;
    bool symbolAlternate = true;
    bool attributes = true;
};

// The value a field of `type` stores for a text from a library file: an empty text becomes " " in a Text field;
// a numeric field takes a number of its kind; no value when the field cannot take the text.
std::optional<QVariant> storableValue(FieldType type, const QString& text);

class LibraryRowStore {
public:
    explicit LibraryRowStore(EngineDb& db) : db_(db) {}

    // Prepares the statements for `table` (the fields as they are now).
    bool prepare(const TableDef& table, DbError* error);

    // Takes the attribute values of a definition, once, before its rows are added or edited; the definition
    // must stay as it is until then.
    void takeDefinition(const LibraryDefinition& def);
    // Adds the row of one part name of the definition taken last; a part without a name is refused.
    bool addRow(const LibraryDefinition& def, const PartHeader& part, DbError* error);

    // The standard fields of a stored row that the update may rewrite, in the order of UpdateChoice.
    struct StoredRow {
        qint64 rowId = 0;
        std::array<QVariant, 6> values;  // Part_Number, Description, Comp, Comp_Alternate, Symbol, Symbol_Alternate
    };
    enum class Found { None, One, Many, Failed };
    // The rows whose Part_Name equals `name` ignoring case (through the table's Part_Name index).
    Found find(const QString& name, StoredRow* row, DbError* error);
    // Rewrites the chosen fields of the row from the definition taken last.
    bool editRow(const StoredRow& row, const LibraryDefinition& def, const PartHeader& part,
                 const UpdateChoice& choice, DbError* error);

private:
    EngineDb& db_;
    TableDef table_;
    QString rowIdName_;
    EngineStatement insert_;
    EngineStatement lookup_;
    // The update statements by the fields they set: the mask of the standard ones and the attribute fields.
    using UpdateKey = std::pair<int, std::vector<int>>;
    std::map<UpdateKey, EngineStatement> updates_;
    UpdateKey lastUpdateKey_;
    EngineStatement* lastUpdate_ = nullptr;  // the statement used last, which most parts use again
    std::array<int, 6> standard_{};         // field indexes of the StoredRow fields
    // Attribute fields (index from 16 on) by the attribute name as written in the file; -1 when there is none.
    QHash<QString, int> attributeField_;
    QHash<QString, int> fieldByFoldedName_;  // attribute fields by their case-folded names
    QList<std::pair<QString, int>> lastNames_;  // the attribute names of the definitions before, by place
    // The value of each attribute field in the definition taken last: a text field's refers to the definition's
    // own text, so the definition must outlive the rows added or edited from it.
    struct AttributeValue {
        enum class Kind : unsigned char { None, Text, Real, Whole };
        Kind kind = Kind::None;
        const QString* text = nullptr;
        double real = 0;
        qint64 whole = 0;
    };
    static void bindAttribute(EngineStatement& s, int index, const AttributeValue& v);
    std::vector<AttributeValue> attributeValues_;
    std::vector<int> attributesSet_;  // the attribute fields it gives a value, in the order first given
};

}  // namespace hexlet
