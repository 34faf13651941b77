/*
 * Turns the Associations table into lines of text and writes them to a file picked in a dialog. A
 * run goes through writeAssociationsReport: it reads every row into memory, asks for the file,
 * checks the width, builds all the lines and hands them over in one write. A step that fails
 * returns false before the write is reached. The rows travel as lists of five values in the order
 * of the SELECT, and the line builder finds the quantity by its place in that list.
 */
#include "partslist/assocreport.h"

#include "cadstar/fittext.h"
#include "partslist/associations.h"
#include "platform/csvfield.h"
#include "platform/dialogs.h"
#include "platform/enginedb.h"
#include "platform/textfile.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace hexlet {

namespace {

// Used when the width text is blank, and passed along for CSV, which does not use it. The message
// for a blank width spells out 15, so the two must change together.
constexpr int kDefaultWidth = 15;
// The largest qint16, so a width that passes the check keeps its value in the cast to that type.
constexpr int kMaxFieldWidth = 32767;
const QString kFieldWidthError = QStringLiteral("Field Width Error");

QString valueText(const QVariant& v) { return v.isNull() ? QStringLiteral(" ") : v.toString(); }

// Every row of the Associations table in the order it was stored; no value when the table cannot be read.
std::optional<QList<QVariantList>> readAssociations(const EngineDb& db)
{
    // The order of the columns is a contract with associationsReportLines: its headings follow it,
    // and the value at index 4 is appended without fitting.
    std::optional<QSqlQuery> q =
        db.query(QStringLiteral("SELECT Part_Name, Comp, Comp_Alternate, Associate_Part_Name, Quantity FROM ") +
                 EngineDb::quoteIdentifier(QString::fromLatin1(kAssociationsTable)) + QStringLiteral(" ORDER BY rowid"));
    if (!q)
        return std::nullopt;
    QList<QVariantList> rows;
    while (q->next())
        rows.append({q->value(0), q->value(1), q->value(2), q->value(3), q->value(4)});
    // next() returns false both at the end and on an error. Without this test a read that broke
    // off midway would give a report that looks complete but lacks rows.
    if (q->lastError().isValid())
        return std::nullopt;
    return rows;
}

}  // namespace

// "board.pcb" gives "board." plus "tab", so "board.tab". The last three characters go whatever
// they are; no dot is looked for.
QString defaultReportFileName(bool connected, const QString& designName)
{
    if (!connected || designName.size() < 3)
        return {};
    return designName.left(designName.size() - 3) + QStringLiteral("tab");
}

std::optional<QStringList> associationsReportLines(const QList<QVariantList>& rows, bool columnFormat, qint16 width,
                                                   Dialogs& dialogs)
{
    QStringList lines;
    lines.reserve(rows.size() + 1);
    if (!columnFormat) {
        lines << QStringLiteral("Part Name,Comp,Alt.,Associate,Quantity");
        for (const QVariantList& row : rows) {
            QStringList fields;
            for (const QVariant& v : row)
                fields << csvField(valueText(v));
            lines << fields.join(QLatin1Char(','));
        }
        return lines;
    }
    // The first four columns fitted to the width, then the quantity as it stands.
    const auto line = [&](const QStringList& values, QString* out) {
        // `values` must hold five entries. When a cell cannot be fitted, `out` keeps the cells
        // added before it.
        for (int c = 0; c < 4; ++c) {
            QString cell = values[c];
            if (!FitTextToWidth(cell, width, dialogs))
                return false;
            *out += cell;
        }
        *out += values[4];
        return true;
    };
    QString heading;
    // The heading passes through the same fitting as the rows, so its columns line up with theirs,
    // and a width that cannot be used ends the report before any row is tried.
    if (!line({QStringLiteral("Part Name"), QStringLiteral("Comp"), QStringLiteral("Alt."), QStringLiteral("Associate"),
               QStringLiteral("Quantity")},
              &heading))
        return std::nullopt;
    lines << heading;
    for (const QVariantList& row : rows) {
        QStringList values;
        for (const QVariant& v : row)
            values << valueText(v);
        QString text;
        line(values, &text);
        lines << text;
    }
    return lines;
}

bool writeAssociationsReport(const EngineDb& db, const AssocReportRequest& request, Dialogs& dialogs)
{
    const std::optional<QList<QVariantList>> rows = readAssociations(db);
    if (!rows) {
        dialogs.message(QStringLiteral("Error accessing the Associations table"), QStringLiteral("Database Access Error"),
                        MessageIcon::Critical);
        return false;
    }

    FileDialogRequest file;
    file.title = QStringLiteral("Select output file name for Associations table");
    file.filter = QStringLiteral("Tables (*.tab)|*.tab");
    file.defaultExtension = QStringLiteral(".tab");
    // "C:/jobs/board.tab" opens the dialog in "C:/jobs".
    file.initialFolder = request.defaultFileName.isEmpty() ? QString() : QFileInfo(request.defaultFileName).path();
    file.fileName = request.defaultFileName;
    file.confirmOverwrite = false;  // an existing report is replaced without a question
    // A cancelled dialog gives no name.
    const QString fileName = dialogs.saveFile(file).value_or(QString());

    // An empty file name is not acted on until the width has been read, so a message about the
    // width comes before the one about the file.
    int width = kDefaultWidth;
    const QString widthText = request.fieldWidth.trimmed();
    if (widthText.isEmpty()) {
        dialogs.message(QStringLiteral("Default field width of 15 has been used"), kFieldWidthError,
                        MessageIcon::Information);
    } else {
        bool whole = false;
        // Text such as "12.5" or "abc" leaves `whole` false and the width 0; only the column
        // format turns it down.
        width = widthText.toInt(&whole);
        // A cell's width is a 16-bit whole number: a wider one would make lines of gigabytes. The CSV lines do
        // not use the width.
        if ((!whole || width < 0 || width > kMaxFieldWidth) && request.columnFormat) {
            dialogs.message(QStringLiteral("The field width must be a whole number"), kFieldWidthError,
                            MessageIcon::Information);
            return false;
        }
    }

    if (fileName.isEmpty()) {
        dialogs.message(QStringLiteral("Could not open file for output"), QStringLiteral("File Open Error"),
                        MessageIcon::Critical);
        return false;
    }
    // For CSV the default replaces whatever number was typed, so an unchecked width never reaches
    // the cast.
    const std::optional<QStringList> lines =
        associationsReportLines(*rows, request.columnFormat, qint16(request.columnFormat ? width : kDefaultWidth),
                                dialogs);
    if (!lines)
        return false;
    if (!writeTextLines(fileName, *lines)) {
        dialogs.message(QStringLiteral("An error occurred writing data to the file"), QStringLiteral("File Access Error"),
                        MessageIcon::Information);
        return false;
    }
    return true;
}

}  // namespace hexlet
