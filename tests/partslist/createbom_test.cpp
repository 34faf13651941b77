// One "Create Parts List" run without a window: the request's checks, each failure in its phase with an earlier
// file left as it was, the variant choice, the fill's counts and costs with parts held by several libraries, the
// side of each row, another seat's design, field keys and cost bands that would shape SQL, progress and the
// text editor.

#include "bomfixture.h"
#include "partslist/bomfill.h"
#include "platform/transactionguard.h"

#include <QDir>
#include <QSqlQuery>

using namespace hexlet;
using namespace hexlet::test;

namespace {

// Drives one parts list run after another against a small design of two resistors and checks what
// the run leaves behind: the file, the BOMData table, the boxes, the progress steps and the
// program launched. SetUp gives a request that succeeds as it stands, with the header items
// switched off so that the file holds item lines alone, and a test then spoils or extends one part
// of it. State lasts within a test: a second run meets the first run's file and asks before
// overwriting, so tests that run repeatedly queue that answer or remove the file. Some tests call
// the row reader or the library look-up directly.
class PartsListRun : public BomFixture {
protected:
    void SetUp() override
    {
        BomFixture::SetUp();
        addLibrary(QStringLiteral("Passives"));
        addPart(QStringLiteral("Passives"), {QStringLiteral("RES-10K"), QStringLiteral("P-10K"),
                                             QStringLiteral("Resistor"), QStringLiteral("0805"), QStringLiteral(" "),
                                             {0.5}});
        addComponent({QStringLiteral("R1"), QStringLiteral("RES-10K")});
        addComponent({QStringLiteral("R2"), QStringLiteral("RES-10K")});
        request.outRows = {outRow(QStringLiteral("Part_Name"), QStringLiteral("8")),
                           outRow(QStringLiteral("Quantity"), QStringLiteral("3"))};
        request.designName = false;
        request.itemNumber = false;
        request.fieldNames = false;
    }
    void oldFile() { dir.write(QStringLiteral("amp.bom"), "old list\r\n"); }
    // The components in the order the run takes DesignData's rows, and in the engine's own order of them.
    QStringList designRowsTaken() const
    {
        // The read can fail, and a function that returns a value cannot use the ASSERT macros. The
        // failure is therefore only recorded, and the loop's own check of rows keeps an empty
        // result from being dereferenced.
        const std::optional<DesignDataRows> rows = readDesignData(db, 1, false, 0);
        EXPECT_TRUE(rows.has_value());
        QStringList taken;
        for (qsizetype k = 0; rows && k < rows->size(); ++k)
            taken << (*rows)[k].componentName.toString();
        return taken;
    }
    QStringList designRowsInEngineOrder() const
    {
        // The engine's own sort is the reference. The run's order must equal it row for row,
        // because it fixes the order in which BOMData is filled.
        return bomColumn(QStringLiteral("SELECT Component_Name FROM DesignData ORDER BY Part_Name, Component_Name"));
    }
    QStringList bomColumn(const QString& sql) const
    {
        // Despite its name this takes any query and returns the first column of its rows as text.
        // A failed query is recorded as a test failure and gives an empty list.
        QStringList out;
        std::optional<QSqlQuery> q = db.query(sql);
        EXPECT_TRUE(q.has_value());
        while (q && q->next())
            out << q->value(0).toString();
        return out;
    }
};

TEST_F(PartsListRun, WritesTheFileAndShowsItInTheTextEditorWithTheFileNameAsOneArgument)
{
    // The blanks and the semicolon would break the name apart if the command went through a shell.
    // The test requires the name to arrive whole, as the one argument.
    request.fileName = dir.file(QStringLiteral("my board; rm -rf.bom"));
    request.editorPath = QStringLiteral("/usr/bin/editor");
    EXPECT_EQ(run(), PartsListEnd::Written);
    // The line is 14 characters long: 8 for the part name, a gap of 1, 3 for the quantity and 2
    // blanks at the end. Many expected lines below are built the same way.
    EXPECT_EQ(lines(), QStringList{QStringLiteral("RES-10K    2  ")});
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].program, QStringLiteral("/usr/bin/editor"));
    EXPECT_EQ(launcher.launches[0].arguments, QStringList{request.fileName});
    // The exact steps are part of the contract, ending at 95. After success the bar is hidden
    // rather than taken to 100, and the status returns to Ready.
    EXPECT_EQ(progress.values, (QList<int>{0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 95}));
    EXPECT_EQ(progress.statuses, (QStringList{QStringLiteral("Busy creating BOM .."), QStringLiteral("Ready")}));
    EXPECT_FALSE(progress.visible());
    EXPECT_FALSE(progress.busy());
    EXPECT_TRUE(dialogs.shown().empty());
}

// The board quantity and the output list's width cells (which a settings file may fill with any text) take the
// texts of a careless or hostile user: each is written or ends in the generation failure, bounded in size.
TEST_F(PartsListRun, OutlandishBoardQuantitiesAndWidthsAreWrittenOrRefused)
{
    const QString generation = QStringLiteral("An error occurred attempting to generate the parts list output");
    const QString tenThousand(10000, QLatin1Char('9'));
    // Each case puts one text into one of the two cells and says whether the run may still write.
    // A refused text must end in the generation failure and leave no file, whatever its length.
    // For instance 2 resistors on 32767 boards make 65534, beyond the 32767 that a signed 16-bit
    // count can hold, while 32767 as a column width is accepted and gives a line of 32773
    // characters.
    const struct {
        bool width;  // the text goes into the Part_Name width cell; else into the board quantity
        QString text;
        bool written;
        qsizetype firstLineLength;  // of a written file
    } cases[] = {
        {false, QStringLiteral("2147483647"), false, 0},
        {false, QStringLiteral("-1"), true, 14},  // no board summaries below 2 boards
        {false, QStringLiteral("1e9"), false, 0},
        {false, QString(), false, 0},
        {false, QStringLiteral("abc"), false, 0},
        {false, tenThousand, false, 0},
        {false, QStringLiteral("32767"), false, 0},  // two parts on 32767 boards pass 16 bits
        {true, QStringLiteral("2147483647"), false, 0},
        {true, QStringLiteral("-1"), false, 0},
        {true, QStringLiteral("1e9"), false, 0},
        {true, QString(), false, 0},
        {true, QStringLiteral("abc"), false, 0},
        {true, tenThousand, false, 0},
        {true, QStringLiteral("32767"), true, 32767 + 1 + 3 + 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((c.width ? "width " : "boards ") + c.text.left(20).toStdString() + " (" +
                     std::to_string(c.text.size()) + ")");
        // The request is copied before the change and put back at the end of the pass, so one case
        // cannot colour the next. The dialogs are replaced for the same reason, as they collect
        // what was shown.
        const PartsListRequest kept = request;
        dialogs = ScriptedDialogs();
        request.quantitySum = true;
        if (c.width)
            request.outRows[0].width = c.text;
        else
            request.boardQuantity = c.text;
        // An answer is queued only where a box is expected. The written cases go on to check that
        // none appeared.
        if (!c.written)
            dialogs.answerMessage(Answer::Ok);
        EXPECT_EQ(run(), c.written ? PartsListEnd::Written : PartsListEnd::Failed);
        if (c.written) {
            EXPECT_TRUE(dialogs.shown().empty());
            ASSERT_FALSE(lines().isEmpty());
            EXPECT_EQ(lines().first().size(), c.firstLineLength);
            EXPECT_FALSE(lines().join(u'\n').contains(QStringLiteral(" boards")));
        } else {
            ASSERT_EQ(dialogs.shown().size(), 1u);
            EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("Export Error"));
            // Only the first line of the message is compared, since the lines after it are not the
            // same for every failure.
            EXPECT_EQ(dialogs.shown()[0].text.split(QLatin1Char('\n')).first(), generation);
            EXPECT_FALSE(QFile::exists(request.fileName));
        }
        // Without this the next case would find the file and be asked whether to overwrite it,
        // which would upset the count of boxes.
        QFile::remove(request.fileName);
        request = kept;
    }
}

