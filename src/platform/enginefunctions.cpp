/*
 * Registers the SQL functions like and tonum on a connection and writes numbers as text. Both
 * functions take their values straight from SQLite and answer through the call's context, failures
 * included. A LIKE pattern is compiled on first use and parked with SQLite as auxiliary data, so
 * later rows can go straight to matching. The failure words are shared constants, because
 * engineError recognises a type mismatch by its text.
 */
#include "platform/enginefunctions.h"

#include <QByteArray>
#include <QStringView>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sqlite3.h>

#include "platform/enginelike.h"

namespace hexlet {

const char kTypeMismatchText[] = "Data type mismatch in criteria expression";
const char kInvalidPatternText[] = "Invalid pattern string";

// snprintf returns the length the full text needs, or a negative number on failure, so the clamp
// keeps the result between 0 and what fits. `size` must be at least 1. Fifteen digits hide binary
// rounding: 0.1 + 0.2 gives "0.3".
int writeNumberText(double value, char* buffer, int size)
{
    if (value == 0)
        value = 0;  // no "-0"
    const int n = std::snprintf(buffer, size_t(size), "%.15G", value);
    return std::clamp(n, 0, size - 1);
}

QString numberText(double value)
{
    char buffer[32];
    const int n = writeNumberText(value, buffer, sizeof buffer);
    return QString::fromLatin1(buffer, n);
}

namespace {

// A value as LIKE reads it: a number as the text the original engine gave it (numberText), never as SQLite's
// own ("5.0").
struct LikeOperand {
    // For a float this points into the object's own `number` array, otherwise into memory SQLite
    // owns, so a copied operand would still point into its source.
    const unsigned char* bytes = nullptr;
    int size = 0;
    char number[32];

