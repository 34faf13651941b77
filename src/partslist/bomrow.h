#pragma once
// One row of the working table BOMData as the Parts List run holds it, with its twenty fields in BOMData's order,
// and the run values the fill hands to the writing of the file.

#include "platform/valuekind.h"

#include <QString>
#include <QVariant>
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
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
        const QString* u = heldText(values[bom::UsedBy]);
        return u && *u == QLatin1String(" ");
    }
    bool isAssociate() const { return isNullValue(values[bom::ComponentName]); }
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

// The same for UTF-8 texts, looked up by views of the bytes as the engine hands them.
struct Utf8NoCaseHash {
    using is_transparent = void;
    size_t operator()(std::string_view text) const noexcept
    {
        size_t h = 1469598103934665603ull;
        for (const char c : text) {
            unsigned char u = static_cast<unsigned char>(c);
            if (u >= 'A' && u <= 'Z')
                u = static_cast<unsigned char>(u + ('a' - 'A'));
            h = (h ^ u) * 1099511628211ull;
        }
        return h;
    }
};

struct Utf8NoCaseEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept
    {
        if (a.size() != b.size())
            return false;
        for (size_t i = 0; i < a.size(); ++i) {
            unsigned char u = static_cast<unsigned char>(a[i]);
            unsigned char v = static_cast<unsigned char>(b[i]);
            if (u >= 'A' && u <= 'Z')
                u = static_cast<unsigned char>(u + ('a' - 'A'));
            if (v >= 'A' && v <= 'Z')
                v = static_cast<unsigned char>(v + ('a' - 'A'));
            if (u != v)
                return false;
        }
        return true;
    }
};

template <typename Value>
using Utf8NoCaseMap = std::unordered_map<std::string, Value, Utf8NoCaseHash, Utf8NoCaseEqual>;

template <typename Value>
using NoCaseMap = std::unordered_map<QString, Value, NoCaseHash, NoCaseEqual>;
using NoCaseSet = std::unordered_set<QString, NoCaseHash, NoCaseEqual>;

// The text of a value without going through QVariant's conversions when it holds one.
inline QString textOf(const QVariant& v)
{
    if (const QString* text = heldText(v))
        return *text;
    return v.toString();
}

// Two texts in the engine's order, as its case-blind compare orders them: ASCII letters folded, then character by
// character in code point order, a text before its longer continuations.
inline int compareTextsInEngineOrder(const QString& x, const QString& y)
{
    if (x.constData() == y.constData() && x.size() == y.size())
        return 0;  // one text, shared
    const qsizetype n = std::min(x.size(), y.size());
    const QChar* p = x.constData();
    const QChar* q = y.constData();
    // A UTF-16 unit's place in code point order: the surrogates stand for the code points past the others.
    const auto place = [](char16_t u) -> char32_t {
        if (u >= 'A' && u <= 'Z')
            return char32_t(u + ('a' - 'A'));
        if (u >= 0xD800)
            return u >= 0xE000 ? char32_t(u - 0x800) : char32_t(u + 0x2000);
        return u;
    };
    for (qsizetype i = 0; i < n; ++i) {
        const char32_t u = place(p[i].unicode());
        const char32_t v = place(q[i].unicode());
        if (u != v)
            return u < v ? -1 : 1;
    }
    return x.size() < y.size() ? -1 : x.size() > y.size() ? 1 : 0;
}

// A value's kind in the engine's order: NULL, then numbers, then texts.
enum class EngineRank : int { Null = 0, Number = 1, Text = 2 };

inline EngineRank engineRank(const QVariant& v)
{
    if (isNullValue(v))
        return EngineRank::Null;
    return valueTypeId(v) == QMetaType::QString ? EngineRank::Text : EngineRank::Number;
}

// Two values in the engine's order; `ra` and `rb` are their ranks.
inline int compareInEngineOrder(const QVariant& a, EngineRank ra, const QVariant& b, EngineRank rb)
{
    if (ra != rb)
        return ra < rb ? -1 : 1;
    if (ra == EngineRank::Null)
        return 0;
    if (ra == EngineRank::Number) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    return compareTextsInEngineOrder(*static_cast<const QString*>(a.constData()),
                                     *static_cast<const QString*>(b.constData()));
}

inline int compareInEngineOrder(const QVariant& a, const QVariant& b)
{
    return compareInEngineOrder(a, engineRank(a), b, engineRank(b));
}

}  // namespace hexlet

// Moved in memory as their Qt members are.
Q_DECLARE_TYPEINFO(hexlet::BomRow, Q_RELOCATABLE_TYPE);