// SetUp sets no editor path, so the run falls back to the platform's opener and hands it the same
// single argument.
TEST_F(PartsListRun, WithoutAnEditorTheDesktopOpenerShowsTheFile)
{
    EXPECT_EQ(run(), PartsListEnd::Written);
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].program, desktopOpener());
    EXPECT_EQ(launcher.launches[0].arguments, QStringList{request.fileName});
}

TEST_F(PartsListRun, TheEditorIsGivenTheFilesAbsolutePathNeverAnOption)
{
    // The working directory belongs to the whole process. It is put back straight after the run,
    // before any check that could leave the test early and carry the change into later tests.
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    // A relative name that begins with dashes would look like an option to the editor. Made
    // absolute, it begins with the folder instead, and the file still gets exactly the name asked
    // for.
    request.fileName = QStringLiteral("--version.bom");
    request.editorPath = QStringLiteral("/usr/bin/editor");
    const PartsListEnd end = run();
    QDir::setCurrent(before);
    EXPECT_EQ(end, PartsListEnd::Written);
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].arguments, QStringList{dir.file(QStringLiteral("--version.bom"))});
    EXPECT_TRUE(dir.exists(QStringLiteral("--version.bom")));
}

TEST_F(PartsListRun, AnEditorThatCannotStartIsTheDisplayFailureAndTheFileIsComplete)
{
    request.editorPath = QStringLiteral("no-such-editor");
    // The launch comes after the file is complete, so a failure here costs only the display. That
    // is why the result is NotShown rather than Failed, and why the line can still be read back
    // below.
    launcher.succeed = false;
    dialogs.answerMessage(Answer::Ok);
    EXPECT_EQ(run(), PartsListEnd::NotShown);
    expectOnlyMessage(dialogs,
                      QStringLiteral("Could not display the Parts List file. Please check the Text Editor application\n"
                                     "'no-such-editor' is correctly set up on the User tab of the Setup menu"),
                      QStringLiteral("File Display Error"), MessageIcon::Information);
    EXPECT_EQ(lines(), QStringList{QStringLiteral("RES-10K    2  ")});
    EXPECT_TRUE(progress.visible());  // the progress bar and the status keep what they showed
    EXPECT_EQ(progress.statuses.last(), QStringLiteral("Busy creating BOM .."));
    EXPECT_FALSE(progress.busy());
}

TEST_F(PartsListRun, TheRequestIsCheckedFirstAndARefusalChangesNothing)
{
    // Each case carries its change as a function on the request together with the exact box it
    // must raise. These checks come before the first progress step, so nothing has to be undone
    // after a refusal.
    struct Case {
        const char* what;
        std::function<void(PartsListRequest&)> change;
        QString text, title;
        MessageIcon icon;
    };
    // The output list can be empty in two ways, as one blank row or as no row at all. Both must
    // give the same message, so a test on the row count alone would not do.
    const QList<Case> cases{
        {"empty output list", [](PartsListRequest& r) { r.outRows = {OutRow{}}; },
         QStringLiteral("Please select Fields to include in the Parts List"), QStringLiteral("No Fields Selected"),
         MessageIcon::Information},
        {"no rows at all (Load settings cancelled)", [](PartsListRequest& r) { r.outRows.clear(); },
         QStringLiteral("Please select Fields to include in the Parts List"), QStringLiteral("No Fields Selected"),
         MessageIcon::Information},
        {"no file name", [](PartsListRequest& r) { r.fileName.clear(); },
         QStringLiteral("Please enter a name for the output file"), QStringLiteral("File Error"),
         MessageIcon::Information},
    };
    for (const Case& c : cases) {
        ScriptedDialogs fresh;
        dialogs = fresh;
        const PartsListRequest kept = request;
        c.change(request);
        dialogs.answerMessage(Answer::Ok);
        EXPECT_EQ(run(), PartsListEnd::Refused) << c.what;
        expectOnlyMessage(dialogs, c.text, c.title, c.icon);
        request = kept;
    }
    // Checked once after the loop, as these collect over all the cases: no progress step, no
    // BOMData table and no program started by any of them.
    EXPECT_TRUE(progress.values.isEmpty());
    EXPECT_FALSE(db.hasTable(QStringLiteral("BOMData")));
    EXPECT_TRUE(launcher.launches.empty());
}

TEST_F(PartsListRun, AnExistingFileIsReplacedOnlyAfterYes)
{
    oldFile();
    // The answers are queued before the run that uses them. No ends the run as Refused, before any
    // progress or status is shown, with the old content intact.
    dialogs.answerMessage(Answer::No);
    EXPECT_EQ(run(), PartsListEnd::Refused);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0].text, QStringLiteral("File Exists, Overwrite?"));
    EXPECT_EQ(dialogs.shown()[0].title, QStringLiteral("File Exists"));
    EXPECT_EQ(dialogs.shown()[0].icon, MessageIcon::None);
    EXPECT_EQ(dialogs.shown()[0].buttons, MessageButtons::YesNo);
    EXPECT_EQ(file(), QByteArray("old list\r\n"));
    EXPECT_TRUE(progress.values.isEmpty());
    EXPECT_TRUE(progress.statuses.isEmpty());

    // The second run goes through the same question and now replaces the old text entirely; the
    // only line in the file is the new one.
    dialogs.answerMessage(Answer::Yes);
    EXPECT_EQ(run(), PartsListEnd::Written);
    EXPECT_EQ(lines(), QStringList{QStringLiteral("RES-10K    2  ")});
}