    explicit LikeOperand(sqlite3_value* v)
    {
        if (sqlite3_value_type(v) == SQLITE_FLOAT) {
            size = writeNumberText(sqlite3_value_double(v), number, sizeof number);
            bytes = reinterpret_cast<const unsigned char*>(number);
        } else {
            // The text is asked for first because that call may convert the value, an integer for
            // instance; the byte count then belongs to the converted UTF-8.
            bytes = sqlite3_value_text(v);
            size = sqlite3_value_bytes(v);
        }
    }
};

void likeFunction(sqlite3_context* ctx, int argc, sqlite3_value** argv)
{
    // A NULL text is not tested here but after the pattern is checked, so an unreadable pattern
    // fails even on a row whose text is NULL.
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || (argc == 3 && sqlite3_value_type(argv[2]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    bool hasEscape = false;
    char32_t escape = 0;
    if (argc == 3) {
        const auto* e = sqlite3_value_text(argv[2]);
        const int en = sqlite3_value_bytes(argv[2]);
        const unsigned char* ep = e;
        const unsigned char* eend = e + en;
        if (en > 0)
            escape = like::decodeUtf8(ep, eend);
        // Decoding one character must use up all the bytes: "ab" leaves one over and is refused,
        // while a single character of several bytes passes.
        if (en == 0 || ep != eend) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
        hasEscape = true;
    }

    auto* cached = static_cast<like::CompiledPattern*>(sqlite3_get_auxdata(ctx, 0));
    std::unique_ptr<like::CompiledPattern> fresh;
    // SQLite ties the kept data to argument 0 alone, yet the escape may differ from row to row, so
    // a pattern compiled under another escape is compiled again.
    if (!cached || cached->hasEscape != hasEscape || cached->escape != escape) {
        const LikeOperand pattern(argv[0]);
        fresh = std::make_unique<like::CompiledPattern>(like::compilePattern(
            QString::fromUtf8(reinterpret_cast<const char*>(pattern.bytes), pattern.size), hasEscape, escape));
        // From here `cached` only borrows; `fresh` owns the new pattern until the end of the call,
        // so the early return below frees it.
        cached = fresh.get();
    }
    // A pattern the language cannot read fails the statement, whatever the row holds.
    if (!cached->valid) {
        sqlite3_result_error(ctx, kInvalidPatternText, -1);
        return;
    }

    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
    } else {
        const LikeOperand text(argv[1]);
        sqlite3_result_int(ctx, like::matchesUtf8(*cached, text.bytes, text.size) ? 1 : 0);
    }

    // The compiled pattern is kept for the following rows while the pattern stays the same; SQLite may drop
    // it at once, so it is handed over last.
    if (fresh)
        sqlite3_set_auxdata(ctx, 0, fresh.release(),
                            [](void* p) { delete static_cast<like::CompiledPattern*>(p); });
}

bool isSpace(unsigned char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; }

// Parses a text that is a number in full (spaces around it allowed): an integer or a decimal number with an
// optional exponent.
enum class NumberText { NotANumber, Integer, Real };

// `digits` counts both sides of the point, so "5." and ".5" are numbers and "." is not. " 12 "
// gives Integer 12 and "1e3" gives Real 1000, while "1e" and "12x" give NotANumber. The outputs
// mean something only when the matching kind is returned.
NumberText parseNumberText(const char* s, int n, qint64* integer, double* real)
{
    int b = 0;
    int e = n;
    while (b < e && isSpace(uchar(s[b])))
        ++b;
    while (e > b && isSpace(uchar(s[e - 1])))
        --e;
    int i = b;
    if (i < e && (s[i] == '+' || s[i] == '-'))
        ++i;
    int digits = 0;
    while (i < e && s[i] >= '0' && s[i] <= '9') {
        ++i;
        ++digits;
    }
    bool isReal = false;
    if (i < e && s[i] == '.') {
        isReal = true;
        ++i;
        while (i < e && s[i] >= '0' && s[i] <= '9') {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return NumberText::NotANumber;
    if (i < e && (s[i] == 'e' || s[i] == 'E')) {
        isReal = true;
        ++i;
        if (i < e && (s[i] == '+' || s[i] == '-'))
            ++i;
        int expDigits = 0;
        while (i < e && s[i] >= '0' && s[i] <= '9') {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0)
            return NumberText::NotANumber;
    }
    if (i != e)
        return NumberText::NotANumber;
    // Wraps the trimmed part without copying it, so it must not outlive `s`.
    const QByteArray text = QByteArray::fromRawData(s + b, e - b);
    bool ok = false;
    if (!isReal) {
        *integer = text.toLongLong(&ok);
        // An integer too large for 64 bits falls through to the double: "9223372036854775808"
        // comes back as Real.
        if (ok)
            return NumberText::Integer;
    }
    *real = text.toDouble(&ok);
    return ok ? NumberText::Real : NumberText::NotANumber;
}

// NULL and numbers pass through unchanged, and text is converted only if all of it is a number.
void tonumFunction(sqlite3_context* ctx, int, sqlite3_value** argv)
{
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_NULL:
        sqlite3_result_null(ctx);
        return;
    case SQLITE_INTEGER:
    case SQLITE_FLOAT:
        sqlite3_result_value(ctx, argv[0]);
        return;
    case SQLITE_TEXT: {
        const char* s = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
        const int n = sqlite3_value_bytes(argv[0]);
        qint64 integer = 0;
        double real = 0;
        switch (parseNumberText(s, n, &integer, &real)) {
        case NumberText::Integer:
            sqlite3_result_int64(ctx, integer);
            return;
        case NumberText::Real:
            sqlite3_result_double(ctx, real);
            return;
        case NumberText::NotANumber:
            break;
        }
        break;
    }
    default:
        break;
    }
    // Reached by text that is not a number and by blobs.
    sqlite3_result_error(ctx, kTypeMismatchText, -1);
}

}  // namespace

// The chain stops at the first refusal and leaves the settings already made in place. like is
// registered for two and for three arguments because SQLite calls the longer form when ESCAPE is
// given; in both, the pattern comes first and the text second.
bool registerEngineFunctions(sqlite3* h)
{
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    // A delimited name is always a name: one that names no field is an error, never a text literal.
    return sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DML, 0, nullptr) == SQLITE_OK
           && sqlite3_db_config(h, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr) == SQLITE_OK
           && sqlite3_create_function_v2(h, "like", 2, flags, nullptr, likeFunction, nullptr, nullptr, nullptr)
                  == SQLITE_OK
           && sqlite3_create_function_v2(h, "like", 3, flags, nullptr, likeFunction, nullptr, nullptr, nullptr)
                  == SQLITE_OK
           && sqlite3_create_function_v2(h, "tonum", 1, flags, nullptr, tonumFunction, nullptr, nullptr, nullptr)
                  == SQLITE_OK;
}

}  // namespace hexlet
