// "Update existing" through its core: appended fields, added and rewritten parts, the messages word for word and
// what survives a failure.

#include "libraryfixture.h"

using namespace hexlet;
using namespace hexlet::test;

namespace {

// A Resistors table imported from the fixture, then the update of it from the changed fixture copy.
struct Updated : Library {
    // Importing shows one dialog and reports progress of its own; both records are wiped here so
    // that a test counts only what the update does. The changed copy goes into a second folder
    // because it must keep its file name: the update finds its table by the file title.
    Updated()
    {
        importFile(library(QStringLiteral("Resistors.lib"), fixture(QStringLiteral("Resistors.lib"))));
        EXPECT_EQ(dialogs.shown().size(), 1u);
        dialogs.clear();
        progress = RecordingProgress();
        QDir(dir.path()).mkdir(QStringLiteral("new"));
    }
    QString changed(int lines = -1) const
    {
        QByteArray bytes = fixture(QStringLiteral("update/Resistors.lib"));
        if (lines >= 0)
            bytes = crlf(QString::fromUtf8(bytes).split(QStringLiteral("\r\n")).mid(0, lines));
        dir.write(QStringLiteral("new/Resistors.lib"), bytes);
        return dir.file(QStringLiteral("new/Resistors.lib"));
    }
    QString cell(const char* part, const char* field) const
    {
        return Library::cell(QStringLiteral("Resistors"), QLatin1String(part), QLatin1String(field));
    }
};

}  // namespace

TEST(UpdateExisting, ProgressAndStatusWhileItWorks)
{
    Updated f;
    f.updateFile(f.changed());
    EXPECT_EQ(f.dialogs.shown().size(), 1u);  // no message at a normal end
    EXPECT_EQ(f.progress.statuses, (QStringList{"Updating library ..", "Ready"}));
    EXPECT_TRUE(f.progress.visible());  // left visible at 0
    EXPECT_EQ(f.progress.progress(), 0);
    EXPECT_GT(f.progress.values.size(), 2);
    EXPECT_LE(*std::max_element(f.progress.values.begin(), f.progress.values.end()), 98);
    EXPECT_FALSE(f.progress.busy());
    // databaseReady separates a finished or never started update from a broken one: it is true
    // here and after an unknown table name, false once reading or storing has failed.
    EXPECT_TRUE(f.databaseReady);
    EXPECT_EQ(f.libraryTableName, QStringLiteral("Resistors"));
}

TEST(UpdateExisting, UntickedBoxesAndPartsHeldTwiceLeaveRowsAlone)
{
    Updated f;
    // The two names differ only in case, yet count as one part held twice; the query further down
    // finds both rows with one spelling.
    ASSERT_TRUE(f.db().exec(QStringLiteral("INSERT INTO Resistors (Part_Name, Part_Number) VALUES (?, ?)"),
                            {QStringLiteral("res-100r-0603"), QStringLiteral("TWIN")}));
    // With all seven boxes off an existing part keeps its values. RES-10K-0805 stays at 1% where
    // the changed file has 2%, and its Voltage is NULL although the field has just been appended.
    f.choice = UpdateChoice{false, false, false, false, false, false, false};
    f.updateFile(f.changed());
    EXPECT_EQ(f.dialogs.shown().size(), 1u);
    EXPECT_EQ(f.cell("RES-10K-0805", "Part_Number"), QStringLiteral("RC0805-10K"));
    EXPECT_EQ(f.cell("RES-10K-0805", "Tolerance"), QStringLiteral("1%"));
    EXPECT_EQ(f.cell("RES-10K-0805", "Voltage"), kNull);
    EXPECT_EQ(f.cell("SW-O'NEIL", "Part_Number"), QStringLiteral("ON-1"));
    // New parts are still added and missing fields appended.
    EXPECT_EQ(f.cell("RES-1K-0603", "Voltage"), QStringLiteral("50V"));
    // Five parts came from the import, one is the twin and one the new RES-1K-0603, which makes 7.
    // The second run below finds RES-1K-0603 and does not add it again.
    EXPECT_EQ(f.partNames(QStringLiteral("Resistors")).size(), 7);

    // With the boxes ticked again, the part held twice still changes in neither row.
    f.choice.description = true;
    f.choice.attributes = true;
    f.dialogs.clear();
    f.updateFile(f.changed());
    EXPECT_EQ(f.dialogs.shown().size(), 1u);
    // Ordering by rowid puts the imported row first and the twin second. The imported row still
    // has a description of one space and the value 100?R, which an ordinary update turns into
    // Resistor 100R and 100R. The twin has NULL in both fields, read as empty text, hence the bare
    // slash.
    auto q = f.db().query(QStringLiteral("SELECT Description, VAL FROM Resistors WHERE Part_Name = ? ORDER BY rowid"),
                          {QStringLiteral("RES-100R-0603")});
    ASSERT_TRUE(q);
    QStringList rows;
    while (q->next())
        rows << q->value(0).toString() + QLatin1Char('/') + q->value(1).toString();
    EXPECT_EQ(rows, (QStringList{" /100?R", "/"}));
    EXPECT_EQ(f.cell("RES-10K-0805", "Tolerance"), QStringLiteral("2%"));
    EXPECT_EQ(f.partNames(QStringLiteral("Resistors")).size(), 7);
}

