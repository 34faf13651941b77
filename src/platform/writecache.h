#pragma once
// What a connection's writes keep in memory. With a rollback journal a writer keeps the file as it was, and other
// seats go on reading it, for as long as its changed pages stay in the engine's page cache; once the cache spills
// them into the file, the writer holds the file exclusively until it commits. So each connection's cache takes
// more than the memory bound of a long write, and a long write commits once what it holds passes the bound
// (TransactionGuard::keepWithinMemoryBound), before the cache could spill.

#include <QtGlobal>

struct sqlite3;

namespace hexlet {

// Sizes the page cache of `h` for writes that hold up to `boundBytes` back in memory. The cache takes memory only
// as pages come into it.
void setWriteCache(sqlite3* h, qint64 boundBytes);
// The memory the page caches of `h` take now, in bytes.
qint64 cacheBytes(sqlite3* h);
// Lets go of the cached pages that nothing has changed, so that what the cache takes afterwards grows with the
// pages that are written.
void releaseUnchangedPages(sqlite3* h);

}  // namespace hexlet