// Every failure of the run shows its message in its phase and leaves the earlier file as it was.
TEST_F(PartsListRun, EachFailureInItsPhaseLeavesTheEarlierFile)
{
    // The change takes the whole fixture, not just the request, because some failures come from
    // the design program's answers instead of the user's input.
    struct Case {
        const char* what;
        std::function<void(BomFixture&)> change;
        QString title;
        QString firstLine;
    };
    // The cases follow the run through its phases, and the title tells which phase failed:
    // choosing the variant, filling the table, opening the output, matching the fields or writing
    // the lines. Moving a check to another phase changes the title a user sees, so it shows up
    // here.
    const QList<Case> cases{
        {"a variant beyond the sixteen columns",
         [](BomFixture& f) {
             // Seventeen names are added and the index 16 picks the last one, V17. The design
             // table has columns for sixteen variants, so this one has nothing to be read from.
             for (int i = 1; i <= 17; ++i)
                 f.request.variants << QStringLiteral("V%1").arg(i);
             f.request.chosenVariant = 16;
             f.request.chosenVariantText = QStringLiteral("V17");
         },
         QStringLiteral("Variant Error"),
         QStringLiteral("An error occurred detecting the Variant name, please check selection.")},
        {"a cost band that is no band", [](BomFixture& f) { f.request.costOption = QStringLiteral("1 OR 1=1"); },
         QStringLiteral("Add Part Error"), QStringLiteral("An error occurred attempting to add a part to the database")},
        {"a library that is not there", [](BomFixture& f) { f.request.libraries << QStringLiteral("Gone"); },
         QStringLiteral("Add Part Error"), QStringLiteral("An error occurred attempting to add a part to the database")},
        {"a Cadstar that no longer answers for the design type", [](BomFixture& f) { f.model->answersLeft = 0; },
         QStringLiteral("Add Part Error"), QStringLiteral("An error occurred attempting to add a part to the database")},
        {"a design name Cadstar cannot give",
         [](BomFixture& f) {
             f.request.designName = true;
             // The count allows a single answer. The fill uses it for the design type, and the
             // request for the design name then fails while the output is being started.
             f.model->answersLeft = 1;  // the type only
         },
         QStringLiteral("File Access Error"), QStringLiteral("An error occurred opening the output file")},
        {"a width that is no number",
         [](BomFixture& f) { f.request.outRows[1].width = QStringLiteral("wide"); },
         QStringLiteral("Export Error"), QStringLiteral("An error occurred attempting to generate the parts list output")},
        {"a field key BOMData does not have",
         [](BomFixture& f) { f.request.outRows[0].key = QStringLiteral("Part_Name\" FROM Associations --"); },
         QStringLiteral("Mismatched Field Name Error"),
         QStringLiteral("Fields in output list do not match names in field list")},
        {"a field the output list does not use, so pruned",
         [](BomFixture& f) { f.request.outRows.append(outRow(QStringLiteral("Part_Number"), QStringLiteral("5"),
                                                             QStringLiteral("Description"))); },
         QStringLiteral("Mismatched Field Name Error"),
         QStringLiteral("Fields in output list do not match names in field list")},
        {"neither Part_Name nor Part_Number listed",
         [](BomFixture& f) {
             f.request.outRows = {outRow(QStringLiteral("Description")), outRow(QStringLiteral("Quantity"))};
         },
         QStringLiteral("Export Error"),
         QStringLiteral("An error occurred generating the parts list output. Please check that")},
        {"a board quantity that is no number, read with the summaries unticked",
         [](BomFixture& f) { f.request.boardQuantity = QStringLiteral("many"); }, QStringLiteral("Export Error"),
         QStringLiteral("An error occurred attempting to generate the parts list output")},
        {"a unit cost without Part_Name",
         [](BomFixture& f) {
             f.request.outRows = {outRow(QStringLiteral("Part_Number")), outRow(QStringLiteral("Unit_Cost"))};
         },
         QStringLiteral("Export Error"), QStringLiteral("An error occurred attempting to generate the parts list output")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const PartsListRequest kept = request;
        oldFile();
        dialogs = ScriptedDialogs();
        // Two boxes are expected in this order: the overwrite question, answered Yes so that the
        // run goes ahead, and then the failure itself. That is why the failure is looked up at
        // index 1.
        dialogs.answerMessage(Answer::Yes);
        dialogs.answerMessage(Answer::Ok);
        // The limit on answers is lifted before the case makes its change. In the other order the
        // cases that set a limit of their own would lose it.
        model->answersLeft = -1;
        c.change(*this);
        EXPECT_EQ(run(), PartsListEnd::Failed);
        ASSERT_EQ(dialogs.shown().size(), 2u);
        EXPECT_EQ(dialogs.shown()[1].title, c.title);
        EXPECT_EQ(dialogs.shown()[1].text.split(QLatin1Char('\n')).first(), c.firstLine);
        // This is the point of the test: although the user agreed to the overwrite, the old bytes
        // stay until a new list is complete.
        EXPECT_EQ(file(), QByteArray("old list\r\n"));
        EXPECT_FALSE(progress.busy());
        EXPECT_TRUE(launcher.launches.empty());
        // Removing the list in each pass also serves the check after the loop, where any name
        // beginning with amp can then only be a leftover of the writing.
        QFile::remove(request.fileName);
        request = kept;
    }
    // No unfinished file is left beside the list.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("amp*")}, QDir::Files), QStringList());
}

TEST_F(PartsListRun, AFileThatCannotBeCreatedIsTheFileOpenFailure)
{
    // The folder does not exist, so there is no earlier file and no overwrite question. The
    // failure box is the only one.
    request.fileName = dir.file(QStringLiteral("no-such-folder/amp.bom"));
    dialogs.answerMessage(Answer::Ok);
    EXPECT_EQ(run(), PartsListEnd::Failed);
    expectOnlyMessage(dialogs, QStringLiteral("An error occurred opening the output file"),
                      QStringLiteral("File Access Error"), MessageIcon::Critical);
}

TEST_F(PartsListRun, FieldKeysMatchBomDataFieldsIgnoringCase)
{
    // The key differs from the field name in case only and must find the same column, giving the
    // same line as the plain key.
    request.outRows = {outRow(QStringLiteral("Part_Name"), QStringLiteral("8"), QStringLiteral("part_NAME")),
                       outRow(QStringLiteral("Quantity"), QStringLiteral("3"))};
    EXPECT_EQ(run(), PartsListEnd::Written);
    EXPECT_EQ(lines(), QStringList{QStringLiteral("RES-10K    2  ")});
}

TEST_F(PartsListRun, AVariantFilterNeedsAChosenVariant)
{
    // With variants present and none chosen the run cannot tell what is fitted. Unlike a refused
    // request, this is found after the start, so the result is Stopped, the first progress step
    // has been made and the bar and status stay as they were.
    request.variants = {QStringLiteral("Standard")};
    dialogs.answerMessage(Answer::Ok);
    EXPECT_EQ(run(), PartsListEnd::Stopped);
    expectOnlyMessage(dialogs, QStringLiteral("Please select a Variant name"), QStringLiteral("Selection Error"),
                      MessageIcon::Information);
    EXPECT_EQ(progress.values, QList<int>{0});
    EXPECT_TRUE(progress.visible());
    EXPECT_EQ(progress.statuses, QStringList{QStringLiteral("Busy creating BOM ..")});
    EXPECT_FALSE(progress.busy());
}

// The variant box's text decides: a text typed over the chosen entry that names no entry chooses none; one that
// names an entry (ignoring case) chooses it.
TEST_F(PartsListRun, TheVariantIsTheEntryTheBoxsTextNames)
{
    // R2 is left out of the second variant only. The quantity then tells which variant was used: 2
    // for A and 1 for Bee.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE DesignData SET Variant2 = 'False' WHERE Component_Name = 'R2'")));
    request.variants = {QStringLiteral("A"), QStringLiteral("Bee")};
    request.designName = true;
    request.nonFitList = false;
    struct Case {
        int selected;
        const char* text;
        QStringList lines;  // none: "Please select a Variant name"
    };
    const QString name = QStringLiteral("Design Name:       /boards/amp.pcb");
    // The index and the text disagree on purpose in several cases. With index 0 and the text "bee"
    // the list is made for Bee, and the header prints the entry's own spelling, not the typed one.
    // An index of -1 does no harm as long as the text names an entry.
    const Case cases[] = {
        {0, "Zed", {}},
        {1, "", {}},
        {0, "A", {name, QStringLiteral("Design Variant:    A"), QStringLiteral("RES-10K    2  ")}},
        {0, "bee", {name, QStringLiteral("Design Variant:    Bee"), QStringLiteral("RES-10K    1  ")}},
        {-1, "BEE", {name, QStringLiteral("Design Variant:    Bee"), QStringLiteral("RES-10K    1  ")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dialogs = ScriptedDialogs();
        request.chosenVariant = c.selected;
        request.chosenVariantText = QLatin1String(c.text);
        // A file left by an earlier case would bring up the overwrite question, for which no
        // answer is queued.
        QFile::remove(request.fileName);
        if (c.lines.isEmpty()) {
            dialogs.answerMessage(Answer::Ok);
            EXPECT_EQ(run(), PartsListEnd::Stopped);
            expectOnlyMessage(dialogs, QStringLiteral("Please select a Variant name"),
                              QStringLiteral("Selection Error"), MessageIcon::Information);
            EXPECT_FALSE(QFile::exists(request.fileName));
        } else {
            EXPECT_EQ(run(), PartsListEnd::Written);
            EXPECT_EQ(lines(), c.lines);
        }
    }
}

TEST_F(PartsListRun, AVariantInWhichNothingIsFittedEndsWithNoRecordsFound)
{
    DbError error;
    // Loading the design table anew drops the two resistors from SetUp, so that the one component
    // left is not fitted and the fill yields no row at all.
    ASSERT_TRUE(RecreateDesignData(db, currentRecordset, &error));
    addComponent({QStringLiteral("R1"), QStringLiteral("RES-10K"), {}, {}, {}, {}, 0, {QStringLiteral("False")}});
    request.variants = {QStringLiteral("Standard")};
    request.chosenVariant = 0;
    request.chosenVariantText = QStringLiteral("Standard");
    dialogs.answerMessage(Answer::Ok);
    EXPECT_EQ(run(), PartsListEnd::Stopped);
    expectOnlyMessage(dialogs, QStringLiteral("No records found for current selection"),
                      QStringLiteral("Record Selection Error"), MessageIcon::Information);
    // This stop tidies up, unlike the one for a missing variant: the bar is hidden and the status
    // goes back to Ready.
    EXPECT_FALSE(progress.visible());
    EXPECT_EQ(progress.statuses.last(), QStringLiteral("Ready"));
    EXPECT_FALSE(progress.busy());
    EXPECT_FALSE(QFileInfo::exists(request.fileName));
}

TEST_F(PartsListRun, AnotherSeatsDesignIsNeverListed)
{
    // Another seat loads its design after this one's.
    DbError error;
    // The other seat gets a hold of its own, while the fixture's hold still refers to the table as
    // this seat loaded it. The run must notice that the table was replaced in between and must not
    // list Q1.
    TableHold theirs;
    ASSERT_TRUE(RecreateDesignData(db, theirs, &error, QStringLiteral("another-seat")));
    addComponent({QStringLiteral("Q1"), QStringLiteral("THEIR-PART")});
    oldFile();
    // The overwrite question comes before the check of the design table, so a Yes is needed to get
    // that far. The old file still survives.
    dialogs.answerMessage(Answer::Yes);
    dialogs.answerMessage(Answer::Ok);
    EXPECT_EQ(run(), PartsListEnd::Stopped);
    ASSERT_EQ(dialogs.shown().size(), 2u);
    EXPECT_EQ(dialogs.shown()[1].title, QStringLiteral("File Locking Error"));
    EXPECT_TRUE(dialogs.shown()[1].text.endsWith(QStringLiteral("Please re-load design data and try again")));
    EXPECT_EQ(file(), QByteArray("old list\r\n"));
    // The run reports the lost table to its caller once, so that the design can be marked as no
    // longer loaded.
    EXPECT_EQ(tableResets, 1);
    EXPECT_EQ(progress.statuses.last(), QStringLiteral("Ready"));

    // Once this seat loads again, its own design is listed.
    ASSERT_TRUE(RecreateDesignData(db, currentRecordset, &error));
    addComponent({QStringLiteral("R1"), QStringLiteral("RES-10K")});
    dialogs.answerMessage(Answer::Yes);
    EXPECT_EQ(run(), PartsListEnd::Written);
    EXPECT_EQ(lines(), QStringList{QStringLiteral("RES-10K    1  ")});
}

TEST_F(PartsListRun, ADesignPartRowKeepsItsSide)
{
    DbError error;
    ASSERT_TRUE(RecreateDesignData(db, currentRecordset, &error));
    // The three values a side can have are 0, -1 and none. 0 prints as Min, while -1 and a missing
    // side print as Max, so R2 and R3 share a line although their stored values differ.
    addComponent({QStringLiteral("R1"), QStringLiteral("RES-10K"), {}, {}, {}, {}, 0});
    addComponent({QStringLiteral("R2"), QStringLiteral("RES-10K"), {}, {}, {}, {}, -1});
    addComponent({QStringLiteral("R3"), QStringLiteral("RES-10K"), {}, {}, {}, {}, QVariant()});
    request.outRows = {outRow(QStringLiteral("Part_Name"), QStringLiteral("8")),
                       outRow(QStringLiteral("Side"), QStringLiteral("3")),
                       outRow(QStringLiteral("Component_Name"), QStringLiteral("9")),
                       outRow(QStringLiteral("Quantity"), QStringLiteral("3"))};
    EXPECT_EQ(run(), PartsListEnd::Written);
    // A line per side, each with the references and quantity of its own rows; a row without a side counts as True.
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("RES-10K  Max R2 R3       2  "),
                                    QStringLiteral("RES-10K  Min R1          1  ")}));
}