TEST(UpdateExisting, TableNameMessages)
{
    {  // No table of that name: the status reads Ready and searching stays enabled.
        Library f;
        f.dialogs.answerMessage(Answer::Ok);
        f.updateFile(f.library(QStringLiteral("Capacitors.lib"), crlf({".C1", "CAP", ".END"})));
        const ShownDialog& m = f.onlyMessage();
        EXPECT_EQ(m.text, kTableNameNotFound);
        EXPECT_EQ(m.title, QStringLiteral("Table Name Error"));
        EXPECT_EQ(m.icon, MessageIcon::Critical);
        EXPECT_TRUE(f.databaseReady);
        EXPECT_EQ(f.lastStatus(), QStringLiteral("Ready"));
        EXPECT_TRUE(!f.progress.busy());
        EXPECT_EQ(f.progress.progress(), 0);
    }
    {  // A file title without ".": the message and nothing else.
        Library f;
        f.dialogs.answerMessage(Answer::Ok);
        // Case alone would not keep EXISTING from the table Existing; it is refused because the
        // title has no dot. This happens before the progress display is shown.
        f.updateFile(f.library(QStringLiteral("EXISTING"), crlf({".C1", "CAP", ".END"})));
        EXPECT_EQ(f.onlyMessage().text, kTableNameNotFound);
        EXPECT_TRUE(!f.progress.visible());
        EXPECT_TRUE(f.progress.statuses.isEmpty());
        EXPECT_TRUE(f.databaseReady);
    }
    {  // Cancelling the table-name prompt gives an empty name, which no table has.
        Library f;
        f.dialogs.answerInput(std::nullopt);
        f.dialogs.answerMessage(Answer::Ok);
        f.updateFile(f.library(QStringLiteral("Exist-ing.lib"), crlf({".C1", "CAP", ".END"})));
        ASSERT_EQ(f.dialogs.shown().size(), 3u);
        EXPECT_EQ(f.dialogs.shown()[1].text,
                  QStringLiteral("Enter an existing table name. You cannot use characters &, -"));
        EXPECT_EQ(f.dialogs.shown()[2].text, kTableNameNotFound);
        // The hyphen is not simply dropped from Exist-ing: that would name the table Existing,
        // which has to stay empty here.
        EXPECT_TRUE(f.partNames(QStringLiteral("Existing")).isEmpty());
    }
}

