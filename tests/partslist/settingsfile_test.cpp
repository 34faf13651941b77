// The Parts List settings file: the writer against a golden file, the round trip, the save dialog, and each
// refusal and failure of the positional reader, with what the steps before a failure have set.

#include "partslist/settingsfile.h"
#include "platform/systemformat.h"
#include "scripteddialogs.h"
#include "testfolder.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace hexlet;
using namespace hexlet::test;

namespace {

// The expected messages are written out in full here and compared as whole strings, so a change to
// one word or line break in the product fails the tests that show it. This text serves two cases
// of the reader's table: a file that does not exist and a file of zero bytes.
const QString kMissing = QStringLiteral("An error occurred reading the Settings file\n"
                                        "Please check that the file exists in the specified directory");
const QString kReadFailure = QStringLiteral("An error occurred reading the Settings file\n"
                                            "\n"
                                            "This can occur if the number of fields in the current design does\n"
                                            "not match the number found when the Settings file was generated\n"
                                            "\n"
                                            "Please re-save the Settings file and try again");
const QString kBadHeader = QStringLiteral("Invalid header, not a valid Settings file");
const QString kBadData = QStringLiteral("Invalid data, not a valid Settings file");
const QString kSaveFailure = QStringLiteral("An error occurred attempting to save the settings file\n"
                                            "Check that the Cadstar dsign has been saved and that\n"
                                            "the file output path is valid");

// A fixed moment handed to the writer, so the line that tells when the file was created can be
// predicted.
const QDateTime kCreated(QDate(2026, 3, 14), QTime(9, 26, 53));

// The date and time go through the system's own formats, so the expected text follows the machine
// the test runs on. That is why the fixture holds a placeholder and no literal date.
QString createdText()
{
    return systemShortDate(kCreated.date()) + QStringLiteral(" at ") + systemLongTime(kCreated.time());
}

QByteArray golden()
{
    // EXPECT_TRUE does not end the function: if the fixture cannot be opened, an empty array comes
    // back and the callers' comparisons fail as well.
    QFile f(QStringLiteral(HEXLET_FIXTURES "/settings/golden.sts"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    bytes.replace("{created}", createdText().toUtf8());
    return bytes;
}

PartsListSettings goldenSettings()
{
    // The rows hold the awkward cases. The last part of the third row contains colons itself, so a
    // reader may split a line at its first three colons and no further. The empty fourth row has
    // to survive as a row of its own. The switches include a 2, the highest value these tests
    // expect to be accepted.
    PartsListSettings s;
    s.rows = {OutRow{"Ref", "20", "Component_Name", "Component_Name"}, OutRow{"Part", "12", "Part_Name", "Part_Name"},
              OutRow{"Value (ohm)", "15", "UserAttrib0", "Value:extra:colons"}, OutRow{}};
    s.csv = true;
    s.switches = {1, 0, 1, 0, 1, 2, 1, 0, 1};
    s.variant = QStringLiteral("Low cost");
    return s;
}

// A target standing for a panel whose output list holds two filled rows and whose switches read 7.
SettingsValueTarget panelBefore()
{
    SettingsValueTarget t;
    t.value.rows = {OutRow{"Old1", "1", "Part_Name", "Part_Name"}, OutRow{"Old2", "2", "Description", "Description"}};
    t.value.csv = false;
    // No test file holds a 7, so after a failed read a 7 proves that the switch was left alone,
    // while 0, 1 or 2 proves that it was read.
    t.value.switches.fill(7);
    t.value.variant = QStringLiteral("before");
    return t;
}

TEST(SettingsFile, TheWriterMatchesTheGoldenFileByteForByte)
{
    TestFolder dir;
    const QString path = dir.file(QStringLiteral("board.sts"));
    ScriptedDialogs d;
    // The scripted answer is the path the user would pick. It differs from the proposed name, so
    // finding the file in the test folder shows that the answer decides where it is written.
    d.answerFile(path);
    SaveSettingsFile(SaveSettingsRequest{QStringLiteral("/designs/board.bom"), QStringLiteral("/settings"),
                                         goldenSettings()},
                     d, kCreated);
    EXPECT_EQ(dir.read(QStringLiteral("board.sts")), golden());

    ASSERT_EQ(d.shown().size(), 1u);
    const FileDialogRequest& r = d.shown()[0].file;
    EXPECT_EQ(d.shown()[0].kind, ShownDialog::Kind::SaveFile);
    EXPECT_EQ(r.title, QStringLiteral("Select or enter a settings file name"));
    EXPECT_EQ(r.filter, QStringLiteral("Settings (*.sts)|*.sts"));
    EXPECT_EQ(r.defaultExtension, QStringLiteral(".sts"));
    EXPECT_EQ(r.initialFolder, QStringLiteral("/settings"));
    // The proposal is the parts list's path with its extension exchanged: /designs/board.bom gives
    // /designs/board.sts. It keeps its own folder although the initial folder is a different one.
    EXPECT_EQ(r.fileName, QStringLiteral("/designs/board.sts"));
    // The file is replaced without a question: the dialog asks none of its own either.
    EXPECT_FALSE(r.confirmOverwrite);

    // And the golden file reads back as the settings it was written from.
    SettingsValueTarget t;
    // This reads the fixture itself, with the {created} placeholder still in it, so the reader
    // must accept whatever stands in the creation line.
    readSettingsFile(QStringLiteral(HEXLET_FIXTURES "/settings/golden.sts"), t, d);
    EXPECT_EQ(d.shown().size(), 1u);
    const PartsListSettings expected = goldenSettings();
    EXPECT_EQ(t.value.rows, expected.rows);
    EXPECT_EQ(t.value.csv, expected.csv);
    EXPECT_EQ(t.value.switches, expected.switches);
    EXPECT_EQ(t.value.variant, expected.variant);
}

TEST(SettingsFile, ARoundTripRestoresEverything)
{
    TestFolder dir;
    const QString path = dir.file(QStringLiteral("round.sts"));
    struct Case {
        const char* what;
        PartsListSettings settings;
    };
    PartsListSettings empty;  // the output list in its empty state, Column format, every switch clear
    // One empty row and no row at all are different states. This case and the "no rows" case below
    // hold the file format to keeping them apart.
    empty.rows = {OutRow{}};
    PartsListSettings none = goldenSettings();
    none.rows.clear();
    none.csv = false;
    none.variant.clear();
    const Case cases[] = {{"golden", goldenSettings()}, {"empty state", empty}, {"no rows", none}};
    for (const Case& c : cases) {
        ScriptedDialogs d;
        d.answerFile(path);
        SaveSettingsFile(SaveSettingsRequest{QStringLiteral("x.bom"), {}, c.settings}, d, kCreated);
        // A new target for each case, so a value left by the case before cannot pass for one that
        // was read. The path is shared, which makes each save after the first replace a file.
        SettingsValueTarget t;
        readSettingsFile(path, t, d);
        EXPECT_EQ(d.shown().size(), 1u) << c.what;  // the save dialog only
        EXPECT_EQ(t.value.rows, c.settings.rows) << c.what;
        EXPECT_EQ(t.value.csv, c.settings.csv) << c.what;
        EXPECT_EQ(t.value.switches, c.settings.switches) << c.what;
        EXPECT_EQ(t.value.variant, c.settings.variant) << c.what;
    }
}

TEST(SettingsFile, SavingReplacesAFileWithoutAQuestionAndCancelWritesNothing)
{
    TestFolder dir;
    const QString path = dir.file(QStringLiteral("old.sts"));
    dir.write(QStringLiteral("old.sts"), "old contents\r\n");
    ScriptedDialogs d;
    // Cancelling is tried in two forms, no answer at all and an empty file name. Both must return
    // before the file is touched, and neither may show a message, as the count of three dialogs at
    // the end confirms.
    d.answerFile(std::nullopt);
    SaveSettingsFile(SaveSettingsRequest{QStringLiteral("old.bom"), {}, goldenSettings()}, d, kCreated);
    d.answerFile(QString());
    SaveSettingsFile(SaveSettingsRequest{QStringLiteral("old.bom"), {}, goldenSettings()}, d, kCreated);
    EXPECT_EQ(dir.read(QStringLiteral("old.sts")), QByteArray("old contents\r\n"));

    d.answerFile(path);
    SaveSettingsFile(SaveSettingsRequest{QStringLiteral("old.bom"), {}, goldenSettings()}, d, kCreated);
    EXPECT_EQ(dir.read(QStringLiteral("old.sts")), golden());
    EXPECT_EQ(d.shown().size(), 3u);  // three dialogs, no message
    EXPECT_TRUE(d.allAnswersUsed());
}

TEST(SettingsFile, SaveFailures)
{
    TestFolder dir;
    // A file name box shorter than three characters: the message, and no dialog.
    for (const char* name : {"", "ab"}) {
        ScriptedDialogs d;
        d.answerMessage(Answer::Ok);
        SaveSettingsFile(SaveSettingsRequest{QString::fromLatin1(name), {}, goldenSettings()}, d, kCreated);
        ASSERT_EQ(d.shown().size(), 1u) << name;
        EXPECT_EQ(d.shown()[0].text, kSaveFailure);
        EXPECT_EQ(d.shown()[0].title, QStringLiteral("File Save Error"));
        EXPECT_EQ(d.shown()[0].icon, MessageIcon::Information);
    }
    // A folder that does not exist.
    ScriptedDialogs d;
    d.answerFile(dir.file(QStringLiteral("missing/x.sts")));
    d.answerMessage(Answer::Ok);
    SaveSettingsFile(SaveSettingsRequest{QStringLiteral("x.bom"), {}, goldenSettings()}, d, kCreated);
    // Here the path is known to be bad only after the dialog has returned it, so the dialog comes
    // first and the message second. With a name that is too short the message stands alone.
    ASSERT_EQ(d.shown().size(), 2u);
    EXPECT_EQ(d.shown()[1].text, kSaveFailure);
}

QByteArray goodFile()
{
    // The text is spelled out by hand, independent of the writer, so the reader is tested against
    // the format and not against its counterpart. It yields three rows, Format=True, the switches
    // 0 1 0 1 0 1 2 1 0 and the variant V2.
    return QByteArray("Settings file for Brackwen Hexlet\r\nCreated today\r\n\r\n[Outlist]\r\n"
                      "A:10:Part_Name:Part_Name\r\nB:11:Quantity:Quantity\r\nC:12:UserAttrib0:Val\r\n\r\n"
                      "[Switches]\r\nFormat=True\r\nIncDesName=0\r\nIncDesTitle=1\r\nIncDate=0\r\nIncTime=1\r\n"
                      "IncFieldNames=0\r\nIncTotalQty=1\r\nIncTotalCost=2\r\nIncItemNumber=1\r\nIncNonFitList=0\r\n"
                      "\r\n[Variant]\r\nSelected=V2\r\n\r\n");
}

QByteArray replaced(const char* from, const char* to)
{
    QByteArray b = goodFile();
    // Without this check a search text that no longer occurs would leave the good file unchanged,
    // and the case would test something else than its label says.
    EXPECT_TRUE(b.contains(from)) << from;
    b.replace(from, to);
    return b;
}

QByteArray cutBefore(const char* marker)
{
    // The marker has to occur in goodFile(). For example, "B:11" leaves everything up to and
    // including the line end of row A.
    const QByteArray b = goodFile();
    return b.left(b.indexOf(marker));
}

TEST(SettingsFile, TheReaderRefusesAndFailsStepByStepKeepingWhatItSet)
{
    const std::array<int, 9> before{7, 7, 7, 7, 7, 7, 7, 7, 7};
    const std::array<int, 9> read{0, 1, 0, 1, 0, 1, 2, 1, 0};
    const QList<OutRow> oldRows{OutRow{"Old1", "1", "Part_Name", "Part_Name"},
                                OutRow{"Old2", "2", "Description", "Description"}};
    const QList<OutRow> newRows{OutRow{"A", "10", "Part_Name", "Part_Name"}, OutRow{"B", "11", "Quantity", "Quantity"},
                                OutRow{"C", "12", "UserAttrib0", "Val"}};
    struct Case {
        const char* what;
        std::optional<QByteArray> file;  // none: no file
        QString message;                 // empty: none
        MessageIcon icon;
        QList<OutRow> rows;
        bool csv;
        // The switches are read in file order, so one count describes a partial read: the first
        // switchesRead values come from the file and the others keep their 7.
        int switchesRead;
        QString variant;
    };
    // The expected values trace how far the reader got. With IncTime=3 the rows, the format and
    // three switches are set, but the variant is still "before". When the second row fails, the
    // list is row A followed by an empty row, and both old rows are gone. Format=Yes is no
    // failure: it means not CSV, and reading goes on. The lone byte E9 is not valid UTF-8, yet
    // must arrive as é.
    const Case cases[] = {
        {"good file", goodFile(), {}, MessageIcon::None, newRows, true, 9, "V2"},
        {"header in other case", replaced("Settings file for Brackwen Hexlet", "SETTINGS FILE FOR brackwen hexlet"),
         {}, MessageIcon::None, newRows, true, 9, "V2"},
        {"LF line ends", QByteArray(goodFile()).replace("\r\n", "\n"), {}, MessageIcon::None, newRows, true, 9, "V2"},
        {"variant in Windows-1252", replaced("Selected=V2", "Selected=V\xe9"), {}, MessageIcon::None, newRows, true, 9,
         QStringLiteral("V\u00e9")},
        {"no file", std::nullopt, kMissing, MessageIcon::Information, oldRows, false, 0, "before"},
        {"empty file", QByteArray(), kMissing, MessageIcon::Information, oldRows, false, 0, "before"},
        {"other header", replaced("Brackwen Hexlet", "Brackwen Hexlet 2"), kBadHeader, MessageIcon::Critical, oldRows,
         false, 0, "before"},
        {"ends in the first lines", cutBefore("\r\n[Outlist]"), kReadFailure, MessageIcon::Information, oldRows, false,
         0, "before"},
        {"no [Outlist]", replaced("[Outlist]", "[Output]"), kBadData, MessageIcon::Critical, oldRows, false, 0,
         "before"},
        {"ends in the output list", cutBefore("B:11"), kReadFailure, MessageIcon::Information,
         {newRows[0], OutRow{}}, false, 0, "before"},
        {"a row of two colons", replaced("B:11:Quantity:Quantity", "B:11:Quantity"), kReadFailure,
         MessageIcon::Information, {newRows[0], OutRow{}}, false, 0, "before"},
        {"no [Switches]", replaced("[Switches]", "[Switch]"), kBadData, MessageIcon::Critical, newRows, false, 0,
         "before"},
        {"format line too short", replaced("Format=True", "Form"), kReadFailure, MessageIcon::Information, newRows,
         false, 0, "before"},
        {"format other than True", replaced("Format=True", "Format=Yes"), {}, MessageIcon::None, newRows, false, 9,
         "V2"},
        {"a switch of 3", replaced("IncTime=1", "IncTime=3"), kReadFailure, MessageIcon::Information, newRows, true, 3,
         "before"},
        {"an empty switch line", replaced("IncTime=1", ""), kReadFailure, MessageIcon::Information, newRows, true, 3,
         "before"},
        {"no [Variant]", replaced("[Variant]", "Variant"), kBadData, MessageIcon::Critical, newRows, true, 9,
         "before"},
        {"variant line too short", replaced("Selected=V2", "Select"), kReadFailure, MessageIcon::Information, newRows,
         true, 9, "before"},
        {"ends before the variant", cutBefore("Selected="), kReadFailure, MessageIcon::Information, newRows, true, 9,
         "before"},
    };
    for (const Case& c : cases) {
        TestFolder dir;
        if (c.file)
            dir.write(QStringLiteral("in.sts"), *c.file);
        ScriptedDialogs d;
        // An answer is scripted just where a message is expected, and the number of dialogs shown
        // is checked afterwards.
        if (!c.message.isEmpty())
            d.answerMessage(Answer::Ok);
        SettingsValueTarget t = panelBefore();
        readSettingsFile(dir.file(QStringLiteral("in.sts")), t, d);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(d.shown().empty()) << c.what;
        } else {
            ASSERT_EQ(d.shown().size(), 1u) << c.what;
            EXPECT_EQ(d.shown()[0].text, c.message) << c.what;
            // The title goes with the icon. A wrong header or section name is critical and titled
            // "File Error"; a missing, empty, truncated or malformed file is reported as
            // information under "File Access Error".
            EXPECT_EQ(d.shown()[0].title, c.icon == MessageIcon::Critical ? QStringLiteral("File Error")
                                                                          : QStringLiteral("File Access Error"))
                << c.what;
            EXPECT_EQ(d.shown()[0].icon, c.icon) << c.what;
        }
        EXPECT_EQ(t.value.rows, c.rows) << c.what;
        EXPECT_EQ(t.value.csv, c.csv) << c.what;
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(t.value.switches[size_t(i)], i < c.switchesRead ? read[size_t(i)] : before[size_t(i)])
                << c.what << " switch " << i;
        EXPECT_EQ(t.value.variant, c.variant) << c.what;
    }
}

}  // namespace
