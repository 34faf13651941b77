#include "partslist/bomlines.h"

#include "cadstar/workingtables.h"
#include "platform/valuekind.h"

#include <QHash>
#include <QLocale>

#include <algorithm>

namespace hexlet {

namespace {

bool is(const QString& text, const char* name) { return text.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; }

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
    if (key.size() <= prefix.size() || !key.startsWith(prefix, Qt::CaseInsensitive))
        return false;
    return std::all_of(key.cbegin() + prefix.size(), key.cend(), [](QChar c) { return c.isDigit(); });
}

// How the distinct step compares a listed field: by the text it prints, or, where every column that prints it
// is a Side column, by whether it prints "Max".
enum class Compare { Printed, Side };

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

// Appends what the distinct step compares of one value to `key`: its length, then its text with ASCII letters
// folded, so that no two combinations give one key.
// A text held in a field other than Side is compared where it stands.
void appendKey(QString& key, const QVariant& value, const QString& field, bool sideField, Compare compare)
{
    if (compare == Compare::Side) {
        key += printsMax(value) ? QLatin1Char('M') : QLatin1Char('m');
        return;
    }
    const QString* held = sideField ? nullptr : heldText(value);
    const QString text = held ? QString() : printedValue(value, field);
    const QString& t = held ? *held : text;
    if (t.isEmpty() || t.front() == QLatin1Char(' ')) {
        key += QLatin1String("0:");
        return;
    }
    key += QString::number(t.size());
    key += QLatin1Char(':');
    const qsizetype start = key.size();
    key += t;
    for (QChar* c = key.data() + start; c != key.data() + key.size(); ++c)
        if (c->unicode() >= 'A' && c->unicode() <= 'Z')
            *c = QChar(c->unicode() + ('a' - 'A'));
}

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
    if (is(field, "Side"))
        text = value.toLongLong() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    else if (valueTypeId(value) == QMetaType::Double)
        text = QLocale::system().toString(value.toDouble(), 'g', 15).remove(QLocale::system().groupSeparator());
    else
        text = textOf(value);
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
    if (positions.isEmpty() || positions.contains(-1))
        return lines;
    const QList<Compare> compares = comparesOf(outRows, fields);
    QList<bool> sideFields;
    for (int p : positions)
        sideFields << (p == bom::Side);

    QHash<QString, qsizetype> byKey;  // the lines found so far
    QString key;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        const BomRow& row = rows[r];
        key.clear();
        for (qsizetype i = 0; i < positions.size(); ++i)
            appendKey(key, row[positions[i]], fields[i], sideFields[i], compares[i]);
        const auto at = byKey.constFind(key);
        if (at == byKey.cend()) {
            byKey.insert(key, lines.size());
            BomLine& line = lines.emplaceBack();
            for (int p : positions)
                line.values << row[p];
            line.rows << r;
            continue;
        }
        BomLine& line = lines[*at];
        line.rows << r;
        for (qsizetype i = 0; i < positions.size(); ++i)
            if (isNullValue(line.values[i]) && !isNullValue(row[positions[i]]))
                line.values[i] = row[positions[i]];
    }
    std::stable_sort(lines.begin(), lines.end(), [](const BomLine& a, const BomLine& b) {
        for (qsizetype i = 0; i < a.values.size(); ++i)
            if (const int c = compareInEngineOrder(a.values[i], b.values[i]))
                return c < 0;
        return false;
    });
    return lines;
}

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

std::optional<BomFailure> groupLines(QList<BomLine>& lines, const QStringList& fields, const QList<BomRow>& rows)
{
    const TableDef bomData = bomDataTable();
    const bool byPartName = fields.join(QStringLiteral(", ")).contains(QLatin1String("Part_Name"));
    const int keyField = byPartName ? bom::PartName : bom::PartNumber;
    // The first listed field that is the group key, ignoring case as the table's names are.
    qsizetype column = -1;
    for (qsizetype i = 0; i < fields.size(); ++i)
        if (bomData.fieldIndex(fields[i]) == keyField) {
            column = i;
            break;
        }
    for (qsizetype n = 0; n < lines.size(); ++n)
        if (column < 0 || isNullValue(lines[n].values[column]))
            return n == 0 ? BomFailure::LineLookup : BomFailure::Generation;

    NoCaseMap<QVariant> unitCosts;  // by Part_Name: the Cost of its first row
    for (const BomRow& row : rows) {
        const QVariant& partName = row[bom::PartName];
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
                if (text != QLatin1String(" "))
                    g.usedBy += text + QLatin1Char(' ');
            }
            if (!isNullValue(quantity) && !isNullValue(row[bom::Cost]))
                g.cost += quantity.toDouble() * row[bom::Cost].toDouble();
        }
        line.references = g.references;
        line.quantity = g.quantity;
        line.usedBy = g.usedBy;
        line.cost = g.cost;
        if (partNameColumn >= 0 && !isNullValue(line.values[partNameColumn])) {
            const auto cost = unitCosts.find(textOf(line.values[partNameColumn]));
            if (cost != unitCosts.end())
                line.unitCost = cost->second;
        }
    }
    return std::nullopt;
}

}  // namespace hexlet
