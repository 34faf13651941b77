#include "partslist/bomfill.h"

#include "database/librarytables.h"
#include "platform/dialogs.h"
#include "platform/enginestatement.h"
#include "platform/progresssink.h"
#include "platform/valuekind.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <algorithm>
#include <bitset>
#include <limits>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hexlet {

namespace {

// A library table of at most this many rows per name looked up is read through rather than searched.
constexpr qint64 kReadThroughFactor = 5;

constexpr int kMaxInt16 = std::numeric_limits<qint16>::max();
constexpr int kMinInt16 = std::numeric_limits<qint16>::min();

// Texts read from the engine, each distinct text decoded once and shared by every value that holds it.
class SharedTexts {
public:
    // Sets `to` to the value of `column` in the statement's current row.
    void read(QVariant& to, const EngineStatement& st, int column)
    {
        const std::optional<std::string_view> utf8 = st.columnUtf8(column);
        if (!utf8) {
            to = st.columnValue(column);
            return;
        }
        auto found = texts_.find(*utf8);
        if (found == texts_.end())
            found = texts_.emplace(std::string(*utf8), QVariant(QString::fromUtf8(utf8->data(), qsizetype(utf8->size()))))
                        .first;
        to = found->second;
    }

private:
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, QVariant, Hash, std::equal_to<>> texts_;
};

// Names by their UTF-8, ignoring ASCII case, with a quick test that rules most other texts out without a look-up.
struct WantedNames {
    Utf8NoCaseMap<qsizetype> names;
    std::bitset<1 << 16> hashes;

    void add(std::string name, qsizetype place)
    {
        hashes.set(Utf8NoCaseHash()(name) & (hashes.size() - 1));
        names.emplace(std::move(name), place);
    }
    bool mayHold(std::string_view name) const { return hashes.test(Utf8NoCaseHash()(name) & (hashes.size() - 1)); }
};

// Whether the engine orders a value of a case-blind text field as compareInEngineOrder orders the value read from
// it (`read`, its text decoded from `utf8`): NULL, or a text that is UTF-8 without a NUL. The engine orders a
// number or a blob as its own kind, bytes that are no UTF-8 as bytes (they read as replacement characters) and
// compares no further than a NUL both texts share.
bool ordersAsRead(const std::optional<std::string_view>& utf8, const QVariant& read)
{
    if (!utf8)
        return isNullValue(read);
    const auto plain = [](char c) { return c != 0 && static_cast<unsigned char>(c) < 0x80; };
    if (std::all_of(utf8->begin(), utf8->end(), plain))
        return true;
    if (utf8->find('\0') != std::string_view::npos)
        return false;
    const QString* text = heldText(read);
    return text
           && (!text->contains(QChar::ReplacementCharacter)
               || text->toUtf8() == QByteArrayView(utf8->data(), qsizetype(utf8->size())));
}

QVariant spaceIfNull(const QVariant& v) { return isNullValue(v) ? QVariant(QStringLiteral(" ")) : v; }

bool sameText(const QVariant& a, const QVariant& b)
{
    return QString::compare(textOf(a), textOf(b), Qt::CaseInsensitive) == 0;
}

bool isTrueOrFalse(const QString& v)
{
    return v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0
           || v.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0;
}

// DesignData's Side: nonzero is True, and so is a row without one.
QVariant sideOf(const QVariant& side)
{
    if (isNullValue(side))
        return kTrue;
    bool ok = false;
    const double v = side.toDouble(&ok);
    return ok && v == 0 ? kFalse : kTrue;
}

// Adds `add` to a 16-bit count; false when the count would pass the 16-bit range.
bool addToCount(qint16& count, qint64 add)
{
    const qint64 sum = qint64(count) + add;
    if (sum > kMaxInt16 || sum < kMinInt16)
        return false;
    count = qint16(sum);
    return true;
}

}  // namespace

