#pragma once
// The LIKE pattern language of the original engine, ignoring the case of ASCII letters as text comparisons do
// (SQLite's own NOCASE): * any run, ? one character, # one digit, [abc], [!abc], [a-z], and an optional escape
// character. A pattern is compiled once into tokens, each of which
// (but *) matches exactly one character, so a match needs only the last * as its backtracking point and runs in
// O(pattern * text) at worst. The layer's like() function and likeMatch() both use it.

#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <vector>

namespace hexlet::like {

enum class TokenKind : quint8 { Star, AnyChar, Digit, Literal, Set };

struct Token {
    TokenKind kind;
    bool negated = false;
    char32_t ch = 0;  // Literal: folded
    int firstItem = 0;
    int itemCount = 0;
};

struct SetItem {
    char32_t lo, hi;  // as written
};

struct CompiledPattern {
    bool valid = true;  // false for an unclosed "[" or an escape character at the very end
    char32_t escape = 0;
    bool hasEscape = false;
    std::vector<Token> tokens;
    std::vector<SetItem> items;
};

CompiledPattern compilePattern(const QString& pattern, bool hasEscape = false, char32_t escape = 0);

// Whether `text` (UTF-8 of `bytes` bytes, or UTF-16) matches; false for an invalid pattern.
bool matchesUtf8(const CompiledPattern& p, const unsigned char* text, int bytes);
bool matches(const CompiledPattern& p, QStringView text);

// Decodes one code point of UTF-8 at `p` (p < end), advancing `p`. A malformed sequence gives U+FFFD and
// consumes one byte.
inline char32_t decodeUtf8(const unsigned char*& p, const unsigned char* end)
{
    const unsigned char b0 = *p;
    if (b0 < 0x80) {
        ++p;
        return b0;
    }
    int len = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((b0 & 0xE0) == 0xC0) {
        len = 2;
        cp = b0 & 0x1F;
        min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        len = 3;
        cp = b0 & 0x0F;
        min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        len = 4;
        cp = b0 & 0x07;
        min = 0x10000;
    } else {
        ++p;
        return 0xFFFD;
    }
    if (end - p < len) {
        ++p;
        return 0xFFFD;
    }
    for (int i = 1; i < len; ++i) {
        const unsigned char b = p[i];
        if ((b & 0xC0) != 0x80) {
            ++p;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++p;
        return 0xFFFD;
    }
    p += len;
    return cp;
}

}  // namespace hexlet::like
