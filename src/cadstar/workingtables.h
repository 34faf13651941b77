#pragma once
// The two working tables that carry a design from the design load to the Parts List: DesignData, one row per
// fitted component of the design loaded last, and BOMData, the rows the Parts List file is written from. Both
// live once in the shared Engineering database, for every seat; a table another seat holds open is never dropped.

#include "platform/enginedb.h"

#include <QString>
#include <functional>

namespace hexlet {

class Dialogs;

// BOMData's twenty fields, in order, as the table-definition interface creates them.
TableDef bomDataTable();

// The statement that creates DesignData: 38 columns in a fixed order (the design load writes variant values,
// user attributes and the cost by column position) and the constraint strUserName, UNIQUE on Component_Name.
QString designDataStatement();
// The same statement in the engine's own column declarations: text columns compare and sort ignoring case (the
// unique constraint too) and take empty text; numeric columns refuse what is not a number of their kind.
QString designDataEngineStatement();

// Column positions of DesignData (from 0).
inline constexpr int kDesignDataColumns = 38;
constexpr int designDataVariantColumn(int n) { return n + 6; }        // Variant1 .. Variant16, n from 1
constexpr int designDataUserAttribColumn(int n) { return n + 22; }    // UserAttrib0 .. UserAttrib9, n from 1
inline constexpr int kDesignDataCostColumn = 34;

// Deletes BOMData and creates it again, empty, with its twenty fields. A failed delete is not reported (the
// table may not exist, or another seat holds it, and then the creation fails). When the creation fails, shows the
// "File Locking Error" message, runs `resetWindow` (the pointer back to normal, the caption of
// btnLoadDesignData back to "Load Design data", "Ready" in the status bar) and returns false; whatever BOMData was
// before stays.
bool CreateBOMDataTable(EngineDb& db, Dialogs& dialogs, const std::function<void()>& resetWindow);

// The message CreateBOMDataTable shows when BOMData cannot be made: "File Locking Error", asking the user to load
// the design data again. The Parts List shows it too when DesignData is no longer the design this seat loaded.
void showFileLockingError(Dialogs& dialogs);

// The mark of this seat (this running program): made once per run, different for every run on every machine.
QString thisSeatMark();

// Re-creates DesignData within the design load: releases `currentRecordset` (which the previous load left on
// DesignData), drops the table without reporting a failure (it may not exist, or another seat may hold it, which
// the layer never drops), then creates it. False, with `error` set, when the creation fails; the load then ends
// with its general failure message. The table's definition in the engine's schema carries the mark of the seat
// that loads it (`seat`), in a comment no catalogue, field list or query shows.
bool RecreateDesignData(EngineDb& db, TableHold& currentRecordset, DbError* error = nullptr,
                        const QString& seat = thisSeatMark());

// Whether the DesignData that stands is the one the seat marked `seat` made: false when another seat loaded its
// design since, when the table is missing, or when it was made in another way.
bool designDataLoadedBy(const EngineDb& db, const QString& seat = thisSeatMark());

// Opens the shared current recordset on DesignData, as the design load does before its walk, and leaves it open.
bool OpenDesignDataRecordset(EngineDb& db, TableHold& currentRecordset, DbError* error = nullptr);

}  // namespace hexlet
