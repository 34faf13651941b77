// The parts-library file rules on text alone: line kinds, cuts, the reading pass of the import and the update,
// the attribute scan and the line reader.

#include "libimport/librarylines.h"
#include "libimport/libraryreader.h"
#include "scripteddialogs.h"

#include <QBuffer>
#include <gtest/gtest.h>

using namespace hexlet;
using namespace hexlet::test;

namespace {

// Every string gets a line end, the last one too, so n strings make n lines. An empty list still
// gives one CR LF, which is a file with one empty line and not an empty file.
QByteArray crlf(const QStringList& lines) { return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(); }

// One row per part name: name|number|description|component|alternate|symbol|alternate|stem|attr=value;...
QString rowText(const LibraryDefinition& d, const PartHeader& p)
{
    // Keeps the order and the repeats of the definition's attributes, so a row also pins the order
    // in which the lines were taken.
    QStringList attributes;
    for (const auto& [name, value] : d.attributes)
        attributes << name + QLatin1Char('=') + value;
    // There are always nine fields and eight bars, and empty fields stay visible. A part C1 with
    // component CAP and nothing else gives "C1|||CAP|||||": three bars up to the component, five
    // after it.
    return QStringList{p.name,        p.number,           p.description,   d.component, d.componentAlternate,
                       d.symbol,      d.symbolAlternate,  d.stemName,      attributes.join(QLatin1Char(';'))}
        .join(QLatin1Char('|'));
}

// What remains of a pass once it is over. It holds its own values, because the buffer, the line
// reader and the pass itself are locals of readPass and end with it.
struct PassResult {
    PassEnd end;
    QStringList rows;
    qint64 linesRead;
    QString current;
    std::vector<qint64> headers;  // lines read at each header line
};

// Runs one complete pass over bytes in memory and collects a row for each header of each stored
// definition. By default it uses the import rules without the "?" replacement, so tests that name
// no rules see values as they stand in the file.
PassResult readPass(const QByteArray& bytes, const ReadingRules& rules = ReadingRules::forImport(false, QChar(' ')))
{
    QBuffer buffer;
    buffer.setData(bytes);
    // EXPECT and not ASSERT, because the fatal form returns without a value and so cannot be used
    // in a function that returns a result.
    EXPECT_TRUE(buffer.open(QIODevice::ReadOnly));
    LibraryLines lines(&buffer);
    ScriptedDialogs dialogs;
    ReadingPass pass(lines, rules, dialogs);
    PassResult r{};
    // The pass calls the first function once for each finished definition and the second at each
    // header line. A definition with two headers therefore arrives as one call and leaves as two
    // rows.
    r.end = pass.run(
        [&](const LibraryDefinition& d) {
            for (const PartHeader& p : d.parts)
                r.rows << rowText(d, p);
            // True tells the pass that the definition was stored and that it may go on; false
            // would end it with StoreFailed.
            return true;
        },
        [&](qint64 n) { r.headers.push_back(n); });
    // Taken after run() has returned, so on an early end these two tell how far the pass got and
    // which line stopped it.
    r.linesRead = pass.linesRead();
    r.current = pass.currentLine();
    // Holds for each test that goes through this helper, the ones whose pass fails included: a
    // line that cannot be cut or read is reported by the PassEnd value and not by a dialog.
    EXPECT_TRUE(dialogs.shown().empty());
    return r;
}

// For tests that think in lines. Every line gets CR LF here; tests about other line ends or
// character sets must hand over bytes instead.
PassResult readPass(const QStringList& lines, const ReadingRules& rules = ReadingRules::forImport(false, QChar(' ')))
{
    return readPass(crlf(lines), rules);
}

// Turns the end into text so that a failed comparison prints a word and not a number. A new
// PassEnd value needs its own case here: without one it would print as "?" and compare equal to
// any other value that has none.
const char* endName(PassEnd e)
{
    switch (e) {
    case PassEnd::EndOfFile: return "EndOfFile";
    case PassEnd::EndLine: return "EndLine";
    case PassEnd::LineLimit: return "LineLimit";
    case PassEnd::CannotCut: return "CannotCut";
    case PassEnd::PastEnd: return "PastEnd";
    case PassEnd::ReadFailed: return "ReadFailed";
    case PassEnd::StoreFailed: return "StoreFailed";
    }
    return "?";
}

}  // namespace

// The three line tests are checked side by side on the same text, because they must agree. ".END"
// may stand anywhere in a line and in any case, and it takes away the header meaning: ".ENDCAP"
// begins with a dot, yet it is a closing line and no header.
TEST(LibraryLineKinds, HeadersClosingLinesAndReservedKeywords)
{
    // The flags are in the order header, closing, reserved. A line such as "R1" or "*VAL 10k" has
    // all three false, which leaves it to the body rules.
    struct Case {
        const char* line;
        bool header, closing, reserved;
    } cases[] = {
        {".R100 (RES-100) ;Resistor 100R", true, false, false},
        {".END", false, true, false},
        {".end", false, true, false},
        {".ENDCAP", false, true, false},
        {".R1.End", false, true, false},
        {"  .END", false, true, false},
        {".", true, false, false},
        {"R1", false, false, false},
        {"*STM R", false, false, true},
        {"*stm R", false, false, true},
        {"*SYMBOL x", false, false, true},
        {"*REM note", false, false, true},
        {"*Pnm 1", false, false, true},
        // NPV (pin names not visible) is a flag keyword that stands alone, like NGS.
        {"*NPV", false, false, true},
        {"*npv", false, false, true},
        {"*NGS", false, false, true},
        {"*VAL 10k", false, false, false},
        {"*ST", false, false, false},
        {"@STM(1)", false, false, false},
    };
    for (const Case& c : cases) {
        const QString line = QString::fromLatin1(c.line);
        // All three are asked for every row, so a line that wrongly gains a second meaning fails
        // as well as one that loses its own.
        EXPECT_EQ(isPartHeaderLine(line), c.header) << c.line;
        EXPECT_EQ(holdsEnd(line), c.closing) << c.line;
        EXPECT_EQ(isReservedKeywordLine(line), c.reserved) << c.line;
    }
}