// The libraries' look-ups read a table not much larger than the names through and search a larger one for the
// names: each size of library finds the same records.
class PartsListLibrarySize : public PartsListRun, public ::testing::WithParamInterface<int> {};

TEST_P(PartsListLibrarySize, APartInSeveralLibrariesIsCountedAndCostedOnce)
{
    // Spares is added after Passives and so stands later in the list of libraries. That order
    // decides which record counts.
    addLibrary(QStringLiteral("Spares"));
    // Parts the design does not name, ahead of those it does.
    for (const QString& lib : {QStringLiteral("Passives"), QStringLiteral("Spares")})
        for (int i = 0; i < GetParam(); ++i)
            addPart(lib, {QStringLiteral("FILLER-%1").arg(i), QStringLiteral("F"), QStringLiteral("Filler"),
                          QStringLiteral("0805"), QStringLiteral(" "), {7.0}});
    // The alternate and the associate part are in both libraries; the last one in list order counts.
    for (const auto& [lib, cost] : {std::pair{QStringLiteral("Passives"), 1.0}, std::pair{QStringLiteral("Spares"), 2.0}}) {
        // Costs scale with the library, so a total shows where it came from: the 22k costs 1.0 or
        // 2.0, the washer 10.0 or 20.0 and the 10k 0.1 or 0.2. The part number carries the
        // library's name for the same purpose.
        addPart(lib, {QStringLiteral("RES-22K"), QStringLiteral("P-22K-") + lib, QStringLiteral("Res 22k ") + lib,
                      QStringLiteral("0805"), QStringLiteral(" "), {cost}});
        addPart(lib, {QStringLiteral("WASHER"), QStringLiteral("W"), QStringLiteral("Washer"), QStringLiteral(" "),
                      QStringLiteral(" "), {cost * 10}});
        addPart(lib, {QStringLiteral("RES-10K"), QStringLiteral("P-10K"), QStringLiteral("Resistor"),
                      QStringLiteral("0805"), QStringLiteral(" "), {cost / 10}});
    }
    // The same part again further on in one library: its first record counts.
    addPart(QStringLiteral("Spares"), {QStringLiteral("RES-22K"), QStringLiteral("later"), QStringLiteral("later"),
                                       QStringLiteral("0805"), QStringLiteral(" "), {99.0}});
    // Three washers go with each 22k. R3 is a 10k whose alternate is the 22k, so the washers must
    // be found under the alternate's name and not under the design part's.
    associate(QStringLiteral("RES-22K"), QStringLiteral("WASHER"), 3);
    addComponent({QStringLiteral("R3"), QStringLiteral("RES-10K"), {}, {}, {}, {}, 0, {QStringLiteral("RES-22K")}});
    request.variants = {QStringLiteral("Standard")};
    request.chosenVariant = 0;
    request.chosenVariantText = QStringLiteral("Standard");
    request.quantitySum = true;
    request.costSum = true;
    request.nonFitList = false;
    request.outRows = {outRow(QStringLiteral("Part_Name"), QStringLiteral("8")),
                       outRow(QStringLiteral("Part_Number"), QStringLiteral("12")),
                       outRow(QStringLiteral("Component_Name"), QStringLiteral("9")),
                       outRow(QStringLiteral("Quantity"), QStringLiteral("3"))};
    EXPECT_EQ(run(), PartsListEnd::Written);
    // Costs are printed with the system's decimal sign, so the expected texts are put together
    // around it. A fixed point would fail on machines that use a comma.
    const QString p = QLocale::system().decimalPoint();
    EXPECT_EQ(lines(), (QStringList{
                           QStringLiteral("RES-10K  P-10K        R1 R2       2  "),
                           // Described by the record it is counted and costed by.
                           QStringLiteral("RES-22K  P-22K-Spares R3          1  "),
                           QStringLiteral("WASHER   W                        3  "),
                           QString(),
                           QStringLiteral("Part Count Summary for 1 off"),
                           QString(43, QLatin1Char('-')),
                           QStringLiteral("Total number of design Parts =           3"),
                           QStringLiteral("Total number of Associate Parts =        3"),
                           QStringLiteral("Total number of all Parts  =             6"),
                           QString(),
                           QStringLiteral("Part Cost Summary for 1 off in band 1"),
                           QString(43, QLatin1Char('-')),
                           // R1 and R2 at 0.2 each from Spares, R3's alternate at 2.0 from Spares
                           QStringLiteral("Total cost of design Parts =        02") + p + "400",
                           // three washers at 20.0 from Spares
                           QStringLiteral("Total cost of Associate Parts =     60") + p + "000",
                           QStringLiteral("Total cost of all Parts  =          62") + p + "400",
                       }));
    // One row per fitted component and one for the associate part, in the order they were added. A
    // part that two libraries hold must not appear twice.
    EXPECT_EQ(bomColumn(QStringLiteral("SELECT Part_Name FROM BOMData ORDER BY rowid")),
              (QStringList{QStringLiteral("RES-10K"), QStringLiteral("RES-10K"), QStringLiteral("RES-22K"),
                           QStringLiteral("WASHER")}));
}

