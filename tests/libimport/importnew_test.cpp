// "Import new" through its core: the table named after the file, the rows it gets, the messages word for word
// and what survives a failure.

#include "libraryfixture.h"
#include "otherseat.h"

using namespace hexlet;
using namespace hexlet::test;

TEST(ImportNew, QuestionMarkReplacementFollowsTheRequest)
{
    struct Case {
        bool ticked;
        QChar replacement;
        const char* value;
    } cases[] = {{true, QLatin1Char(' '), "10 F?"}, {true, QLatin1Char('_'), "10_F?"}, {false, QLatin1Char(' '), "10?F?"}};
    int n = 0;
    for (const Case& c : cases) {
        Library f;
        f.replaceQuestionMark = c.ticked;
        f.replacement = c.replacement;
        const QString name = QStringLiteral("Caps%1").arg(n++);
        f.importFile(f.library(name + QStringLiteral(".lib"),
                               crlf({".C1 ;Cap", "CAP0805", "*VAL 10?F?", "*Tol 5?", ".END"})));
        EXPECT_EQ(f.dialogs.shown().size(), 1u);
        EXPECT_EQ(f.cell(name, QStringLiteral("C1"), QStringLiteral("VAL")), QLatin1String(c.value));
        EXPECT_EQ(f.cell(name, QStringLiteral("C1"), QStringLiteral("Tol")), QStringLiteral("5?"));
    }
}

TEST(ImportNew, ProgressFollowsTheHeaderLines)
{
    Library f;
    QStringList lines;
    for (int i = 1; i < 500; ++i)
        lines << QStringLiteral("filler");
    lines << QStringLiteral(".P1") << QStringLiteral("COMP");
    while (lines.size() < 999)
        lines << QStringLiteral("123");
    lines << QStringLiteral(".END");
    f.importFile(f.library(QStringLiteral("Long.lib"), crlf(lines)));
    EXPECT_EQ(f.progress.values, (QList<int>{0, 49, 0}));
    EXPECT_FALSE(f.progress.visible());
    EXPECT_FALSE(f.progress.busy());
    EXPECT_TRUE(f.progress.statuses.isEmpty());  // the import writes nothing to the status bar
    EXPECT_EQ(f.partNames(QStringLiteral("Long")), QStringList{QStringLiteral("P1")});
}