TEST(UpdateExisting, AttributeFieldsAreFoundIgnoringCase)
{
    Library f;
    // The file spells the names differently: Voltage and VOLTAGE both have to land in voltage, and
    // existing.lib in the table Existing. The field list below is compared whole, so it also
    // proves that no attribute was appended as a new field.
    ASSERT_TRUE(f.db().addField(QStringLiteral("Existing"), {QStringLiteral("Tol"), FieldType::Text}));
    ASSERT_TRUE(f.db().addField(QStringLiteral("Existing"), {QStringLiteral("voltage"), FieldType::Text}));
    ASSERT_TRUE(f.db().addField(QStringLiteral("Existing"), {QStringLiteral("Pins"), FieldType::Integer}));
    ASSERT_TRUE(f.db().exec(QStringLiteral("INSERT INTO Existing (Part_Name) VALUES ('Q1')")));
    f.updateFile(f.library(QStringLiteral("existing.lib"),
                           crlf({".Q1", "SOT23", "@Voltage(40V)", "@Pins(3)", ".Q2", "SOT23", "@Pins(three)", "@VOLTAGE(60V)", ".END"})));
    EXPECT_EQ(f.dialogs.shown().size(), 1u);
    EXPECT_EQ(f.fields(QStringLiteral("Existing")), (kStandard + QStringList{"Tol", "voltage", "Pins"}));
    EXPECT_EQ(f.cell(QStringLiteral("Existing"), QStringLiteral("Q1"), QStringLiteral("voltage")), QStringLiteral("40V"));
    EXPECT_EQ(f.cell(QStringLiteral("Existing"), QStringLiteral("Q1"), QStringLiteral("Pins")), QStringLiteral("3"));
    EXPECT_EQ(f.cell(QStringLiteral("Existing"), QStringLiteral("Q1"), QStringLiteral("Tol")), kNull);
    // A value the field cannot take is dropped; the rest of the row is stored.
    EXPECT_EQ(f.cell(QStringLiteral("Existing"), QStringLiteral("Q2"), QStringLiteral("Pins")), kNull);
    EXPECT_EQ(f.cell(QStringLiteral("Existing"), QStringLiteral("Q2"), QStringLiteral("voltage")), QStringLiteral("60V"));
    EXPECT_EQ(f.cell(QStringLiteral("Existing"), QStringLiteral("Q2"), QStringLiteral("Comp")), QStringLiteral("SOT23"));
}

TEST(UpdateExisting, NumericAttributeFieldsTakeNumbersOfTheirKind)
{
    // Each kind of number, in a part the table holds (edited) and in one it lacks (added): the value as stored
    // with its type, a value the field cannot take left out, and a later value of a name in place of an earlier.
    Library f;
    for (const auto& [name, type] : {std::pair{"Rating", FieldType::Double}, std::pair{"Pins", FieldType::Integer},
                                     std::pair{"Grade", FieldType::Byte}, std::pair{"Lead", FieldType::Long},
                                     std::pair{"Rohs", FieldType::Boolean}})
        ASSERT_TRUE(f.db().addField(QStringLiteral("Existing"), {QString::fromLatin1(name), type}));
    ASSERT_TRUE(f.db().exec(QStringLiteral("INSERT INTO Existing (Part_Name) VALUES ('Q1')")));
    // Traced for either part: Rating keeps 0.25; Pins takes 3 and drops x, so 3 stands; Grade
    // rounds 7.6 to 8 and drops 300, which a byte cannot hold; Lead takes -40 and then 41 in its
    // place; Rohs turns 2 into 1. A later value wins only if the field can take it.
    const QStringList body{"SOT23",     "@Rating(0.25)", "@Pins(3)", "@Pins(x)", "@Grade(7.6)", "@Grade(300)",
                           "@Lead(-40)", "@Lead(41)",    "@Rohs(2)"};
    f.updateFile(f.library(QStringLiteral("existing.lib"), crlf(QStringList{".Q1"} + body + QStringList{".Q2"} + body
                                                                + QStringList{".END"})));
    EXPECT_EQ(f.dialogs.shown().size(), 1u);
    for (const char* part : {"Q1", "Q2"}) {
        // Reading through a second connection shows only what the update has committed, not
        // changes still pending in the connection of f.
        EngineDb other;
        ASSERT_TRUE(other.open(f.databasePath));
        // typeof gives the storage class SQLite really used, so a number stored as text would show
        // as text:3 and fail. Joining NULL with || gives NULL, so a value that was never stored
        // fails the comparison as well.
        auto q = other.query(QStringLiteral("SELECT typeof(Rating) || ':' || Rating, typeof(Pins) || ':' || Pins, "
                                            "typeof(Grade) || ':' || Grade, typeof(Lead) || ':' || Lead, "
                                            "typeof(Rohs) || ':' || Rohs FROM Existing WHERE Part_Name = ?"),
                             {QString::fromLatin1(part)});
        ASSERT_TRUE(q && q->next()) << part;
        EXPECT_EQ(q->value(0).toString(), QStringLiteral("real:0.25")) << part;
        EXPECT_EQ(q->value(1).toString(), QStringLiteral("integer:3")) << part;
        EXPECT_EQ(q->value(2).toString(), QStringLiteral("integer:8")) << part;
        EXPECT_EQ(q->value(3).toString(), QStringLiteral("integer:41")) << part;
        EXPECT_EQ(q->value(4).toString(), QStringLiteral("integer:1")) << part;
    }
}