std::optional<DesignDataRows> readDesignData(const EngineDb& db, int variant, bool filter, int userAttributes,
                                                   DbError* error)
{
    userAttributes = std::clamp(userAttributes, 0, kUserAttributes);
    const QString column = QStringLiteral("Variant%1").arg(variant);
    QString sql = QStringLiteral("SELECT Component_Name, Part_Name, Part_Number, Description, Comp, Comp_Alternate, "
                                 "Side, %1, Cost").arg(column);
    for (int k = 0; k < userAttributes; ++k)
        sql += QStringLiteral(", UserAttrib%1").arg(k);
    sql += QStringLiteral(" FROM DesignData");
    if (filter)
        sql += QStringLiteral(" WHERE %1 <> 'False'").arg(column);

    EngineStatement count;
    if (!count.prepare(db, QStringLiteral("SELECT count(*) FROM DesignData"), error)
        || count.step(error) == EngineStatement::Step::Failed)
        return std::nullopt;
    // The rows as `query` gives them; `inMemoryOrder` says whether every Part_Name and Component_Name read is
    // ordered here as the engine orders it.
    QList<DesignDataRow> read;
    bool inMemoryOrder = true;
    const auto readRows = [&](const QString& query) {
        read.clear();
        read.reserve(count.columnInt64(0));
        EngineStatement st;
        if (!st.prepare(db, query, error))
            return false;
        SharedTexts texts;
        for (;;) {
            const EngineStatement::Step step = st.step(error);
            if (step == EngineStatement::Step::Failed)
                return false;
            if (step == EngineStatement::Step::Done)
                break;
            DesignDataRow& r = read.emplaceBack();
            // The keys' kinds are seen before their values are read, which turns a blob into a text.
            const std::optional<std::string_view> componentUtf8 = st.columnUtf8(0);
            const std::optional<std::string_view> partUtf8 = st.columnUtf8(1);
            r.componentName = st.columnValue(0);
            texts.read(r.partName, st, 1);
            if (inMemoryOrder)
                inMemoryOrder = ordersAsRead(componentUtf8, r.componentName) && ordersAsRead(partUtf8, r.partName);
            texts.read(r.partNumber, st, 2);
            texts.read(r.description, st, 3);
            texts.read(r.comp, st, 4);
            texts.read(r.compAlternate, st, 5);
            r.side = st.columnValue(6);
            texts.read(r.variant, st, 7);
            r.cost = st.columnValue(8);
            for (int k = 0; k < userAttributes; ++k)
                texts.read(r.userAttribs[size_t(k)], st, 9 + k);
        }
        return true;
    };
    if (!readRows(sql))
        return std::nullopt;
    if (!inMemoryOrder) {
        // Some name only the engine orders as it does: the rows are read again in its order.
        if (!readRows(sql + QStringLiteral(" ORDER BY Part_Name, Component_Name")))
            return std::nullopt;
        std::vector<qsizetype> places(size_t(read.size()));
        for (qsizetype i = 0; i < read.size(); ++i)
            places[size_t(i)] = i;
        return DesignDataRows(std::move(read), std::move(places));
    }

    // Ordered by Part_Name, then Component_Name, as the engine orders them; rows that tie keep the table's order.
    struct SortKey {
        const QVariant* part;
        const QVariant* component;
        EngineRank partRank;
        EngineRank componentRank;
        qsizetype index;
    };
    std::vector<SortKey> order;
    order.reserve(size_t(read.size()));
    for (qsizetype i = 0; i < read.size(); ++i) {
        const DesignDataRow& r = read[i];
        order.push_back({&r.partName, &r.componentName, engineRank(r.partName), engineRank(r.componentName), i});
    }
    std::stable_sort(order.begin(), order.end(), [](const SortKey& a, const SortKey& b) {
        if (const int c = compareInEngineOrder(*a.part, a.partRank, *b.part, b.partRank))
            return c < 0;
        return compareInEngineOrder(*a.component, a.componentRank, *b.component, b.componentRank) < 0;
    });
    std::vector<qsizetype> places;
    places.reserve(order.size());
    for (const SortKey& k : order)
        places.push_back(k.index);
    return DesignDataRows(std::move(read), std::move(places));
}

