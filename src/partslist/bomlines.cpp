/*
 * Merges BOMData rows that print alike into parts list lines and gathers what a line shows beyond
 * its compared fields. distinctFields picks the fields to compare from the output rows,
 * distinctLines merges and sorts by them, and groupLines then adds up references, quantities and
 * costs. A line keeps places in the row list, not the rows themselves, so distinctLines and
 * groupLines must get the same unchanged rows and the same field list in the same order.
 */
#include "partslist/bomlines.h"

#include "cadstar/workingtables.h"
#include "platform/valuekind.h"

#include <QLocale>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace hexlet {

namespace {

bool is(const QString& text, const char* name) { return text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

// These keys take no part in telling lines apart: two rows that differ in Component_Name alone
// must merge, and groupLines gathers their names instead.
bool isComputedKey(const QString& key)
{
    static const QStringList computed{QStringLiteral("Component_Name"), QStringLiteral("Quantity"),
                                      QStringLiteral("Used_By"), QStringLiteral("Unit_Cost"),
                                      QStringLiteral("Item_Cost")};
    return computed.contains(key, Qt::CaseInsensitive);
}

// "UserAttrib" and a number, in any letter case: the BOMData field of a user attribute.
bool isUserAttributeKey(const QString& key)
{
    static const QLatin1String prefix("UserAttrib");
    // The bare prefix is refused here, because the digit test below is true for an empty rest.
    if (key.size() <= prefix.size() || !key.startsWith(prefix, Qt::CaseInsensitive))
        return false;
    return std::all_of(key.cbegin() + prefix.size(), key.cend(), [](QChar c) { return c.isDigit(); });
}

// How the distinct step compares a listed field: by the text it prints, or, where every column that prints it
// is a Side column, by whether it prints "Max".
enum class Compare { Printed, Side };

// A field is compared as Side only when a Side column prints it and no Value column does. The
// choice matters for null: a Side column shows null and 0 alike, so those rows merge, while a
// Value column prints nothing for null and "False" for 0, so they stay apart.
QList<Compare> comparesOf(const QList<OutRow>& outRows, const QStringList& fields)
{
    QList<Compare> compares(fields.size(), Compare::Printed);
    QList<bool> asValue(fields.size(), false);
    QList<bool> asSide(fields.size(), false);
    for (const OutRow& o : outRows) {
        const ColumnKind kind = columnKind(o);
        if (kind != ColumnKind::Value && kind != ColumnKind::Side)
            continue;
        const qsizetype f = fieldOfColumn(o, fields);
        if (f >= 0)
            (kind == ColumnKind::Side ? asSide : asValue)[f] = true;
    }
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (asSide[i] && !asValue[i])
            compares[i] = Compare::Side;
    return compares;
}

// How the distinct step sees one listed value: as a Side column shows it, as empty text, as a text held where it
// stands, or as the text it prints (a number).
struct Seen {
    enum Kind { Max, Min, Empty, Text } kind;
    const QString* text = nullptr;  // Text: the value's own text, or `printed`
    QString printed;
};

// A text held in a field other than Side is seen where it stands.
void see(Seen& out, const QVariant& value, const QString& field, bool sideField, Compare compare)
{
    if (compare == Compare::Side) {
        out.kind = printsMax(value) ? Seen::Max : Seen::Min;
        return;
    }
    // A Side value prints as "True" or "False" whatever it holds, so its own text must not be
    // compared.
    const QString* held = sideField ? nullptr : heldText(value);
    if (!held) {
        out.printed = printedValue(value, field);
        // From here the text points into `out` itself, so a Seen must stay where it is while its
        // text is in use; a copy would still point at the old one.
        held = &out.printed;
    }
    // Held text has not gone through printedValue, so its rule that a leading space prints as
    // nothing is applied here too.
    if (held->isEmpty() || held->front() == QLatin1Char(' ')) {
        out.kind = Seen::Empty;
        return;
    }
    out.kind = Seen::Text;
    out.text = held;
}

// Must agree with same(): values that are equal there have to hash alike, hence the hash that
// ignores case.
size_t hashOf(const Seen& v, size_t h)
{
    h = (h ^ size_t(v.kind)) * 1099511628211ull;
    if (v.kind == Seen::Text)
        h = (h ^ NoCaseHash()(*v.text)) * 1099511628211ull;
    return h;
}

bool same(const Seen& a, const Seen& b)
{
    return a.kind == b.kind && (a.kind != Seen::Text || NoCaseEqual()(*a.text, *b.text));
}

// The listed values of one row as the distinct step sees them.
class RowView {
public:
    // Keeps references to the four lists, which must outlive the view. `seen_` gets its full size
    // here and never grows, so the texts its entries point to within themselves stay put.
    RowView(const QList<int>& positions, const QStringList& fields, const QList<bool>& sideFields,
            const QList<Compare>& compares)
        : positions_(positions), fields_(fields), sideFields_(sideFields), compares_(compares),
          seen_(size_t(positions.size()))
    {
    }
    // Sees `row`'s values; its hash.
    size_t see(const BomRow& row)
    {
        size_t h = 1469598103934665603ull;
        for (qsizetype i = 0; i < positions_.size(); ++i) {
            // The qualified name is needed, as the member see() hides the free function.
            hexlet::see(seen_[size_t(i)], row[positions_[i]], fields_[i], sideFields_[i], compares_[i]);
            h = hashOf(seen_[size_t(i)], h);
        }
        return h;
    }
    // Compares the rows last seen by the two views, which must be built from the same lists. The
    // texts may stand in those rows, so the rows must still be there.
    bool sameAs(const RowView& other) const
    {
        for (size_t i = 0; i < seen_.size(); ++i)
            if (!same(seen_[i], other.seen_[i]))
                return false;
        return true;
    }

private:
    const QList<int>& positions_;
    const QStringList& fields_;
    const QList<bool>& sideFields_;
    const QList<Compare>& compares_;
    std::vector<Seen> seen_;
};

// What a line gathers from its rows.
struct Gathered {
    QString references;
    NoCaseSet names;  // each name in `references`
    qint64 quantity = 0;
    QString usedBy;
    double cost = 0;
};

}  // namespace

ColumnKind columnKind(const OutRow& row)
{
    // Tested before the source, so a user attribute whose source is called "Quantity" still prints
    // as a plain value.
    if (isUserAttributeKey(row.key))
        return ColumnKind::Value;
    const QString& s = row.source;
    if (is(s, "Side"))
        return ColumnKind::Side;
    if (is(s, "Component_Name"))
        return ColumnKind::References;
    if (is(s, "Used_By"))
        return ColumnKind::UsedBy;
    if (is(s, "Quantity"))
        return ColumnKind::Quantity;
    if (is(s, "Unit_Cost"))
        return ColumnKind::UnitCost;
    if (is(s, "Item_Cost"))
        return ColumnKind::ItemCost;
    return ColumnKind::Value;
}

qsizetype listedField(const QStringList& fields, const QString& field)
{
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (QString::compare(fields[i], field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// A Side column reads the Side field whatever its key is, and falls back to its key when Side is
// not listed. Gives -1 when neither is found.
qsizetype fieldOfColumn(const OutRow& row, const QStringList& fields)
{
    if (columnKind(row) == ColumnKind::Side)
        if (const qsizetype side = listedField(fields, QStringLiteral("Side")); side >= 0)
            return side;
    return listedField(fields, row.key);
}

QString printedValue(const QVariant& value, const QString& field)
{
    if (isNullValue(value))
        return QString();
    QString text;
    // A double is written with up to 15 significant digits and the system's decimal sign, without
    // group separators: where the system writes 1.234,5 the text is 1234,5.
    if (is(field, "Side"))
        text = value.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    else if (valueTypeId(value) == QMetaType::Double)
        text = QLocale::system().toString(value.toDouble(), 'g', 15).remove(QLocale::system().groupSeparator());
    else
        text = textOf(value);
    // One leading space blanks the whole text, so " 10k" prints as nothing.
    if (text.startsWith(QLatin1Char(' ')))
        text.clear();
    return text;
}

bool printsMax(const QVariant& value) { return !isNullValue(value) && value.toLongLong() != 0; }

QList<BomLine> distinctLines(const QList<OutRow>& outRows, const QStringList& fields, const QList<BomRow>& rows)
{
    const TableDef bomData = bomDataTable();
    QList<int> positions;
    for (const QString& f : fields)
        positions << bomData.fieldIndex(f);
    QList<BomLine> lines;
    // An empty list or a field BOMData does not have gives no lines at all; the -1 must not reach
    // the row access below.
    if (positions.isEmpty() || positions.contains(-1))
        return lines;
    const QList<Compare> compares = comparesOf(outRows, fields);
    QList<bool> sideFields;
    for (int p : positions)
        sideFields << (p == bom::Side);

    // The lines found so far by their hash, each seen through its first row.
    std::unordered_map<size_t, QList<qsizetype>> byHash;
    RowView row(positions, fields, sideFields, compares);
    RowView first(positions, fields, sideFields, compares);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const BomRow& values = rows[r];
        QList<qsizetype>& candidates = byHash[row.see(values)];
        const auto found = std::find_if(candidates.cbegin(), candidates.cend(), [&](qsizetype n) {
            // The candidate is seen afresh through its first row, as equal hashes alone do not
            // prove equal values.
            first.see(rows[lines[n].rows.first()]);
            return row.sameAs(first);
        });
        if (found == candidates.cend()) {
            candidates << lines.size();
            BomLine& line = lines.emplaceBack();
            for (int p : positions)
                line.values << values[p];
            line.rows << r;
            continue;
        }
        BomLine& line = lines[*found];
        line.rows << r;
        // Values that print alike may still differ in being null. The first value that is not null
        // is kept: with Side compared as a Side column, null followed by 0 leaves 0 in the line.
        // This matters to groupLines, which fails on a null in the key field.
        for (qsizetype i = 0; i < positions.size(); ++i)
            if (isNullValue(line.values[i]) && !isNullValue(values[positions[i]]))
                line.values[i] = values[positions[i]];
    }
    // The first listed field that differs decides, and ties keep the order in which the lines were
    // found. Sorting has to wait until all rows are merged, since `byHash` holds places in
    // `lines`.
    std::stable_sort(lines.begin(), lines.end(), [](const BomLine& a, const BomLine& b) {
        for (qsizetype i = 0; i < a.values.size(); ++i)
            if (const int c = compareInEngineOrder(a.values[i], b.values[i]))
                return c < 0;
        return false;
    });
    return lines;
}

// Gives the fields in output order and in the spelling of `bomFields`; a key used by two output
// rows is listed twice. There is no result when a key is not among the fields or when only
// computed keys are left.
std::optional<QStringList> distinctFields(const QList<OutRow>& outRows, const QStringList& bomFields)
{
    QStringList fields;
    for (const OutRow& r : outRows) {
        if (isComputedKey(r.key))
            continue;
        const auto same = [&r](const QString& f) { return QString::compare(f, r.key, Qt::CaseInsensitive) == 0; };
        const auto found = std::find_if(bomFields.cbegin(), bomFields.cend(), same);
        if (found == bomFields.cend())
            return std::nullopt;
        fields << *found;
    }
    if (fields.isEmpty())
        return std::nullopt;
    return fields;
}

// An empty result means success. The key check runs before any line is changed, so a failure
// leaves `lines` as they were.
std::optional<BomFailure> groupLines(QList<BomLine>& lines, const QStringList& fields, const QList<BomRow>& rows)
{
    const TableDef bomData = bomDataTable();
    // This search heeds letter case, unlike the lookup by field index below, so it relies on the
    // table's spelling that distinctFields hands on.
    const bool byPartName = fields.join(QStringLiteral(", ")).contains(QLatin1String("Part_Name"));
    const int keyField = byPartName ? bom::PartName : bom::PartNumber;
    // The first listed field that is the group key, ignoring case as the table's names are.
    qsizetype column = -1;
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (bomData.fieldIndex(fields[i]) == keyField) {
            column = i;
            break;
        }
    // With no key field listed, the first line already fails, and the test for that keeps -1 from
    // being used as a place. An empty `lines` passes.
    for (qsizetype n = 0; n < lines.size(); ++n)
        if (column < 0 || isNullValue(lines[n].values[column]))
            return n == 0 ? BomFailure::LineLookup : BomFailure::Generation;

    NoCaseMap<QVariant> unitCosts;  // by Part_Name: the Cost of its first row
    for (const BomRow& row : rows) {
        const QVariant& partName = row[bom::PartName];
        // Later rows of the part do not replace the entry: costs of 0.10 and then 0.12 leave 0.10,
        // and a null in the first row stays null.
        if (!isNullValue(partName))
            unitCosts.try_emplace(textOf(partName), row[bom::Cost]);
    }
    const qsizetype partNameColumn = [&] {
        for (qsizetype i = 0; i < fields.size(); ++i)
            if (bomData.fieldIndex(fields[i]) == bom::PartName)
                return i;
        return qsizetype(-1);
    }();

    for (BomLine& line : lines) {
        Gathered g;
        for (const qsizetype r : line.rows) {
            const BomRow& row = rows[r];
            const QVariant& quantity = row[bom::Quantity];
            const QVariant& name = row[bom::ComponentName];
            if (!isNullValue(name)) {
                const QString text = textOf(name);
                // A component counts once per line, ignoring case: rows R1, r1 and R2 with
                // quantity 1 give "R1 R2 " and 2. Rows without a name have nothing to be matched
                // by, so their quantities are all added.
                if (g.names.insert(text).second) {
                    g.references += text + QLatin1Char(' ');
                    if (!isNullValue(quantity))
                        g.quantity += quantity.toLongLong();
                }
            } else if (!isNullValue(quantity)) {
                g.quantity += quantity.toLongLong();
            }
            const QVariant& usedBy = row[bom::UsedBy];
            if (!isNullValue(usedBy)) {
                const QString text = textOf(usedBy);
                // A single space stands for no entry. Unlike references, repeated texts are kept.
                if (text != QLatin1String(" "))
                    g.usedBy += text + QLatin1Char(' ');
            }
            // Stands outside the name check, so a row whose name was already counted still adds
            // its cost.
            if (!isNullValue(quantity) && !isNullValue(row[bom::Cost]))
                g.cost += quantity.toDouble() * row[bom::Cost].toDouble();
        }
        line.references = g.references;
        line.quantity = g.quantity;
        line.usedBy = g.usedBy;
        line.cost = g.cost;
        // Looked up by part name even when the lines are keyed by part number; without a Part_Name
        // value the line's unit cost is left as it was.
        if (partNameColumn >= 0 && !isNullValue(line.values[partNameColumn])) {
            const auto cost = unitCosts.find(textOf(line.values[partNameColumn]));
            if (cost != unitCosts.end())
                line.unitCost = cost->second;
        }
    }
    return std::nullopt;
}

}  // namespace hexlet