TEST(UpdateExisting, FailuresKeepWhatWasDoneBeforeThem)
{
    {  // The file ends inside a definition: the edits and fields before it stay.
        Updated f;
        f.dialogs.answerMessage(Answer::Ok);
        // The copy ends inside a part, and the message quotes the last line read. Parts are stored
        // while the reading goes on and are not rolled back: RES-100R-0603 had a description of
        // one space after the import and keeps its new one despite the failure.
        f.updateFile(f.changed(16));
        const ShownDialog& m = f.onlyMessage();
        EXPECT_EQ(m.text, QStringLiteral("An error occurred when reading from the Parts library\nat line 16 : CAPACITOR (CAP_ALT)"));
        EXPECT_EQ(m.title, QStringLiteral("Read Data Error"));
        EXPECT_EQ(m.icon, MessageIcon::Information);
        EXPECT_FALSE(f.databaseReady);
        EXPECT_EQ(f.lastStatus(), QStringLiteral("Ready"));
        EXPECT_TRUE(!f.progress.busy());
        EXPECT_EQ(f.cell("RES-10K-0805", "Voltage"), QStringLiteral("150V"));
        EXPECT_EQ(f.cell("RES-100R-0603", "Description"), QStringLiteral("Resistor 100R"));
        EXPECT_EQ(f.cell("CAP-100N-0603", "Description"), QStringLiteral("Capacitor 100n"));
        EXPECT_EQ(f.partNames(QStringLiteral("Resistors")).size(), 5);
    }
    {  // An edited row that cannot be stored: that row is unchanged, the ones before it are edited.
        Updated f;
        // The trigger refuses this one row; ABORT undoes the failing statement and leaves earlier
        // ones alone. RES-4K7-0805, edited before it, therefore keeps its new description. The
        // message names the part here, not a line of the file.
        ASSERT_TRUE(f.db().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON Resistors "
                                               "WHEN OLD.Part_Name = 'RES-100R-0603' BEGIN SELECT RAISE(ABORT, 'no'); END")));
        f.dialogs.answerMessage(Answer::Ok);
        f.updateFile(f.changed());
        const ShownDialog& m = f.onlyMessage();
        EXPECT_EQ(m.text, QStringLiteral("An error occurred when updating the library entry\nfor Part RES-100R-0603"));
        EXPECT_EQ(m.title, QStringLiteral("Update Error"));
        EXPECT_EQ(m.icon, MessageIcon::Information);
        EXPECT_FALSE(f.databaseReady);
        EXPECT_EQ(f.cell("RES-4K7-0805", "Description"), QStringLiteral("Resistor 4k7 0805 2%"));
        EXPECT_EQ(f.cell("RES-100R-0603", "Description"), QStringLiteral(" "));
        EXPECT_EQ(f.partNames(QStringLiteral("Resistors")).size(), 5);
    }
    {  // A new row that cannot be stored.
        Updated f;
        ASSERT_TRUE(f.db().exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON Resistors "
                                               "BEGIN SELECT RAISE(ABORT, 'no'); END")));
        f.dialogs.answerMessage(Answer::Ok);
        f.updateFile(f.changed());
        EXPECT_EQ(f.onlyMessage().text, QStringLiteral("An error occurred when reading from the Parts library\n"
                                                       "at line 24 : .SW-O'NEIL (ON-2) ;Switch by O'Neil"));
        EXPECT_EQ(f.cell("CAP-100N-0603", "VAL"), QStringLiteral("100n"));
        EXPECT_EQ(f.cell("RES-100R-0603", "VAL"), QStringLiteral("100R"));
        EXPECT_EQ(f.cell("SW-O'NEIL", "Part_Number"), QStringLiteral("ON-1"));
    }
    {  // A "*" attribute named like one of the first ten standard fields cannot be appended.
        Updated f;
        f.dialogs.answerMessage(Answer::Ok);
        // Tol comes first and is appended, then Comp fails. The field already added stays in the
        // table, while the part R1 is not stored.
        f.updateFile(f.library(QStringLiteral("Resistors.lib"), crlf({".R1", "RES", "*Tol 1", "*Comp x", ".END"})));
        const ShownDialog& m = f.onlyMessage();
        EXPECT_EQ(m.text, kUpdateTablesNotDefined);
        EXPECT_EQ(m.title, QStringLiteral("Data Access Error"));
        EXPECT_EQ(m.icon, MessageIcon::Information);
        EXPECT_FALSE(f.databaseReady);
        EXPECT_EQ(f.fields(QStringLiteral("Resistors")).last(), QStringLiteral("Tol"));
        EXPECT_FALSE(f.partNames(QStringLiteral("Resistors")).contains(QStringLiteral("R1")));
    }
    {  // An attribute called Notes finds the field but stores nothing in it.
        Updated f;
        f.updateFile(f.library(QStringLiteral("Resistors.lib"), crlf({".RES-1K-0603", "RES0603", "*Notes x", ".END"})));
        EXPECT_EQ(f.dialogs.shown().size(), 1u);
        EXPECT_EQ(f.cell("RES-1K-0603", "Notes"), kNull);
        EXPECT_EQ(f.cell("RES-1K-0603", "Comp"), QStringLiteral("RES0603"));
    }
}