std::optional<AssociationMap> readAssociations(const EngineDb& db, DbError* error)
{
    EngineStatement st;
    if (!st.prepare(db, QStringLiteral("SELECT Part_Name, Associate_Part_Name, Quantity FROM Associations "
                                       "ORDER BY rowid"),
                    error))
        return std::nullopt;
    AssociationMap map;
    for (;;) {
        const EngineStatement::Step step = st.step(error);
        if (step == EngineStatement::Step::Failed)
            return std::nullopt;
        if (step == EngineStatement::Step::Done)
            break;
        map[st.columnValue(0).toString()].append(
            Association{st.columnValue(1).toString(), st.columnValue(2)});
    }
    return map;
}

std::optional<QString> bandField(const QString& costOption)
{
    static const QStringList bands{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    if (!bands.contains(costOption))
        return std::nullopt;
    return QStringLiteral("Cost") + costOption;
}

bool LibraryParts::load(const EngineDb& db, const QStringList& libraries, const QStringList& wanted,
                        const QString& band, const FieldList& fields, DbError* error)
{
    byName_.clear();
    QString json;        // the names as one JSON array, made for the first table searched
    NoCaseSet wantedSet;  // the names, made for the first table read through
    WantedNames wantedUtf8;  // their places in `wanted` by their UTF-8, likewise
    for (int lib = 0; lib < libraries.size(); ++lib) {
        const std::optional<TableDef> def = db.table(libraries[lib], error);
        if (!def)
            return false;
        QStringList columns;
        for (const char* f : {"Part_Name", "Part_Number", "Description", "Comp", "Comp_Alternate"})
            columns << EngineDb::quoteIdentifier(QString::fromLatin1(f));
        columns << EngineDb::quoteIdentifier(band);
        // The user attributes of the field list that this table has a field for.
        QList<QPair<int, QString>> attributes;
        for (int p = fields.fixedCount; p < fields.entries.size(); ++p) {
            const int k = p - fields.fixedCount;
            if (k >= kUserAttributes)
                break;
            for (int f = kFirstAttributeField; f < def->fields.size(); ++f)
                if (QString::compare(def->fields[f].name, fields.entries[p], Qt::CaseInsensitive) == 0) {
                    attributes.append({k, def->fields[f].name});
                    columns << EngineDb::quoteIdentifier(def->fields[f].name);
                    break;
                }
        }
        const QString table = EngineDb::quoteIdentifier(def->name);
        // The table's row id by a name none of its fields takes: a library file may name an attribute "rowid".
        const QString rowId = rowIdName(def->fieldNames());
        const QString select =
            QStringLiteral("SELECT %1, %2 FROM %3").arg(rowId, columns.join(QStringLiteral(", ")), table);
        const auto recordOf = [&](const EngineStatement& st) {
            LibraryRecord r;
            r.library = lib;
            r.partName = st.columnValue(1);
            r.partNumber = st.columnValue(2);
            r.description = st.columnValue(3);
            r.comp = st.columnValue(4);
            r.compAlternate = st.columnValue(5);
            r.bandCost = st.columnValue(6);
            for (int a = 0; a < attributes.size(); ++a)
                r.userAttribs[size_t(attributes[a].first)] = st.columnValue(7 + a);
            return r;
        };
        // Each name's first record in table order.
        NoCaseMap<QPair<qint64, LibraryRecord>> first;

        // A table not much larger than the list of names is read through once, which costs less than looking
        // each name up in its index; a larger one is searched for the names.
        EngineStatement size;
        if (!size.prepare(db, QStringLiteral("SELECT max(%1) FROM %2").arg(rowId, table), error))
            return false;
        if (size.step(error) == EngineStatement::Step::Failed)
            return false;
        if (size.columnInt64(0) <= kReadThroughFactor * qint64(wanted.size())) {
            if (wantedSet.empty())
                for (const QString& name : wanted)
                    wantedSet.insert(name);
            if (wantedUtf8.names.empty())
                for (qsizetype i = 0; i < wanted.size(); ++i)
                    wantedUtf8.add(wanted[i].toStdString(), i);
            // The names are read through; each record found is then fetched by its row. Where the name field
            // compares text as the names are matched here, ASCII letters ignoring case, and the name is a text,
            // that is all; otherwise (a number, which the field may compare with a name as its own kind of number,
            // or a field that compares otherwise) the fetch also compares the name through the field's own
            // compare, as the search takes it.
            const bool direct = db.comparesIgnoringCase(def->name, QStringLiteral("Part_Name"));
            EngineStatement scan;
            EngineStatement byRow;
            EngineStatement byName;
            if (!scan.prepare(db, QStringLiteral("SELECT %1, Part_Name FROM %2 ORDER BY %1").arg(rowId, table), error)
                || !byRow.prepare(db, select + QStringLiteral(" WHERE %1 = ?").arg(rowId), error)
                || !byName.prepare(db, select + QStringLiteral(" WHERE %1 = ? AND Part_Name = ?").arg(rowId), error))
                return false;
            std::vector<bool> taken(size_t(wanted.size()), false);
            for (;;) {
                const EngineStatement::Step step = scan.step(error);
                if (step == EngineStatement::Step::Failed)
                    return false;
                if (step == EngineStatement::Step::Done)
                    break;
                // A text name is looked up as it stands in the table; any other value through its text.
                qsizetype index = -1;
                const std::optional<std::string_view> utf8 = scan.columnUtf8(1);
                if (utf8) {
                    if (!wantedUtf8.mayHold(*utf8))
                        continue;
                    const auto found = wantedUtf8.names.find(*utf8);
                    if (found != wantedUtf8.names.end())
                        index = found->second;
                } else {
                    const QVariant value = scan.columnValue(1);
                    if (isNullValue(value))
                        continue;
                    const auto found = wantedSet.find(textOf(value));
                    if (found != wantedSet.end())
                        index = wanted.indexOf(*found);
                }
                if (index < 0 || taken[size_t(index)])
                    continue;  // not wanted, or the name's first record is in already
                const qint64 rowid = scan.columnInt64(0);
                EngineStatement& fetch = direct && utf8 ? byRow : byName;
                fetch.bindInt64(1, rowid);
                if (&fetch == &byName)
                    fetch.bindText(2, wanted[index]);
                const EngineStatement::Step found = fetch.step(error);
                if (found == EngineStatement::Step::Failed)
                    return false;
                if (found == EngineStatement::Step::Row) {
                    taken[size_t(index)] = true;
                    first.emplace(wanted[index], qMakePair(rowid, recordOf(fetch)));
                }
                fetch.reset();
            }
        } else {
            // Every name in one statement: the names as one JSON array, bound once.
            if (json.isEmpty())
                json = QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(wanted)).toJson(QJsonDocument::Compact));
            EngineStatement st;
            if (!st.prepare(db, select + QStringLiteral(" WHERE Part_Name IN (SELECT value FROM json_each(?))"), error))
                return false;
            st.bindText(1, json);
            for (;;) {
                const EngineStatement::Step step = st.step(error);
                if (step == EngineStatement::Step::Failed)
                    return false;
                if (step == EngineStatement::Step::Done)
                    break;
                const qint64 rowid = st.columnInt64(0);
                const QString key = st.columnValue(1).toString();
                const auto found = first.find(key);
                if (found != first.end() && found->second.first < rowid)
                    continue;
                first[key] = {rowid, recordOf(st)};
            }
        }
        // A later table's record takes the place of an earlier one's.
        for (const auto& [name, record] : first)
            byName_.insert_or_assign(name, record.second);
    }
    return true;
}

