/*
 * Writes library definitions into one table through prepared statements: new rows by insert,
 * existing ones by name lookup and update. prepare() must succeed first, as it fixes the field
 * order that the later binds rely on. For each definition takeDefinition() runs once and turns its
 * attributes into values by field; addRow() or find() and editRow() then run per part and share
 * those values. A value that does not fit its field is dropped, without failing the row.
 */
#include "libimport/librarystore.h"

#include "database/librarytables.h"

#include <QLocale>
#include <cmath>

namespace hexlet {

namespace {

// The order is shared: index i here is the same field in standard_, in StoredRow::values, in the
// arrays of editRow() and as bit i of its mask. Reordering one means reordering them all.
const char* const kRewritable[6] = {"Part_Number", "Description", "Comp", "Comp_Alternate", "Symbol",
                                    "Symbol_Alternate"};
const char* const kCosts[4] = {"Cost1", "Cost2", "Cost3", "Cost4"};

// Library text fields take no empty text.
QVariant text(const QString& value) { return value.isEmpty() ? QVariant(QStringLiteral(" ")) : QVariant(value); }

void bindText(EngineStatement& s, int index, const QString& value)
{
    s.bindText(index, value.isEmpty() ? QStringView(u" ") : QStringView(value));
}

// A value written only when there is one.
void bindTextWhenGiven(EngineStatement& s, int index, const QString& value)
{
    if (value.isEmpty())
        s.bindNull(index);
    else
        s.bindText(index, value);
}

// A null stored value never counts as different, so editRow() leaves a null field null. A change
// of letter case alone does not count either.
bool differs(const QVariant& stored, const QString& value)
{
    return !stored.isNull() && stored.toString().compare(value, Qt::CaseInsensitive) != 0;
}

}  // namespace

// Gives the value in the form the field type takes, or nullopt when it has none. Empty text
// becomes " " for a Text field but is no number for the other types.
std::optional<QVariant> storableValue(FieldType type, const QString& value)
{
    if (type == FieldType::Text)
        return text(value);
    bool ok = false;
    // The C locale keeps the decimal point a "." whatever the machine's settings.
    const double d = QLocale::c().toDouble(value.trimmed(), &ok);
    // Texts such as "inf" and "nan" can parse as numbers, hence the second test.
    if (!ok || !std::isfinite(d))
        return std::nullopt;
    const auto whole = [d](double lo, double hi) -> std::optional<QVariant> {
        // Rounding comes before the range test: for a Byte, 255.4 gives 255 and is taken, 255.5
        // gives 256 and is refused. The test in turn must precede the cast, which is undefined for
        // a double outside the range of qint64.
        const double r = std::round(d);
        if (r < lo || r > hi)
            return std::nullopt;
        return QVariant(qint64(r));
    };
    switch (type) {
    case FieldType::Double: return QVariant(d);
    case FieldType::Byte: return whole(0, 255);
    case FieldType::Integer: return whole(-32768, 32767);
    case FieldType::Long: return whole(-2147483648.0, 2147483647.0);
    // Tested unrounded, so 0.3 counts as true.
    case FieldType::Boolean: return QVariant(qint64(d != 0 ? 1 : 0));
    case FieldType::Text: break;
    }
    return std::nullopt;
}

// Binds the store to one table. On false the store is not ready for rows, and the error, when one
// was asked for, holds the reason.
bool LibraryRowStore::prepare(const TableDef& table, DbError* error)
{
    // Everything cleared below holds field positions or SQL of the table before. lastUpdate_
    // points into updates_ and has to go with it; a leftover position in attributesSet_ could
    // index past the new attributeValues_.
    table_ = table;
    updates_.clear();
    lastUpdate_ = nullptr;
    attributeValues_.clear();
    attributesSet_.clear();
    attributeField_.clear();
    lastNames_.clear();
    fieldByFoldedName_.clear();
    for (qsizetype i = table.fields.size() - 1; i >= kFirstAttributeField; --i)  // the first of a name wins
        fieldByFoldedName_.insert(table.fields[i].name.toCaseFolded(), int(i));
    const auto fail = [error](const QString& why) {
        if (error) {
            error->kind = DbErrorKind::Other;
            error->text = why;
        }
        return false;
    };
    const auto name = [](const char* field) { return EngineDb::quoteIdentifier(QString::fromLatin1(field)); };

    // A field named like the row id would hide it.
    rowIdName_ = rowIdName(table.fieldNames());
    for (int i = 0; i < 6; ++i) {
        standard_[size_t(i)] = table.fieldIndex(QString::fromLatin1(kRewritable[i]));
        if (standard_[size_t(i)] < 0)
            return fail(QStringLiteral("The table %1 has no field %2.").arg(table.name, QLatin1String(kRewritable[i])));
    }
    // With a field of that name, the lookup would read the field in place of the row id and the
    // update would select rows by it.
    if (table.fieldIndex(rowIdName_) >= 0)
        return fail(QStringLiteral("The table %1 has no row id.").arg(table.name));

    // addRow() binds by position in exactly this order: Part_Name is 1, the six rewritable fields
    // 2 to 7, StemName 8, the costs 9 to 12, and the attribute fields from 13 on.
    QStringList columns{name("Part_Name")};
    for (const char* f : kRewritable)
        columns << name(f);
    columns << name("StemName");
    for (const char* f : kCosts)
        columns << name(f);
    for (qsizetype i = kFirstAttributeField; i < table.fields.size(); ++i)
        columns << EngineDb::quoteIdentifier(table.fields[i].name);
    const QString tableName = EngineDb::quoteIdentifier(table.name);

    QStringList marks;
    marks.fill(QStringLiteral("?"), columns.size());
    // The row id is column 0, so rewritable field i is column i + 1, as find() reads it.
    QStringList stored{rowIdName_};
    for (const char* f : kRewritable)
        stored << name(f);
    // The names go in through a single arg() call, so a "%1" inside a field name is not taken for
    // a place marker. If the insert cannot be prepared, the lookup is not tried and the first
    // error stands.
    return insert_.prepare(db_,
                           QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                               .arg(tableName, columns.join(QLatin1String(", ")), marks.join(QLatin1String(", "))),
                           error)
           && lookup_.prepare(db_,
                              QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? COLLATE NOCASE LIMIT 2")
                                  .arg(stored.join(QLatin1String(", ")), tableName, name("Part_Name")),
                              error);
}

// Text values are kept as pointers into `def`, so `def` must stay alive and unchanged until its
// last addRow() or editRow(). The next call replaces the values.
void LibraryRowStore::takeDefinition(const LibraryDefinition& def)
{
    const size_t count = size_t(std::max<qsizetype>(0, table_.fields.size() - kFirstAttributeField));
    if (attributeValues_.size() != count)
        attributeValues_.assign(count, AttributeValue());
    // Resets just the slots the last definition filled, so the cost follows the attributes named
    // and not the width of the table.
    for (const int field : attributesSet_)
        attributeValues_[size_t(field - kFirstAttributeField)].kind = AttributeValue::Kind::None;
    attributesSet_.clear();
    // Definitions mostly name their attributes as the one before did, in the same order: the field found for
    // the same place last time is taken without hashing when the name is the same.
    qsizetype place = 0;
    // The binding must stay a reference, because the address of `value` is kept in the slot.
    for (const auto& [attribute, value] : def.attributes) {
        int field;
        if (place < lastNames_.size() && sameText(lastNames_[place].first, attribute)) {
            field = lastNames_[place].second;
        } else {
            // Keyed by the exact spelling: "Tol" and "TOL" get an entry each, both leading to the
            // same field. A name without a field is remembered as -1, so it is folded just once
            // too.
            auto it = attributeField_.constFind(attribute);
            if (it == attributeField_.constEnd())
                it = attributeField_.insert(attribute, fieldByFoldedName_.value(attribute.toCaseFolded(), -1));
            field = *it;
            if (place < lastNames_.size())
                lastNames_[place] = {attribute, field};
            else
                lastNames_.append({attribute, field});
        }
        ++place;
        if (field < 0)
            continue;  // no such field: dropped
        // A value the field cannot take is dropped; a later value of the same name replaces an earlier one.
        AttributeValue& slot = attributeValues_[size_t(field - kFirstAttributeField)];
        const AttributeValue::Kind before = slot.kind;
        const FieldType type = table_.fields[field].type;
        if (type == FieldType::Text) {
            slot.kind = AttributeValue::Kind::Text;
            slot.text = &value;
        } else {
            const std::optional<QVariant> number = storableValue(type, value);
            // The slot is untouched here: for a numeric field given "5" and then "abc", the 5
            // stays.
            if (!number)
                continue;
            if (number->typeId() == QMetaType::Double) {
                slot.kind = AttributeValue::Kind::Real;
                slot.real = number->toDouble();
            } else {
                slot.kind = AttributeValue::Kind::Whole;
                slot.whole = number->toLongLong();
            }
        }
        // A field named twice is listed once; a second entry would put it twice into the SET list
        // of the update.
        if (before == AttributeValue::Kind::None)
            attributesSet_.push_back(field);
    }
}

void LibraryRowStore::bindAttribute(EngineStatement& s, int index, const AttributeValue& v)
{
    switch (v.kind) {
    // Null is bound explicitly, since the insert statement is reused and an unbound parameter
    // could carry the value of the row before.
    case AttributeValue::Kind::None: s.bindNull(index); break;
    case AttributeValue::Kind::Text: bindText(s, index, *v.text); break;
    case AttributeValue::Kind::Real: s.bindDouble(index, v.real); break;
    case AttributeValue::Kind::Whole: s.bindInt64(index, v.whole); break;
    }
}

// `def` must be the definition last given to takeDefinition(), as the attribute values come from
// there. Empty description and component are stored as " ", while an empty number, alternate,
// symbol or stem name is stored as null.
bool LibraryRowStore::addRow(const LibraryDefinition& def, const PartHeader& part, DbError* error)
{
    // A part is known by its name: a row without one is refused, whatever the table's fields would take.
    if (part.name.isEmpty()) {
        if (error) {
            error->kind = DbErrorKind::Constraint;
            error->text = QStringLiteral("A part without a name cannot be stored.");
        }
        return false;
    }
    int i = 1;
    bindText(insert_, i++, part.name);
    bindTextWhenGiven(insert_, i++, part.number);
    bindText(insert_, i++, part.description);
    bindText(insert_, i++, def.component);
    bindTextWhenGiven(insert_, i++, def.componentAlternate);
    bindTextWhenGiven(insert_, i++, def.symbol);
    bindTextWhenGiven(insert_, i++, def.symbolAlternate);
    bindTextWhenGiven(insert_, i++, def.stemName);
    for (int c = 0; c < 4; ++c)
        insert_.bindDouble(i++, 0.0);
    for (const AttributeValue& v : attributeValues_)
        bindAttribute(insert_, i++, v);
    return insert_.run(error);
}

// Matches the name without regard to letter case; SQLite's NOCASE folds the ASCII letters alone.
// The limit of two rows in the query is enough to tell One from Many. With Many, `row` holds the
// first match; with None it is untouched.
LibraryRowStore::Found LibraryRowStore::find(const QString& name, StoredRow* row, DbError* error)
{
    lookup_.bindText(1, name);
    int count = 0;
    for (;;) {
        const EngineStatement::Step step = lookup_.step(error);
        if (step == EngineStatement::Step::Failed)
            return Found::Failed;
        if (step == EngineStatement::Step::Done)
            break;
        if (++count == 1) {
            row->rowId = lookup_.columnInt64(0);
            for (int i = 0; i < 6; ++i)
                row->values[size_t(i)] = lookup_.columnValue(i + 1);
        }
    }
    lookup_.reset();
    return count == 0 ? Found::None : count == 1 ? Found::One : Found::Many;
}

// Writes just the chosen fields whose value changes, and returns true without touching the table
// when nothing is left to write. Attribute values are not compared with the stored ones, which
// StoredRow does not hold.
bool LibraryRowStore::editRow(const StoredRow& row, const LibraryDefinition& def, const PartHeader& part,
                              const UpdateChoice& choice, DbError* error)
{
    const QString* library[6] = {&part.number,          &part.description, &def.component,
                                 &def.componentAlternate, &def.symbol,      &def.symbolAlternate};
    const bool chosen[6] = {choice.partNumber, choice.description, choice.component, choice.componentAlternate,
                            choice.symbol, choice.symbolAlternate};
    static const QString space = QStringLiteral(" ");
    // The standard fields that change: a mask of them and their new values.
    int mask = 0;
    const QString* now[6] = {};
    for (int i = 0; i < 6; ++i) {
        if (!chosen[i])
            continue;
        const QVariant& stored = row.values[size_t(i)];
        const QString* value = nullptr;
        // An empty part number already stored as empty text is no difference, yet the second
        // branch turns it into " ".
        if (differs(stored, *library[i]))
            value = library[i]->isEmpty() ? &space : library[i];
        else if (i == 0 && !stored.isNull() && stored.toString().isEmpty())
            value = &space;
        // Catches a stored " " against an empty library value: the two differ, but the text to
        // write is the " " already there.
        if (value && !(stored.typeId() == QMetaType::QString && stored.toString() == *value)) {
            mask |= 1 << i;
            now[i] = value;
        }
    }
    const bool attributes = choice.attributes && !attributesSet_.empty();
    if (mask == 0 && !attributes)
        return true;

    // The statement is chosen by the fields it sets: the mask of the standard ones, then the attribute fields.
    UpdateKey key{mask, attributes ? attributesSet_ : std::vector<int>()};
    if (!lastUpdate_ || !(lastUpdateKey_ == key)) {
        auto it = updates_.find(key);
        if (it == updates_.end()) {
            QStringList sets;
            for (int i = 0; i < 6; ++i)
                if (mask & (1 << i))
                    sets << EngineDb::quoteIdentifier(table_.fields[standard_[size_t(i)]].name)
                                + QStringLiteral(" = ?");
            for (const int field : key.second)
                sets << EngineDb::quoteIdentifier(table_.fields[field].name) + QStringLiteral(" = ?");
            EngineStatement update;
            if (!update.prepare(db_,
                                QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                                    .arg(EngineDb::quoteIdentifier(table_.name), sets.join(QLatin1String(", ")),
                                         rowIdName_),
                                error))
                return false;
            // The key is copied into the map, as it is still needed below. lastUpdate_ points at
            // the mapped statement, so updates_ must keep its entries in place when it grows.
            it = updates_.emplace(key, std::move(update)).first;
        }
        lastUpdateKey_ = std::move(key);
        lastUpdate_ = &it->second;
    }
    EngineStatement& update = *lastUpdate_;
    int i = 1;
    // Binds in the order the SET list was built: standard fields by rising bit, then the
    // attributes, and the row id last.
    for (int c = 0; c < 6; ++c)
        if (mask & (1 << c))
            update.bindText(i++, *now[c]);
    // The fields come from the key and not from attributesSet_, which may be filled although the
    // choice leaves attributes out.
    for (const int field : lastUpdateKey_.second)
        bindAttribute(update, i++, attributeValues_[size_t(field - kFirstAttributeField)]);
    update.bindInt64(i, row.rowId);
    return update.run(error);
}

}  // namespace hexlet
