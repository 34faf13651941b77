/*
 * Checks the Associations report from the quoting of one field to the bytes of the file on disk.
 * Each Report has its own folder, database and scripted dialogs, and its run() queues the answers
 * before it calls writeAssociationsReport. That call needs the table first, then asks for a file
 * name, and writes the file if the name and the field width are accepted. Some tests take a
 * shorter way and call the functions for the lines, the default name or a single field directly.
 */
#include "partslist/assocreport.h"
#include "platform/csvfield.h"
#include "platform/enginedb.h"
#include "scripteddialogs.h"
#include "testfolder.h"

#include <QFile>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace hexlet::test {
namespace {

// Reads the expected bytes without text translation, so CR LF line ends are compared as they are.
// A file that cannot be opened is recorded as a failure and gives an empty array.
QByteArray golden(const char* name)
{
    QFile f(QStringLiteral(HEXLET_FIXTURES "/assocreport/") + QString::fromLatin1(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// A database whose Associations table holds `rows` (design part, comp, alternate, associate part, quantity).
struct Report {
    explicit Report(const QList<QVariantList>& rows = {})
    {
        // EXPECT and not ASSERT, because a fatal assertion returns from its function and cannot be
        // used in a constructor.
        EXPECT_TRUE(db.open(dir.newDatabase()));
        for (const QVariantList& row : rows)
            EXPECT_TRUE(db.exec(QStringLiteral("INSERT INTO Associations VALUES (?, ?, ?, ?, ?)"), row));
    }

    // Runs the report with the file dialog answered by `file` and every message box by OK.
    bool run(bool columnFormat, const QString& width, const std::optional<QString>& file,
             const QString& defaultName = {})
    {
        dialogs.answerFile(file);
        // Messages are accepted without being announced, so a test that cares about them has to
        // check messageTexts() afterwards.
        dialogs.acceptAllMessages();
        return writeAssociationsReport(db, {columnFormat, width, defaultName}, dialogs);
    }
    QString out() const { return dir.file(QStringLiteral("out.tab")); }

    // Members are destroyed in reverse order, so the folder must stay declared before db: the
    // database object then goes before the folder that holds its file.
    TestFolder dir;
    EngineDb db;
    ScriptedDialogs dialogs;
};

// Each row has one null, the alternate in the first and Comp in the second. The second name has 21
// characters, one more than the width of 20 and well over 12, so a narrow column has to cut it.
const QList<QVariantList> kRows{
    {QStringLiteral("R1"), QStringLiteral("0805"), QVariant(), QStringLiteral("Spacer"), 2},
    {QStringLiteral("CONNECTOR-HEADER-2X20"), QVariant(), QStringLiteral("HDR"), QStringLiteral("Jumper"), 10},
};

TEST(CsvField, QuotesOnlyAValueHoldingASeparator)
{
    // A comma, a double quote, a CR or an LF puts the value in quotes, and inner quotes are
    // doubled: a lone quote becomes four. Spaces and apostrophes leave a value as it is.
    const struct {
        const char* value;
        const char* written;
    } cases[] = {
        {"R1", "R1"},
        {"", ""},
        {" ", " "},
        {"10k 1%", "10k 1%"},
        {"it's", "it's"},
        {"R1,R2", "\"R1,R2\""},
        {"2\" spacer", "\"2\"\" spacer\""},
        {"\"", "\"\"\"\""},
        {"two\r\nlines", "\"two\r\nlines\""},
        {"lf\nonly", "\"lf\nonly\""},
        {"cr\ronly", "\"cr\ronly\""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(csvField(QString::fromLatin1(c.value)), QString::fromLatin1(c.written)) << c.value;
}

TEST(AssociationsReport, CsvAndColumnFilesMatchTheirGoldenFilesByteForByte)
{
    Report r(kRows);
    ASSERT_TRUE(r.run(false, QStringLiteral("20"), r.out()));
    EXPECT_EQ(r.dir.read(QStringLiteral("out.tab")), golden("report.csv.tab"));
    EXPECT_TRUE(r.dialogs.messageTexts().empty());
    // Writes to the same path as the run before, so this file also has to replace the first one
    // completely.
    ASSERT_TRUE(r.run(true, QStringLiteral("12"), r.out()));
    EXPECT_EQ(r.dir.read(QStringLiteral("out.tab")), golden("report.column.tab"));
}

TEST(AssociationsReport, HeadingOfWidthTwentyAndWidthZero)
{
    ScriptedDialogs dialogs;
    const std::optional<QStringList> twenty = associationsReportLines({}, true, 20, dialogs);
    ASSERT_TRUE(twenty.has_value());
    // Every heading but the last is padded to 20: Part Name has 9 letters and gets 11 spaces, Comp
    // has 4 and gets 16. Nothing follows Quantity.
    EXPECT_EQ(*twenty, QStringList{QStringLiteral("Part Name") + QString(11, u' ') + QStringLiteral("Comp") +
                                   QString(16, u' ') + QStringLiteral("Alt.") + QString(16, u' ') +
                                   QStringLiteral("Associate") + QString(11, u' ') + QStringLiteral("Quantity")});
    const std::optional<QStringList> zero = associationsReportLines(kRows, true, 0, dialogs);
    ASSERT_TRUE(zero.has_value());
    // A width of 0 cuts the first four columns to nothing. The quantity is not fitted to the
    // width, so it is all that remains of each line.
    EXPECT_EQ(*zero, (QStringList{QStringLiteral("Quantity"), QStringLiteral("2"), QStringLiteral("10")}));
    // The CSV lines do not use the width.
    EXPECT_EQ(associationsReportLines(kRows, false, 0, dialogs), associationsReportLines(kRows, false, 20, dialogs));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST(AssociationsReport, EmptyTableGivesTheHeadingOnly)
{
    for (const bool column : {false, true}) {
        Report r;
        ASSERT_TRUE(r.run(column, QStringLiteral("10"), r.out()));
        // At width 10 Part Name is followed by a single space. The heading ends with CR LF even
        // when no row comes after it.
        EXPECT_EQ(r.dir.read(QStringLiteral("out.tab")),
                  column ? QByteArray("Part Name Comp      Alt.      Associate Quantity\r\n")
                         : QByteArray("Part Name,Comp,Alt.,Associate,Quantity\r\n"));
    }
}

TEST(AssociationsReport, ValuesHoldingSeparatorsAreQuotedAndTheOthersWrittenRaw)
{
    Report r({{QStringLiteral("R1,R2"), QStringLiteral("08\"05"), QStringLiteral("two\r\nlines"),
               QStringLiteral("Spacer"), 1},
              {QStringLiteral("it's"), QStringLiteral(" "), QVariant(), QStringLiteral("x y"), 3}});
    ASSERT_TRUE(r.run(false, QStringLiteral("20"), r.out()));
    // A null is written as one space, so the null alternate of the second row looks just like its
    // Comp, which really holds a space. The line break inside quotes is kept, so the first row
    // takes up two lines of the file.
    EXPECT_EQ(r.dir.read(QStringLiteral("out.tab")), QByteArray("Part Name,Comp,Alt.,Associate,Quantity\r\n"
                                                                "\"R1,R2\",\"08\"\"05\",\"two\r\nlines\",Spacer,1\r\n"
                                                                "it's, , ,x y,3\r\n"));
}

TEST(AssociationsReport, TheSaveDialogProposesTheDesignsNameAndAsksNoQuestion)
{
    Report r;
    ASSERT_TRUE(r.run(false, QStringLiteral("20"), r.out(), QStringLiteral("/designs/board.tab")));
    ASSERT_EQ(r.dialogs.shown().size(), 1u);
    const FileDialogRequest& d = r.dialogs.shown()[0].file;
    EXPECT_EQ(r.dialogs.shown()[0].kind, ShownDialog::Kind::SaveFile);
    EXPECT_EQ(d.title, QStringLiteral("Select output file name for Associations table"));
    EXPECT_EQ(d.filter, QStringLiteral("Tables (*.tab)|*.tab"));
    EXPECT_EQ(d.defaultExtension, QStringLiteral(".tab"));
    EXPECT_EQ(d.fileName, QStringLiteral("/designs/board.tab"));
    // The folder is taken from the proposed name, as no folder is passed in.
    EXPECT_EQ(d.initialFolder, QStringLiteral("/designs"));
    EXPECT_FALSE(d.confirmOverwrite);

    // An earlier report is replaced without a question.
    Report again(kRows);
    again.dir.write(QStringLiteral("out.tab"), "older report\r\n");
    ASSERT_TRUE(again.run(false, QStringLiteral("20"), again.out()));
    EXPECT_EQ(again.dir.read(QStringLiteral("out.tab")), golden("report.csv.tab"));
}

TEST(AssociationsReport, DefaultNameReplacesAThreeLetterExtension)
{
    EXPECT_EQ(defaultReportFileName(true, QStringLiteral("/d/board.pcb")), QStringLiteral("/d/board.tab"));
    // The last three characters are replaced without looking for a dot, so abc becomes tab. A name
    // of fewer than three characters gives no proposal, and neither does a first argument of
    // false, whatever the name.
    EXPECT_EQ(defaultReportFileName(true, QStringLiteral("abc")), QStringLiteral("tab"));
    EXPECT_EQ(defaultReportFileName(true, QStringLiteral("ab")), QString());
    EXPECT_EQ(defaultReportFileName(true, QString()), QString());  // an untitled design
    EXPECT_EQ(defaultReportFileName(false, QStringLiteral("/d/board.pcb")), QString());
}

TEST(AssociationsReport, FieldWidthMessages)
{
    const QString defaultUsed = QStringLiteral("Default field width of 15 has been used");
    const QString notWhole = QStringLiteral("The field width must be a whole number");
    // An empty width falls back to 15 with a message in both formats, and the report is still
    // written. Any other bad width stops the column format but passes unnoticed in CSV. Spaces
    // around the number are ignored, so " 4 " cuts the headings to Part, Comp, Alt. and Asso.
    // Cases that write nothing have no first line.
    const struct {
        bool column;
        const char* width;
        std::vector<QString> messages;
        bool written;
        const char* firstLine;
    } cases[] = {
        {false, "", {defaultUsed}, true, "Part Name,Comp,Alt.,Associate,Quantity"},
        {true, "", {defaultUsed}, true, "Part Name      Comp           Alt.           Associate      Quantity"},
        {true, "ten", {notWhole}, false, nullptr},
        {true, "2.5", {notWhole}, false, nullptr},
        {false, "ten", {}, true, "Part Name,Comp,Alt.,Associate,Quantity"},  // CSV does not use the width
        // A width is a whole number from 0 to 32767: beyond, the lines would not fit in memory.
        {true, "-1", {notWhole}, false, nullptr},
        {true, "32768", {notWhole}, false, nullptr},
        {true, "40000", {notWhole}, false, nullptr},
        {true, "2147483647", {notWhole}, false, nullptr},
        {true, "99999999999999999999", {notWhole}, false, nullptr},
        {true, "1e9", {notWhole}, false, nullptr},
        {true, "long", {notWhole}, false, nullptr},  // 10,000 characters
        {false, "-1", {}, true, "Part Name,Comp,Alt.,Associate,Quantity"},
        {false, "2147483647", {}, true, "Part Name,Comp,Alt.,Associate,Quantity"},
        {true, " 4 ", {}, true, "PartCompAlt.AssoQuantity"},
        {true, "0", {}, true, "Quantity"},
    };
    for (const auto& c : cases) {
        Report r(kRows);
        // The word long in the table is a marker, replaced here by ten thousand nines.
        const QString width =
            qstrcmp(c.width, "long") == 0 ? QString(10000, QLatin1Char('9')) : QString::fromLatin1(c.width);
        EXPECT_EQ(r.run(c.column, width, r.out()), c.written) << c.width;
        EXPECT_EQ(r.dialogs.messageTexts(), c.messages) << c.width;
        // The save dialog is in this list too, and its title and icon are not those of a message,
        // so it is passed over.
        for (const ShownDialog& d : r.dialogs.shown())
            if (d.kind == ShownDialog::Kind::Message) {
                EXPECT_EQ(d.title, QStringLiteral("Field Width Error"));
                EXPECT_EQ(d.icon, MessageIcon::Information);
            }
        EXPECT_EQ(r.dir.exists(QStringLiteral("out.tab")), c.written) << c.width;
        if (c.written) {
            EXPECT_TRUE(r.dir.read(QStringLiteral("out.tab")).startsWith(QByteArray(c.firstLine) + "\r\n")) << c.width;
        }
    }
}

// Takes the largest width that is accepted, to show that the limit itself still gives complete
// lines.
TEST(AssociationsReport, TheWidestColumnsAreWrittenInFull)
{
    Report r(kRows);
    ASSERT_TRUE(r.run(true, QStringLiteral("32767"), r.out()));
    const QList<QByteArray> lines = r.dir.read(QStringLiteral("out.tab")).split('\n');
    ASSERT_EQ(lines.size(), 4);  // three lines and the end after the last
    // That is 131068 characters for four columns, 8 for Quantity and 1 for the CR, which stays
    // because the split is at the LF: 131077 in all.
    EXPECT_EQ(lines[0].size(), 4 * 32767 + 8 + 1);  // the fitted headings, "Quantity" and the CR
    EXPECT_EQ(lines[2].size(), 4 * 32767 + 2 + 1);
    EXPECT_TRUE(lines[2].startsWith("CONNECTOR-HEADER-2X20 "));
    EXPECT_TRUE(lines[2].endsWith("10\r"));
}

TEST(AssociationsReport, CancelledDialogEndsTheReportWithNothingWritten)
{
    Report r(kRows);
    // The proposed name is a path that could be written, so a report that took it in spite of the
    // cancelled dialog would leave a file behind.
    EXPECT_FALSE(r.run(false, QStringLiteral("20"), std::nullopt, r.out()));
    ASSERT_EQ(r.dialogs.shown().size(), 2u);
    EXPECT_EQ(r.dialogs.shown()[1].text, QStringLiteral("Could not open file for output"));
    EXPECT_EQ(r.dialogs.shown()[1].title, QStringLiteral("File Open Error"));
    EXPECT_EQ(r.dialogs.shown()[1].icon, MessageIcon::Critical);
    EXPECT_FALSE(r.dir.exists(QStringLiteral("out.tab")));
}

TEST(AssociationsReport, AFileThatCannotBeWrittenLeavesTheEarlierReport)
{
    Report r(kRows);
    const QByteArray earlier("earlier report\r\n");
    r.dir.write(QStringLiteral("out.tab"), earlier);

    // Files may grow no larger than a few bytes, so the report cannot be written whole.
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write fails with an error that the report can handle.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit tiny = old;
    // The heading with its CR LF already takes 40 bytes, so 32 stop the report within its first
    // line. Only the soft limit is lowered, because a process may raise that again up to the hard
    // limit.
    tiny.rlim_cur = 32;
    setrlimit(RLIMIT_FSIZE, &tiny);
    // The limit holds for the whole process, so the result is kept and the limit and handler are
    // restored before anything is checked. The rows were inserted earlier, when the database file
    // could still grow.
    const bool written = r.run(false, QStringLiteral("20"), r.out());
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(written);
    EXPECT_EQ(r.dialogs.messageTexts(), std::vector<QString>{QStringLiteral("An error occurred writing data to the file")});
    EXPECT_EQ(r.dialogs.shown().back().title, QStringLiteral("File Access Error"));
    // The old contents survive the failed write, so the report must not empty the target before
    // the new text is complete.
    EXPECT_EQ(r.dir.read(QStringLiteral("out.tab")), earlier);

    // A folder that does not exist.
    Report missing(kRows);
    EXPECT_FALSE(missing.run(false, QStringLiteral("20"), missing.dir.file(QStringLiteral("no/such/out.tab"))));
    EXPECT_EQ(missing.dialogs.messageTexts(),
              std::vector<QString>{QStringLiteral("An error occurred writing data to the file")});
}

TEST(AssociationsReport, WithoutAnAssociationsTableNothingIsAsked)
{
    Report r;
    ASSERT_TRUE(r.db.dropTable(QStringLiteral("Associations")));
    r.dialogs.answerMessage(Answer::Ok);
    // Called directly and not through run(), which would queue a file name. Here the missing table
    // must end the report with one message, before any save dialog.
    EXPECT_FALSE(writeAssociationsReport(r.db, {false, QStringLiteral("20"), {}}, r.dialogs));
    ASSERT_EQ(r.dialogs.shown().size(), 1u);
    EXPECT_EQ(r.dialogs.shown()[0].text, QStringLiteral("Error accessing the Associations table"));
    EXPECT_EQ(r.dialogs.shown()[0].icon, MessageIcon::Critical);
}

}  // namespace
}  // namespace hexlet::test
