#pragma once
// The SQL functions the database engine layer sets up on each connection it opens:
//  - like(pattern, text [, escape]) in place of SQLite's own, speaking the original engine's pattern language;
//    a number meets the pattern as numberText gives it, and a pattern the language cannot read (an unclosed
//    "[") fails the statement with kInvalidPatternText;
//  - tonum(x), which converts a value compared with a numeric field and fails with kTypeMismatchText when it
//    cannot;
//  - delimited names that name no field are errors, never text literals.
// Collations are SQLite's own: NOCASE is never replaced, so that every SQLite tool orders the file's indexes as
// the layer does.

#include <QString>

struct sqlite3;

namespace hexlet {

// The words of the failure of a value compared with a numeric field that is not a number.
extern const char kTypeMismatchText[];
// The words of the failure of a LIKE whose pattern cannot be read.
extern const char kInvalidPatternText[];

// A number as text, as the original engine gave it wherever a number met text: up to 15 significant digits, no
// fraction for a whole number ("5", "0.25", "-1.5", "1E+15", "1E-05").
QString numberText(double value);
// The same into `buffer` of `size` bytes (32 is always enough), without a terminating zero; gives the length.
int writeNumberText(double value, char* buffer, int size);

// Sets up the functions on `h`; false when the engine refuses one of them.
bool registerEngineFunctions(sqlite3* h);

}  // namespace hexlet
