/*
 * Compiles LIKE patterns into tokens and runs them over UTF-8 or UTF-16 text. Compiling works on
 * whole code points, folds literals to lower case and gathers the ranges of all sets in one list
 * that tokens refer to by index. One matching loop serves both encodings through small text types
 * that decode a character at a time. Matching changes nothing in the compiled pattern, so one
 * pattern can serve many texts.
 */
#include "platform/enginelike.h"

#include <QChar>
#include <QList>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/enginedb.h"

namespace hexlet::like {

namespace {

// ---------------------------------------------------------------------------------------------------------------
// Case folding, one code point at a time: ASCII letters only, as SQLite's own NOCASE folds them, so that a
// pattern finds what "=" finds.

inline char32_t foldChar(char32_t c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

inline char32_t upperChar(char32_t c) { return (c >= 'a' && c <= 'z') ? c - 32 : c; }

struct Utf8Text {
    using Pos = const unsigned char*;
    Pos begin;
    Pos end;
    char32_t next(Pos& p) const { return decodeUtf8(p, end); }
};

// A surrogate without its partner is returned as it stands and counts as one character. As with
// Utf8Text, next() needs at least one unit left.
struct Utf16Text {
    using Pos = const char16_t*;
    Pos begin;
    Pos end;
    char32_t next(Pos& p) const
    {
        const char16_t c = *p++;
        if (QChar::isHighSurrogate(c) && p != end && QChar::isLowSurrogate(*p))
            return QChar::surrogateToUcs4(c, *p++);
        return c;
    }
};

// ---------------------------------------------------------------------------------------------------------------
// Compiling and matching.

CompiledPattern compilePattern(const std::u32string_view cps, bool hasEscape, char32_t escape)
{
    CompiledPattern out;
    out.hasEscape = hasEscape;
    out.escape = escape;
    const size_t n = cps.size();
    size_t i = 0;
    while (i < n) {
        const char32_t c = cps[i];
        // The escape is tested before the special characters, so it wins even if it is one of
        // them. With escape "!", the pattern "a!*" becomes the literals "a" and "*".
        if (hasEscape && c == escape) {
            if (i + 1 >= n) {
                out.valid = false;
                return out;
            }
            out.tokens.push_back({TokenKind::Literal, false, foldChar(cps[i + 1]), 0, 0});
            i += 2;
            continue;
        }
        switch (c) {
        case U'*':
            // Neighbouring stars mean the same as one, so "a**b" compiles to three tokens.
            if (out.tokens.empty() || out.tokens.back().kind != TokenKind::Star)
                out.tokens.push_back({TokenKind::Star});
            ++i;
            break;
        case U'?':
            out.tokens.push_back({TokenKind::AnyChar});
            ++i;
            break;
        case U'#':
            out.tokens.push_back({TokenKind::Digit});
            ++i;
            break;
        case U'[': {
            size_t j = i + 1;
            bool negated = false;
            if (j < n && cps[j] == U'!') {
                negated = true;
                ++j;
            }
            const int first = int(out.items.size());
            // The first "]" ends the set, even directly after "[" or "[!", and the escape
            // character has no special meaning in here.
            while (j < n && cps[j] != U']') {
                const char32_t lo = cps[j];
                char32_t hi = lo;
                // A "-" makes a range only with a character after it other than "]": "[a-c]" gives
                // one item from a to c, while "[a-]" gives the two items "a" and "-".
                if (j + 2 < n && cps[j + 1] == U'-' && cps[j + 2] != U']') {
                    hi = cps[j + 2];
                    j += 3;
                } else {
                    ++j;
                }
                out.items.push_back({lo, hi});
            }
            if (j >= n) {  // no closing bracket
                out.valid = false;
                return out;
            }
            const int count = int(out.items.size()) - first;
            i = j + 1;
            // No token is added, so "a[]b" matches "ab".
            if (count == 0 && !negated)
                break;  // "[]" stands for nothing at all
            if (count == 0) {
                out.tokens.push_back({TokenKind::AnyChar});  // "[!]": not one of nothing
                break;
            }
            // The set keeps a start index and a count, not a pointer, because `items` may move in
            // memory as later sets are added.
            out.tokens.push_back({TokenKind::Set, negated, 0, first, count});
            break;
        }
        default:
            out.tokens.push_back({TokenKind::Literal, false, foldChar(c), 0, 0});
            ++i;
            break;
        }
    }
    return out;
}

}  // namespace

// Converting to UCS-4 first makes a character outside the 16-bit range one element, so "?" or a
// set takes it whole.
CompiledPattern compilePattern(const QString& pattern, bool hasEscape, char32_t escape)
{
    const QList<uint> ucs = pattern.toUcs4();
    std::u32string cps(ucs.begin(), ucs.end());
    return compilePattern(cps, hasEscape, escape);
}

namespace {

inline bool inRange(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

// The bounds are kept as written, so the character is tried as it is, in lower case and in upper
// case. For "[!a-c]" and "B", the lower-case "b" is found, and the negation turns that into no
// match.
bool matchesSet(const CompiledPattern& p, const Token& t, char32_t c)
{
    // A character is in a set when it or its other-case ASCII letter is: [a-c] takes "B" and [A-C] takes "b".
    const char32_t lower = foldChar(c);
    const char32_t upper = upperChar(c);
    bool found = false;
    for (int k = 0; k < t.itemCount && !found; ++k) {
        const SetItem& it = p.items[size_t(t.firstItem + k)];
        found = inRange(c, it.lo, it.hi) || inRange(lower, it.lo, it.hi) || inRange(upper, it.lo, it.hi);
    }
    return found != t.negated;
}

inline bool matchesOne(const CompiledPattern& p, const Token& t, char32_t c)
{
    switch (t.kind) {
    case TokenKind::AnyChar:
        return true;
    case TokenKind::Digit:
        return c >= '0' && c <= '9';
    case TokenKind::Literal:
        return foldChar(c) == t.ch;
    case TokenKind::Set:
        return matchesSet(p, t, c);
    case TokenKind::Star:
        break;
    }
    return false;
}

// Walks tokens and text together and, on a mismatch, returns to the last star. For "*ab" on "aab",
// the star first takes nothing and "b" fails against the second "a"; the star then takes one
// character, and "ab" matches the rest.
template <class Text>
bool runPattern(const CompiledPattern& p, const Text& text)
{
    if (!p.valid)
        return false;
    using Pos = typename Text::Pos;
    const size_t m = p.tokens.size();
    size_t ti = 0;
    Pos pos = text.begin;
    // SIZE_MAX means no star has been met, so a mismatch is final.
    size_t starToken = SIZE_MAX;
    Pos starPos = text.begin;
    for (;;) {
        if (ti < m && p.tokens[ti].kind == TokenKind::Star) {
            starToken = ti++;
            starPos = pos;
            continue;
        }
        // With the text used up, only stars can still match. Going back would not help, since a
        // longer star leaves even less text for the remaining tokens.
        if (pos == text.end) {
            while (ti < m && p.tokens[ti].kind == TokenKind::Star)
                ++ti;
            return ti == m;
        }
        if (ti < m) {
            Pos after = pos;
            const char32_t c = text.next(after);
            if (matchesOne(p, p.tokens[ti], c)) {
                ++ti;
                pos = after;
                continue;
            }
        }
        if (starToken == SIZE_MAX)
            return false;
        // Let the last * take one more character and try again from there.
        text.next(starPos);
        // Earlier stars need no second try: each took the shortest run that worked, which leaves
        // the most text for what follows.
        pos = starPos;
        ti = starToken + 1;
    }
}

}  // namespace

bool matchesUtf8(const CompiledPattern& p, const unsigned char* text, int bytes)
{
    return runPattern(p, Utf8Text{text, text + bytes});
}

bool matches(const CompiledPattern& p, QStringView text)
{
    const auto* t = reinterpret_cast<const char16_t*>(text.utf16());
    return runPattern(p, Utf16Text{t, t + text.size()});
}

}  // namespace hexlet::like

namespace hexlet {

// Compiles the pattern on each call, without an escape character. An unreadable pattern simply
// gives false here, where the SQL function raises an error.
bool likeMatch(const QString& pattern, const QString& text)
{
    return like::matches(like::compilePattern(pattern), text);
}

}  // namespace hexlet