// The description starts after the first ";", even one inside the brackets: ".R1 (N1;x) y" gives
// the description "x) y" and, as no ")" is left before the ";", an empty number. An unclosed "("
// also gives an empty number and is no failure.
TEST(LibraryCuts, HeaderLines)
{
    struct Case {
        const char* line;
        bool ok;
        // The two descriptions differ only where the line has no ";": the import leaves the text
        // empty, the update gives one space. ".R1;" has a ";" with nothing after it and is empty
        // for both.
        const char *name, *number, *importDescription, *updateDescription;
    } cases[] = {
        {".R100 (RES-100) ;Resistor 100R", true, "R100", "RES-100", "Resistor 100R", "Resistor 100R"},
        {".R100;see (note)", true, "R100", "", "see (note)", "see (note)"},
        {".R100", true, "R100", "", "", " "},
        {".R100 (RES-100)", true, "R100", "RES-100", "", " "},
        // Trimming strips only trailing spaces and commas.
        {". R1 ,, (N1 ) ; desc, ", true, " R1", "N1", " desc", " desc"},
        {".\"Q1\" old name (N)", true, "Q1", "N", "", " "},
        {".R1 (N1;x) y", true, "R1", "", "x) y", "x) y"},
        {".R1;", true, "R1", "", "", ""},
        {".(N)", true, "", "N", "", " "},
        {".R1 (open", true, "R1", "", "", " "},
        // The ")" that counts stands before the "(": a negative length.
        {".R1 ) (N", false, "", "", "", ""},
    };
    for (const Case& c : cases) {
        // A new cutter and new headers for each row, so that nothing left by one line can make the
        // next one pass.
        ScriptedDialogs dialogs;
        LineCutter cut(dialogs);
        PartHeader importCut;
        PartHeader updateCut;
        // The flag chooses between the import (false) and the update (true). Both must accept or
        // reject the same lines; only the description may depend on it.
        EXPECT_EQ(cut.header(QString::fromLatin1(c.line), false, importCut), c.ok) << c.line;
        EXPECT_EQ(cut.header(QString::fromLatin1(c.line), true, updateCut), c.ok) << c.line;
        // After a refused cut the fields are not looked at, so a caller must not rely on what they
        // hold then.
        if (!c.ok)
            continue;
        EXPECT_EQ(importCut.name, QLatin1String(c.name)) << c.line;
        EXPECT_EQ(importCut.number, QLatin1String(c.number)) << c.line;
        EXPECT_EQ(importCut.description, QLatin1String(c.importDescription)) << c.line;
        EXPECT_EQ(updateCut.description, QLatin1String(c.updateDescription)) << c.line;
    }
}

// Most of these cuts go by position and not by matching pairs. In "CAP0805 (CAP0603)" the last
// character is dropped as the bracket; in "CAP0805 , (ALT) " the last character is the space, so
// the ")" stays and the alternate is "ALT)".
TEST(LibraryCuts, ComponentSymbolStemAndAttributeLines)
{
    // Chooses the LineCutter method for a row. The text alone does not decide it here, so a row
    // can also give a method a line at the edge of its rules.
    enum Kind { NameAlt, Stem, Quoted, Keyword, Bracket };
    struct Case {
        Kind kind;
        const char* line;
        bool ok;
        // For a keyword line the value begins after the first space, even when that space follows
        // the "*" directly: "* Tol 5" gives the name " Tol" and the value "Tol 5". In a quoted
        // name the invalid characters are replaced only if it holds a space: "Rated V.max" becomes
        // "Rated_V_max", while "V.max/min" stays.
        const char *first, *second;  // name and alternate, stem, or attribute name and value
    } cases[] = {
        {NameAlt, "CAP0805 (CAP0603)", true, "CAP0805", "CAP0603"},
        {NameAlt, "CAP0805", true, "CAP0805", ""},
        {NameAlt, "CAP0805 , (ALT) ", true, "CAP0805", "ALT)"},
        {NameAlt, "CAP0805()", true, "CAP0805", ""},
        {NameAlt, "", true, "", ""},
        {NameAlt, "CAP0805 (", false, "", ""},
        {Stem, "*STM R", true, "R", ""},
        {Stem, "*STM ", true, "", ""},
        {Stem, "*STMxRN", true, "RN", ""},
        {Stem, "*STM", false, "", ""},
        {Quoted, "*\"Max Voltage\" 50V", true, "Max_Voltage", "50V"},
        {Quoted, "*\"Rated V.max\" 6V3", true, "Rated_V_max", "6V3"},
        {Quoted, "*\"V.max/min\" 6", true, "V.max/min", "6"},
        {Quoted, "*\"Tol\"", true, "Tol", ""},
        {Quoted, "*\"Tol\"x5%", true, "Tol", "5%"},
        {Quoted, "*\"Tol 5%", false, "", ""},
        {Keyword, "*VAL 10k", true, "VAL", "10k"},
        {Keyword, "*Tol 5 %", true, "Tol", "5 %"},
        {Keyword, "* Tol 5", true, " Tol", "Tol 5"},
        {Keyword, "*Tol ", true, "Tol", ""},
        {Keyword, "*Tol", false, "", ""},
        {Bracket, "@Tolerance (5%)", true, "Tolerance", "5%"},
        {Bracket, "%Tolerance(5%)", true, "Tolerance", "5%"},
        {Bracket, "~Power ,(0.25W) ", true, "Power", "0.25W)"},
        {Bracket, "$Pins()", true, "Pins", ""},
        // A "!" right after the kind character marks a read-only attribute; it is no part of the name.
        {Bracket, "$!Tolerance (5%)", true, "Tolerance", "5%"},
        {Bracket, "@!Tol(1%)", true, "Tol", "1%"},
        {Bracket, "~!Power ,(0.25W)", true, "Power", "0.25W"},
        {Bracket, "%!!Pins(2)", true, "!Pins", "2"},
        {Bracket, "@Tol!(1%)", true, "Tol!", "1%"},
        {Bracket, "@!(1%)", true, "", "1%"},
        {Bracket, "@!Tol", false, "", ""},
        {Keyword, "*!Tol 5", true, "!Tol", "5"},
        {Bracket, "@Tolerance 5%", false, "", ""},
        {Bracket, "@Tolerance(", false, "", ""},
    };
    for (const Case& c : cases) {
        ScriptedDialogs dialogs;
        LineCutter cut(dialogs);
        const QString line = QString::fromLatin1(c.line);
        QString first;
        QString second;
        bool ok = false;
        switch (c.kind) {
        case NameAlt: ok = cut.nameAndAlternate(line, first, second); break;
        // A stem has no second part, so second keeps its empty start value and still matches the
        // "" of the row. One character after "*STM" is passed over whatever it is: "*STMxRN" gives
        // "RN", while "*STM" has none to pass over and fails.
        case Stem: ok = cut.stem(line, first); break;
        case Quoted: ok = cut.quotedAttribute(line, first, &second); break;
        case Keyword: ok = cut.keywordAttribute(line, first, &second); break;
        case Bracket: ok = cut.bracketAttribute(line, first, &second); break;
        }
        // Compared before the texts, so rows that must fail are checked too, though their texts
        // are not.
        EXPECT_EQ(ok, c.ok) << c.line;
        if (!ok)
            continue;
        EXPECT_EQ(first, QLatin1String(c.first)) << c.line;
        EXPECT_EQ(second, QLatin1String(c.second)) << c.line;
    }
}

