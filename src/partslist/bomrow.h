#pragma once
// One row of the working table BOMData as the Parts List run holds it, with its twenty fields in BOMData's order,
// and the run values the fill hands to the writing of the file.

#include <QString>
#include <QVariant>
#include <array>
#include <cstddef>
#include <unordered_map>
#include <unordered_set>

namespace hexlet {

namespace bom {
// Field positions in BOMData (bomDataTable()).
enum Field : int {
    ComponentName = 0,
    PartName = 1,
    PartNumber = 2,
    Description = 3,
    Comp = 4,
    CompAlternate = 5,
    Side = 6,
    Quantity = 7,
    UserAttrib0 = 8,  // .. UserAttrib9 = 17
    UsedBy = 18,
    Cost = 19,
};
inline constexpr int kFields = 20;
}  // namespace bom

// Side as BOMData stores a Yes/No value.
inline constexpr qint64 kTrue = -1;
inline constexpr qint64 kFalse = 0;

struct BomRow {
    std::array<QVariant, bom::kFields> values;  // a null value is NULL
    QVariant& operator[](int field) { return values[size_t(field)]; }
    const QVariant& operator[](int field) const { return values[size_t(field)]; }
    // Used_By tells the kinds apart: " " a design part, "#" and a name an alternate, a component name an associate.
    bool isDesignPart() const
    {
        const QVariant& u = values[bom::UsedBy];
        return u.typeId() == QMetaType::QString && *static_cast<const QString*>(u.constData()) == QLatin1String(" ");
    }
    bool isAssociate() const { return values[bom::ComponentName].isNull(); }
};

// What the fill counts and adds up for the summaries.
struct RunValues {
    QString chosenVariantName;
    qint16 designPartCount = 0;
    qint16 associatePartCount = 0;
    double designPartCost = 0;
    double associatePartCost = 0;
};

// A text as the engine's case-blind compare sees it: ASCII letters folded, every other character as it stands.
inline QString nocaseKey(const QString& text)
{
    QString key = text;
    for (QChar& c : key)
        if (c.unicode() >= 'A' && c.unicode() <= 'Z')
            c = QChar(c.unicode() + ('a' - 'A'));
    return key;
}

// Hashing and comparing texts as the engine's case-blind compare does, without making folded copies: for the
// look-ups the run makes once or more per row.
struct NoCaseHash {
    size_t operator()(const QString& text) const noexcept
    {
        size_t h = 1469598103934665603ull;
        for (const QChar c : text) {
            char16_t u = c.unicode();
            if (u >= 'A' && u <= 'Z')
                u = char16_t(u + ('a' - 'A'));
            h = (h ^ u) * 1099511628211ull;
        }
        return h;
    }
};
struct NoCaseEqual {
    bool operator()(const QString& a, const QString& b) const noexcept
    {
        if (a.size() != b.size())
            return false;
        const QChar* x = a.constData();
        const QChar* y = b.constData();
        for (qsizetype i = 0; i < a.size(); ++i) {
            char16_t u = x[i].unicode();
            char16_t v = y[i].unicode();
            if (u >= 'A' && u <= 'Z')
                u = char16_t(u + ('a' - 'A'));
            if (v >= 'A' && v <= 'Z')
                v = char16_t(v + ('a' - 'A'));
            if (u != v)
                return false;
        }
        return true;
    }
};
template <typename Value>
using NoCaseMap = std::unordered_map<QString, Value, NoCaseHash, NoCaseEqual>;
using NoCaseSet = std::unordered_set<QString, NoCaseHash, NoCaseEqual>;

// The text of a value without going through QVariant's conversions when it holds one.
inline QString textOf(const QVariant& v)
{
    if (v.typeId() == QMetaType::QString)
        return *static_cast<const QString*>(v.constData());
    return v.toString();
}

}  // namespace hexlet