// With 0 fillers the libraries stay about as small as the set of names looked up and are read
// through; with 40 each they are large enough to be searched. The expected results are the same
// for both.
INSTANTIATE_TEST_SUITE_P(ReadThroughAndSearched, PartsListLibrarySize, ::testing::Values(0, 40));

TEST_F(PartsListRun, TheRefreshTakesTheCountedRecordsValuesAndWarnsOfAnotherAlternateOncePerRow)
{
    // Both libraries name another alternate than the design's; the later one counts.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Passives SET Comp_Alternate = '0805-OLD'")));
    addLibrary(QStringLiteral("Spares"));
    addPart(QStringLiteral("Spares"), {QStringLiteral("RES-10K"), QStringLiteral("P-10K"), QStringLiteral("Newer text"),
                                       QStringLiteral("0805"), QStringLiteral("0805-HAND"), {0.5}});
    request.outRows = {outRow(QStringLiteral("Part_Name"), QStringLiteral("8")),
                       outRow(QStringLiteral("Description"), QStringLiteral("11"))};
    // Two answers for two rows, R1 and R2. Although both libraries disagree with the design, a
    // warning for each record would make four boxes.
    dialogs.answerMessage(Answer::Ok);
    dialogs.answerMessage(Answer::Ok);
    EXPECT_EQ(run(), PartsListEnd::Written);
    EXPECT_EQ(lines(), QStringList{QStringLiteral("RES-10K  Newer text   ")});
    ASSERT_EQ(dialogs.shown().size(), 2u);
    for (const ShownDialog& d : dialogs.shown())
        EXPECT_EQ(d.title, QStringLiteral("Component Alternate Found"));
    EXPECT_EQ(dialogs.shown()[0].text,
              QStringLiteral("Component R1 uses Alternate ' ' for Part RES-10K which does not\n"
                             "match the Alternate name '0805-HAND' found in the Engineering database"));
    EXPECT_TRUE(dialogs.shown()[1].text.startsWith(QLatin1String("Component R2 ")));
    // Asked once in the run, however many records the refresh meets; a schematic is never checked.
    EXPECT_EQ(requestsOf(cadstar::Member::GetType), 1);
    dialogs = ScriptedDialogs();
    // With the type set to 2 the design is a schematic. The second run then needs just the answer
    // to the overwrite question, although the alternates still differ.
    model->type = 2;
    dialogs.answerMessage(Answer::Yes);
    EXPECT_EQ(run(), PartsListEnd::Written);
    EXPECT_EQ(dialogs.shown().size(), 1u);  // the overwrite question only
}

// A part held by two libraries is counted and costed by the later library's record; its description and part
// number come from that record too, for a design part and an alternate alike. A NULL there keeps the row's value.
TEST_F(PartsListRun, APartInTwoLibrariesIsDescribedByTheRecordItIsCostedBy)
{
    // Passives is taken out of the list so that only LibA and LibB can supply records. Its table
    // still exists but must not be used.
    request.libraries.clear();
    addLibrary(QStringLiteral("LibA"));
    addLibrary(QStringLiteral("LibB"));
    addPart(QStringLiteral("LibA"), {QStringLiteral("RESY"), QStringLiteral("NA"), QStringLiteral("ResY A"),
                                     QStringLiteral("0805"), QStringLiteral(" "), {0.2}});
    addPart(QStringLiteral("LibB"), {QStringLiteral("RESY"), QStringLiteral("NB"), QStringLiteral("ResY B"),
                                     QStringLiteral("0805"), QStringLiteral(" "), {0.4}});
    // The record that counts now has a description and a cost but no part number. Filling the gap
    // from LibA would mix two records, so NA must not appear on either line.
    ASSERT_TRUE(db.exec(QStringLiteral("UPDATE LibB SET Part_Number = NULL")));
    ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM DesignData")));
    // R3's design cost of 0.1 is replaced by LibB's 0.4 and its text by "ResY B", while its number
    // D-NUM stays because LibB offers none.
    addComponent({QStringLiteral("R3"), QStringLiteral("RESY"), QStringLiteral("D-NUM"), QStringLiteral("design text"),
                  {}, {}, 0, {QStringLiteral("True")}, {}, 0.1});
    addComponent({QStringLiteral("R4"), QStringLiteral("RES-10K"), {}, {}, {}, {}, 0, {QStringLiteral("RESY")}});
    request.variants = {QStringLiteral("Standard")};
    request.chosenVariant = 0;
    request.chosenVariantText = QStringLiteral("Standard");
    request.nonFitList = false;
    request.outRows = {outRow(QStringLiteral("Part_Name"), QStringLiteral("5")),
                       outRow(QStringLiteral("Part_Number"), QStringLiteral("6")),
                       outRow(QStringLiteral("Description"), QStringLiteral("7")),
                       outRow(QStringLiteral("Component_Name"), QStringLiteral("3")),
                       outRow(QStringLiteral("Item_Cost"), QStringLiteral("6"))};
    EXPECT_EQ(run(), PartsListEnd::Written);
    const QString p = QLocale::system().decimalPoint();
    // The two rows share part, description and cost but stay apart because their part numbers
    // differ. The line with the blank number sorts first.
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("RESY         ResY B  R4  00") + p + "400  ",
                                    QStringLiteral("RESY  D-NUM  ResY B  R3  00") + p + "400  "}));
}

