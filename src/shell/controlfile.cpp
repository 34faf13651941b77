/*
 * Turns the preferences into the lines of the control file and reads such lines back into a sink.
 * The writer lays out sections, each a marker followed by its value lines. The parser looks for a
 * known marker in a line and runs that section's reader, which takes the lines after it through
 * one shared LineReader. Within a section a line is known by its position and its key is not
 * compared, so writer and readers have to change together. Values reach the sink as they are read,
 * so a parse that fails midway may already have set some.
 */
#include "shell/controlfile.h"

#include <optional>

namespace hexlet {

namespace {

// For the [Separator] and [Update] lines the value must be 0, 1 or 2: stateAtEnd() refuses a last
// digit above 2, and the whole parse then fails.
QString state(int value)
{
    return QString::number(value);
}

QString trueFalse(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// The parser passes over empty lines because they contain no marker, except the one after User=,
// which readUserName() takes as part of its section.
void addEmpty(QStringList& lines, int count)
{
    for (int i = 0; i < count; ++i)
        lines << QString();
}

// Walks the lines of the file as the reader takes them: each read moves on to the next line and fails when none
// is left.
class LineReader {
public:
    // Keeps a reference, so the list must outlive the reader.
    explicit LineReader(const QStringList& lines) : lines_(lines) {}

    bool atEnd() const { return next_ >= lines_.size(); }

    // Reads the next line into `current`; false when the file has no more lines.
    bool read(QString& current)
    {
        // On failure `current` still holds the line read before.
        if (atEnd())
            return false;
        current = lines_.at(next_++);
        return true;
    }

private:
    const QStringList& lines_;
    qsizetype next_ = 0;
};

// The text after the key of `keyLength` characters (its "=" included); no value when the line is shorter.
std::optional<QString> valueAfter(const QString& line, qsizetype keyLength, bool trimmed)
{
    // Only the length is tested. "DBName=" has exactly 7 characters and gives an empty value,
    // which is accepted; "DBName" has 6 and gives none, which ends the parse.
    if (line.size() < keyLength)
        return std::nullopt;
    QString value = line.mid(keyLength);
    if (trimmed)
        TrimLeadingSpaces(value);
    return value;
}

// The check box state given by the line's last character; no value when it is not a digit or a state a check
// box takes (0 clear, 1 ticked, 2 greyed).
std::optional<int> stateAtEnd(const QString& line)
{
    if (line.isEmpty())
        return std::nullopt;
    // Just the last character counts: "Replace=2" gives 2, "Replace=10" gives 0, and "Replace=3"
    // gives no value.
    const QChar c = line.back();
    if (c < QLatin1Char('0') || c > QLatin1Char('9'))
        return std::nullopt;
    const int value = c.unicode() - '0';
    if (value > 2)
        return std::nullopt;
    return value;
}

// Unlike stateAtEnd() this cannot fail: a line ending in 0, in 2 or in anything else, and an empty
// line, all read as false.
bool endsWith1(const QString& line)
{
    return line.endsWith(QLatin1Char('1'));
}

// Each section reads its lines from `in` into `current` and hands the values to the sink; false on a read error.
using Section = bool (*)(LineReader& in, QString& current, ControlFileSink& sink);

// A one-line section whose value is trimmed and handed to `set`.
template <qsizetype KeyLength, typename Set>
bool readTrimmed(LineReader& in, QString& current, Set set)
{
    if (!in.read(current))
        return false;
    const auto value = valueAfter(current, KeyLength, true);
    if (!value)
        return false;
    set(*value);
    return true;
}

// N counts from 1, as in the key "Field1=", and goes to the sink that way, while the writer takes
// the same value from SearchField[N - 1]. The 7 is the length of that key with its "=".
template <int N>
bool readField(LineReader& in, QString& current, ControlFileSink& sink)
{
    return readTrimmed<7>(in, current, [&](const QString& v) { sink.setSearchField(N, v); });
}

bool readDatabaseName(LineReader& in, QString& current, ControlFileSink& sink)
{
    return readTrimmed<7>(in, current, [&](const QString& v) { sink.setDatabasePath(v); });
}

bool readBrowser(LineReader& in, QString& current, ControlFileSink& sink)
{
    return readTrimmed<8>(in, current, [&](const QString& v) { sink.setBrowserPath(v); });
}

bool readViewer(LineReader& in, QString& current, ControlFileSink& sink)
{
    return readTrimmed<10>(in, current, [&](const QString& v) { sink.setViewerPath(v); });
}

bool readEditor(LineReader& in, QString& current, ControlFileSink& sink)
{
    return readTrimmed<7>(in, current, [&](const QString& v) { sink.setEditorPath(v); });
}

bool readSettingsPath(LineReader& in, QString& current, ControlFileSink& sink)
{
    return readTrimmed<13>(in, current, [&](const QString& v) { sink.setSettingsDir(v); });
}

bool readLibrariesPath(LineReader& in, QString& current, ControlFileSink& sink)
{
    return readTrimmed<14>(in, current, [&](const QString& v) { sink.setLibrariesDir(v); });
}

bool readVariantAttributes(LineReader& in, QString& current, ControlFileSink& sink)
{
    // The second line is read only when the first succeeded. If the second fails, the sink already
    // has the fitted name.
    return readTrimmed<7>(in, current, [&](const QString& v) { sink.setFittedName(v); })
        && readTrimmed<10>(in, current, [&](const QString& v) { sink.setNotFittedName(v); });
}

bool readSeparator(LineReader& in, QString& current, ControlFileSink& sink)
{
    if (!in.read(current))
        return false;
    const auto replace = stateAtEnd(current);
    if (!replace)
        return false;
    sink.setReplaceQuestionMark(*replace);

    // The "Character=" value is compared as it stands, without trimming.
    if (!in.read(current))
        return false;
    const auto character = valueAfter(current, 10, false);
    if (!character)
        return false;
    // Anything but "True" in any case means false and is no error; because of the missing trim,
    // "Character= True" is false as well.
    sink.setReplaceWithSpace(character->compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
    return true;
}

bool readUserName(LineReader& in, QString& current, ControlFileSink& sink)
{
    if (!in.read(current))
        return false;
    const auto user = valueAfter(current, 5, false);
    if (!user)
        return false;
    // Leading spaces stay in the name, unlike in the paths.
    sink.setUserName(*user);
    // The section takes one more line, which holds nothing it uses.
    return in.read(current);
}

// Takes exactly seven lines and hands them on as fields 0 to 6 by position. One line that does not
// end in 0, 1 or 2 fails the section, after the fields before it have been set.
bool readUpdate(LineReader& in, QString& current, ControlFileSink& sink)
{
    for (int i = 0; i < 7; ++i) {
        if (!in.read(current))
            return false;
        const auto value = stateAtEnd(current);
        if (!value)
            return false;
        sink.setUpdateField(i, *value);
    }
    return true;
}

// Six lines in the order controlFileLines() writes them. Their contents cannot fail the section,
// only a missing line can, so a line left out or added shifts every later value without an error.
bool readPreferences(LineReader& in, QString& current, ControlFileSink& sink)
{
    if (!in.read(current))
        return false;
    sink.setAutoLoad(endsWith1(current));
    if (!in.read(current))
        return false;
    sink.setCrossCheck(endsWith1(current));
    if (!in.read(current))
        return false;
    // The last four characters are enough to tell the two apart: "True" against "alse".
    sink.setAssocReportCsv(current.right(4).compare(QLatin1String("True"), Qt::CaseInsensitive) == 0);
    if (!in.read(current))
        return false;
    sink.setStartPartsList(current.endsWith(QLatin1Char('P'), Qt::CaseInsensitive));
    if (!in.read(current))
        return false;
    sink.setComplexSearch(endsWith1(current));
    if (!in.read(current))
        return false;
    sink.setUpdateAttributes(endsWith1(current));
    return true;
}

// The parser searches for `text` anywhere in a line, and calls `read` while that line is still the
// current one, so the reader's first read gives the line below the marker.
struct Marker {
    const char* text;
    Section read;
};

// The markers in the order each line is tested for them. The libraries marker has no opening bracket.
const Marker kMarkers[] = {
    {"[DatabaseName]", readDatabaseName},
    {"[Field1]", readField<1>},
    {"[Field2]", readField<2>},
    {"[Field3]", readField<3>},
    {"[Field4]", readField<4>},
    {"[Browser]", readBrowser},
    {"[PDFViewer]", readViewer},
    {"[Editor]", readEditor},
    {"[SettingsPath]", readSettingsPath},
    {"LibrariesPath]", readLibrariesPath},
    {"[VariantAttributes]", readVariantAttributes},
    {"[Separator]", readSeparator},
    {"[UserName]", readUserName},
    {"[Update]", readUpdate},
    {"[Preferences]", readPreferences},
};

}  // namespace

QStringList controlFileLines(const Preferences& v, const QString& lastUpdated)
{
    QStringList lines;
    // These two lines are for people: no section reads the version or the date back.
    lines << QStringLiteral("Control file for Brackwen Hexlet version ") + v.ProgramVersion
          << QStringLiteral("Last updated ") + lastUpdated;
    addEmpty(lines, 1);
    lines << QStringLiteral("[DatabaseName]") << QStringLiteral("DBName=") + v.DatabasePath;
    for (int i = 0; i < 4; ++i) {
        const QString n = QString::number(i + 1);
        addEmpty(lines, 1);
        lines << QStringLiteral("[Field%1]").arg(n) << QStringLiteral("Field%1=").arg(n) + v.SearchField[i];
    }
    addEmpty(lines, 1);
    lines << QStringLiteral("[Browser]") << QStringLiteral("Browser=") + v.BrowserPath;
    addEmpty(lines, 1);
    lines << QStringLiteral("[PDFViewer]") << QStringLiteral("PDFViewer=") + v.ViewerPath;
    addEmpty(lines, 1);
    lines << QStringLiteral("[Editor]") << QStringLiteral("Editor=") + v.EditorPath;
    addEmpty(lines, 3);
    lines << QStringLiteral("[SettingsPath]") << QStringLiteral("SettingsPath=") + v.SettingsDir;
    addEmpty(lines, 1);
    // The parser's marker "LibrariesPath]" is found inside this one, since a part of the line is
    // enough.
    lines << QStringLiteral("[LibrariesPath]") << QStringLiteral("LibrariesPath=") + v.LibrariesDir;
    addEmpty(lines, 3);
    lines << QStringLiteral("[VariantAttributes]") << QStringLiteral("Fitted=") + v.FitName
          << QStringLiteral("NonFitted=") + v.OmitName;
    addEmpty(lines, 2);
    lines << QStringLiteral("[Separator]") << QStringLiteral("Replace=") + state(v.ReplaceQuestionMark)
          << QStringLiteral("Character=") + trueFalse(v.ReplaceWithSpace);
    addEmpty(lines, 2);
    lines << QStringLiteral("[UserName]") << QStringLiteral("User=") + v.CurrentUserName;
    addEmpty(lines, 2);
    lines << QStringLiteral("[Preferences]") << QStringLiteral("AutoLoad=") + state(v.AutoLoadDesign)
          << QStringLiteral("CrossCheck=") + state(v.CrossCheckParts)
          << QStringLiteral("AssocReportFormat=") + trueFalse(v.AssocReportCsv)
          << (v.StartPartsList ? QStringLiteral("PartList/Selector=P") : QStringLiteral("PartList/Selector=S"))
          << QStringLiteral("EnableComplexSearch=") + state(v.ComplexSearch)
          << QStringLiteral("UpdateAttributes=") + state(v.UpdateAttributes);
    addEmpty(lines, 4);
    // The order gives each key its index in UpdateFields, and readUpdate() goes by that order
    // alone.
    static const char* const kUpdateKeys[7] = {"PartNumber=", "Description=", "Component=", "ComponentAlternate=",
                                               "Symbols=", "SymbolAlternate=", "Attributes="};
    lines << QStringLiteral("[Update]");
    for (int i = 0; i < 7; ++i)
        lines << QLatin1String(kUpdateKeys[i]) + state(v.UpdateFields[i]);
    addEmpty(lines, 4);
    // The parser reads one more line after a section and fails when there is none, so the last
    // section must not end the file.
    lines << QStringLiteral("EndOfFile");
    return lines;
}

bool parseControlFile(const QStringList& lines, ControlFileSink& sink)
{
    LineReader in(lines);
    QString current;
    // Ends once the last line is in `current`, before it is tested, so a marker there does
    // nothing. An empty list gives true and leaves the sink alone.
    while (!in.atEnd()) {
        // A section's reader overwrites `current`, so the markers further down the table are
        // tested against the last line it took: after [DatabaseName], the DBName= line.
        for (const Marker& m : kMarkers) {
            if (current.contains(QLatin1String(m.text)) && !m.read(in, current, sink))
                return false;
        }
        // The section reads may have taken the last line, so this read can fail too.
        if (!in.read(current))
            return false;
    }
    return true;
}

// Removes only the space character, so a leading tab stays, as do spaces at the end; a text of
// nothing but spaces becomes empty.
void TrimLeadingSpaces(QString& text)
{
    qsizetype n = 0;
    while (n < text.size() && text.at(n) == QLatin1Char(' '))
        ++n;
    text.remove(0, n);
}

}  // namespace hexlet
