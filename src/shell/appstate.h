#pragma once
// The program's module-level state, shared by every subsystem: the open Engineering database, the preference
// values (held once, in the Preferences part of the state) and the flags the procedures read and write.

#include "platform/enginedb.h"
#include "shell/preferencevalues.h"

#include <QString>
#include <array>

namespace hexlet {

struct AppState : Preferences {
    Preferences& preferences() { return *this; }
    const Preferences& preferences() const { return *this; }

    EngineDb EngineeringDb;
    // The shared current recordset: what the last operation that opened it holds open in EngineeringDb. The
    // design load leaves it on DesignData, so that no other seat can drop that table meanwhile.
    TableHold CurrentRecordset;
    bool DatabaseReady = false;

    // The variant attribute names in use: the texts of FitName and OmitName as the last panel switch took them.
    QString FittedName = QStringLiteral("Fit");
    QString NotFittedName = QStringLiteral("Not-Fitted");
    bool DirSelectForSettings = false;  // the folder picker sets the settings folder, else the libraries folder

    QString LibraryTableName;
    // The library file chosen for "Import new" or "Update existing": its name without the folder (empty when no
    // file is to be read) and its folder, ending with a separator; and the line read from it last.
    QString LibraryFileTitle;
    QString LibraryDir;
    QString LibraryLine;
    // The selected part: the search grid's current row, read last (the Associations grids write the name too).
    QString SelectedPartName;
    QString SelectedComp;
    QString SelectedCompAlternate;
    QString SelectedSymbol;
    QString SelectedSymbolAlternate;
    QString SelectedStemName;
    QString NewComponentRef;
    int HelpTopic = 1;
    int FixedFieldCount = 8;
    // A design load runs (its pause between components lets the window's events through): the panel switch then
    // leaves the Parts List panel's lists as the load is filling them.
    bool DesignLoadRunning = false;
};

}  // namespace hexlet