// Space, backslash, slash and dot each become one "_" in place, and an "_" already there stays:
// eleven characters go in and eleven come out.
TEST(LibraryCuts, ReplaceInvalidCharsKeepsTheLength)
{
    QString name = QStringLiteral("a b\\c/d.e_f");
    ReplaceInvalidChars(name);
    EXPECT_EQ(name, QStringLiteral("a_b_c_d_e_f"));
}

// Here the cuts are joined into whole definitions. Each case gives the lines, how the pass must
// end and every row it must have stored by then, so a definition lost or stored twice shows up as
// a different list.
TEST(ReadingPass, Definitions)
{
    struct Case {
        const char* what;
        QStringList lines;
        // EndOfFile and PastEnd tell a file that ends between definitions from one that ends
        // inside one. With PastEnd the unfinished definition is dropped: ".R1", "RES", ".R2",
        // "RES2", "*VAL 1" stores R1 alone, since the header of R2 finished R1 and nothing
        // finished R2.
        PassEnd end;
        QStringList rows;
    } cases[] = {
        {"two header lines share one component and body",
         {".R1 (N1) ;First", ".R2 (N2) ;Second", "RES0805 (RES0603)", "*STM R", "RESISTOR (RES_ALT)", "*VAL 10k",
          "@Tol(5%)", ".END"},
         PassEnd::EndOfFile,
         {"R1|N1|First|RES0805|RES0603|RESISTOR|RES_ALT|R|VAL=10k;Tol=5%",
          "R2|N2|Second|RES0805|RES0603|RESISTOR|RES_ALT|R|VAL=10k;Tol=5%"}},
        {"lines before the first header are ignored",
         {"Cadstar library", "*VAL 1", "@A(1)", ".C1", "CAP", ".END"}, PassEnd::EndOfFile, {"C1|||CAP|||||"}},
        {"a header holding .END is not a header: its whole definition is skipped",
         {".ENDCAP", "CAPFOOT", "CAP", "*VAL 1", ".R1.END", "RES", ".C1", "CAP0805", "CAPSYM", ".END"},
         PassEnd::EndOfFile, {"C1|||CAP0805||CAPSYM|||"}},
        {"a header on the last line is ignored", {".R1", "RES", ".END", ".R2"}, PassEnd::EndOfFile,
         {"R1|||RES|||||"}},
        {"symbol and stem do not carry over to the next definition",
         {".R1", "RES", "*STM R", "RSYM", ".C1", "CAP", ".END"}, PassEnd::EndOfFile,
         {"R1|||RES||RSYM||R|", "C1|||CAP|||||"}},
        {"only the first letter line is the symbol; a second is skipped",
         {".R1", "RES", "\"RSYM\" (ALT)", "OTHER (X)", "123", "", "   ", ".END"}, PassEnd::EndOfFile,
         {"R1|||RES||RSYM|ALT||"}},
        {"the line after the headers is the component whatever it holds",
         {".R1", "*STM R", "@Tol(1%)", ".END"}, PassEnd::EndOfFile, {"R1|||*STM R|||||Tol=1%"}},
        {"one cycle takes a * line, a @ line, a % line and the symbol in turn",
         {".R1", "RES", "*A 1", "@B(2)", "%C(3)", "SYM", "$D(4)", "~E(5)", "*STM Q", ".END"}, PassEnd::EndOfFile,
         {"R1|||RES||SYM||Q|A=1;B=2;C=3;D=4;E=5"}},
        {"ignored keyword lines give nothing; VAL is an ordinary attribute",
         {".R1", "RES", "*SYM X", "*EXT 1", "*int 2", "*EQU 3", "*DFN 4", "*MXP 5", "*NGS 6", "*PNM 7", "*REM 8",
          "*VAL 10k", ".END"},
         PassEnd::EndOfFile, {"R1|||RES|||||VAL=10k"}},
        {"flag keywords that stand alone give nothing",
         {".R1", "RES", "*NPV", "*NGS", "*VAL 10k", ".END"}, PassEnd::EndOfFile, {"R1|||RES|||||VAL=10k"}},
        {"read-only marks are left out of the names of every bracket kind",
         {".R1", "RES", "$!Tolerance (5%)", "@!A(1)", "~!B(2)", "%!C(3)", "@D!(4)", ".END"}, PassEnd::EndOfFile,
         {"R1|||RES|||||Tolerance=5%;A=1;B=2;C=3;D!=4"}},
        {"a quoted name with a space", {".R1", "RES", "*\"Max Voltage\" 50V", ".END"}, PassEnd::EndOfFile,
         {"R1|||RES|||||Max_Voltage=50V"}},
        {"the same line twice in a row: the second is skipped",
         {".R1", "RES", "*VAL 10k", "*VAL 10k", "*VAL 22k", ".END"}, PassEnd::EndOfFile,
         {"R1|||RES|||||VAL=10k;VAL=22k"}},
        {"a closing line in the middle is skipped; later definitions are read",
         {".R1", "RES", ".END", "between", ".R2", "RES2", ".END"}, PassEnd::EndOfFile,
         {"R1|||RES|||||", "R2|||RES2|||||"}},
        {"a header ends the body and starts the next definition", {".R1", "RES", ".R2", "RES2", ".END"},
         PassEnd::EndOfFile, {"R1|||RES|||||", "R2|||RES2|||||"}},
        {"a header line ending the file's last body stores that definition", {".R1", "RES", "SYM", ".R2"},
         PassEnd::EndOfFile, {"R1|||RES||SYM|||"}},
        {"the same part name in two definitions gives two rows", {".R1", "A", ".R1", "B", ".END"},
         PassEnd::EndOfFile, {"R1|||A|||||", "R1|||B|||||"}},
        {"the file ends inside the last definition", {".R1", "RES", ".R2", "RES2", "*VAL 1"}, PassEnd::PastEnd,
         {"R1|||RES|||||"}},
        {"the file ends after a component line", {".R1", "RES"}, PassEnd::PastEnd, {}},
        {"the file ends inside a header group", {".R1", ".R2"}, PassEnd::PastEnd, {}},
        {"a skipped body line holding .END ends the import at once", {".R1", "RES", ".R2", "RES2", "  .END", ".R3", "X", ".END"},
         PassEnd::EndLine, {"R1|||RES|||||"}},
        {"an empty file", {}, PassEnd::EndOfFile, {}},
    };
    for (const Case& c : cases) {
        // The empty case has to bypass crlf(), which would turn an empty list into one empty line.
        const PassResult r = c.lines.isEmpty() ? readPass(QByteArray()) : readPass(c.lines);
        EXPECT_STREQ(endName(r.end), endName(c.end)) << c.what;
        // Rows are compared for early ends too: what was stored before the pass stopped remains.
        EXPECT_EQ(r.rows, c.rows) << c.what;
    }
}

