#pragma once
// The control file BWHEX.INI: 75 lines in sections, written whole from the current preferences and read once at
// start-up. Reading goes through a sink so that each value reaches its control as it is read, in file order.

#include "shell/preferencevalues.h"

#include <QString>
#include <QStringList>
#include <array>

namespace hexlet {

inline constexpr char kControlFileName[] = "BWHEX.INI";

// The 75 lines of the file, without line ends. `lastUpdated` is the date, " at " and the time, as the system
// formats them.
QStringList controlFileLines(const Preferences& values, const QString& lastUpdated);

// Receives the values of a control file as they are read.
class ControlFileSink {
public:
    virtual ~ControlFileSink() = default;
    virtual void setDatabasePath(const QString& path) = 0;
    virtual void setSearchField(int n, const QString& field) = 0;  // n = 1..4
    virtual void setBrowserPath(const QString& path) = 0;
    virtual void setViewerPath(const QString& path) = 0;
    virtual void setEditorPath(const QString& path) = 0;
    virtual void setSettingsDir(const QString& dir) = 0;
    virtual void setLibrariesDir(const QString& dir) = 0;
    virtual void setFittedName(const QString& name) = 0;
    virtual void setNotFittedName(const QString& name) = 0;
    virtual void setReplaceQuestionMark(int state) = 0;
    virtual void setReplaceWithSpace(bool space) = 0;
    virtual void setUserName(const QString& name) = 0;
    virtual void setUpdateField(int index, int state) = 0;  // index 0..6: PartNumber .. Attributes
    virtual void setAutoLoad(bool ticked) = 0;
    virtual void setCrossCheck(bool ticked) = 0;
    virtual void setAssocReportCsv(bool csv) = 0;
    virtual void setStartPartsList(bool partsList) = 0;
    virtual void setComplexSearch(bool ticked) = 0;
    virtual void setUpdateAttributes(bool ticked) = 0;
};

// Reads the lines of a control file into the sink. False on a read error (a section cut short by the end of the
// file, a value line shorter than its key, a state character that is not a digit or a state a check box does not
// take); the values read before it have reached the sink.
bool parseControlFile(const QStringList& lines, ControlFileSink& sink);

// Removes the spaces (only the space character) at the start of the text.
void TrimLeadingSpaces(QString& text);

}  // namespace hexlet
