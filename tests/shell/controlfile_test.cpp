#include "shell/controlfile.h"

#include "platform/textfile.h"
#include "controlvalues.h"
#include "qtprint.h"

#include <gtest/gtest.h>



namespace hexlet {
namespace {

// Keeps every value the reader hands over, both as the values it sets and as a log in the order of the calls.
class RecordingSink final : public ControlFileSink {
public:
    Preferences values;
    QStringList log;

    void setDatabasePath(const QString& p) override { values.DatabasePath = p; note("DatabasePath", p); }
    void setSearchField(int n, const QString& f) override
    {
        values.SearchField.at(n - 1) = f;
        note(QStringLiteral("Field%1").arg(n), f);
    }
    void setBrowserPath(const QString& p) override { values.BrowserPath = p; note("Browser", p); }
    void setViewerPath(const QString& p) override { values.ViewerPath = p; note("Viewer", p); }
    void setEditorPath(const QString& p) override { values.EditorPath = p; note("Editor", p); }
    void setSettingsDir(const QString& d) override { values.SettingsDir = d; note("Settings", d); }
    void setLibrariesDir(const QString& d) override { values.LibrariesDir = d; note("Libraries", d); }
    void setFittedName(const QString& n) override { values.FitName = n; note("Fitted", n); }
    void setNotFittedName(const QString& n) override { values.OmitName = n; note("NotFitted", n); }
    void setReplaceQuestionMark(int s) override { values.ReplaceQuestionMark = s; note("Replace", s); }
    void setReplaceWithSpace(bool b) override { values.ReplaceWithSpace = b; note("Space", b); }
    void setUserName(const QString& n) override { values.CurrentUserName = n; note("User", n); }
    void setUpdateField(int i, int s) override
    {
        values.UpdateFields.at(i) = s;
        note(QStringLiteral("Update%1").arg(i), s);
    }
    void setAutoLoad(bool b) override { values.AutoLoadDesign = b; note("AutoLoad", b); }
    void setCrossCheck(bool b) override { values.CrossCheckParts = b; note("CrossCheck", b); }
    void setAssocReportCsv(bool b) override { values.AssocReportCsv = b; note("Csv", b); }
    void setStartPartsList(bool b) override { values.StartPartsList = b; note("PartsList", b); }
    void setComplexSearch(bool b) override { values.ComplexSearch = b; note("Complex", b); }
    void setUpdateAttributes(bool b) override { values.UpdateAttributes = b; note("UpdAttribs", b); }

private:
    void note(const QString& key, const QString& v) { log << key + QLatin1Char('=') + v; }
    void note(const QString& key, int v) { note(key, QString::number(v)); }
};

Preferences designDefaults() { return test::designDefaults(QStringLiteral("/p/bwhex.mdb")); }

// Every value away from its default, the check boxes in a mix of states.
Preferences unusualValues()
{
    Preferences v;
    v.ProgramVersion = QStringLiteral("2.2.0");
    v.DatabasePath = QStringLiteral("/data/eng db/parts.mdb");
    v.SearchField = {QStringLiteral("Value"), QStringLiteral("Part_Name"), QStringLiteral("Footprint"),
                      QStringLiteral("Maker, Inc")};
    v.BrowserPath = QStringLiteral("firefox");
    v.ViewerPath = QStringLiteral("/usr/bin/evince");
    v.EditorPath = QStringLiteral("kate");
    v.SettingsDir = QStringLiteral("/home/u/settings");
    v.LibrariesDir = QStringLiteral("/home/u/libs");
    v.FitName = QStringLiteral("FIT");
    v.OmitName = QStringLiteral("NF");
    v.ReplaceQuestionMark = 1;
    v.ReplaceWithSpace = false;
    v.CurrentUserName = QStringLiteral("J. Smith");
    v.AutoLoadDesign = 1;
    v.CrossCheckParts = 0;
    v.AssocReportCsv = false;
    v.StartPartsList = false;
    v.ComplexSearch = 1;
    v.UpdateAttributes = 0;
    v.UpdateFields = {0, 1, 2, 0, 2, 1, 0};
    return v;
}

const QString kWhen = QStringLiteral("01/02/2024 at 10:11:12");

QStringList parsedLog(const QStringList& lines, bool expectOk = true)
{
    RecordingSink sink;
    EXPECT_EQ(parseControlFile(lines, sink), expectOk) << lines.join(QLatin1Char('|')).toStdString();
    return sink.log;
}

TEST(ControlFileWrite, DefaultsGiveTheSeventyFiveLines)
{
    const QStringList expected = {
        "Control file for Brackwen Hexlet version 2.2.0",
        "Last updated 01/02/2024 at 10:11:12",
        "",
        "[DatabaseName]",
        "DBName=/p/bwhex.mdb",
        "",
        "[Field1]",
        "Field1=Part_Name",
        "",
        "[Field2]",
        "Field2=Description",
        "",
        "[Field3]",
        "Field3=Comp",
        "",
        "[Field4]",
        "Field4=Symbol",
        "",
        "[Browser]",
        "Browser=",
        "",
        "[PDFViewer]",
        "PDFViewer=",
        "",
        "[Editor]",
        "Editor=xdg-open",
        "",
        "",
        "",
        "[SettingsPath]",
        "SettingsPath=",
        "",
        "[LibrariesPath]",
        "LibrariesPath=",
        "",
        "",
        "",
        "[VariantAttributes]",
        "Fitted=Fit",
        "NonFitted=Not-Fitted",
        "",
        "",
        "[Separator]",
        "Replace=0",
        "Character=True",
        "",
        "",
        "[UserName]",
        "User=",
        "",
        "",
        "[Preferences]",
        "AutoLoad=0",
        "CrossCheck=1",
        "AssocReportFormat=True",
        "PartList/Selector=P",
        "EnableComplexSearch=0",
        "UpdateAttributes=1",
        "",
        "",
        "",
        "",
        "[Update]",
        "PartNumber=1",
        "Description=1",
        "Component=1",
        "ComponentAlternate=1",
        "Symbols=1",
        "SymbolAlternate=1",
        "Attributes=1",
        "",
        "",
        "",
        "",
        "EndOfFile",
    };
    ASSERT_EQ(expected.size(), 75);
    EXPECT_EQ(controlFileLines(designDefaults(), kWhen), expected);
}

TEST(ControlFileWrite, OtherChoicesAreWrittenAsStatesAndWords)
{
    const QStringList lines = controlFileLines(unusualValues(), kWhen);
    ASSERT_EQ(lines.size(), 75);
    // Line numbers of the file, counted from 1.
    const std::pair<int, const char*> cases[] = {
        {5, "DBName=/data/eng db/parts.mdb"},
        {17, "Field4=Maker, Inc"},
        {44, "Replace=1"},
        {45, "Character=False"},
        {49, "User=J. Smith"},
        {53, "AutoLoad=1"},
        {54, "CrossCheck=0"},
        {55, "AssocReportFormat=False"},
        {56, "PartList/Selector=S"},
        {57, "EnableComplexSearch=1"},
        {58, "UpdateAttributes=0"},
        {64, "PartNumber=0"},
        {66, "Component=2"},
        {70, "Attributes=0"},
    };
    for (const auto& [line, text] : cases)
        EXPECT_EQ(lines.at(line - 1), QString::fromUtf8(text)) << "line " << line;
}

TEST(ControlFileRoundTrip, ReadingWhatWasWrittenRestoresEveryValue)
{
    for (const Preferences& written : {designDefaults(), unusualValues()}) {
        RecordingSink sink;
        sink.values.UpdateFields = {9, 9, 9, 9, 9, 9, 9};  // so that every box must be set by the reader
        ASSERT_TRUE(parseControlFile(controlFileLines(written, kWhen), sink));
        Preferences read = sink.values;
        read.ProgramVersion = written.ProgramVersion;  // not read back
        // Comparing the files the two sets of values make compares every value.
        EXPECT_EQ(controlFileLines(read, kWhen), controlFileLines(written, kWhen));
        // Each value reaches the sink once, in the order of the file.
        EXPECT_EQ(sink.log.size(), 28);
        EXPECT_TRUE(sink.log.front().startsWith(QLatin1String("DatabasePath=")));
        EXPECT_EQ(sink.log.back(), QStringLiteral("Update6=%1").arg(written.UpdateFields[6]));
    }
}

TEST(ControlFileRead, ValuesAfterTheKeyLength)
{
    struct Case {
        QStringList lines;
        QString expected;  // the one entry the sink receives
    };
    const Case cases[] = {
        // Leading spaces are trimmed from paths and names, but not from the user name.
        {{"[DatabaseName]", "DBName=   /p/x.mdb", "EndOfFile"}, "DatabasePath=/p/x.mdb"},
        {{"[UserName]", "User=  bob", "", "EndOfFile"}, "User=  bob"},
        // Only the number of characters of the key counts, not its letters.
        {{"[DatabaseName]", "DBNAME=/p/x.mdb", "EndOfFile"}, "DatabasePath=/p/x.mdb"},
        {{"[Field3]", "xxxxxx:Comp", "EndOfFile"}, "Field3=Comp"},
        {{"[LibrariesPath]", "LIBRARIESPATH=/l", "EndOfFile"}, "Libraries=/l"},
        {{"[SettingsPath]", "SETTINGSPATH= /s", "EndOfFile"}, "Settings=/s"},
        {{"[PDFViewer]", "PDFVIEWER=okular", "EndOfFile"}, "Viewer=okular"},
        {{"[Browser]", "BROWSER=w3m", "EndOfFile"}, "Browser=w3m"},
        {{"[Editor]", "EDITOR=vi", "EndOfFile"}, "Editor=vi"},
        // A line of exactly the key's length gives an empty value; a tab is not a space.
        {{"[PDFViewer]", "PDFViewer=", "EndOfFile"}, "Viewer="},
        {{"[Editor]", "Editor=\tvi", "EndOfFile"}, "Editor=\tvi"},
        // A marker is found anywhere in the line.
        {{"; see [Editor] below", "Editor=nano", "EndOfFile"}, "Editor=nano"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parsedLog(c.lines), QStringList{c.expected});
}

TEST(ControlFileRead, MarkersThatAreNotFound)
{
    const QStringList cases[] = {
        // Markers are compared case-sensitively.
        {"[databasename]", "DBName=/p/x.mdb", "EndOfFile"},
        {"[EDITOR]", "Editor=vi", "EndOfFile"},
        // The last line read is not tested for a marker.
        {"Header", "[Editor]"},
        // The user-name section takes the line after "User=" too, so an earlier section there is lost.
        {"[UserName]", "User=", "[Editor]", "Editor=vi", "EndOfFile"},
        // A marker of an earlier section in a value line is overwritten by the read at the end of the pass.
        {"[Field2]", "Field2=[DatabaseName]", "DBName=/p/x.mdb", "EndOfFile"},
        {},
    };
    for (const QStringList& lines : cases) {
        const QStringList log = parsedLog(lines);
        for (const QString& entry : log)
            EXPECT_FALSE(entry.startsWith(QLatin1String("Editor=")) || entry.startsWith(QLatin1String("DatabasePath=")))
                << entry.toStdString();
    }
}

TEST(ControlFileRead, LaterMarkersAreTestedAgainstTheLastLineRead)
{
    // After a section's reads the rest of the markers of the pass look at its last line.
    EXPECT_EQ(parsedLog({"[UserName]", "User=ann", "[Preferences]", "AutoLoad=1", "CrossCheck=0",
                         "AssocReportFormat=True", "PartList/Selector=S", "EnableComplexSearch=1",
                         "UpdateAttributes=0", "EndOfFile"}),
              (QStringList{"User=ann", "AutoLoad=1", "CrossCheck=0", "Csv=1", "PartsList=0", "Complex=1",
                           "UpdAttribs=0"}));
    EXPECT_EQ(parsedLog({"[Field1]", "Field1=[Browser]", "Browser=lynx", "EndOfFile"}),
              (QStringList{"Field1=[Browser]", "Browser=lynx"}));
}

TEST(ControlFileRead, ChoiceLines)
{
    struct Case {
        QStringList lines;
        QStringList expected;
    };
    const Case cases[] = {
        // Empty Preferences lines leave every box clear and choose the second option.
        {{"[Preferences]", "", "", "", "", "", "", "EndOfFile"},
         {"AutoLoad=0", "CrossCheck=0", "Csv=0", "PartsList=0", "Complex=0", "UpdAttribs=0"}},
        // Only the last characters count, ignoring case for the words; a "2" does not tick these boxes.
        {{"[Preferences]", "x1", "CrossCheck=2", "AssocReportFormat= tRuE", "PartList/Selector=p", "1", "y",
          "EndOfFile"},
         {"AutoLoad=1", "CrossCheck=0", "Csv=1", "PartsList=1", "Complex=1", "UpdAttribs=0"}},
        {{"[Preferences]", "", "", "TRUE", "P", "", "", "EndOfFile"},
         {"AutoLoad=0", "CrossCheck=0", "Csv=1", "PartsList=1", "Complex=0", "UpdAttribs=0"}},
        // The separator states 0 to 2 and the word after "Character=", ignoring case but not trimmed.
        {{"[Separator]", "Replace=2", "CHARACTER=tRUE", "EndOfFile"}, {"Replace=2", "Space=1"}},
        {{"[Separator]", "0", "Character=Yes", "EndOfFile"}, {"Replace=0", "Space=0"}},
        {{"[Separator]", "Replace=1", "Character= True", "EndOfFile"}, {"Replace=1", "Space=0"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parsedLog(c.lines), c.expected);
}

TEST(ControlFileRead, ReadErrorsStopWithTheEarlierValuesDelivered)
{
    struct Case {
        const char* what;
        QStringList lines;
        QStringList delivered;
    };
    const Case cases[] = {
        {"section cut short by the end of the file",
         {"[DatabaseName]", "DBName=/a", "[VariantAttributes]", "Fitted=F"},
         {"DatabasePath=/a", "Fitted=F"}},
        {"user-name section without its second line", {"[UserName]", "User=u"}, {"User=u"}},
        {"value line shorter than its key", {"[Field1]", "Field1=a", "[PDFViewer]", "PDFView", "EndOfFile"},
         {"Field1=a"}},
        {"empty value line", {"[Editor]", "", "EndOfFile"}, {}},
        {"short Character line", {"[Separator]", "Replace=1", "Character", "EndOfFile"}, {"Replace=1"}},
        {"state that is not a digit", {"[Update]", "PartNumber=1", "Description=x", "EndOfFile"}, {"Update0=1"}},
        {"state a check box does not take", {"[Update]", "PartNumber=3", "EndOfFile"}, {}},
        {"separator state 9", {"[Separator]", "Replace=9", "Character=True", "EndOfFile"}, {}},
        {"empty separator line", {"[Separator]", "", "Character=True", "EndOfFile"}, {}},
        {"trailing space after a state", {"[Update]", "PartNumber=1 ", "EndOfFile"}, {}},
    };
    for (const Case& c : cases) {
        RecordingSink sink;
        EXPECT_FALSE(parseControlFile(c.lines, sink)) << c.what;
        EXPECT_EQ(sink.log, c.delivered) << c.what;
    }
}

TEST(ControlFileRead, FileEndingOnASectionsLastValueLineFails)
{
    // The read at the end of the pass finds no line left.
    QStringList lines = controlFileLines(unusualValues(), kWhen);
    lines = lines.mid(0, lines.indexOf(QStringLiteral("Attributes=0")) + 1);
    RecordingSink sink;
    EXPECT_FALSE(parseControlFile(lines, sink));
    EXPECT_EQ(sink.log.size(), 28);
    EXPECT_EQ(sink.log.back(), QStringLiteral("Update6=0"));
}

TEST(ControlFileRead, AnyLineEndGivesTheSameValues)
{
    const QStringList written = controlFileLines(unusualValues(), kWhen);
    const QString crlf = joinLinesCrLf(written);
    const QStringList expected = parsedLog(splitLines(crlf));
    ASSERT_EQ(expected.size(), 28);
    for (const char* end : {"\n", "\r"}) {
        QString text = crlf;
        text.replace(QStringLiteral("\r\n"), QString::fromLatin1(end));
        EXPECT_EQ(parsedLog(splitLines(text)), expected);
    }
}

TEST(ControlFileText, TrimLeadingSpacesRemovesOnlySpacesAtTheStart)
{
    const std::pair<const char*, const char*> cases[] = {
        {"   a b ", "a b "}, {"    ", ""}, {"", ""}, {"\t a", "\t a"}, {"x  ", "x  "},
    };
    for (const auto& [in, out] : cases) {
        QString text = QString::fromUtf8(in);
        TrimLeadingSpaces(text);
        EXPECT_EQ(text, QString::fromUtf8(out)) << in;
    }
}

}  // namespace
}  // namespace hexlet