// A line that cannot be cut ends the whole pass and not just its definition. R1 stands first in
// each file to show that a definition finished before the bad line is still handed over.
TEST(ReadingPass, LinesThatCannotBeCutStopThePass)
{
    const char* bad[] = {".R9 ) (N", "RES9 (", "*STM", "*Tol", "*\"Tol 5", "@Tol 5", "@Tol(", "%Tol", "SYM ("};
    for (const char* line : bad) {
        // The base file: a good definition, then the header and component lines of a second one.
        // The bad line has to land where the pass expects its kind, or another rule would read it.
        QStringList lines{".R1", "RES", ".R9", "RES9"};
        // A bad header takes the place of ".R9" and a bad component the place of "RES9", which
        // must follow the header directly. The rest go into the body; "SYM (" there is cut as the
        // symbol line.
        if (QByteArray(line).startsWith('.'))
            lines[2] = QString::fromLatin1(line);
        else if (QByteArray(line) == "RES9 (")
            lines[3] = QString::fromLatin1(line);
        else
            lines << QString::fromLatin1(line);
        lines << QStringLiteral(".END");
        const PassResult r = readPass(lines);
        EXPECT_STREQ(endName(r.end), "CannotCut") << line;
        EXPECT_EQ(r.rows, QStringList{QStringLiteral("R1|||RES|||||")}) << line;
        // The pass must stop on the bad line itself, so the current line is the one to show to a
        // user.
        EXPECT_EQ(r.current, QString::fromLatin1(line)) << line;
    }
}