TEST(ImportNew, TableNamesFromTheFileTitle)
{
    {  // The table exists already: nothing changes and searching stays enabled.
        Library f;
        f.dialogs.answerMessage(Answer::Ok);
        f.importFile(f.library(QStringLiteral("EXISTING.lib"), fixture(QStringLiteral("Resistors.lib"))));
        const ShownDialog& m = f.onlyMessage();
        EXPECT_EQ(m.text, QStringLiteral("Table already exists. Select the Update button to import new records to the \n"
                                         "existing table, or Delete to remove an entire table so that you can import it again"));
        EXPECT_EQ(m.title, QStringLiteral("Update Existing Records"));
        EXPECT_EQ(m.icon, MessageIcon::Critical);
        EXPECT_TRUE(f.databaseReady);
        EXPECT_EQ(f.fields(QStringLiteral("Existing")), kStandard);
        EXPECT_TRUE(f.partNames(QStringLiteral("Existing")).isEmpty());
        EXPECT_TRUE(!f.progress.visible());
    }
    {  // A name with a hyphen is asked for again; the first "." ends the name.
        Library f;
        f.dialogs.answerInput(QStringLiteral("res_1"));
        f.importFile(f.library(QStringLiteral("res-1.v2.lib"), crlf({".R1", "RES", ".END"})));
        ASSERT_EQ(f.dialogs.shown().size(), 2u);
        const ShownDialog& prompt = f.dialogs.shown()[1];
        EXPECT_EQ(prompt.kind, ShownDialog::Kind::Input);
        EXPECT_EQ(prompt.text, QStringLiteral("Edit or enter the new table name. You cannot use characters &, -"));
        EXPECT_EQ(prompt.title, QStringLiteral("Table Name"));
        EXPECT_EQ(prompt.defaultText, QStringLiteral("res-1"));
        EXPECT_EQ(f.partNames(QStringLiteral("res_1")), QStringList{QStringLiteral("R1")});
        EXPECT_TRUE(f.databaseReady);
    }
    {  // Cancelling the prompt leaves no name, and a table without a name cannot be added.
        Library f;
        f.dialogs.answerInput(std::nullopt);
        f.dialogs.answerMessage(Answer::Ok);
        f.importFile(f.library(QStringLiteral("res-1.lib"), crlf({".R1", "RES", ".END"})));
        ASSERT_EQ(f.dialogs.messageTexts(), std::vector<QString>{kCreating});
        EXPECT_EQ(f.dialogs.shown().back().title, QStringLiteral("Data Access Error"));
        EXPECT_FALSE(f.databaseReady);
        EXPECT_TRUE(f.libraryTableName.isEmpty());
        QList<TableDef> tables;
        ASSERT_TRUE(f.db().tables(&tables));
        EXPECT_EQ(tables.size(), 3);  // with Associations and sqlite_schema
        EXPECT_TRUE(!f.progress.busy());
    }
    {  // A file title without ".".
        Library f;
        f.dialogs.answerMessage(Answer::Ok);
        f.importFile(f.library(QStringLiteral("RESLIB"), crlf({".R1", "RES", ".END"})));
        const ShownDialog& m = f.onlyMessage();
        EXPECT_EQ(m.text, QStringLiteral("Please select a library name"));
        EXPECT_EQ(m.title, QStringLiteral("File Access Error"));
        EXPECT_EQ(m.icon, MessageIcon::Critical);
        EXPECT_FALSE(f.databaseReady);
        EXPECT_TRUE(!f.progress.visible());
    }
}

TEST(LocateLibraryFile, CancelAndThePlausibilityQuestion)
{
    const QString question = QStringLiteral("Selected file does not contain valid text fields, continue anyway?");
    {  // Cancelling the dialog: nothing is read, the folder and the name box keep theirs.
        Library f;
        f.importFile(f.library(QStringLiteral("One.lib"), crlf({".R1", "RES", ".END"})));
        const LibraryFile before = f.chosen;
        const QString shown = f.shownName;
        f.dialogs.clear();
        f.importFile(std::nullopt);
        f.updateFile(std::nullopt);
        EXPECT_EQ(f.dialogs.shown().size(), 2u);
        EXPECT_EQ(f.shownName, shown);
        EXPECT_EQ(f.chosen.dir, before.dir);
        EXPECT_TRUE(f.chosen.title.isEmpty());
        EXPECT_FALSE(f.progress.visible());
        EXPECT_EQ(f.progress.statuses, QStringList{});
        EXPECT_EQ(f.partNames(QStringLiteral("One")), QStringList{QStringLiteral("R1")});
    }
    QStringList tenLines;
    for (int i = 0; i < 10; ++i)
        tenLines << QStringLiteral("line %1").arg(i);
    {  // Ten lines without a header: Cancel reads nothing more.
        Library f;
        const QString path = f.library(QStringLiteral("Notes.lib"), crlf(tenLines));
        f.dialogs.answerMessage(Answer::Cancel);
        f.importFile(path);
        const ShownDialog& m = f.onlyMessage();
        EXPECT_EQ(m.text, question);
        EXPECT_EQ(m.title, QString());
        EXPECT_EQ(m.icon, MessageIcon::None);
        EXPECT_EQ(m.buttons, MessageButtons::OkCancel);
        EXPECT_EQ(f.shownName, path);
        EXPECT_FALSE(f.db().hasTable(QStringLiteral("Notes")));
        EXPECT_TRUE(f.databaseReady);
    }
    {  // OK goes on: the import finds no parts and creates the empty table.
        Library f;
        f.dialogs.answerMessage(Answer::Ok);
        f.importFile(f.library(QStringLiteral("Notes.lib"), crlf(tenLines)));
        EXPECT_EQ(f.dialogs.messageTexts(), std::vector<QString>{question});
        EXPECT_EQ(f.fields(QStringLiteral("Notes")), kStandard);
        EXPECT_TRUE(f.partNames(QStringLiteral("Notes")).isEmpty());
    }
    {  // Forty lines without a header pass without the question, as does a header on the first line.
        Library f;
        QStringList forty;
        for (int i = 0; i < 40; ++i)
            forty << QStringLiteral("line %1").arg(i);
        f.importFile(f.library(QStringLiteral("Forty.lib"), crlf(forty)));
        f.importFile(f.library(QStringLiteral("One.lib"), crlf({".R1", "RES", ".END"})));
        EXPECT_TRUE(f.dialogs.messageTexts().empty());
        EXPECT_TRUE(f.db().hasTable(QStringLiteral("Forty")));
        EXPECT_EQ(f.partNames(QStringLiteral("One")), QStringList{QStringLiteral("R1")});
    }
    {  // A file that cannot be opened: nothing starts, nothing is said.
        Library f;
        f.importFile(f.dir.file(QStringLiteral("libs/Missing.lib")));
        EXPECT_EQ(f.dialogs.shown().size(), 1u);
        EXPECT_TRUE(f.chosen.title.isEmpty());
    }
}

