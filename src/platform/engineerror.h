#pragma once
// What a failure of the engine means to the rest of the program: the DbError of an SQLite result code and
// message, the same for statements run through Qt Sql and for prepared statements run straight through the engine.

#include "platform/enginedb.h"

namespace hexlet {

// `code` is SQLite's result code (primary or extended), or -1 when none is known.
DbError engineError(int code, const QString& text);

}  // namespace hexlet