QStringList namesToLookUp(const DesignDataRows& rows, const AssociationMap& associations, bool allVariants)
{
    QStringList names;
    NoCaseSet seen;
    const auto add = [&](const QString& name) {
        if (seen.insert(name).second)
            names << name;
    };
    const auto addWithAssociates = [&](const QString& name) {
        if (!seen.insert(name).second)
            return;  // its associates are in already
        names << name;
        const auto found = associations.find(name);
        if (found != associations.end())
            for (const Association& a : found->second)
                add(a.associatePartName);
    };
    for (qsizetype k = 0; k < rows.size(); ++k) {
        const DesignDataRow& r = rows[k];
        addWithAssociates(isNullValue(r.partName) ? QStringLiteral(" ") : textOf(r.partName));
        const QString v = textOf(r.variant);
        if (!allVariants && !isNullValue(r.variant) && !isTrueOrFalse(v))
            addWithAssociates(v);
    }
    return names;
}

FillResult fillBomRows(const DesignDataRows& designRows, const AssociationMap& associations,
                       const LibraryParts& parts, bool allVariants, bool updateAttributes, Dialogs& dialogs,
                       ProgressSink& progress, bool& pointerBack)
{
    FillResult out;
    out.rows.reserve(designRows.size() * 3);
    RunValues& v = out.values;
    const QVariant space(QStringLiteral(" "));
    for (qsizetype k = 0; k < designRows.size(); ++k) {
        const DesignDataRow& d = designRows[k];
        // A component without a cell for the variant counts as fitted, as the design load writes it.
        const QString value = allVariants || isNullValue(d.variant) ? QStringLiteral("True") : textOf(d.variant);
        QString partName;
        if (isTrueOrFalse(value)) {
            if (!addToCount(v.designPartCount, 1)) {
                out.failed = true;
                return out;
            }
            BomRow& r = out.rows.emplaceBack();
            r[bom::ComponentName] = d.componentName;
            r[bom::PartName] = spaceIfNull(d.partName);
            r[bom::PartNumber] = spaceIfNull(d.partNumber);
            r[bom::Description] = spaceIfNull(d.description);
            r[bom::Comp] = spaceIfNull(d.comp);
            r[bom::CompAlternate] = spaceIfNull(d.compAlternate);
            r[bom::Side] = sideOf(d.side);
            r[bom::Quantity] = qint64(1);
            for (int k = 0; k < kUserAttributes; ++k)
                r[bom::UserAttrib0 + k] = d.userAttribs[size_t(k)];
            r[bom::UsedBy] = space;
            r[bom::Cost] = isNullValue(d.cost) ? QVariant(0.0) : d.cost;
            partName = isNullValue(d.partName) ? QStringLiteral(" ") : textOf(d.partName);
        } else {
            partName = value;
            if (const LibraryRecord* rec = parts.counted(value)) {
                if (!addToCount(v.designPartCount, 1)) {
                    out.failed = true;
                    return out;
                }
                BomRow& r = out.rows.emplaceBack();
                r[bom::ComponentName] = d.componentName;
                r[bom::PartName] = rec->partName;
                r[bom::PartNumber] = spaceIfNull(rec->partNumber);
                r[bom::Description] = spaceIfNull(rec->description);
                r[bom::Comp] = spaceIfNull(rec->comp);
                r[bom::CompAlternate] = spaceIfNull(rec->compAlternate);
                r[bom::Side] = sideOf(d.side);
                r[bom::Quantity] = qint64(1);
                if (updateAttributes)
                    for (int k = 0; k < kUserAttributes; ++k)
                        if (rec->userAttribs[size_t(k)])
                            r[bom::UserAttrib0 + k] = spaceIfNull(*rec->userAttribs[size_t(k)]);
                r[bom::UsedBy] = QStringLiteral("#") + textOf(d.componentName);
            } else {
                dialogs.message(QStringLiteral("Could not locate variant part name '") + value
                                    + QStringLiteral("' in the engineering database"),
                                QStringLiteral("Variant Name Error"), MessageIcon::Critical, MessageButtons::Ok);
                pointerBack = true;
                progress.setBusy(false);
                progress.setStatus(QStringLiteral("Variant name error"));
                progress.setProgress(0);
            }
        }

        const auto found = associations.find(partName);
        if (found == associations.end())
            continue;
        for (const Association& a : found->second) {
            const qint64 quantity = isNullValue(a.quantity) ? 0 : a.quantity.toLongLong();
            if (!addToCount(v.associatePartCount, quantity)) {
                out.failed = true;
                return out;
            }
            BomRow& r = out.rows.emplaceBack();
            r[bom::PartName] = a.associatePartName;
            r[bom::Description] = space;
            if (!isNullValue(a.quantity))
                r[bom::Quantity] = quantity;
            r[bom::UsedBy] = d.componentName;
        }
    }
    return out;
}