TEST(ImportNew, FailuresKeepTheRowsStoredBeforeThem)
{
    {  // A file that ends inside its last definition.
        Library f;
        f.dialogs.answerMessage(Answer::Ok);
        f.importFile(f.library(QStringLiteral("Cut.lib"), crlf({".R1 (N1)", "RES", "*VAL 1", ".R2", "RES", "*VAL 2"})));
        const ShownDialog& m = f.onlyMessage();
        EXPECT_EQ(m.text, kCreating);
        EXPECT_EQ(m.title, QStringLiteral("Data Access Error"));
        EXPECT_EQ(m.icon, MessageIcon::Critical);
        EXPECT_FALSE(f.databaseReady);
        EXPECT_EQ(f.partNames(QStringLiteral("Cut")), QStringList{QStringLiteral("R1")});
        EXPECT_EQ(f.cell(QStringLiteral("Cut"), QStringLiteral("R1"), QStringLiteral("VAL")), QStringLiteral("1"));
        EXPECT_TRUE(!f.progress.visible());
        EXPECT_TRUE(!f.progress.busy());
    }
    {  // A line that cannot be cut in the reading pass (the scan does not cut values).
        Library f;
        f.dialogs.answerMessage(Answer::Ok);
        f.importFile(f.library(QStringLiteral("Bad.lib"), crlf({".R1", "RES", ".R2", "RES", "@Tol(", ".END"})));
        EXPECT_EQ(f.onlyMessage().text, kCreating);
        EXPECT_EQ(f.partNames(QStringLiteral("Bad")), QStringList{QStringLiteral("R1")});
    }
    {  // A skipped line holding .END ends the import quietly; the definition it stands in is not stored.
        Library f;
        f.importFile(f.library(QStringLiteral("Quiet.lib"), crlf({".R1", "RES", ".R2", "RES", "  .END", ".R3", "X", ".END"})));
        EXPECT_EQ(f.dialogs.shown().size(), 1u);
        EXPECT_EQ(f.partNames(QStringLiteral("Quiet")), QStringList{QStringLiteral("R1")});
        EXPECT_TRUE(f.databaseReady);
    }
    {  // An attribute that the engine refuses as a field name: no table.
        Library f;
        f.dialogs.answerMessage(Answer::Ok);
        f.importFile(f.library(QStringLiteral("Dotted.lib"), crlf({".R1", "RES", "*\"V.max\" 5", ".END"})));
        EXPECT_EQ(f.onlyMessage().text, kCreating);
        EXPECT_FALSE(f.db().hasTable(QStringLiteral("Dotted")));
    }
    {  // A "*" attribute named like a standard field: two fields Notes.
        Library f;
        f.dialogs.answerMessage(Answer::Ok);
        f.importFile(f.library(QStringLiteral("Noted.lib"), crlf({".R1", "RES", "*Notes x", ".END"})));
        EXPECT_EQ(f.onlyMessage().text, kCreating);
        EXPECT_FALSE(f.db().hasTable(QStringLiteral("Noted")));
    }
}

