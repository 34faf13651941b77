#include "libimport/libraryreader.h"

#include "database/librarytables.h"
#include "libimport/librarylines.h"
#include "shell/texthelpers.h"

#include <QSet>

#include <cstring>
#include <vector>

namespace hexlet {

namespace {

// A loop the compiler keeps as it is written: no vector code, no call of the library's copy in its place.
#if defined(__GNUC__) && !defined(__clang__)
#define HEXLET_ONE_AT_A_TIME __attribute__((optimize("no-tree-vectorize", "no-tree-loop-distribute-patterns")))
#else
#define HEXLET_ONE_AT_A_TIME
#endif

// Copies `text` into `out`, reusing the buffer of `out` when it holds it alone. One character at a time: the line
// was written a character at a time just before, and a wider read of characters still on their way to memory
// waits for them (a library copy reads 16 or 32 bytes at once), where these reads are served as they go.
HEXLET_ONE_AT_A_TIME void assign(QString& out, QStringView text)
{
    const qsizetype n = text.size();
    out.resize(n);
    char16_t* to = reinterpret_cast<char16_t*>(out.data());
    const char16_t* from = text.utf16();
    for (qsizetype i = 0; i < n; ++i)
        to[i] = from[i];
}

// The first position of `c` in `text` at or after `from`, or -1. A plain loop: library lines are short, and the
// library's vectorised search costs more than it saves on them.
inline qsizetype find(QStringView text, char16_t c, qsizetype from = 0)
{
    const char16_t* d = text.utf16();
    for (qsizetype i = from, n = text.size(); i < n; ++i)
        if (d[i] == c)
            return i;
    return -1;
}

inline char16_t upperAscii(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') ? char16_t(u - 32) : u;
}

inline bool startsWith(QStringView line, char16_t c) { return !line.isEmpty() && line.front().unicode() == c; }

// Characters 2 to 4 of the line, compared with a three-letter keyword ignoring case.
inline bool keywordIs(QStringView line, const char* word)
{
    return line.size() >= 4 && upperAscii(line[1]) == word[0] && upperAscii(line[2]) == word[1]
           && upperAscii(line[3]) == word[2];
}

inline bool isAsciiLetter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// Two lines equal ignoring case: letters A to Z by a plain loop, any other letter by the library's comparison.
inline bool sameLine(const QString& a, const QString& b)
{
    if (a.size() != b.size())
        return false;
    const QChar* x = a.constData();
    const QChar* y = b.constData();
    for (qsizetype i = 0, n = a.size(); i < n; ++i) {
        if (x[i] == y[i])
            continue;
        if (x[i].unicode() >= 0x80 || y[i].unicode() >= 0x80)
            return a.compare(b, Qt::CaseInsensitive) == 0;
        if (upperAscii(x[i]) != upperAscii(y[i]))
            return false;
    }
    return true;
}

inline bool isBracketLead(char16_t c) { return c == '@' || c == '~' || c == '%' || c == '$'; }

bool isStandardFieldName(const QString& name)
{
    static const QList<FieldDef> standard = standardLibraryFields();
    for (const FieldDef& f : standard)
        if (f.name.size() == name.size() && sameLine(f.name, name))
            return true;
    return false;
}

// The same test for a name of ASCII bytes, where ignoring case is ignoring the case of A to Z.
bool isStandardFieldName(QByteArrayView name)
{
    static const QList<FieldDef> standard = standardLibraryFields();
    for (const FieldDef& f : standard) {
        if (f.name.size() != name.size())
            continue;
        qsizetype i = 0;
        while (i < name.size() && upperAscii(f.name[i]) == upperAscii(QChar(char16_t(name[i]))))
            ++i;
        if (i == name.size())
            return true;
    }
    return false;
}

inline bool isAscii(char c) { return static_cast<unsigned char>(c) < 0x80; }

// The first position of `c` in `line` at or after `from` when every byte before it is ASCII; -1 when there is no
// `c` or a byte beyond ASCII comes first.
inline qsizetype findAfterAscii(QByteArrayView line, char c, qsizetype from)
{
    for (qsizetype i = from, n = line.size(); i < n; ++i) {
        if (line[i] == c)
            return i;
        if (!isAscii(line[i]))
            return -1;
    }
    return -1;
}

inline bool holds(QByteArrayView text, char c)
{
    for (const char b : text)
        if (b == c)
            return true;
    return false;
}

// A name of ASCII bytes equal to a name as text.
inline bool sameText(const QString& text, QByteArrayView ascii)
{
    if (text.size() != ascii.size())
        return false;
    const char16_t* t = reinterpret_cast<const char16_t*>(text.constData());
    for (qsizetype i = 0, n = ascii.size(); i < n; ++i)
        if (t[i] != char16_t(static_cast<unsigned char>(ascii[i])))
            return false;
    return true;
}

// The attribute name of an attribute line (one beginning with @ ~ % $, or with * and no reserved keyword), cut
// from its bytes where every byte up to the end of the name is ASCII: there the decoded line has the same
// characters at the same positions, whatever the rest of the line holds. False when the line is to be decoded and
// cut as text instead: a byte beyond ASCII comes first, the line cannot be cut, or a bracket-line name is empty
// or would be trimmed (the text path reports these). `bracket` tells a bracket line, whose name may not be a
// standard field name. A quoted name holding a space is made over in `scratch`.
bool asciiAttributeName(QByteArrayView line, QByteArray& scratch, QByteArrayView& name, bool& bracket)
{
    bracket = isBracketLead(static_cast<unsigned char>(line[0]));
    if (bracket) {
        const qsizetype p = findAfterAscii(line, '(', 1);
        if (p < 0)
            return false;
        const qsizetype start = line[1] == '!' ? 2 : 1;
        name = line.sliced(start, p - start);
        return !name.isEmpty() && name.back() != ' ' && name.back() != ',' && !holds(name.sliced(1), '"');
    }
    if (line[0] != '*')
        return false;
    if (line.size() > 1 && line[1] == '"') {
        const qsizetype q = findAfterAscii(line, '"', 2);
        if (q < 0)
            return false;
        name = line.sliced(2, q - 2);
        if (holds(name, ' ')) {
            scratch.resize(name.size());
            std::memcpy(scratch.data(), name.data(), size_t(name.size()));
            for (char& c : scratch)
                if (c == ' ' || c == '\\' || c == '/' || c == '.')
                    c = '_';
            name = scratch;
        }
        return true;
    }
    const qsizetype space = findAfterAscii(line, ' ', 2);
    if (space < 0 || !isAscii(line[1]))
        return false;
    name = line.sliced(1, space - 1);
    return true;
}

}  // namespace

bool holdsEnd(QStringView line)
{
    const qsizetype n = line.size();
    for (qsizetype i = 0; i + 3 < n; ++i) {
        if (line[i].unicode() == '.' && upperAscii(line[i + 1]) == 'E' && upperAscii(line[i + 2]) == 'N'
            && upperAscii(line[i + 3]) == 'D')
            return true;
    }
    return false;
}

bool isPartHeaderLine(QStringView line) { return startsWith(line, '.') && !holdsEnd(line); }

bool isReservedKeywordLine(QStringView line)
{
    if (!startsWith(line, '*'))
        return false;
    for (const char* word : {"STM", "SYM", "EXT", "INT", "EQU", "DFN", "MXP", "NGS", "NPV", "PNM", "REM"})
        if (keywordIs(line, word))
            return true;
    return false;
}

void ReplaceInvalidChars(QString& name)
{
    for (QChar& c : name) {
        const char16_t u = c.unicode();
        if (u == ' ' || u == '\\' || u == '/' || u == '.')
            c = QLatin1Char('_');
    }
}

void LibraryDefinition::clear()
{
    // Emptied, not released: the next definition's values are cut into the same buffers.
    parts.clear();
    component.resize(0);
    componentAlternate.resize(0);
    stemName.resize(0);
    symbol.resize(0);
    symbolAlternate.resize(0);
    symbolTaken = false;
    attributes.clear();
}

// -------------------------------------------------------------------------------------------------------------------

void LineCutter::trim(QString& text)
{
    // Most values hold no double quote after their first character and end in neither a space nor a comma, which
    // trimming leaves as they are.
    if (!text.isEmpty() && text.back() != QLatin1Char(' ') && text.back() != QLatin1Char(',')
        && find(text, u'"', 1) < 0)
        return;
    TrimQuotesAndCommas(text, dialogs_);
}

bool LineCutter::header(QStringView line, bool spaceWhenNoDescription, PartHeader& out)
{
    // 0-based positions; -1 when absent. The line begins with ".", so a ";" or "(" stands at index 1 or later.
    const qsizetype s = find(line, u';');
    const qsizetype p = find(line, u'(');
    const qsizetype q = find(line, u')');
    const bool hasSemicolon = s >= 1;

    assign(out.description, hasSemicolon ? line.mid(s + 1) : QStringView());
    trim(out.description);
    if (!hasSemicolon && spaceWhenNoDescription)
        out.description = QStringLiteral(" ");

    out.number.resize(0);
    if (p >= 1 && q >= 0 && (!hasSemicolon || q <= s)) {
        if (q < p)
            return false;  // the ")" that counts stands before the "("
        assign(out.number, line.mid(p + 1, q - p - 1));
        trim(out.number);
    }

    if (p >= 1 && (!hasSemicolon || p < s))
        assign(out.name, line.mid(1, p - 1));
    else if (hasSemicolon)
        assign(out.name, line.mid(1, s - 1));
    else
        assign(out.name, line.mid(1));
    trim(out.name);
    return true;
}

bool LineCutter::nameAndAlternate(QStringView line, QString& name, QString& alternate)
{
    const qsizetype c = find(line, u'(');
    if (c < 0) {
        assign(name, line);
        alternate.clear();
    } else {
        const qsizetype length = line.size() - c - 2;  // after the "(", without the line's last character
        if (length < 0)
            return false;
        assign(name, line.left(c));
        assign(alternate, line.mid(c + 1, length));
    }
    trim(name);
    return true;
}

bool LineCutter::stem(QStringView line, QString& stem)
{
    if (line.size() < 5)
        return false;
    assign(stem, line.mid(5));
    return true;
}

bool LineCutter::quotedAttribute(QStringView line, QString& name, QString* value)
{
    const qsizetype q = find(line, u'"', 2);
    if (q < 0)
        return false;
    assign(name, line.mid(2, q - 2));
    if (find(name, u' ') >= 0)
        ReplaceInvalidChars(name);
    if (value)
        assign(*value, q + 2 < line.size() ? line.mid(q + 2) : QStringView());
    return true;
}

bool LineCutter::keywordAttribute(QStringView line, QString& name, QString* value)
{
    const qsizetype space = find(line, u' ', 2);
    if (space < 0)
        return false;
    assign(name, line.mid(1, space - 1));
    if (value)
        assign(*value, line.mid(find(line, u' ') + 1));
    return true;
}

bool LineCutter::bracketAttribute(QStringView line, QString& name, QString* value)
{
    const qsizetype p = find(line, u'(', 1);
    if (p < 0)
        return false;
    if (value) {
        const qsizetype length = line.size() - p - 2;
        if (length < 0)
            return false;
        assign(*value, line.mid(p + 1, length));
    }
    // A "!" right after the kind character marks a read-only attribute; it is no part of the name.
    const qsizetype start = line.size() > 1 && line[1].unicode() == '!' ? 2 : 1;
    assign(name, line.mid(start, p - start));
    trim(name);
    return true;
}

// -------------------------------------------------------------------------------------------------------------------

ReadingPass::ReadingPass(LibraryLines& lines, const ReadingRules& rules, Dialogs& dialogs)
    : lines_(lines), rules_(rules), cut_(dialogs)
{
}

qint64 ReadingPass::linesRead() const { return lines_.count(); }

bool ReadingPass::readInside()
{
    // The first line a body cycle consumes is kept as the cycle's first line, by its buffer, not by a copy.
    const bool keepFirst = lines_.count() == cycleStart_;
    if (keepFirst)
        std::swap(first_, line_);
    if (lines_.next(line_))
        return true;
    if (keepFirst)
        std::swap(first_, line_);  // the line read last stays current
    end_ = lines_.failed() ? PassEnd::ReadFailed : PassEnd::PastEnd;
    return false;
}

PassEnd ReadingPass::run(const Store& store, const AtHeader& atHeader)
{
    if (!lines_.next(line_))
        return lines_.failed() ? PassEnd::ReadFailed : PassEnd::EndOfFile;  // an empty file gives no rows
    LibraryDefinition def;
    for (;;) {
        // The file's last line starts no definition: it is not examined.
        if (lines_.atEnd())
            return lines_.failed() ? PassEnd::ReadFailed : PassEnd::EndOfFile;
        def.clear();
        while (isPartHeaderLine(line_)) {
            if (atHeader)
                atHeader(lines_.count());
            if (!cut_.header(line_, !rules_.import, def.parts.add()))
                return PassEnd::CannotCut;
            if (!readInside())
                return end_;
        }
        if (def.parts.isEmpty()) {
            if (!lines_.next(line_) && lines_.failed())
                return PassEnd::ReadFailed;
            continue;
        }
        // The line after the header group is the component line, whatever it holds.
        if (!cut_.nameAndAlternate(line_, def.component, def.componentAlternate))
            return PassEnd::CannotCut;
        if (!readInside())
            return end_;
        const PassEnd body = readBody(def);
        if (body != PassEnd::EndOfFile)
            return body;
        if (holdsEnd(line_) && !lines_.next(line_) && lines_.failed())
            return PassEnd::ReadFailed;
        if (!store(def))
            return PassEnd::StoreFailed;
    }
}

// Body cycles until the current line begins with "."; EndOfFile means the body ended normally. Each test that
// takes a line consumes it, and the later tests of the same cycle look at the line that follows.
PassEnd ReadingPass::readBody(LibraryDefinition& def)
{
    while (!startsWith(line_, '.')) {
        cycleStart_ = lines_.count();  // the current line is the cycle's first
        if (startsWith(line_, '*')) {
            if (keywordIs(line_, "STM")) {
                if (!cut_.stem(line_, def.stemName))
                    return PassEnd::CannotCut;
            } else if (!isReservedKeywordLine(line_)) {
                const bool quoted = line_.size() > 1 && line_[1].unicode() == '"';
                auto& [name, value] = def.attributes.add();
                if (quoted ? !cut_.quotedAttribute(line_, name, &value) : !cut_.keywordAttribute(line_, name, &value))
                    return PassEnd::CannotCut;
                if (!quoted && rules_.replaceQuestionMark && keywordIs(line_, "VAL")) {
                    const qsizetype mark = find(value, u'?');
                    if (mark >= 0)
                        value[mark] = rules_.replacement;
                }
            }
            if (!readInside())
                return end_;
        }
        for (const bool firstPair : {true, false}) {  // "@" or "~", then "%" or "$"
            const char16_t c = line_.isEmpty() ? 0 : line_.front().unicode();
            if (firstPair ? (c == '@' || c == '~') : (c == '%' || c == '$')) {
                auto& [name, value] = def.attributes.add();
                if (!cut_.bracketAttribute(line_, name, &value))
                    return PassEnd::CannotCut;
                if (!readInside())
                    return end_;
            }
        }
        if (!def.symbolTaken && !line_.isEmpty() && (isAsciiLetter(line_.front()) || line_.front().unicode() == '"')) {
            if (!cut_.nameAndAlternate(line_, def.symbol, def.symbolAlternate))
                return PassEnd::CannotCut;
            def.symbolTaken = true;
            if (!readInside())
                return end_;
        }
        // Nothing taken when no line was consumed, or when the line now current repeats the cycle's first.
        if (lines_.count() == cycleStart_ || sameLine(line_, first_)) {  // skip the line
            cycleStart_ = -1;
            if (rules_.import && holdsEnd(line_))
                return PassEnd::EndLine;
            if (rules_.import && lines_.count() > ReadingRules::kImportLineLimit)
                return PassEnd::LineLimit;
            if (!readInside())
                return end_;
        }
    }
    cycleStart_ = -1;
    return PassEnd::EndOfFile;
}

// -------------------------------------------------------------------------------------------------------------------

AttributeScan scanAttributes(LibraryLines& lines, Dialogs& dialogs, qsizetype maxNames)
{
    AttributeScan scan;
    LineCutter cut(dialogs);
    QString line;
    QString name;
    QByteArray scratch;
    // The names met so far as they were written, and case folded: most lines repeat a name exactly as it was
    // met before, which the first set answers without folding it. Names mostly come round in the same order part
    // after part, so the name after the one met last is tried first, without hashing.
    QHash<QString, qsizetype> written;  // the name's place in scan.names
    QSet<QString> folded;
    std::vector<bool> standard;  // for each of scan.names, whether it is a standard field name
    qsizetype next = 0;
    const auto finish = [&](AttributeScan::Result result) {
        scan.result = result;
        scan.lineCount = lines.count();
        scan.lastLine = lines.lastLine();
        return scan;
    };
    QByteArrayView bytes;
    while (lines.nextBytes(bytes)) {
        // Only the lines that can give a name are decoded. A line whose first byte is ASCII begins with that
        // character whatever its encoding (no other byte decodes to an ASCII character), and so does a "*" line
        // whose next three bytes are ASCII: such a line that begins with none of @ ~ % $ *, or with a reserved
        // keyword, gives no name.
        if (bytes.isEmpty())
            continue;
        const auto first = static_cast<unsigned char>(bytes.front());
        if (first < 0x80 && first != '*' && !isBracketLead(first))
            continue;
        if (first == '*' && bytes.size() >= 4) {
            const char16_t lead[4] = {u'*', static_cast<unsigned char>(bytes[1]), static_cast<unsigned char>(bytes[2]),
                                      static_cast<unsigned char>(bytes[3])};
            if (isReservedKeywordLine(QStringView(lead, 4)))
                continue;
        }
        QByteArrayView ascii;
        bool bracket = false;
        bool cutAsText = !asciiAttributeName(bytes, scratch, ascii, bracket);
        if (!cutAsText) {
            // Names mostly come round in the same order part after part: the one after the name met last, or
            // the first once the last has been met, is tried before any hashing. A standard field name on a
            // bracket line is left to the text path, which refuses it.
            const qsizetype guess = next < scan.names.size() ? next : 0;
            if (guess < scan.names.size() && sameText(scan.names[guess], ascii)) {
                if (!bracket || !standard[size_t(guess)]) {
                    next = guess + 1;
                    continue;
                }
                cutAsText = true;
            } else if (bracket && isStandardFieldName(ascii)) {
                cutAsText = true;
            } else {
                LibraryLines::decode(ascii, name);
            }
        }
        if (cutAsText) {
            LibraryLines::decode(bytes, line);
            if (line.isEmpty())
                continue;
            const char16_t c = line.front().unicode();
            if (isBracketLead(c)) {
                if (!cut.bracketAttribute(line, name, nullptr))
                    return finish(AttributeScan::Result::Failed);
                if (isStandardFieldName(name)) {
                    scan.refusedName = name;
                    return finish(AttributeScan::Result::Refused);
                }
            } else if (c == '*' && line.size() > 1 && line[1].unicode() == '"') {
                if (!cut.quotedAttribute(line, name, nullptr))
                    return finish(AttributeScan::Result::Failed);
            } else if (c == '*' && !isReservedKeywordLine(line)) {
                if (!cut.keywordAttribute(line, name, nullptr))
                    return finish(AttributeScan::Result::Failed);
            } else {
                continue;
            }
            if (next < scan.names.size() && sameText(scan.names[next], name)) {
                ++next;
                continue;
            }
        }
        const auto seen = written.constFind(name);
        if (seen != written.constEnd()) {
            next = *seen + 1;
            continue;
        }
        const QString key = name.toCaseFolded();
        if (folded.contains(key))
            continue;
        if (scan.names.size() == maxNames)
            return finish(AttributeScan::Result::TooManyNames);
        folded.insert(key);
        written.insert(name, scan.names.size());
        scan.names.append(name);
        standard.push_back(isStandardFieldName(name));
        next = scan.names.size();
    }
    return finish(lines.failed() ? AttributeScan::Result::Failed : AttributeScan::Result::Done);
}

}  // namespace hexlet