// The same lines under each set of rules. Only the first "?" of a value is replaced, and only on
// "*VAL" and "*VALUE" lines: "10?F?" becomes "10 F?", while "*Tol 5?" and "@VAL(2?)" keep theirs.
TEST(ReadingPass, ImportAndUpdateRulesDiffer)
{
    const QStringList lines{".C1 (N1)", "CAP", "*VAL 10?F?", "*VALUE 1?", "*Tol 5?", "@VAL(2?)", ".END"};
    struct Case {
        const char* what;
        // The flag switches the replacement on and the character is what is put in. With the flag
        // off the character has no effect, which is why the third case passes "_" and expects
        // every "?" to stay.
        ReadingRules rules;
        const char* row;
    } cases[] = {
        {"import, replace by space", ReadingRules::forImport(true, QChar(' ')),
         "C1|N1||CAP|||||VAL=10 F?;VALUE=1 ;Tol=5?;VAL=2?"},
        {"import, replace by underscore", ReadingRules::forImport(true, QChar('_')),
         "C1|N1||CAP|||||VAL=10_F?;VALUE=1_;Tol=5?;VAL=2?"},
        {"import, box not ticked", ReadingRules::forImport(false, QChar('_')),
         "C1|N1||CAP|||||VAL=10?F?;VALUE=1?;Tol=5?;VAL=2?"},
        {"update: no replacement, description a space", ReadingRules::forUpdate(),
         "C1|N1| |CAP|||||VAL=10?F?;VALUE=1?;Tol=5?;VAL=2?"},
    };
    for (const Case& c : cases) {
        const PassResult r = readPass(lines, c.rules);
        EXPECT_EQ(r.end, PassEnd::EndOfFile) << c.what;
        EXPECT_EQ(r.rows, QStringList{QString::fromLatin1(c.row)}) << c.what;
    }

    // A skipped body line holding .END is skipped like any other by the update.
    const QStringList indented{".R1", "RES", ".R2", "RES2", "  .END", ".R3", "X", ".END"};
    const PassResult update = readPass(indented, ReadingRules::forUpdate());
    EXPECT_EQ(update.end, PassEnd::EndOfFile);
    // R1, R2 and R3 are all stored. The import rules end the same lines at "  .END" with R1 alone,
    // as R2 was not finished there.
    EXPECT_EQ(update.rows.size(), 3);
}

TEST(ReadingPass, TheImportStopsAtASkippedLineAfter99000Lines)
{
    // Definitions of 4 lines in which no body line is skipped, then one with a skipped line.
    const auto file = [](int definitions, bool skipAtEnd) {
        QByteArray bytes;
        for (int i = 0; i < definitions; ++i)
            bytes += ".R" + QByteArray::number(i) + "\r\nRES\r\n*VAL 1\r\nSYM\r\n";
        if (skipAtEnd)
            bytes += ".X\r\nRES\r\n123\r\n";
        bytes += ".END\r\n";
        return bytes;
    };
    // Far beyond 99,000 lines, yet the pass reads it to the end: the limit is looked at only when
    // a body line is skipped.
    const QByteArray noSkip = file(30000, false);  // 120,001 lines
    EXPECT_EQ(readPass(noSkip).end, PassEnd::EndOfFile);
    EXPECT_EQ(readPass(noSkip).rows.size(), 30000);

    const PassResult limited = readPass(file(30000, true));
    EXPECT_EQ(limited.end, PassEnd::LineLimit);
    // The definition of ".X" is not among the rows: the pass stopped inside its body.
    EXPECT_EQ(limited.rows.size(), 30000);
    EXPECT_EQ(limited.current, QStringLiteral("123"));
    // 30,000 definitions of 4 lines are 120,000, then ".X", "RES" and "123"; the line that stopped
    // the pass is counted.
    EXPECT_EQ(limited.linesRead, 120003);
    // The update has no such limit and reads the same file to its end.
    EXPECT_EQ(readPass(file(30000, true), ReadingRules::forUpdate()).end, PassEnd::EndOfFile);

    // Below the limit a skipped line is only skipped.
    const PassResult small = readPass(file(24000, true));
    EXPECT_EQ(small.end, PassEnd::EndOfFile);
    EXPECT_EQ(small.rows.size(), 24001);
}

TEST(ReadingPass, ProgressIsReportedAtEveryHeaderLine)
{
    const PassResult r = readPass(QStringList{"title", ".R1", ".R2", "RES", ".END", ".C1", "CAP", ".END"});
    EXPECT_EQ(r.headers, (std::vector<qint64>{2, 3, 6}));
    EXPECT_EQ(r.linesRead, 8);
}

// Sets up the pass by hand because the store function in readPass never refuses. It also leaves
// out the progress function, which run() does not require.
TEST(ReadingPass, AStoreThatFailsEndsThePass)
{
    QBuffer buffer;
    buffer.setData(crlf({".R1", "RES", ".R2", "RES", ".END"}));
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    LibraryLines lines(&buffer);
    ScriptedDialogs dialogs;
    ReadingPass pass(lines, ReadingRules::forUpdate(), dialogs);
    int stored = 0;
    // The first call raises stored to 1, and 1 < 1 is false, so the very first definition is
    // refused.
    EXPECT_EQ(pass.run([&](const LibraryDefinition&) { return ++stored < 1; }), PassEnd::StoreFailed);
    // One call and no more: after a refusal the pass must not offer the second definition.
    EXPECT_EQ(stored, 1);
    // A definition is handed over when the line after its body has been read, so the current line
    // is already the next header and not a line of the refused definition.
    EXPECT_EQ(pass.currentLine(), QStringLiteral(".R2"));
}