// Each cost total is the sum of what its rows print: a fitted part no library holds keeps its design cost on its
// line and in the design total; an associate part no library holds adds nothing.
TEST_F(PartsListRun, TheCostTotalsAreWhatTheLinesPrint)
{
    // No library holds POT-10K, so its design cost of 0.3 is all there is. R9 shows the opposite:
    // its design cost of 7.0 must give way to the library's 0.5.
    addComponent({QStringLiteral("VR1"), QStringLiteral("POT-10K"), {}, {}, {}, {}, 0, {}, {}, 0.3});
    addComponent({QStringLiteral("R9"), QStringLiteral("RES-10K"), {}, {}, {}, {}, 0, {}, {}, 7.0});
    addPart(QStringLiteral("Passives"), {QStringLiteral("SCREW"), QStringLiteral("S"), QStringLiteral("Screw"),
                                         QStringLiteral(" "), QStringLiteral(" "), {0.05}});
    associate(QStringLiteral("POT-10K"), QStringLiteral("SCREW"), 2);
    associate(QStringLiteral("POT-10K"), QStringLiteral("KNOB"), 1);
    request.costSum = true;
    request.outRows = {outRow(QStringLiteral("Part_Name"), QStringLiteral("8")),
                       outRow(QStringLiteral("Item_Cost"), QStringLiteral("6"))};
    EXPECT_EQ(run(), PartsListEnd::Written);
    const QString p = QLocale::system().decimalPoint();
    // Three 10k resistors at 0.5 make 1.5, and with the 0.3 of the pot the design total is 1.8.
    // Two screws at 0.05 make 0.1 and the knob nothing, so the total of all parts is 1.9.
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("KNOB     00") + p + "000  ",
                                    QStringLiteral("POT-10K  00") + p + "300  ",
                                    // the band cost in place of every design cost
                                    QStringLiteral("RES-10K  01") + p + "500  ",
                                    QStringLiteral("SCREW    00") + p + "100  ",
                                    QString(),
                                    QStringLiteral("Part Cost Summary for 1 off in band 1"),
                                    QString(43, QLatin1Char('-')),
                                    QStringLiteral("Total cost of design Parts =        01") + p + "800",
                                    QStringLiteral("Total cost of Associate Parts =     00") + p + "100",
                                    QStringLiteral("Total cost of all Parts  =          01") + p + "900"}));
}

// A library file may name an attribute "rowid": the records are still read by the table's own row id.
class PartsListRowIdField : public PartsListRun, public ::testing::WithParamInterface<int> {};

TEST_P(PartsListRowIdField, ALibraryFieldNamedRowidHidesNoRecord)
{
    request.libraries.clear();
    // A declared column called rowid hides the engine's own row id under that name, so a look-up
    // that relies on the name would read the attribute instead.
    addLibrary(QStringLiteral("Tricky"), {QStringLiteral("rowid")});
    for (int i = 0; i < GetParam(); ++i)
        addPart(QStringLiteral("Tricky"), {QStringLiteral("FILLER-%1").arg(i), QStringLiteral("F"), QStringLiteral("Filler"),
                                           QStringLiteral(" "), QStringLiteral(" "), {7.0}, {{QStringLiteral("rowid"), QStringLiteral("9")}}});
    // Both records hold the same "rowid" value.
    addPart(QStringLiteral("Tricky"), {QStringLiteral("CAP-1"), QStringLiteral("C-1"), QStringLiteral("Capacitor"),
                                       QStringLiteral(" "), QStringLiteral(" "), {9.0}, {{QStringLiteral("rowid"), QStringLiteral("1")}}});
    // The capacitor comes first and shares the attribute value "1". If records were fetched by the
    // attribute, RES-10K could come back with the capacitor's text and its cost of 9.0.
    addPart(QStringLiteral("Tricky"), {QStringLiteral("RES-10K"), QStringLiteral("P-10K"), QStringLiteral("Resistor"),
                                       QStringLiteral(" "), QStringLiteral(" "), {0.5}, {{QStringLiteral("rowid"), QStringLiteral("1")}}});
    request.costSum = true;
    request.outRows = {outRow(QStringLiteral("Part_Name"), QStringLiteral("8")),
                       outRow(QStringLiteral("Description"), QStringLiteral("9")),
                       outRow(QStringLiteral("Unit_Cost"), QStringLiteral("6"))};
    EXPECT_EQ(run(), PartsListEnd::Written);
    const QString p = QLocale::system().decimalPoint();
    EXPECT_EQ(lines().mid(0, 1), QStringList{QStringLiteral("RES-10K  Resistor  00") + p + "500  "});
    // Two resistors at 0.5 make 1.0. Neither the capacitor nor the fillers belong to the design,
    // so they must not add to the total.
    EXPECT_EQ(lines().last(), QStringLiteral("Total cost of all Parts  =          01") + p + "000");
}

// As with the library sizes above, 0 and 20 fillers take the look-up down both of its paths.
INSTANTIATE_TEST_SUITE_P(ReadThroughAndSearched, PartsListRowIdField, ::testing::Values(0, 20));

TEST_F(PartsListRun, ColumnsTheOutputListDoesNotUseAreDroppedButTheFourKeptFieldsStay)
{
    // The row's field is Description but its key reads Part_Name, which shows that the field
    // decides what is kept. Part_Number, which no row lists, is the column that disappears.
    request.outRows = {outRow(QStringLiteral("Description"), QStringLiteral("8"), QStringLiteral("Part_Name"))};
    EXPECT_EQ(run(), PartsListEnd::Written);
    const std::optional<TableDef> bom = db.table(QStringLiteral("BOMData"));
    ASSERT_TRUE(bom);
    EXPECT_EQ(bom->fieldNames(),
              (QStringList{"Component_Name", "Part_Name", "Description", "Comp", "Comp_Alternate", "Side", "Quantity",
                           "UserAttrib0", "UserAttrib1", "UserAttrib2", "UserAttrib3", "UserAttrib4", "UserAttrib5",
                           "UserAttrib6", "UserAttrib7", "UserAttrib8", "UserAttrib9", "Used_By", "Cost"}));
}

TEST_F(PartsListRun, CountsThatWouldPassSixteenBitsEndWithTheFillFailureKeepingTheRowsSoFar)
{
    // R1 brings in 20000 screws, which still fits. R2 would raise the count to 40000, beyond
    // 32767, and the run must fail rather than let the number wrap round.
    associate(QStringLiteral("RES-10K"), QStringLiteral("SCREW"), 20000);
    dialogs.answerMessage(Answer::Ok);
    EXPECT_EQ(run(), PartsListEnd::Failed);
    expectOnlyMessage(dialogs, QStringLiteral("An error occurred attempting to add a part to the database"),
                      QStringLiteral("Add Part Error"), MessageIcon::Critical);
    // R1 and its screws, then R2: its screws would pass 32767.
    EXPECT_EQ(bomColumn(QStringLiteral("SELECT Part_Name FROM BOMData ORDER BY rowid")),
              (QStringList{QStringLiteral("RES-10K"), QStringLiteral("SCREW"), QStringLiteral("RES-10K")}));
}

TEST_F(PartsListRun, AlternatesTakeTheirAttributesFromTheLibraryWhenAsked)
{
    // The library has a Voltage attribute of its own. The entry added to the request's fields
    // below ties that name to the first attribute column of BOMData, which the output row reads as
    // UserAttrib0.
    addLibrary(QStringLiteral("Caps"), {QStringLiteral("Voltage")});
    addPart(QStringLiteral("Caps"), {QStringLiteral("CAP-50V"), QStringLiteral("C50"), QStringLiteral("Cap"),
                                     QStringLiteral("0603"), QStringLiteral(" "), {}, {{"Voltage", "50V"}}});
    // The component carries 16V, the value of the part it was designed with. The alternate fitted
    // in its place is a 50V type, so printing 16V would be wrong in both runs.
    addComponent({QStringLiteral("C1"), QStringLiteral("CAP-16V"), {}, {}, {}, {}, 0, {QStringLiteral("CAP-50V")},
                  {QStringLiteral("16V")}});
    request.fields.entries << QStringLiteral("Voltage");
    request.variants = {QStringLiteral("Standard")};
    request.chosenVariant = 0;
    request.chosenVariantText = QStringLiteral("Standard");
    request.nonFitList = false;
    request.outRows = {outRow(QStringLiteral("Part_Name"), QStringLiteral("8")),
                       outRow(QStringLiteral("Voltage"), QStringLiteral("4"), QStringLiteral("UserAttrib0"))};
    request.updateAttributes = true;
    EXPECT_EQ(run(), PartsListEnd::Written);
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("CAP-50V  50V   "), QStringLiteral("RES-10K        ")}));
    // Without the update the alternate's attribute stays blank. It must not fall back to the
    // design part's 16V.
    request.updateAttributes = false;
    dialogs.answerMessage(Answer::Yes);
    EXPECT_EQ(run(), PartsListEnd::Written);
    EXPECT_EQ(lines(), (QStringList{QStringLiteral("CAP-50V        "), QStringLiteral("RES-10K        ")}));
}