TEST(ImportNew, TheScanRefusesStandardFieldNamesAndUnreadableFiles)
{
    {
        Library f;
        f.dialogs.answerMessage(Answer::Ok);
        f.importFile(f.library(QStringLiteral("Named.lib"), crlf({".R1", "RES", "@Tol(1%)", "@Description(x)", ".END"})));
        const ShownDialog& m = f.onlyMessage();
        EXPECT_EQ(m.text, QStringLiteral("Parts library includes attribute name 'Description' which conflicts with\n"
                                         "a pre-defined field name in the Engineering Database. Please\n"
                                         "rename the attribute in the Parts library and try again."));
        EXPECT_EQ(m.title, QStringLiteral("Attribute Name Error"));
        EXPECT_EQ(m.icon, MessageIcon::Critical);
        EXPECT_FALSE(f.databaseReady);
        EXPECT_FALSE(f.db().hasTable(QStringLiteral("Named")));
        EXPECT_TRUE(!f.progress.busy());
    }
    {  // A line the scan cannot cut.
        Library f;
        f.dialogs.answerMessage(Answer::Ok);
        f.importFile(f.library(QStringLiteral("Uncut.lib"), crlf({".R1", "RES", "*Tol", ".END"})));
        const ShownDialog& m = f.onlyMessage();
        EXPECT_EQ(m.text, kImportTablesNotDefined);
        EXPECT_EQ(m.title, QStringLiteral("Data Access Error"));
        EXPECT_FALSE(f.db().hasTable(QStringLiteral("Uncut")));
        EXPECT_EQ(f.libraryLine, QStringLiteral("*Tol"));
    }
}

TEST(ImportNew, FilesThatAreNoLibrariesEndWithAMessage)
{
    {  // One enormous line: the quick look cannot read a line, and OK leads to the scan, which cannot either.
        Library f;
        f.dialogs.answerMessage(Answer::Ok);
        f.dialogs.answerMessage(Answer::Ok);
        f.importFile(f.library(QStringLiteral("Huge.lib"), QByteArray(3 << 20, 'x')));
        EXPECT_EQ(f.dialogs.messageTexts(),
                  (std::vector<QString>{QStringLiteral("Selected file does not contain valid text fields, continue anyway?"),
                                        kImportTablesNotDefined}));
        EXPECT_FALSE(f.db().hasTable(QStringLiteral("Huge")));
        EXPECT_FALSE(f.databaseReady);
    }
    {  // Binary data that begins like a header: the table is made, the reading pass cannot go through.
        Library f;
        QByteArray bytes = ".\x01\x02\r\n";
        for (int i = 0; i < 5000; ++i)
            bytes += char((i * 131 + 7) % 251 + 1 == '\n' ? 'b' : (i * 131 + 7) % 251 + 1);
        f.dialogs.answerMessage(Answer::Ok);
        f.importFile(f.library(QStringLiteral("Blob.bin"), bytes));
        ASSERT_EQ(f.dialogs.messageTexts().size(), 1u);
        EXPECT_EQ(f.dialogs.messageTexts()[0], kCreating);
        EXPECT_TRUE(f.db().hasTable(QStringLiteral("Blob")));
        EXPECT_FALSE(f.databaseReady);
        EXPECT_TRUE(!f.progress.busy());
    }
    // The program goes on: the next import works.
    Library f;
    f.importFile(f.library(QStringLiteral("Good.lib"), crlf({".R1", "RES", ".END"})));
    EXPECT_EQ(f.partNames(QStringLiteral("Good")), QStringList{QStringLiteral("R1")});
}

