#pragma once
// The SQL functions the database engine layer sets up on each connection it opens:
//  - like(pattern, text [, escape]) in place of SQLite's own, speaking the original engine's pattern language;
//  - tonum(x), which converts a value compared with a numeric field and fails with kTypeMismatchText when it
//    cannot;
//  - delimited names that name no field are errors, never text literals.
// Collations are SQLite's own: NOCASE is never replaced, so that every SQLite tool orders the file's indexes as
// the layer does.

struct sqlite3;

namespace hexlet {

// The words of the failure of a value compared with a numeric field that is not a number.
extern const char kTypeMismatchText[];

// Sets up the functions on `h`; false when the engine refuses one of them.
bool registerEngineFunctions(sqlite3* h);

}  // namespace hexlet
