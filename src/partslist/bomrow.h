#pragma once
// One row of the working table BOMData as the Parts List run holds it, with its twenty fields in BOMData's order,
// and the run values the fill hands to the writing of the file.

#include <QString>
#include <QVariant>
#include <array>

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
    bool isDesignPart() const { return values[bom::UsedBy].toString() == QLatin1String(" "); }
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

}  // namespace hexlet