// A dialog double that, while a box is up, checks that another connection can write to the database.
class LockCheckingDialogs final : public Dialogs {
public:
    explicit LockCheckingDialogs(QString path) : path_(std::move(path)) {}
    // Called while the run waits for an answer, so any lock the run still holds shows up here as a
    // failed write.
    Answer message(const QString& text, const QString& title, MessageIcon, MessageButtons) override
    {
        EngineDb other;
        // With no waiting time a held lock fails at once. With a wait the probe would only stall,
        // as the run cannot release anything until this call returns.
        other.setLockWaitMs(0);
        EXPECT_TRUE(other.open(path_));
        DbError error;
        EXPECT_TRUE(other.exec(QStringLiteral("CREATE TABLE probe (x)"), {}, &error))
            << title.toStdString() << ": " << error.text.toStdString();
        // The probe table is dropped again so that the next box in the same run can create it
        // afresh.
        other.exec(QStringLiteral("DROP TABLE probe"));
        titles << title;
        Q_UNUSED(text);
        // Yes is given to every box, which also lets the run continue after the warnings.
        return Answer::Yes;
    }
    // The other dialogs act as cancelled; the runs tested with this double are checked by message
    // boxes alone.
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> openFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialogRequest&) override { return std::nullopt; }
    QStringList titles;

private:
    QString path_;
};

TEST_F(PartsListRun, NoLockIsHeldWhileABoxIsUp)
{
    addLibrary(QStringLiteral("Spares"));
    // The alternate "HAND" differs from the design's, which raises one warning each for R1 and R2.
    // The two lines after it add the missing alternate of R3 and an associate part whose users
    // cannot fit a column one character wide.
    addPart(QStringLiteral("Spares"), {QStringLiteral("RES-10K"), QStringLiteral("P-10K"), QStringLiteral("Resistor"),
                                       QStringLiteral("0805"), QStringLiteral("HAND"), {0.5}});
    addComponent({QStringLiteral("R3"), QStringLiteral("RES-10K"), {}, {}, {}, {}, 0, {QStringLiteral("NOPART")}});
    associate(QStringLiteral("RES-10K"), QStringLiteral("NUT"), 1);
    request.outRows.append(outRow(QStringLiteral("Used_By"), QStringLiteral("1")));
    LockCheckingDialogs boxes(db.path());
    // run() would use the fixture's scripted dialogs, so the services are put together here with
    // the checking ones and CreateBOM is called directly.
    PartsListServices services{db, design, boxes, progress, launcher, {}};
    EXPECT_EQ(CreateBOM(request, services), PartsListEnd::Written);
    // The titles prove that the probe really ran in three different phases. Without this check the
    // test would pass even if no box had come up.
    EXPECT_EQ(boxes.titles, (QStringList{QStringLiteral("Variant Name Error"), QStringLiteral("Component Alternate Found"),
                                         QStringLiteral("Component Alternate Found"),
                                         QStringLiteral("Field Width Error")}));
}

// A dialog double that notes each box's title with the progress shown while it is up.
class ProgressNotingDialogs final : public Dialogs {
public:
    // Only a reference is kept, so the progress sink must outlive the dialogs. The value is read
    // when a box comes up, not when the double is made.
    explicit ProgressNotingDialogs(const ProgressSink& progress) : progress_(progress) {}
    Answer message(const QString&, const QString& title, MessageIcon, MessageButtons) override
    {
        // Title and progress are joined into one text, so a single comparison checks both the
        // order of the boxes and the moment of each.
        boxes << QStringLiteral("%1 at %2").arg(title).arg(progress_.progress());
        return Answer::Ok;
    }
    std::optional<QString> input(const QString&, const QString&, const QString&) override { return std::nullopt; }
    std::optional<QString> openFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialogRequest&) override { return std::nullopt; }
    QStringList boxes;

private:
    const ProgressSink& progress_;
};

TEST_F(PartsListRun, TheItemLinesBoxesAndTheirFailureComeOnceTheItemLinesAreUnderWay)
{
    // The associate's line is used by R1 and R2, which do not fit a Used_By column one character wide.
    associate(QStringLiteral("RES-10K"), QStringLiteral("NUT"), 1);
    request.outRows = {outRow(QStringLiteral("Part_Name"), QStringLiteral("8")),
                       outRow(QStringLiteral("Used_By"), QStringLiteral("1")),
                       outRow(QStringLiteral("Quantity"), QStringLiteral("3"))};
    {
        SCOPED_TRACE("every line written");
        ProgressNotingDialogs boxes(progress);
        PartsListServices services{db, design, boxes, progress, launcher, {}};
        EXPECT_EQ(CreateBOM(request, services), PartsListEnd::Written);
        EXPECT_EQ(boxes.boxes, QStringList{QStringLiteral("Field Width Error at 80")});
    }
    {
        SCOPED_TRACE("the first line's last field fails");
        // The quantity is the last field of the row. The width warning of Used_By still comes
        // first, which shows that the widths are taken field by field as the line is written and
        // not all checked beforehand.
        request.outRows[2].width = QStringLiteral("wide");
        QFile::remove(request.fileName);
        // The object is given a fresh value but stays the same object, so the dialogs made next
        // refer to the sink that the run reports to.
        progress = RecordingProgress();
        ProgressNotingDialogs boxes(progress);
        PartsListServices services{db, design, boxes, progress, launcher, {}};
        EXPECT_EQ(CreateBOM(request, services), PartsListEnd::Failed);
        EXPECT_EQ(boxes.boxes, (QStringList{QStringLiteral("Field Width Error at 80"), QStringLiteral("Export Error at 80")}));
    }
}

}  // namespace

TEST_F(PartsListRun, AValueBomDataRefusesEndsWithTheFillFailure)
{
    // DesignData takes what it is given; an empty part name is no value BOMData takes.
    addComponent({QStringLiteral("R3"), QStringLiteral("")});
    // DesignData accepts the empty name, so the refusal comes when the row is added to BOMData. It
    // therefore ends as the fill's failure and not as a problem with loading the design.
    dialogs.answerMessage(Answer::Ok);
    EXPECT_EQ(run(), PartsListEnd::Failed);
    expectOnlyMessage(dialogs, QStringLiteral("An error occurred attempting to add a part to the database"),
                      QStringLiteral("Add Part Error"), MessageIcon::Critical);
    // R3 comes first, as its part name sorts first.
    EXPECT_EQ(bomColumn(QStringLiteral("SELECT count(*) FROM BOMData")), QStringList{QStringLiteral("0")});
    // Every field checks its values again after the run.
    EXPECT_FALSE(db.exec(QStringLiteral("INSERT INTO Passives (Part_Name) VALUES ('')")));
}