// The same four lines in three spellings must give the same row. The micro sign is two bytes in
// UTF-8 and the single byte B5 in Windows-1252; that byte alone is not valid UTF-8, which is how
// the two can be told apart.
TEST(ReadingPass, LineEndsAndCharacterSets)
{
    const QByteArray crOnly = ".R1 ;Widerstand \xC2\xB5W\rRES\r*VAL 10k\r.END\r";
    const QByteArray lfOnly = ".R1 ;Widerstand \xC2\xB5W\nRES\n*VAL 10k\n.END";
    const QByteArray mixed = ".R1 ;Widerstand \xB5W\r\nRES\n*VAL 10k\r.END\r\n";  // Windows-1252
    for (const QByteArray& bytes : {crOnly, lfOnly, mixed}) {
        const PassResult r = readPass(bytes);
        EXPECT_EQ(r.end, PassEnd::EndOfFile);
        EXPECT_EQ(r.rows, QStringList{QString::fromUtf8("R1||Widerstand \xC2\xB5W|RES|||||VAL=10k")});
        // Four for all three, whether or not the last line has a line end: a final line end does
        // not open a fifth, empty line.
        EXPECT_EQ(r.linesRead, 4);
    }
}

// Names are compared without regard to case and kept as first written: "~TOL(1%)", "$!Tol(2%)" and
// "*val 22k" add nothing after "Tol" and "VAL". "Rating" and "Rating!" are two names, because only
// a "!" directly after the kind character is left out.
TEST(AttributeScan, NamesInTheOrderFirstMet)
{
    const QStringList lines{
        "*VAL 10k",          "@Tol(5%)",          "~TOL(1%)",  "*\"Rated V.max\" 6V3", "*\"V.max\" 6",
        "*STM R",            "*SYM X",            "*rem y",    "%Power(0.25W)",        "$Pins(2)",
        "*Tolerance 5",      ".R1 ;@Tol(x)",      "plain",     "",                     "*val 22k",
        "*NPV",              "$!Tol(2%)",         "@!Rating(1W)", "~Rating!(2W)",      ".END",
    };
    QBuffer buffer;
    buffer.setData(crlf(lines));
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    LibraryLines reader(&buffer);
    ScriptedDialogs dialogs;
    const AttributeScan scan = scanAttributes(reader, dialogs);
    EXPECT_EQ(scan.result, AttributeScan::Result::Done);
    // Counts every line, also the ones that give no name: the header, the plain and empty lines,
    // the reserved keywords and the closing line.
    EXPECT_EQ(scan.lineCount, 20);
    EXPECT_EQ(scan.names,
              (QStringList{"VAL", "Tol", "Rated_V_max", "V.max", "Power", "Pins", "Tolerance", "Rating", "Rating!"}));
    EXPECT_EQ(scan.lastLine, QStringLiteral(".END"));
}

// Refused and Failed are different ends. A bracket name equal to a standard field is refused and
// reported without its "!" mark: "$!Status(1)" gives "Status". A line whose name cannot be cut,
// such as "@Tol 5" with no "(", fails and leaves the refused name empty.
TEST(AttributeScan, RefusalsAndFailures)
{
    struct Case {
        const char* line;
        AttributeScan::Result result;
        const char* refused;
    } cases[] = {
        {"@Description(x)", AttributeScan::Result::Refused, "Description"},
        {"$status(1)", AttributeScan::Result::Refused, "status"},
        {"~Part_Name (x)", AttributeScan::Result::Refused, "Part_Name"},
        {"$!Status(1)", AttributeScan::Result::Refused, "Status"},
        {"*NPV", AttributeScan::Result::Done, ""},
        // Quoted and "*" names are not compared with the standard fields.
        {"*Notes x", AttributeScan::Result::Done, ""},
        {"*\"Comp\" x", AttributeScan::Result::Done, ""},
        {"@Tol 5", AttributeScan::Result::Failed, ""},
        {"*Tol", AttributeScan::Result::Failed, ""},
        {"*\"Tol 5", AttributeScan::Result::Failed, ""},
        // The scan does not cut values: a bracket line ending in "(" passes it.
        {"@Tol(", AttributeScan::Result::Done, ""},
    };
    for (const Case& c : cases) {
        QBuffer buffer;
        // The line under test stands in the middle with another attribute after it, so a scan that
        // wrongly read on would end with a different last line.
        buffer.setData(crlf({".R1", "RES", QString::fromLatin1(c.line), "*After 1", ".END"}));
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        LibraryLines reader(&buffer);
        ScriptedDialogs dialogs;
        const AttributeScan scan = scanAttributes(reader, dialogs);
        EXPECT_EQ(scan.result, c.result) << c.line;
        EXPECT_EQ(scan.refusedName, QLatin1String(c.refused)) << c.line;
        // A scan that is done ends on ".END" instead, so the comparison makes sense only for the
        // two early ends.
        if (c.result != AttributeScan::Result::Done) {
            EXPECT_EQ(scan.lastLine, QString::fromLatin1(c.line)) << c.line;
        }
    }
}

TEST(AttributeScan, StopsAtTheFirstNameBeyondItsLimit)
{
    // Names met again, in any case, do not count; the scan reads no further than the name that is one too many.
    const QStringList lines{".R1", "RES", "*A 1", "@b(2)", "*a 3", "~C(4)", "$!B(5)", "%D(6)", "*E 7", ".END"};
    QBuffer buffer;
    buffer.setData(crlf(lines));
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    LibraryLines reader(&buffer);
    ScriptedDialogs dialogs;
    // The limit is 3. A, b and C fill it; "*a 3" and "$!B(5)" are repeats and cost nothing; D
    // would be the fourth.
    const AttributeScan scan = scanAttributes(reader, dialogs, 3);
    EXPECT_EQ(scan.result, AttributeScan::Result::TooManyNames);
    // The name that goes over the limit is not added, so the list never grows past it.
    EXPECT_EQ(scan.names, (QStringList{"A", "b", "C"}));
    EXPECT_EQ(scan.lastLine, QStringLiteral("%D(6)"));
    // "%D(6)" is the eighth line, and "*E 7" after it is not read.
    EXPECT_EQ(scan.lineCount, 8);

    // Exactly as many names as the limit: the whole file is read.
    QBuffer again;
    // The first seven lines end with the repeat "$!B(5)", just before D. Three names with a limit
    // of 3 is therefore still Done.
    again.setData(crlf(lines.mid(0, 7)));
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    LibraryLines all(&again);
    const AttributeScan full = scanAttributes(all, dialogs, 3);
    EXPECT_EQ(full.result, AttributeScan::Result::Done);
    EXPECT_EQ(full.lineCount, 7);
}