TEST(UpdateExisting, AHeaderWithoutAPartNameIsRefused)
{
    // The name is looked up, no row holds the empty name, and the row that would be added is refused. A part an
    // earlier version stored as " " is not taken for it.
    Library f;
    f.importFile(f.library(QStringLiteral("Caps.lib"), crlf({".C1 ;Cap", "CAP0805", ".END"})));
    ASSERT_TRUE(f.db().exec(QStringLiteral("INSERT INTO Caps (Part_Name, Description) VALUES (' ', 'old')")));
    f.dialogs.clear();
    f.dialogs.answerMessage(Answer::Ok);
    f.updateFile(f.library(QStringLiteral("Caps.lib"),
                           crlf({".C1 ;Capacitor", "CAP0805", ". ;Nameless", "CAP0805", ".C2", "CAP", ".END"})));
    const ShownDialog& m = f.onlyMessage();
    EXPECT_EQ(m.text, QStringLiteral("An error occurred when reading from the Parts library\nat line 5 : .C2"));
    EXPECT_EQ(m.title, QStringLiteral("Read Data Error"));
    EXPECT_EQ(m.icon, MessageIcon::Information);
    EXPECT_FALSE(f.databaseReady);
    EXPECT_EQ(f.partNames(QStringLiteral("Caps")), (QStringList{"C1", " "}));
    EXPECT_EQ(f.cell(QStringLiteral("Caps"), QStringLiteral("C1"), QStringLiteral("Description")), QStringLiteral("Capacitor"));
    EXPECT_EQ(f.cell(QStringLiteral("Caps"), QStringLiteral(" "), QStringLiteral("Description")), QStringLiteral("old"));
}

