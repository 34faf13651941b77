/*
 * Writes and reads the text file that keeps the output list, the format, the switches and the
 * variant. Saving builds all the lines from a PartsListSettings and writes them in one go. Reading
 * goes forward line by line and hands each value to a SettingsTarget as soon as it is parsed, so a
 * failure halfway leaves the earlier values set. Both directions depend on the same fixed order of
 * lines and must be changed together. Failures are shown through Dialogs and not returned to the
 * caller, while a cancelled file dialog ends quietly.
 */
#include "partslist/settingsfile.h"

#include "platform/dialogs.h"
#include "platform/systemformat.h"
#include "platform/textfile.h"

#include <QFileInfo>

namespace hexlet {

namespace {

// The whole first line is compared with this text, ignoring case, so changing it makes files saved
// earlier unreadable.
const QString kHeader = QStringLiteral("Settings file for Brackwen Hexlet");
const QString kFilter = QStringLiteral("Settings (*.sts)|*.sts");

bool sameText(const QString& a, const QString& b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

void reportSaveFailure(Dialogs& dialogs)
{
    dialogs.message(QStringLiteral("An error occurred attempting to save the settings file\n"
                                   "Check that the Cadstar dsign has been saved and that\n"
                                   "the file output path is valid"),
                    QStringLiteral("File Save Error"), MessageIcon::Information);
}

void reportMissingFile(Dialogs& dialogs)
{
    dialogs.message(QStringLiteral("An error occurred reading the Settings file\n"
                                   "Please check that the file exists in the specified directory"),
                    QStringLiteral("File Access Error"), MessageIcon::Information);
}

// Covers a file that ends too early as well as a row, format line or switch that cannot be parsed;
// a wrong section name goes to reportInvalid instead.
void reportReadFailure(Dialogs& dialogs)
{
    dialogs.message(QStringLiteral("An error occurred reading the Settings file\n"
                                   "\n"
                                   "This can occur if the number of fields in the current design does\n"
                                   "not match the number found when the Settings file was generated\n"
                                   "\n"
                                   "Please re-save the Settings file and try again"),
                    QStringLiteral("File Access Error"), MessageIcon::Information);
}

void reportInvalid(Dialogs& dialogs, const QString& text)
{
    dialogs.message(text, QStringLiteral("File Error"), MessageIcon::Critical);
}

// The lines of the file, read one by one; running past the end is a failure of the read.
class LineReader {
public:
    explicit LineReader(QStringList lines) : lines_(std::move(lines)) {}
    bool next(QString* line)
    {
        // At the end *line keeps its old text, so the result must be tested before the line is
        // used.
        if (at_ >= lines_.size())
            return false;
        *line = lines_[at_++];
        return true;
    }

private:
    QStringList lines_;
    qsizetype at_ = 0;
};

// One output-list line: the four cells split at the first three ":"; the fourth keeps any further ones.
std::optional<OutRow> parseRow(const QString& line)
{
    const qsizetype a = line.indexOf(QLatin1Char(':'));
    // A failed search must stay -1. For "ab:cd" a is 2 and b is -1; searching on from b + 1 = 0
    // would find the colon at 2 again and accept a line with too few cells.
    const qsizetype b = a < 0 ? -1 : line.indexOf(QLatin1Char(':'), a + 1);
    const qsizetype c = b < 0 ? -1 : line.indexOf(QLatin1Char(':'), b + 1);
    if (c < 0)
        return std::nullopt;
    // "Part:20:Name:x:y" has its first three colons at 4, 7 and 12 and gives "Part", "20", "Name"
    // and "x:y".
    return OutRow{line.left(a), line.mid(a + 1, b - a - 1), line.mid(b + 1, c - b - 1), line.mid(c + 1)};
}

// Reads the file after its header; false on the first failure, which has been reported.
bool readBody(LineReader& in, SettingsTarget& target, Dialogs& dialogs)
{
    QString line;
    // Steps over the "Created" line and the empty line, whose contents are not checked, and stops
    // at the section name.
    if (!in.next(&line) || !in.next(&line) || !in.next(&line))
        return reportReadFailure(dialogs), false;
    if (!sameText(line, QStringLiteral("[Outlist]")))
        return reportInvalid(dialogs, QStringLiteral("Invalid data, not a valid Settings file")), false;

    // Nothing in the target changes until the header and this section name have been recognised.
    target.clearOutListTexts();
    for (int index = 0;; ++index) {
        if (!in.next(&line))
            return reportReadFailure(dialogs), false;
        // An empty line ends the list. It cannot be mistaken for a row, since a saved row has its
        // three colons even when all its cells are blank (":::").
        if (line.isEmpty())
            break;
        const std::optional<OutRow> row = parseRow(line);
        if (!row)
            return reportReadFailure(dialogs), false;
        target.setOutRow(index, *row);
    }

    if (!in.next(&line))
        return reportReadFailure(dialogs), false;
    if (!sameText(line, QStringLiteral("[Switches]")))
        return reportInvalid(dialogs, QStringLiteral("Invalid data, not a valid Settings file")), false;
    // "Format=" and its value.
    if (!in.next(&line) || line.size() < 7)
        return reportReadFailure(dialogs), false;
    // The prefix is only counted, as 7 characters, and not compared. "Format=True" chooses CSV;
    // any other value, even none, chooses Column.
    target.setCsvFormat(sameText(line.mid(7), QStringLiteral("True")));
    // Each switch is the last character of its line; the keys before "=" are not read.
    for (int i = 0; i < kSettingsSwitches; ++i) {
        if (!in.next(&line) || line.isEmpty())
            return reportReadFailure(dialogs), false;
        const QChar last = line.back();
        if (last < QLatin1Char('0') || last > QLatin1Char('2'))
            return reportReadFailure(dialogs), false;
        // The digits follow one another in Unicode, so "IncDate=1" gives '1' - '0' = 1. The test
        // above limits the result to 0, 1 or 2.
        target.setSwitch(i, last.unicode() - '0');
    }

    // The first line is the empty one after the switches, the second the section name.
    if (!in.next(&line) || !in.next(&line))
        return reportReadFailure(dialogs), false;
    if (!sameText(line, QStringLiteral("[Variant]")))
        return reportInvalid(dialogs, QStringLiteral("Invalid data, not a valid Settings file")), false;
    // "Selected=" and the variant's name.
    if (!in.next(&line) || line.size() < 9)
        return reportReadFailure(dialogs), false;
    // The prefix has 9 characters. A line that stops after "=" is accepted and passes on an empty
    // name.
    target.setVariant(line.mid(9));
    return true;
}

}  // namespace

QStringList settingsSwitchKeys()
{
    // The reader goes by position and ignores these keys, so their order must match
    // PartsListPanel::switchBoxes, and there must be kSettingsSwitches of them.
    return {QStringLiteral("IncDesName"),    QStringLiteral("IncDesTitle"),  QStringLiteral("IncDate"),
            QStringLiteral("IncTime"),       QStringLiteral("IncFieldNames"), QStringLiteral("IncTotalQty"),
            QStringLiteral("IncTotalCost"),  QStringLiteral("IncItemNumber"), QStringLiteral("IncNonFitList")};
}

QStringList settingsFileLines(const PartsListSettings& settings, const QDateTime& created)
{
    // The date and time follow the system's format, which does no harm to reading because this
    // line is skipped there.
    QStringList lines{kHeader,
                      QStringLiteral("Created %1 at %2")
                          .arg(systemShortDate(created.date()), systemLongTime(created.time())),
                      QString(), QStringLiteral("[Outlist]")};
    for (const OutRow& r : settings.rows)
        lines << QStringList{r.heading, r.width, r.key, r.source}.join(QLatin1Char(':'));
    // This empty string is what ends the list for the reader; without it "[Switches]" would be
    // parsed as a row and fail.
    lines << QString() << QStringLiteral("[Switches]")
          << QStringLiteral("Format=") + (settings.csv ? QStringLiteral("True") : QStringLiteral("False"));
    const QStringList keys = settingsSwitchKeys();
    for (int i = 0; i < kSettingsSwitches; ++i)
        lines << QStringLiteral("%1=%2").arg(keys[i]).arg(settings.switches[size_t(i)]);
    lines << QString() << QStringLiteral("[Variant]") << QStringLiteral("Selected=") + settings.variant << QString();
    return lines;
}

void SaveSettingsFile(const SaveSettingsRequest& request, Dialogs& dialogs, const QDateTime& now)
{
    // The last three characters are replaced below, so a shorter name, including an empty one, is
    // reported before the dialog opens.
    if (request.bomFileName.size() < 3)
        return reportSaveFailure(dialogs);
    FileDialogRequest dialog;
    dialog.title = QStringLiteral("Select or enter a settings file name");
    dialog.filter = kFilter;
    dialog.defaultExtension = QStringLiteral(".sts");
    dialog.initialFolder = request.settingsDir;
    // "board.csv" has 9 characters: the first 6, "board.", are kept and "sts" is added, which
    // gives "board.sts".
    dialog.fileName = request.bomFileName.left(request.bomFileName.size() - 3) + QStringLiteral("sts");
    // The file is replaced without a question, so the dialog asks none either.
    dialog.confirmOverwrite = false;
    const std::optional<QString> name = dialogs.saveFile(dialog);
    if (!name || name->isEmpty())
        return;
    if (!writeTextLines(*name, settingsFileLines(request.settings, now)))
        reportSaveFailure(dialogs);
}

std::optional<QString> askSettingsFile(const QString& initialFolder, Dialogs& dialogs)
{
    FileDialogRequest dialog;
    dialog.title = QStringLiteral("Select a settings file name");
    dialog.filter = kFilter;
    dialog.defaultExtension = QStringLiteral(".sts");
    dialog.initialFolder = initialFolder;
    std::optional<QString> name = dialogs.openFile(dialog);
    // An empty name is treated like Cancel, so a returned name always has text.
    if (!name || name->isEmpty())
        return std::nullopt;
    return name;
}

void readSettingsFile(const QString& path, SettingsTarget& target, Dialogs& dialogs)
{
    QStringList lines;
    // An empty file is reported like a missing one. After this test there is at least one line, so
    // reading the header below cannot fail and its result is not tested.
    if (!QFileInfo(path).isFile() || !readTextLines(path, &lines) || lines.isEmpty())
        return reportMissingFile(dialogs);
    LineReader in(lines);
    QString header;
    in.next(&header);
    if (!sameText(header, kHeader))
        return reportInvalid(dialogs, QStringLiteral("Invalid header, not a valid Settings file"));
    // The result can be dropped because readBody has already reported any failure.
    readBody(in, target, dialogs);
}

void SettingsValueTarget::clearOutListTexts()
{
    // Keeps the number of rows, as the panel's own target does, so rows that the file does not
    // fill remain as blank rows.
    for (OutRow& r : value.rows)
        r = OutRow{};
}

void SettingsValueTarget::setOutRow(int index, const OutRow& row)
{
    // Adds blank rows until index exists, so the assignment below stays within the list even if an
    // index was skipped.
    while (value.rows.size() <= index)
        value.rows.append(OutRow{});
    value.rows[index] = row;
}

}  // namespace hexlet
