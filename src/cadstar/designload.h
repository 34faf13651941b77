#pragma once
// The design load: every component of the design open in Cadstar into DesignData, one row per fitted component,
// with the field list's user attributes and the variant list's variants as they are met, the cross-check of the
// parts against the library tables and the library's values taken over. It takes the design, the database, the
// dialogs, a progress sink and the choices of the panel and the Preferences; what it shows in the Parts List panel
// goes through DesignLoadPanel.

#include "cadstar/automation.h"
#include "platform/enginedb.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace hexlet {

class Dialogs;
class ProgressSink;

// What the load writes back into the Parts List panel and reads from it.
class DesignLoadPanel {
public:
    virtual ~DesignLoadPanel() = default;
    // ResetFieldLists: the field list's eight fixed entries (FixedFieldCount 8), the output list one empty row,
    // the variant list empty.
    virtual void resetFieldLists() = 0;
    // Appends an entry to the field list AttribList.
    virtual void addAttribEntry(const QString& name) = 0;
    // Appends an entry to the variant list VariantList and makes it the list's shown text.
    virtual void addVariantEntry(const QString& name) = 0;
    virtual void setLoadCaption(const QString& caption) = 0;
    // The user clicked "Stop": the button's caption reads "Load Design data" (ignoring case).
    virtual bool stopClicked() const = 0;
    // The main window was closed during the load's pause: the load stops without a word.
    virtual bool windowClosing() const = 0;
    // BOMFormat(1) "Column" is chosen.
    virtual bool columnFormat() const = 0;
    virtual void setBomFileName(const QString& name) = 0;
    // LoadSettingsFile of the settings file `path`.
    virtual void loadSettingsFile(const QString& path) = 0;
    // fraOutput and bntCreateBOM.
    virtual void enableOutput(bool enabled) = 0;
    // The Import/Export panel to the front, then LocateLibraryFile and UpdateExistingLibrary.
    virtual void updateLibraries() = 0;
};

// What ConnectToCadstar left: whether Cadstar answered, its design and the design's path.
struct ConnectedDesign {
    bool connected = false;
    cadstar::Design design;
    QString designPath;
};

struct DesignLoadRequest {
    bool crossCheckParts = true;   // chkCrossCheckParts ticked
    bool updateAttributes = true;  // chkUpdateAttributes ticked
    QString fittedName = QStringLiteral("Fit");
    QString notFittedName = QStringLiteral("Not-Fitted");
    QStringList libraries;         // the library tables of PartType, in list order
};

enum class LoadEnd {
    NotStarted,      // no Cadstar, no design, or a design of another type
    TableRefused,    // BOMData could not be made again (CreateBOMDataTable reported it)
    Completed,       // the walk reached its end and the output was enabled
    NoParts,         // the walk reached its end without a part name
    Cancelled,       // "Stop"
    WindowClosed,    // the main window was closed during the load
    Answered,        // an answer ended the walk (no part name, the attribute-variant question)
    UpdateLibraries, // the cross-check's answer: stop and update libraries (the update has run)
    VariantLimit,
    AttributeLimit,
    Failed,          // the general failure message was shown
};

struct DesignLoadResult {
    LoadEnd end = LoadEnd::NotStarted;
    int rowsStored = 0;
    int variantCount = 0;  // variant names this load added to VariantList
};

// How an attribute of a component counts in the load, by its name alone (the first rule that applies).
enum class AttributeKind { Variant, Ignored, Cost, FittedMarker, User };
AttributeKind attributeKind(const QString& name);

// The file the load proposes for the Parts List: the design's file name with its last three characters
// replaced by "bom" (Column) or "csv"; and the design's own settings file, with "sts".
QString designSiblingFile(const QString& designPath, const QString& extension);

// LoadDesignData, from its connection on (`connect` runs ConnectToCadstar). `currentRecordset` is the shared
// current recordset, which the load leaves open on DesignData.
DesignLoadResult LoadDesignData(const DesignLoadRequest& request, const std::function<ConnectedDesign()>& connect,
                                EngineDb& db, TableHold& currentRecordset, Dialogs& dialogs, ProgressSink& progress,
                                DesignLoadPanel& panel);

}  // namespace hexlet
