#pragma once
// The design load's look-ups in the library tables: which library holds a part (the cross-check) and the
// part's record there (its part number, description and attribute fields). Each answer is remembered for the
// load, so that a part used by many components costs its queries once.

#include "platform/enginedb.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace hexlet {

class Dialogs;

// `text` with the case of its ASCII letters folded, as the database compares text ignoring case: a key under
// which a remembered answer is the answer the database's own equality gives.
QString engineCaseKey(const QString& text);

// A part's record in one library: the fields the load takes over.
struct LibraryPartRecord {
    QVariant partNumber;             // field 1
    QVariant description;            // the field Description
    QStringList attributeNames;      // the fields from position 16 on, in field order
    QVariantList attributeValues;    // their values (a null QVariant for NULL)
};

class PartLibraryCheck {
public:
    // `libraries`: the library tables, in the order of the library list.
    PartLibraryCheck(EngineDb& db, QStringList libraries);

    // The library that holds `partName` (equal ignoring case), the last of them in list order; "" when none.
    // A library whose query fails counts as not holding the part.
    QString libraryOf(const QString& partName);

    // CrossCheckPart: the library that holds the part, in `table`; when none holds it, asks whether to stop and
    // update libraries (stop true) or go on (stop false). `beforeQuestion` runs just before the box shows; when it
    // answers false the question is not asked and stop is false.
    void CrossCheckPart(const QString& partName, bool& stop, QString& table, Dialogs& dialogs,
                        const std::function<bool()>& beforeQuestion = {});

    // The first record of `table` whose Part_Name equals `partName` ignoring case; no value, with `error` set,
    // when the query fails or finds no record.
    const LibraryPartRecord* record(const QString& table, const QString& partName, DbError* error = nullptr);

private:
    EngineDb& db_;
    QStringList libraries_;
    QHash<QString, QString> holder_;                     // folded part name -> library ("" for none)
    QHash<QString, std::optional<LibraryPartRecord>> records_;  // folded table + '\n' + folded part name
};

}  // namespace hexlet