TEST(LibraryLines, LineEndsAcrossTheReadBuffer)
{
    // Lines whose CR LF falls on every position around the reader's 256 KiB chunks.
    QByteArray bytes;
    QStringList expected;
    int n = 0;
    // 600 KiB is more than two chunks of 256 KiB, so the lines cross at least two chunk borders.
    while (bytes.size() < 600 * 1024) {
        // Lengths run from 1 to 3001 and jump about: 1, then 1918, then 834. No line is empty, so
        // a CR used as a line end is always followed by a letter and cannot join with an LF. The
        // changing letter shows lines that were merged or swapped.
        const QByteArray line = QByteArray(1 + (n * 7919) % 3001, char('a' + n % 26));
        // The three line ends take turns: CR LF, then CR, then LF.
        bytes += line + (n % 3 == 0 ? "\r\n" : n % 3 == 1 ? "\r" : "\n");
        expected << QString::fromLatin1(line);
        ++n;
    }
    // No line end after it, so the reader must also give out what is left when the data runs out.
    bytes += "last";
    expected << QStringLiteral("last");
    QBuffer buffer;
    buffer.setData(bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    LibraryLines lines(&buffer);
    QStringList got;
    QString line;
    while (!lines.atEnd()) {
        // While atEnd() is false, next() must succeed; a reader that promised a line and had none
        // would fail here.
        ASSERT_TRUE(lines.next(line));
        got << line;
    }
    EXPECT_FALSE(lines.next(line));
    // next() returns false both at the end and on an error; failed() is what tells them apart.
    EXPECT_FALSE(lines.failed());
    EXPECT_EQ(got.size(), expected.size());
    EXPECT_EQ(got, expected);
    EXPECT_EQ(lines.count(), expected.size());
}

// Only CR followed by LF counts as one line end. CR CR and LF CR are two, so "a\n\rb" has an empty
// line in the middle. A line end closes the line before it and opens none: "a\r\n" is one line,
// and a file without bytes has none.
TEST(LibraryLines, EmptyLinesAndTheFinalLineEnd)
{
    struct Case {
        QByteArray bytes;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"\r\n", {""}},
        {"a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a\r\rb", {"a", "", "b"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\n", {"a"}},
    };
    for (const Case& c : cases) {
        QBuffer buffer;
        buffer.setData(c.bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        LibraryLines lines(&buffer);
        QStringList got;
        QString line;
        // Loops on next() alone, the other way to read a file; atEnd() must then agree that
        // nothing is left.
        while (lines.next(line))
            got << line;
        EXPECT_EQ(got, c.lines) << c.bytes.toStdString();
        EXPECT_TRUE(lines.atEnd());
    }
}

TEST(LibraryLines, AnEnormousLineIsAReadFailure)
{
    QByteArray bytes = ".R1\r\nRES\r\n";
    // Ten bytes over the largest length, after two ordinary lines, which must still be given out.
    bytes += QByteArray(LibraryLines::kMaxLineBytes + 10, '\x01');
    bytes += "\r\n.END\r\n";
    QBuffer buffer;
    buffer.setData(bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    LibraryLines lines(&buffer);
    QString line;
    EXPECT_TRUE(lines.next(line));
    EXPECT_TRUE(lines.next(line));
    EXPECT_FALSE(lines.next(line));
    EXPECT_TRUE(lines.failed());
    // After a failure atEnd() is true as well, so a loop that asks only atEnd() stops instead of
    // spinning on the same line.
    EXPECT_TRUE(lines.atEnd());

    // The reading pass reports it rather than reading on.
    EXPECT_EQ(readPass(bytes).end, PassEnd::ReadFailed);
    // A line of exactly the largest length is read.
    QByteArray longest = ".R1\r\nRES\r\n*Tol " + QByteArray(LibraryLines::kMaxLineBytes - 5, 'x') + "\r\n.END\r\n";
    const PassResult r = readPass(longest);
    EXPECT_EQ(r.end, PassEnd::EndOfFile);
    ASSERT_EQ(r.rows.size(), 1);
}

TEST(AttributeScan, LinesOutsideAsciiAndTheLastLineAcrossTheReadBuffer)
{
    // The scan decodes only the lines that can give a name; a line whose bytes begin outside ASCII is decoded
    // first (a UTF-8 line's byte order mark is no part of it), and the line read last is reported whole even
    // when the file's end lies beyond the reader's first chunk.
    QByteArray bytes = crlf({".R1", "RES"});
    bytes += "\xEF\xBB\xBF@Tol(5%)\r\n";      // UTF-8 with a byte order mark
    bytes += "*\xC2\xB5V 3\r\n";              // UTF-8 name
    // The literal is split because a hex escape takes in every hex digit that follows; written in
    // one piece, the "A" would become part of the number.
    bytes += "*\xB5" "A 3\r\n";               // Windows-1252 name
    bytes += "*ST\xC2\xB5 1\r\n";             // no reserved keyword
    bytes += "\xB5" "plain\r\n";
    // Longer than one 256 KiB chunk, so the lines after it are not in the first chunk.
    bytes += QByteArray(300 * 1024, 'x') + "\r\n";
    bytes += "*STM R\r\n.END";
    QBuffer buffer;
    buffer.setData(bytes);
    ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
    LibraryLines reader(&buffer);
    ScriptedDialogs dialogs;
    const AttributeScan scan = scanAttributes(reader, dialogs);
    EXPECT_EQ(scan.result, AttributeScan::Result::Done);
    EXPECT_EQ(scan.names, (QStringList{"Tol", QString::fromUtf8("\xC2\xB5V"), QString::fromUtf8("\xC2\xB5" "A"),
                                       QString::fromUtf8("ST\xC2\xB5")}));
    // Two lines from crlf() and eight added below it; the last has no line end and still counts.
    EXPECT_EQ(scan.lineCount, 10);
    EXPECT_EQ(scan.lastLine, QStringLiteral(".END"));

    // A file whose last line runs over the reader's chunk ends with that line as the last one read.
    QBuffer longLast;
    // Plain letters give no name, but the line must still come back complete as the last line, all
    // 300 KiB of it, though no single chunk holds it.
    const QByteArray tail = QByteArray(300 * 1024, 'y');
    longLast.setData(crlf({".R1", "RES", "*A 1"}) + tail);
    ASSERT_TRUE(longLast.open(QIODevice::ReadOnly));
    LibraryLines again(&longLast);
    const AttributeScan second = scanAttributes(again, dialogs);
    EXPECT_EQ(second.names, QStringList{"A"});
    EXPECT_EQ(second.lastLine, QString::fromLatin1(tail));
}

TEST(AttributeScan, NamesOfAsciiLinesWithBytesBeyondAsciiAfterThem)
{
    // Lines whose names are ASCII give the same names whatever their values hold (UTF-8 or Windows-1252), and
    // names that trimming, the "_" rule or case folding change come out as the text rules make them.
    struct Case {
        // Each list is placed between ".R1", "RES" and ".END", so a case holds only the lines that
        // matter to it.
        std::vector<QByteArray> lines;
        QStringList names;
    } cases[] = {
        {{"@Tol(5\xB5)", "~Power(0.25\xC2\xB5W)", "*Temp -40\xB0", "*\"Max V\" 5\xC2\xB5V"},
         {"Tol", "Power", "Temp", "Max_V"}},
        {{"@Tol ,(x)", "%\"Size\"(y)", "$!Rating (1W)", "@!Pins(2)"}, {"Tol", "Size", "Rating", "Pins"}},
        // Met again exactly, in another case, or written the other way: one name, as first written.
        {{"*\"Max V\" 1", "*Max_V 2", "*max_v 3", "@MAX_V(4)", "*A 1", "*B 2", "*A 3", "*b 4", "*\"Max V\" 5"},
         {"Max_V", "A", "B"}},
        // A name outside ASCII after ASCII ones, and ASCII ones after it.
        {{"*A 1", "@T\xC2\xB5(x)", "*A 2", "@T\xB5" "x(y)", "*B\xC2\xB5 1", "*A 3"},
         {"A", QString::fromUtf8("T\xC2\xB5"), QString::fromUtf8("T\xC2\xB5x"), QString::fromUtf8("B\xC2\xB5")}},
    };
    for (const Case& c : cases) {
        QByteArray bytes = crlf({".R1", "RES"});
        for (const QByteArray& line : c.lines)
            bytes += line + "\r\n";
        bytes += ".END\r\n";
        QBuffer buffer;
        buffer.setData(bytes);
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        LibraryLines reader(&buffer);
        ScriptedDialogs dialogs;
        const AttributeScan scan = scanAttributes(reader, dialogs);
        EXPECT_EQ(scan.result, AttributeScan::Result::Done) << c.lines.front().toStdString();
        EXPECT_EQ(scan.names, c.names) << c.lines.front().toStdString();
        // The three extra lines are the header, the component and the closing line.
        EXPECT_EQ(scan.lineCount, qint64(c.lines.size()) + 3);
    }
}

// Guards the order of two checks. "*Comp x" puts Comp among the names already met; if a known name
// were passed over before the comparison with the standard fields, "@Comp(y)" would count as a
// mere repeat and get through.
TEST(AttributeScan, AStandardNameMetFirstOnAStarLineIsStillRefusedOnABracketLine)
{
    // "*" lines may name a standard field; a bracket line naming it later, in any case, is refused all the same.
    for (const char* bracket : {"@Comp(y)", "~COMP(y)", "$!comp (y)"}) {
        QBuffer buffer;
        // Comp and Tol come twice in turn before the bracket line, so the name is well known to
        // the scan by the time it matters.
        buffer.setData(crlf({".R1", "RES", "*Comp x", "*Tol 1", "*Comp z", "*Tol 2", QString::fromLatin1(bracket),
                             "*After 1", ".END"}));
        ASSERT_TRUE(buffer.open(QIODevice::ReadOnly));
        LibraryLines reader(&buffer);
        ScriptedDialogs dialogs;
        const AttributeScan scan = scanAttributes(reader, dialogs);
        EXPECT_EQ(scan.result, AttributeScan::Result::Refused) << bracket;
        // Compared without case, so the test does not fix which spelling is reported; the last
        // line below pins where the scan stopped.
        EXPECT_EQ(scan.refusedName.compare(QLatin1String("Comp"), Qt::CaseInsensitive), 0) << bracket;
        EXPECT_EQ(scan.lastLine, QString::fromLatin1(bracket));
    }
}