TEST(ImportNew, ALineLimitStopsTheImportAtASkippedLine)
{
    Library f;
    QByteArray bytes;
    for (int i = 0; i < 25000; ++i)
        bytes += ".R" + QByteArray::number(i) + "\r\nRES\r\n*VAL 1\r\nSYM\r\n";
    bytes += ".X\r\nRES\r\n-- skipped line\r\n.END\r\n";
    f.dialogs.answerMessage(Answer::Ok);
    f.importFile(f.library(QStringLiteral("Big.lib"), bytes));
    const ShownDialog& m = f.onlyMessage();
    EXPECT_EQ(m.text, QStringLiteral("An error occurred when reading from the Parts library\nreading line >-- skipped line<\n"
                                     "Please check that the library does not contain invalid\n"
                                     "characters or has been saved using a formatting editor"));
    EXPECT_EQ(m.title, QStringLiteral("Read Data Error"));
    EXPECT_EQ(m.icon, MessageIcon::Critical);
    EXPECT_EQ(f.partNames(QStringLiteral("Big")).size(), 25000);
}

TEST(SampleLibrary, ImportsWholeWithThePartsTheSampleDesignsUse)
{
    Library f;
    QFile sample(QStringLiteral(HEXLET_FIXTURES "/../../samples/library/hexdemo.lib"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    f.importFile(f.library(QStringLiteral("hexdemo.lib"), sample.readAll()));
    EXPECT_EQ(f.dialogs.shown().size(), 1u);
    const QStringList parts = f.partNames(QStringLiteral("hexdemo"));
    EXPECT_GE(parts.size(), 30);
    const std::pair<const char*, const char*> used[] = {
        {"RES-10K-0805", "R"},  {"RES-4K7-0805", "R"}, {"RES-100R-0603", "R"}, {"CAP-100N-0603", "C"},
        {"CAP-10U-1206", "C"},  {"IC-LM358-SO8", "U"}, {"IC-NE555-DIP8", "U"}, {"CONN-HDR-2X5", "J"},
        {"LED-RED-0805", "D"},  {"DIODE-1N4148-SOD80", "D"},
    };
    for (const auto& [part, stem] : used) {
        EXPECT_EQ(f.cell(QStringLiteral("hexdemo"), QLatin1String(part), QStringLiteral("StemName")), QLatin1String(stem))
            << part;
        EXPECT_NE(f.cell(QStringLiteral("hexdemo"), QLatin1String(part), QStringLiteral("Value")), kNull) << part;
        EXPECT_NE(f.cell(QStringLiteral("hexdemo"), QLatin1String(part), QStringLiteral("Cost")), kNull) << part;
    }
}

TEST(ImportNew, AHeaderWithoutAPartNameIsRefused)
{
    // Each of these headers gives no part name: the row is refused, the rows before it stay, and the import
    // ends with its failure message.
    for (const char* header : {". ;Nameless", ".(N1) ;Nameless", ".", ".  ,"}) {
        Library f;
        f.dialogs.answerMessage(Answer::Ok);
        f.importFile(f.library(QStringLiteral("Caps.lib"),
                               crlf({".C1 ;Cap", "CAP0805", header, "CAP0805", "*STM C", ".C2", "CAP", ".END"})));
        const ShownDialog& m = f.onlyMessage();
        EXPECT_EQ(m.text, kCreating) << header;
        EXPECT_EQ(m.title, QStringLiteral("Data Access Error")) << header;
        EXPECT_EQ(m.icon, MessageIcon::Critical) << header;
        EXPECT_FALSE(f.databaseReady) << header;
        EXPECT_EQ(f.partNames(QStringLiteral("Caps")), QStringList{QStringLiteral("C1")}) << header;
    }
}

TEST(ImportNew, FlagKeywordsAndReadOnlyMarksAsCadstarWritesThem)
{
    Library f;
    f.importFile(f.library(QStringLiteral("Marked.lib"),
                           crlf({".R1 (N1) ;Resistor", "RES0805", "*NPV", "*NGS", "RESISTOR", "$!Tolerance (5%)",
                                 "@!Power(0.1W)", "~Rating(2W)", "%!Package(0805)", ".R2", "RES0603", "*NPV",
                                 "$Tolerance (1%)", ".END"})));
    EXPECT_EQ(f.dialogs.shown().size(), 1u);
    EXPECT_EQ(f.fields(QStringLiteral("Marked")), (kStandard + QStringList{"Tolerance", "Power", "Rating", "Package"}));
    EXPECT_EQ(f.cell(QStringLiteral("Marked"), QStringLiteral("R1"), QStringLiteral("Tolerance")), QStringLiteral("5%"));
    EXPECT_EQ(f.cell(QStringLiteral("Marked"), QStringLiteral("R1"), QStringLiteral("Package")), QStringLiteral("0805"));
    EXPECT_EQ(f.cell(QStringLiteral("Marked"), QStringLiteral("R1"), QStringLiteral("Symbol")), QStringLiteral("RESISTOR"));
    EXPECT_EQ(f.cell(QStringLiteral("Marked"), QStringLiteral("R2"), QStringLiteral("Tolerance")), QStringLiteral("1%"));
    EXPECT_TRUE(f.databaseReady);

    // A "!" anywhere else in a name stays in it, and the engine takes no such field name.
    for (const char* line : {"@Tol!(5%)", "*!Tol 5"}) {
        Library g;
        g.dialogs.answerMessage(Answer::Ok);
        g.importFile(g.library(QStringLiteral("Bang.lib"), crlf({".R1", "RES", line, ".END"})));
        EXPECT_EQ(g.onlyMessage().text, kCreating) << line;
        EXPECT_FALSE(g.db().hasTable(QStringLiteral("Bang"))) << line;
    }
}

namespace {

// A library of one part that names `count` distinct attributes, one per line.
QByteArray manyAttributes(int count)
{
    QByteArray bytes = ".R1\r\nRES\r\n";
    for (int i = 0; i < count; ++i)
        bytes += "*A" + QByteArray::number(i) + " 1\r\n";
    return bytes + ".END\r\n";
}

}  // namespace

TEST(ImportNew, MoreAttributesThanATableTakesStopTheScanAtOnce)
{
    const int limit = engineFieldLimit(Library().db());
    ASSERT_GE(limit, 100);
    {  // 60,000 names: the scan stops at the first name beyond the table's room.
        Library f;
        f.dialogs.answerMessage(Answer::Ok);
        f.importFile(f.library(QStringLiteral("Wide.lib"), manyAttributes(60000)));
        const ShownDialog& m = f.onlyMessage();
        EXPECT_EQ(m.text, kCreating);
        EXPECT_EQ(m.title, QStringLiteral("Data Access Error"));
        EXPECT_EQ(m.icon, MessageIcon::Critical);
        EXPECT_FALSE(f.databaseReady);
        EXPECT_FALSE(f.db().hasTable(QStringLiteral("Wide")));
        EXPECT_EQ(f.libraryLine, QStringLiteral("*A%1 1").arg(limit - 16));
        EXPECT_FALSE(f.progress.busy());
    }
    {  // As many names as there is room for: the table is made.
        Library f;
        f.importFile(f.library(QStringLiteral("Full.lib"), manyAttributes(limit - 16)));
        EXPECT_EQ(f.dialogs.shown().size(), 1u);
        EXPECT_EQ(f.fields(QStringLiteral("Full")).size(), limit);
        EXPECT_EQ(f.cell(QStringLiteral("Full"), QStringLiteral("R1"), QStringLiteral("A%1").arg(limit - 17)),
                  QStringLiteral("1"));
    }
}

TEST(ImportNew, NamesAndValuesOutsideAsciiAreStoredAsTheyStand)
{
    // Rows of plain and of accented text in turn through the same prepared statement.
    Library f;
    f.importFile(f.library(QStringLiteral("Mixed.lib"),
                           crlf({".R1 ;Resistor", "RES", "*VAL 10k", QString::fromUtf8(".\xC3\x84-1 ;Widerstand \xC2\xB5W"),
                                 "RES", QString::fromUtf8("*VAL 4\xC2\xB5"), ".R2 ;Resistor", "RES", "*VAL 1k", ".END"})));
    EXPECT_EQ(f.dialogs.shown().size(), 1u);
    EXPECT_EQ(f.partNames(QStringLiteral("Mixed")), (QStringList{"R1", QString::fromUtf8("\xC3\x84-1"), "R2"}));
    EXPECT_EQ(f.cell(QStringLiteral("Mixed"), QString::fromUtf8("\xC3\x84-1"), QStringLiteral("Description")),
              QString::fromUtf8("Widerstand \xC2\xB5W"));
    EXPECT_EQ(f.cell(QStringLiteral("Mixed"), QString::fromUtf8("\xC3\x84-1"), QStringLiteral("VAL")),
              QString::fromUtf8("4\xC2\xB5"));
    EXPECT_EQ(f.cell(QStringLiteral("Mixed"), QStringLiteral("R2"), QStringLiteral("Description")), QStringLiteral("Resistor"));
    EXPECT_EQ(f.cell(QStringLiteral("Mixed"), QStringLiteral("R2"), QStringLiteral("VAL")), QStringLiteral("1k"));
}

// The layer's Part_Name index, which the update's look-ups go through, is built once the rows are in: after an
// import that ends normally and after one that fails with rows stored; an update builds it on a table that lacks
// it (an import whose end never came), and the update finds its parts through it.
TEST(ImportNew, TheTableGetsItsPartNameIndexOnceTheRowsAreIn)
{
    const auto indexes = [](Library& f, const QString& table) {
        QStringList names;
        auto q = f.db().query(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'index' AND tbl_name = ?"),
                              {table});
        while (q && q->next())
            names << q->value(0).toString();
        return names;
    };
    const QStringList ownIndex{QStringLiteral("hexlet_idx_Whole_Part_Name")};
    Library f;
    f.importFile(f.library(QStringLiteral("Whole.lib"), crlf({".R1 (N1)", "RES", "*VAL 1", ".R2", "RES", ".END"})));
    EXPECT_EQ(f.dialogs.shown().size(), 1u);
    EXPECT_EQ(indexes(f, QStringLiteral("Whole")), ownIndex);

    f.dialogs.answerMessage(Answer::Ok);
    f.importFile(f.library(QStringLiteral("Cut.lib"), crlf({".R1 (N1)", "RES", "*VAL 1", ".R2", "RES", "*VAL 2"})));
    EXPECT_EQ(f.partNames(QStringLiteral("Cut")), QStringList{QStringLiteral("R1")});
    EXPECT_EQ(indexes(f, QStringLiteral("Cut")), QStringList{QStringLiteral("hexlet_idx_Cut_Part_Name")});

    ASSERT_TRUE(f.db().exec(QStringLiteral("DROP INDEX hexlet_idx_Whole_Part_Name")));
    f.dialogs.clear();
    f.updateFile(f.library(QStringLiteral("Whole.lib"), crlf({".R1 (N9)", "RES", "*VAL 1", ".R3", "RES", ".END"})));
    EXPECT_EQ(indexes(f, QStringLiteral("Whole")), ownIndex);
    EXPECT_EQ(f.cell(QStringLiteral("Whole"), QStringLiteral("R1"), QStringLiteral("Part_Number")), QStringLiteral("N9"));
    EXPECT_EQ(f.partNames(QStringLiteral("Whole")), (QStringList{"R1", "R2", "R3"}));
}

namespace {

// Three parts, the second with a description too long to trim: the reading pass shows "String Error" for it.
QByteArray withLongValue()
{
    return crlf({".R1", "RES", QStringLiteral(".R2 ;\"") + QString(33000, QLatin1Char('x')) + "\"", "RES", ".R3", "RES",
                 ".END"});
}

// "Update existing" (of a Big already imported with R1) or "Import new" of Big.lib holding `content`.
void passOfBig(Library& f, bool update, const QByteArray& content)
{
    const QString file = f.library(QStringLiteral("Big.lib"), content);
    if (update)
        f.updateFile(file);
    else
        f.importFile(file);
}

void importBigWithR1(Library& f) { f.importFile(f.library(QStringLiteral("Big.lib"), crlf({".R1", "RES", ".END"}))); }

}  // namespace

// A description too long to trim shows "String Error" while the reading pass writes its rows: another seat's one-row
// insert that does not wait at all goes through while the box is up, and every row is kept. For "Import new" and
// for "Update existing".
TEST(ImportNew, AnotherSeatWritesAtOnceWhileABoxOfTheReadingPassWaits)
{
    for (const bool update : {false, true}) {
        SCOPED_TRACE(update ? "Update existing" : "Import new");
        Library f;
        ASSERT_TRUE(f.db().exec(QStringLiteral("CREATE TABLE Other (x TEXT)")));
        if (update) {
            importBigWithR1(f);
            ASSERT_EQ(f.partNames(QStringLiteral("Big")), QStringList{QStringLiteral("R1")});
        }
        int boxes = 0;
        int refused = 0;
        f.dialogs.onMessage = [&](const QString& title) {
            if (title != QStringLiteral("String Error"))
                return;
            ++boxes;
            OtherSeat writer({QStringLiteral("--wait-ms"), QStringLiteral("0"), QStringLiteral("--insert"),
                              f.databasePath, QStringLiteral("Other")},
                             "inserted");
            refused += writer.ready() ? 0 : 1;
        };
        f.dialogs.acceptAllMessages();
        passOfBig(f, update, withLongValue());
        EXPECT_GE(boxes, 1);
        EXPECT_EQ(refused, 0);
        EXPECT_EQ(f.partNames(QStringLiteral("Big")), (QStringList{"R1", "R2", "R3"}));
        EXPECT_TRUE(f.databaseReady);
    }
}

// Another program reads the database in one long read transaction for longer than a seat waits: neither "Import
// new" nor "Update existing" ends as if it had stored its rows. A last commit that cannot complete is their failure;
// so is a commit before a box of the reading pass that cannot complete, and what it held is let go before the box
// shows, so that no seat waits on the file while the box is up.
TEST(ImportNew, ACommitThatCannotCompleteIsTheFailureOfTheImportAndOfTheUpdate)
{
    for (const bool box : {false, true}) {
        for (const bool update : {false, true}) {
            SCOPED_TRACE(update ? "Update existing" : "Import new");
            SCOPED_TRACE(box ? "a box during the pass" : "no box");
            Library f;
            if (update)
                importBigWithR1(f);
            f.dialogs.clear();
            f.database.setLockWaitMs(200);
            OtherSeat reader({QStringLiteral("--read"), f.databasePath, QStringLiteral("Associations")}, "reading");
            ASSERT_TRUE(reader.ready()) << reader.errors().toStdString();
            int refused = 0;
            f.dialogs.onMessage = [&](const QString& title) {
                if (title != QStringLiteral("String Error"))
                    return;
                OtherSeat other({QStringLiteral("--wait-ms"), QStringLiteral("0"), QStringLiteral("--read"),
                                 f.databasePath, QStringLiteral("Associations")},
                                "reading");
                refused += other.ready() ? 0 : 1;
            };
            f.dialogs.acceptAllMessages();
            passOfBig(f, update, box ? withLongValue() : crlf({".R1", "RES", ".R2", "RES", ".END"}));
            const std::vector<QString> texts = f.dialogs.messageTexts();
            ASSERT_EQ(texts.size(), box ? 2u : 1u);
            EXPECT_EQ(texts.back().section(QLatin1Char('\n'), 0, 0),
                      update ? QStringLiteral("An error occurred when reading from the Parts library") : kCreating);
            EXPECT_EQ(refused, 0);
            EXPECT_FALSE(f.databaseReady);
            reader.finish();
            if (update)
                EXPECT_EQ(f.partNames(QStringLiteral("Big")), QStringList{QStringLiteral("R1")});
            else
                EXPECT_FALSE(f.db().hasTable(QStringLiteral("Big")));
        }
    }
}
