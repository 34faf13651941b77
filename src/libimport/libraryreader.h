#pragma once
// The rules of a Cadstar parts-library file: what each line means, how values are cut from it, and the reading
// pass that turns the file into part definitions. The attribute scan and both reading passes ("Import new" and
// "Update existing") use these same rules, so a value always finds the field made for its name.
//
// A definition is one or more part header lines (a line beginning with "." that holds no ".END"), the component
// line right after them, whatever it holds, and body lines up to the next line beginning with ".". Positions in
// the comments below count from 1; every test of a line's first characters, of a keyword and of ".END", and
// every comparison of two lines or names, ignores letter case. To trim a value is TrimQuotesAndCommas.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <limits>
#include <utility>

namespace hexlet {

class Dialogs;
class LibraryLines;

// Two texts equal as they stand. A plain loop: names and lines are short, and the library's vectorised
// comparison costs more than it saves on them.
inline bool sameText(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0, n = a.size(); i < n; ++i)
        if (a[i] != b[i])
            return false;
    return true;
}

// A line beginning with "." that holds no ".END".
bool isPartHeaderLine(QStringView line);
// A line holding ".END" anywhere.
bool holdsEnd(QStringView line);
// A line beginning with "*" whose characters 2 to 4 are one of the reserved keywords STM, SYM, EXT, INT, EQU,
// DFN, MXP, NGS, NPV, PNM, REM; these never name a user attribute. NPV (pin names not visible) stands alone
// like NGS.
bool isReservedKeywordLine(QStringView line);

// Turns every space, backslash, slash and dot of an attribute name into "_".
void ReplaceInvalidChars(QString& name);

struct PartHeader {
    QString name;
    QString number;
    QString description;
};

// A list whose clear() keeps its entries, so that the next definition's values are cut into the buffers of the
// strings already there, without new allocations. Only the entries added since the last clear() are seen.
template <typename T>
class ReusedList {
public:
    const T* begin() const { return entries_.constData(); }
    const T* end() const { return entries_.constData() + size_; }
    qsizetype size() const { return size_; }
    bool isEmpty() const { return size_ == 0; }
    void clear() { size_ = 0; }
    // A new last entry, which the caller writes whole.
    T& add()
    {
        if (size_ == entries_.size())
            entries_.emplaceBack();
        return entries_[size_++];
    }

private:
    QList<T> entries_;
    qsizetype size_ = 0;
};

struct LibraryDefinition {
    ReusedList<PartHeader> parts;  // one per header line, in order; each gives one row
    QString component;
    QString componentAlternate;
    QString stemName;
    QString symbol;
    QString symbolAlternate;
    bool symbolTaken = false;
    ReusedList<std::pair<QString, QString>> attributes;  // name and value, in the order of their lines
    void clear();
};

// Cuts values out of single lines. Each cut returns false when the line cannot be cut (a cut that would need a
// negative length). Trimming reports its own failures through `dialogs`.
class LineCutter {
public:
    explicit LineCutter(Dialogs& dialogs) : dialogs_(dialogs) {}

    // Part name, part number and description of a header line. `spaceWhenNoDescription`: a line without ";" at
    // position 2 or later gives the description " " (the update) rather than the empty text (the import).
    bool header(QStringView line, bool spaceWhenNoDescription, PartHeader& out);
    // A component or symbol line: the text before the first "(" (trimmed), and the text after it without the
    // line's last character (not trimmed); no "(" gives the whole line and no alternate.
    bool nameAndAlternate(QStringView line, QString& name, QString& alternate);
    // A stem line: the line without its first five characters.
    bool stem(QStringView line, QString& stem);
    // *"name" value: the name between the double quotes (spaces, backslashes, slashes and dots made "_" when it
    // holds a space) and, when `value` is given, the text from two positions after the closing quote.
    bool quotedAttribute(QStringView line, QString& name, QString* value);
    // *name value: the text from position 2 to the first space found from position 3 on and, when `value` is
    // given, the text after the first space of the line.
    bool keywordAttribute(QStringView line, QString& name, QString* value);
    // @name(value), ~, %, $: the text from position 2 to the first "(" (trimmed) and, when `value` is given, the
    // text after that "(" without the line's last character. A "!" at position 2 marks the attribute read-only
    // and is left out of the name ($!Tolerance (5%) names Tolerance).
    bool bracketAttribute(QStringView line, QString& name, QString* value);

    void trim(QString& text);

private:
    Dialogs& dialogs_;
};

// How the two reading passes differ.
struct ReadingRules {
    bool import = true;
    // The import only: the first "?" of the value of a keyword attribute line whose characters 2 to 4 are "VAL"
    // becomes `replacement`.
    bool replaceQuestionMark = false;
    QChar replacement = QLatin1Char(' ');
    // The import also ends the pass at a skipped body line holding ".END" and stops at a skipped body line once
    // more than this many lines have been read.
    static constexpr qint64 kImportLineLimit = 99000;

    static ReadingRules forImport(bool replaceQuestionMark, QChar replacement)
    {
        return ReadingRules{true, replaceQuestionMark, replacement};
    }
    static ReadingRules forUpdate() { return ReadingRules{false, false, QLatin1Char(' ')}; }
};

enum class PassEnd {
    EndOfFile,    // read to the end of the file
    EndLine,      // import: a skipped body line held ".END"; the definition being read is not stored
    LineLimit,    // import: a body line was skipped after more than 99,000 lines
    CannotCut,    // a line could not be cut
    PastEnd,      // the file ended inside a definition; that definition is not stored
    ReadFailed,   // the file could not be read on
    StoreFailed,  // the caller could not store a definition
};

// One reading pass over a library file.
class ReadingPass {
public:
    // Gets each definition once its body has been read; false ends the pass with StoreFailed.
    using Store = std::function<bool(const LibraryDefinition&)>;
    // Called at every part header line with the number of lines read so far.
    using AtHeader = std::function<void(qint64 linesRead)>;

    ReadingPass(LibraryLines& lines, const ReadingRules& rules, Dialogs& dialogs);
    PassEnd run(const Store& store, const AtHeader& atHeader = {});
    // The number of lines read so far, and the line read last.
    qint64 linesRead() const;
    const QString& currentLine() const { return line_; }

private:
    bool readInside();  // reads the next line inside a definition; false (end_ set) when there is none
    PassEnd readBody(LibraryDefinition& def);

    LibraryLines& lines_;
    ReadingRules rules_;
    LineCutter cut_;
    QString line_;
    QString first_;          // the first line of the body cycle, once the cycle has consumed it
    qint64 cycleStart_ = -1;  // the number of lines read when the body cycle began; -1 outside a body
    PassEnd end_ = PassEnd::EndOfFile;
};

// The attribute scan: counts the lines of the file and collects the user-attribute names in the order of first
// appearance, none twice ignoring case. It stops with TooManyNames at the first name beyond `maxNames`, so that a
// file naming more attributes than a table can have fields is not read on.
struct AttributeScan {
    enum class Result { Done, Refused, Failed, TooManyNames };
    Result result = Result::Done;
    qint64 lineCount = 0;
    QStringList names;
    QString refusedName;  // Refused: the bracket-line name that is one of the sixteen standard field names
    QString lastLine;     // the line read last
};
AttributeScan scanAttributes(LibraryLines& lines, Dialogs& dialogs,
                             qsizetype maxNames = std::numeric_limits<qsizetype>::max());

}  // namespace hexlet
