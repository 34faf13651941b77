#include "platform/writecache.h"

#include <sqlite3.h>
#include <string>

namespace hexlet {

void setWriteCache(sqlite3* h, qint64 boundBytes)
{
    // A quarter more than the bound and a few MB, for what a page takes beside its contents and for the records
    // written between two looks at the bound. The size is given in KiB, as a negative number.
    const qint64 kib = (boundBytes + boundBytes / 4 + (qint64(8) << 20)) / 1024;
    const std::string sql = "PRAGMA cache_size = -" + std::to_string(kib);
    sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr);
}

qint64 cacheBytes(sqlite3* h)
{
    int current = 0;
    int highest = 0;
    if (sqlite3_db_status(h, SQLITE_DBSTATUS_CACHE_USED, &current, &highest, 0) != SQLITE_OK)
        return 0;
    return current;
}

void releaseUnchangedPages(sqlite3* h) { sqlite3_db_release_memory(h); }

}  // namespace hexlet
