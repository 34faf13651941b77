#pragma once
// Filling BOMData's rows from the loaded design: the design part rows, the alternate rows of the chosen variant
// and the associate rows, then the refresh of descriptions, part numbers and costs from the library tables. The
// rows are made in memory, in the order the table receives them; the run stores them in one transaction.

#include "partslist/bomrow.h"
#include "partslist/outputlist.h"
#include "platform/enginedb.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace hexlet {

class Dialogs;
class ProgressSink;

inline constexpr int kUserAttributes = 10;

// A DesignData row with the columns the Parts List reads, the one variant cell of the run among them.
struct DesignDataRow {
    QVariant componentName, partName, partNumber, description, comp, compAlternate, side, variant, cost;
    std::array<QVariant, kUserAttributes> userAttribs;
};

// Reads DesignData ordered by Part_Name, then Component_Name, with the cell of variant `variant` (from 1) and the
// first `userAttributes` user attributes (the design load writes no others). With `filter`, the components that
// variant leaves out ("False") are not read.
// DesignData's rows as read, in the order they are taken.
class DesignDataRows {
public:
    DesignDataRows(QList<DesignDataRow> rows, std::vector<qsizetype> order)
        : rows_(std::move(rows)), order_(std::move(order))
    {
    }
    qsizetype size() const { return qsizetype(order_.size()); }
    // The row taken `k`th (from 0).
    const DesignDataRow& operator[](qsizetype k) const { return rows_[order_[size_t(k)]]; }

private:
    QList<DesignDataRow> rows_;
    std::vector<qsizetype> order_;  // places in `rows_`
};

std::optional<DesignDataRows> readDesignData(const EngineDb& db, int variant, bool filter,
                                                   int userAttributes = kUserAttributes, DbError* error = nullptr);

struct Association {
    QString associatePartName;
    QVariant quantity;
};
// The Associations table by design part (Part_Name, ignoring case), each part's associations in table order.
using AssociationMap = NoCaseMap<QList<Association>>;
std::optional<AssociationMap> readAssociations(const EngineDb& db, DbError* error = nullptr);

// The band field of a cost option: "Cost1" to "Cost4" for "1" to "4"; nothing for any other text.
std::optional<QString> bandField(const QString& costOption);

// The first record of a part in one library table.
struct LibraryRecord {
    int library = -1;  // its table's place in PartType
    QVariant partName, partNumber, description, comp, compAlternate, bandCost;
    // The values of the library fields named as the field list's user attributes; none where no field is.
    std::array<std::optional<QVariant>, kUserAttributes> userAttribs;
};

// The parts of the library tables that a run names, each looked up once per library.
class LibraryParts {
public:
    // Looks `names` up in every table of `libraries`: the first record of each table that holds a name (compared
    // as the engine compares text), its `band` cost and the fields named by the field list's user attributes.
    bool load(const EngineDb& db, const QStringList& libraries, const QStringList& names, const QString& band,
              const FieldList& fields, DbError* error = nullptr);
    // The record a part is counted, costed and described by: the first record of the last library table in
    // PartType order that holds it. Null when no table does.
    const LibraryRecord* counted(const QString& name) const
    {
        const auto found = byName_.find(name);
        return found == byName_.end() ? nullptr : &found->second;
    }

private:
    NoCaseMap<LibraryRecord> byName_;
};

// The names whose library records a run needs: the design parts, the alternates of the variant and the
// associate parts of both.
QStringList namesToLookUp(const DesignDataRows& rows, const AssociationMap& associations, bool allVariants);

struct FillResult {
    QList<BomRow> rows;
    RunValues values;
    bool failed = false;  // the fill failure: the rows made so far are what BOMData keeps
};

// Makes the rows of every DesignData row, in order: a design part row where the variant cell is "True" or "False"
// (or for every row with `allVariants`), an alternate row from the alternate's library record otherwise (with
// the "Variant Name Error" message when no library holds it), and the associate rows of the part. `pointerBack`
// becomes true once a missing alternate set the busy pointer back for the rest of the run.
FillResult fillBomRows(const DesignDataRows& designRows, const AssociationMap& associations,
                       const LibraryParts& parts, bool allVariants, bool updateAttributes, Dialogs& dialogs,
                       ProgressSink& progress, bool& pointerBack);

// Brings every row up to date from its part's counted record, in table order: a description, part number or band
// cost there that differs from the row's takes its place (a NULL there keeps the row's). On a PCB design (`pcb`)
// an alternate footprint that differs from the record's gives the "Component Alternate Found" message once for the
// row; associate rows, which no component places, are not checked. Then the run's cost totals are what the rows
// print: Quantity times the row's Cost, design part and alternate rows in the design total, associate rows in the
// associate total.
void refreshFromLibraries(QList<BomRow>& rows, RunValues& values, const LibraryParts& parts, bool pcb,
                          Dialogs& dialogs);

// The BOMData fields the output list does not use: the field-list entries no output row came from (its source
// field name, ignoring case), less the computed costs and the four fields that always stay.
QStringList fieldsToDrop(const QList<OutRow>& outRows, const FieldList& fields);

}  // namespace hexlet

// Moved in memory as their Qt members are.
Q_DECLARE_TYPEINFO(hexlet::DesignDataRow, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(hexlet::LibraryRecord, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(hexlet::Association, Q_RELOCATABLE_TYPE);