TEST_F(PartsListRun, DesignRowsAreTakenInTheEnginesOrderOfPartThenComponent)
{
    // The names are picked to tell sorting rules apart. Upper and lower case pairs show whether
    // case is ignored, and the underscore lies between the capitals and the small letters in
    // ASCII. The last two non-ASCII names sort differently by encoding: U+FF21 comes before
    // U+1F600 in UTF-8 bytes (EF before F0) but after it in UTF-16 units (FF21 after D83D).
    const QStringList parts{QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("a10"), QStringLiteral("A1"),
                            QStringLiteral("_x"), QStringLiteral("\u00e9"), QStringLiteral("\uff21"),
                            QStringLiteral("\U0001F600"), QStringLiteral("Z"), QStringLiteral("")};
    // The running number keeps the component names unique, and the three prefixes test the second
    // sort key within each part: "c10" differs from "C1" and "C2" in case as well as in digits.
    int n = 0;
    for (const QString& p : parts)
        for (const char* c : {"C2", "c10", "C1"})
            addComponent({QStringLiteral("%1-%2").arg(QString::fromLatin1(c)).arg(++n), p});
    // A component without a part name comes first.
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO DesignData (Component_Name, Variant1) VALUES ('N1', 'True')")));

    // No order is written out here. Both sides come from the same table, so the test keeps its
    // meaning if the engine's rule for comparing names changes.
    EXPECT_EQ(designRowsTaken(), designRowsInEngineOrder());
}

TEST_F(PartsListRun, DesignRowsWhoseNamesAreNotPlainTextAreStillTakenInTheEnginesOrder)
{
    // Names another tool wrote: bytes that are no UTF-8, a NUL character inside a name, a blob. The engine orders
    // them by their bytes and kinds, which their decoded texts do not show.
    struct Case {
        const char* what;
        QStringList parts;  // SQL expressions for Part_Name, one row each
    };
    // Decoding loses what the engine sorts by. The single bytes 80 and FF are not valid UTF-8 and
    // would both decode to the replacement character, whose own bytes are EF BF BD, so three
    // different names would look equal once read as text.
    const QList<Case> cases{
        {"bytes that are no UTF-8 beside accented letters",
         {QStringLiteral("CAST(x'C3A9' AS TEXT)"), QStringLiteral("CAST(x'80' AS TEXT)"),
          QStringLiteral("CAST(x'FF' AS TEXT)"), QStringLiteral("CAST(x'EDA080' AS TEXT)"),
          QStringLiteral("CAST(x'EFBFBD' AS TEXT)"), QStringLiteral("'a'")}},
        {"a NUL character, after which the engine compares no further",
         {QStringLiteral("CAST(x'610062' AS TEXT)"), QStringLiteral("CAST(x'610061' AS TEXT)"),
          QStringLiteral("CAST(x'6100C3A9' AS TEXT)"), QStringLiteral("CAST(x'61006263' AS TEXT)"),
          QStringLiteral("'a'")}},
        {"a blob, which comes after every text", {QStringLiteral("x'41'"), QStringLiteral("'B'"), QStringLiteral("'a'")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The rows from SetUp and from the case before are cleared, so that each comparison covers
        // just the names of its own case.
        ASSERT_TRUE(db.exec(QStringLiteral("DELETE FROM DesignData")));
        int n = 0;
        // The names are put into the statement as SQL expressions. Binding them as strings would
        // turn them into well-formed text and lose the very bytes and types under test.
        for (const QString& part : c.parts)
            ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO DesignData (Component_Name, Part_Name, Variant1) "
                                               "VALUES ('C%1', %2, 'True')")
                                    .arg(++n)
                                    .arg(part)));
        EXPECT_EQ(designRowsTaken(), designRowsInEngineOrder());
    }
}

TEST_F(PartsListRun, ALibraryNameIsMatchedAsItsOwnFieldComparesText)
{
    // Two tables another tool made: one whose names ignore case as the layer's do, then one whose names compare
    // exactly. Each is read through, and only the first holds "res-10k" as RES-10K.
    for (const char* table : {"Folded", "Exact"}) {
        // Only the first table's field ignores case. The design asks for RES-10K while both tables
        // hold "res-10k", so the second must not match.
        const QString collation = QString::fromLatin1(table) == QLatin1String("Folded") ? QStringLiteral(" COLLATE NOCASE")
                                                                                        : QString();
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE %1 (Part_Name TEXT%2, Part_Number TEXT, Description TEXT, "
                                           "Comp TEXT, Comp_Alternate TEXT, Symbol TEXT, Symbol_Alternate TEXT, "
                                           "StemName TEXT, Info TEXT, InfoType TEXT, Cost1 DOUBLE, Cost2 DOUBLE, "
                                           "Cost3 DOUBLE, Cost4 DOUBLE, Notes TEXT, Status TINYINT)")
                                .arg(QString::fromLatin1(table), collation)));
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO %1 (Part_Name, Part_Number, Description) VALUES "
                                           "('res-10k', 'P-10K', ?)")
                                .arg(QString::fromLatin1(table)),
                            {QStringLiteral("From %1").arg(QString::fromLatin1(table))}));
        // Exact stands last in the list and would win if it matched. The expected "From Folded"
        // therefore shows both that Folded was found and that Exact was not.
        request.libraries << QString::fromLatin1(table);
    }
    request.outRows = {outRow(QStringLiteral("Part_Name"), QStringLiteral("8")),
                       outRow(QStringLiteral("Description"), QStringLiteral("11"))};
    EXPECT_EQ(run(), PartsListEnd::Written);
    EXPECT_EQ(lines(), QStringList{QStringLiteral("RES-10K  From Folded  ")});
}

TEST_F(PartsListRun, ALibraryNameHeldAsANumberIsMatchedAsItsFieldComparesIt)
{
    // Tables another tool made whose names ignore case but whose fields hold numbers as numbers: a name the
    // design gives as text is matched as the field compares it, converted to the field's number.
    for (const char* type : {"INTEGER", "NUMERIC", "REAL"}) {
        SCOPED_TRACE(type);
        const QString table = QStringLiteral("Numbered%1").arg(QString::fromLatin1(type));
        ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE %1 (Part_Name %2 COLLATE NOCASE, Part_Number TEXT, "
                                           "Description TEXT, Comp TEXT, Comp_Alternate TEXT, Symbol TEXT, "
                                           "Symbol_Alternate TEXT, StemName TEXT, Info TEXT, InfoType TEXT, "
                                           "Cost1 DOUBLE, Cost2 DOUBLE, Cost3 DOUBLE, Cost4 DOUBLE, Notes TEXT, "
                                           "Status TINYINT)")
                                .arg(table, QString::fromLatin1(type))));
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO %1 (Part_Name, Description) VALUES (4700, 'Numbered'), "
                                           "(2.5, 'Halved')")
                                .arg(table)));
        // The list is replaced, not extended, so a match found in the table of an earlier type
        // cannot hide a miss in this one.
        request.libraries = QStringList{table};
        LibraryParts parts;
        // The look-up is loaded directly, without a run, with the names as a design would give
        // them, which is as text.
        ASSERT_TRUE(parts.load(db, request.libraries, {QStringLiteral("4700"), QStringLiteral("2.5")},
                               QStringLiteral("Cost1"), request.fields));
        const LibraryRecord* whole = parts.counted(QStringLiteral("4700"));
        // A null result means that no library holds the name. The test has to stop here in that
        // case, since the next line reads through the pointer.
        ASSERT_NE(whole, nullptr);
        EXPECT_EQ(whole->description.toString(), QStringLiteral("Numbered"));
        const LibraryRecord* half = parts.counted(QStringLiteral("2.5"));
        ASSERT_NE(half, nullptr);
        EXPECT_EQ(half->description.toString(), QStringLiteral("Halved"));
    }
}
