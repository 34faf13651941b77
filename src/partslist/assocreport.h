#pragma once
// The associations report: the whole Associations table written as comma-separated values or in fixed-width
// columns, to a file the user names (extension ".tab").

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <optional>

namespace hexlet {

class Dialogs;
class EngineDb;

// What the report reads from the Preferences panel and the Cadstar connection.
struct AssocReportRequest {
    bool columnFormat = false;  // TabFileFormat(1) "Column" chosen; CSV otherwise
    QString fieldWidth;         // the text of TabFieldWidth
    QString defaultFileName;    // proposed by the dialog; empty for none
};

// The design's file name with its last three characters replaced by "tab"; empty for a name shorter than three
// characters (an untitled design) or when Cadstar did not answer (`connected` false).
QString defaultReportFileName(bool connected, const QString& designName);

// The report's lines: the heading and one line per row (Part_Name, Comp, Comp_Alternate, Associate_Part_Name,
// Quantity). CSV joins the values with ",", each quoted only when it holds a separator; the column format fits the
// first four to `width` and appends the quantity. NULL is written as a single space. No value when a value cannot
// be fitted (a negative width: FitTextToWidth's message is shown once).
std::optional<QStringList> associationsReportLines(const QList<QVariantList>& rows, bool columnFormat, qint16 width,
                                                   Dialogs& dialogs);

// Runs the report: reads the table, asks for the file, reads the width and writes the file whole, replacing an
// older one only once the new one is complete. In the column format a width that is not a whole number from 0 to
// 32767 ends the report with "The field width must be a whole number". Every failure is shown in a message and
// ends the report with nothing written. True when the file was written.
bool writeAssociationsReport(const EngineDb& db, const AssocReportRequest& request, Dialogs& dialogs);

}  // namespace hexlet
