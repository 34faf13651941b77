#pragma once
// What one "Create Parts List" run is asked for: the output list, the format options and the other controls of
// the Parts List panel and the main window the run reads, as values taken at the moment of the click.

#include "partslist/outputlist.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace hexlet {

struct PartsListRequest {
    QList<OutRow> outRows{OutRow{}};  // OutList, top row first
    FieldList fields;                 // AttribList and FixedFieldCount
    bool csv = false;                 // BOMFormat (0) chosen, else Column

    // Header, heading and item switches.
    bool designName = true;
    bool designTitle = false;
    bool date = true;
    bool time = true;
    bool itemNumber = true;
    bool fieldNames = true;
    // Variant and trailer.
    bool allVariants = false;  // chkAllVariants ("None")
    bool nonFitList = true;
    bool quantitySum = false;
    bool costSum = false;
    QStringList variants;      // VariantList's entries
    int chosenVariant = -1;    // the selected entry (from 0), -1 when none is
    QString chosenVariantText;  // the box's text, which may have been typed over the selected entry
    QString boardQuantity = QStringLiteral("1");
    QString costOption = QStringLiteral("1");
    QString fileName;  // txtBOMFileName

    bool updateAttributes = false;  // chkUpdateAttributes: alternate parts take attribute values from the library
    QStringList libraries;          // PartType, in list order
    QString editorPath;             // EditorPath
    QDateTime now = QDateTime::currentDateTime();  // what the Date and Time header items show
};

}  // namespace hexlet
