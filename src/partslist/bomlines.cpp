#include "partslist/bomlines.h"

#include "cadstar/workingtables.h"
#include "platform/valuekind.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace hexlet {

namespace {

bool isComputedKey(const QString& key)
{
    static const QStringList computed{QStringLiteral("Component_Name"), QStringLiteral("Quantity"),
                                      QStringLiteral("Used_By"), QStringLiteral("Unit_Cost"),
                                      QStringLiteral("Item_Cost")};
    return computed.contains(key, Qt::CaseInsensitive);
}

// What a line's group gathers; lines with the same group-key value share it.
struct Group {
    QString references;
    NoCaseSet names;  // each name in `references`
    qint64 quantity = 0;
    QString usedBy;
    double cost = 0;
};

// The place of each field in a BOMData row.
QList<int> positionsOf(const QStringList& fields)
{
    const TableDef bomData = bomDataTable();
    QList<int> positions;
    for (const QString& f : fields)
        positions << bomData.fieldIndex(f);
    return positions;
}

// Whether two values are the same to the distinct comparison.
bool sameValue(const QVariant& a, const QVariant& b)
{
    const bool textA = valueTypeId(a) == QMetaType::QString;
    const bool textB = valueTypeId(b) == QMetaType::QString;
    if (isNullValue(a) || isNullValue(b))
        return isNullValue(a) && isNullValue(b);
    if (textA != textB)
        return false;
    if (textA)  // the texts where they stand, without copies
        return NoCaseEqual()(*static_cast<const QString*>(a.constData()), *static_cast<const QString*>(b.constData()));
    return a.toDouble() == b.toDouble();
}

// What a value is looked up by among the lines found so far: a text as it stands (compared ignoring case).
QString bucketOf(const QVariant& v)
{
    if (isNullValue(v))
        return QStringLiteral("\x1e");
    if (valueTypeId(v) == QMetaType::QString)
        return textOf(v);
    return QStringLiteral("\x1f") + QString::number(v.toDouble(), 'g', 17);
}

}  // namespace

QList<BomLine> distinctLines(const QStringList& fields, const QList<BomRow>& rows)
{
    const QList<int> positions = positionsOf(fields);
    QList<BomLine> lines;
    if (positions.isEmpty())
        return lines;
    // The lines found so far, by their first field's value.
    NoCaseMap<QList<qsizetype>> byFirst;
    for (const BomRow& row : rows) {
        QList<qsizetype>& candidates = byFirst[bucketOf(row[positions[0]])];
        const bool known = std::any_of(candidates.cbegin(), candidates.cend(), [&](qsizetype n) {
            for (qsizetype i = 0; i < positions.size(); ++i)
                if (!sameValue(lines[n].values[i], row[positions[i]]))
                    return false;
            return true;
        });
        if (known)
            continue;
        candidates << lines.size();
        BomLine line;
        for (int p : positions)
            line.values << row[p];
        lines.append(std::move(line));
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

    // Which group each line belongs to.
    NoCaseMap<qsizetype> groupOf;
    QList<Group> groups;
    QList<qsizetype> lineGroups;
    lineGroups.reserve(lines.size());
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QVariant value = column >= 0 ? lines[n].values[column] : QVariant();
        if (column < 0 || isNullValue(value))
            return n == 0 ? BomFailure::LineLookup : BomFailure::Generation;
        const auto [at, added] = groupOf.try_emplace(textOf(value), groups.size());
        if (added)
            groups.append(Group{});
        lineGroups.append(at->second);
    }

    // One pass over the rows, in table order.
    NoCaseMap<QVariant> unitCosts;  // by Part_Name: the Cost of its first row
    for (const BomRow& row : rows) {
        const QVariant& partName = row[bom::PartName];
        if (!isNullValue(partName))
            unitCosts.try_emplace(textOf(partName), row[bom::Cost]);
        const QVariant& keyValue = row[keyField];
        if (isNullValue(keyValue))
            continue;
        const auto found = groupOf.find(textOf(keyValue));
        if (found == groupOf.end())
            continue;
        Group& g = groups[found->second];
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

    const qsizetype partNameColumn = [&] {
        for (qsizetype i = 0; i < fields.size(); ++i)
            if (bomData.fieldIndex(fields[i]) == bom::PartName)
                return i;
        return qsizetype(-1);
    }();
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const Group& g = groups[lineGroups[n]];
        BomLine& line = lines[n];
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