TEST(UpdateExisting, ReadOnlyMarksAndFlagKeywordsFindTheFieldsTheImportMade)
{
    Library f;
    f.importFile(f.library(QStringLiteral("Marked.lib"), crlf({".R1", "RES", "*NPV", "$!Tolerance (5%)", ".END"})));
    f.dialogs.clear();
    // The ! after $ or @ is a mark and not part of the name, so $!Tolerance and $Tolerance mean
    // one field, and @!Power appends a field called Power. *NPV makes no field at all, or the
    // field list below would contain it.
    f.updateFile(f.library(QStringLiteral("Marked.lib"),
                           crlf({".R1", "RES", "*NPV", "$!Tolerance (1%)", "@!Power(2W)", ".R2", "RES", "$Tolerance (2%)",
                                 ".END"})));
    EXPECT_EQ(f.dialogs.shown().size(), 1u);
    EXPECT_EQ(f.fields(QStringLiteral("Marked")), (kStandard + QStringList{"Tolerance", "Power"}));
    EXPECT_EQ(f.cell(QStringLiteral("Marked"), QStringLiteral("R1"), QStringLiteral("Tolerance")), QStringLiteral("1%"));
    EXPECT_EQ(f.cell(QStringLiteral("Marked"), QStringLiteral("R1"), QStringLiteral("Power")), QStringLiteral("2W"));
    EXPECT_EQ(f.cell(QStringLiteral("Marked"), QStringLiteral("R2"), QStringLiteral("Tolerance")), QStringLiteral("2%"));
    EXPECT_TRUE(f.databaseReady);
}

TEST(UpdateExisting, MoreAttributesThanTheTableCanTakeChangeNothing)
{
    const auto many = [](int first, int count) {
        QByteArray bytes = ".R1\r\nRES\r\n";
        for (int i = first; i < first + count; ++i)
            bytes += "*A" + QByteArray::number(i) + " 1\r\n";
        return bytes + ".END\r\n";
    };
    // The limit is asked of a real database, so the counts below follow it. The temporary Library
    // lives only to the end of this statement; just the number is kept.
    const int limit = engineFieldLimit(Library().db());
    {  // 60,000 names: the scan stops at the first name beyond any table's room.
        Library f;
        f.dialogs.answerMessage(Answer::Ok);
        f.updateFile(f.library(QStringLiteral("Existing.lib"), many(0, 60000)));
        const ShownDialog& m = f.onlyMessage();
        EXPECT_EQ(m.text, kUpdateTablesNotDefined);
        EXPECT_EQ(m.title, QStringLiteral("Data Access Error"));
        EXPECT_EQ(m.icon, MessageIcon::Information);
        EXPECT_FALSE(f.databaseReady);
        // Names are numbered from 0, so the scan has accepted limit - 10 of them when it stops.
        // With a limit of 100, for example, A0 to A89 pass and A90 is the line it stops on.
        EXPECT_EQ(f.libraryLine, QStringLiteral("*A%1 1").arg(limit - 10));
        EXPECT_EQ(f.fields(QStringLiteral("Existing")), kStandard);
        EXPECT_EQ(f.lastStatus(), QStringLiteral("Ready"));
    }
    {  // Names the scan lets through that the table has no room left for: no field is appended.
        Library f;
        f.dialogs.answerMessage(Answer::Ok);
        // With the same example limit of 100 these are 85 names, 5 fewer than the scan accepts,
        // yet too many beside the fields Existing already has. Not even A0 is appended, unlike Tol
        // above, which stays when a later name is refused.
        f.updateFile(f.library(QStringLiteral("Existing.lib"), many(0, limit - 15)));
        EXPECT_EQ(f.onlyMessage().text, kUpdateTablesNotDefined);
        EXPECT_EQ(f.fields(QStringLiteral("Existing")), kStandard);
        EXPECT_TRUE(f.partNames(QStringLiteral("Existing")).isEmpty());
    }
}