void refreshFromLibraries(QList<BomRow>& rows, RunValues& values, const LibraryParts& parts, bool pcb,
                          Dialogs& dialogs)
{
    for (BomRow& row : rows) {
        const QString name = textOf(row[bom::PartName]);
        const LibraryRecord* rec = parts.counted(name);
        if (!rec)
            continue;
        const QVariant partNumber = spaceIfNull(row[bom::PartNumber]);
        const QVariant description = spaceIfNull(row[bom::Description]);
        const QVariant compAlternate = spaceIfNull(row[bom::CompAlternate]);
        const double cost = isNullValue(row[bom::Cost]) ? 0.0 : row[bom::Cost].toDouble();
        if (!isNullValue(rec->description) && !sameText(rec->description, description))
            row[bom::Description] = rec->description;
        if (!isNullValue(rec->partNumber) && !sameText(rec->partNumber, partNumber))
            row[bom::PartNumber] = rec->partNumber;
        if (!isNullValue(rec->bandCost) && rec->bandCost.toDouble() != cost)
            row[bom::Cost] = rec->bandCost.toDouble();
        if (pcb && !row.isAssociate() && !isNullValue(rec->compAlternate) && !sameText(rec->compAlternate, compAlternate))
            dialogs.message(QStringLiteral("Component ") + row[bom::ComponentName].toString()
                                + QStringLiteral(" uses Alternate '") + compAlternate.toString()
                                + QStringLiteral("' for Part ") + name
                                + QStringLiteral(" which does not\nmatch the Alternate name '")
                                + rec->compAlternate.toString()
                                + QStringLiteral("' found in the Engineering database"),
                            QStringLiteral("Component Alternate Found"), MessageIcon::Information,
                            MessageButtons::Ok);
    }
    // What the lines print adds up to the summaries.
    values.designPartCost = 0;
    values.associatePartCost = 0;
    for (const BomRow& row : rows) {
        if (isNullValue(row[bom::Quantity]) || isNullValue(row[bom::Cost]))
            continue;
        const double itemCost = row[bom::Quantity].toDouble() * row[bom::Cost].toDouble();
        (row.isAssociate() ? values.associatePartCost : values.designPartCost) += itemCost;
    }
}

QStringList fieldsToDrop(const QList<OutRow>& outRows, const FieldList& fields)
{
    static const QStringList kept{QStringLiteral("Part_Name"), QStringLiteral("Quantity"),
                                  QStringLiteral("Component_Name"), QStringLiteral("Used_By")};
    QStringList drop;
    for (int p = 0; p < fields.entries.size(); ++p) {
        const QString& entry = fields.entries[p];
        bool used = false;
        for (const OutRow& r : outRows)
            if (QString::compare(r.source, entry, Qt::CaseInsensitive) == 0) {
                used = true;
                break;
            }
        if (used)
            continue;
        QString field;
        if (p < fields.fixedCount) {
            if (entry.endsWith(QLatin1String("Cost")))
                continue;
            field = entry;
        } else {
            field = QStringLiteral("UserAttrib%1").arg(p - fields.fixedCount);
        }
        if (kept.contains(field, Qt::CaseInsensitive) || drop.contains(field, Qt::CaseInsensitive))
            continue;
        drop << field;
    }
    return drop;
}

}  // namespace hexlet
