/*
 * Changes library tables and their fields through the engine and asks or tells the user through
 * the dialogs passed in, so nothing here touches a window. The table and field functions each make
 * one engine change and turn a refusal into a message and a result value. The compaction is a
 * chain in which each step runs only if the one before it succeeded: shut out other seats, write a
 * compacted backup, then copy that backup over the database. It closes the caller's database on
 * the way and does not reopen it, so the program has to end afterwards.
 */
#include "database/maintenancecore.h"

#include "database/librarytables.h"
#include "platform/dialogs.h"
#include "platform/enginedb.h"
#include "platform/progresssink.h"
#include "shell/texthelpers.h"

#include <QFile>
#include <QSaveFile>

namespace hexlet {

namespace {

// Copies `source` beside `target` and renames the copy over it, so that `target` always names either its old
// content or the whole of the new.
bool replaceWithCopy(const QString& source, const QString& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    // Copies in chunks of 1 MiB (1 << 20 bytes), so a large database is never held in memory
    // whole.
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(1 << 20);
        if (chunk.isEmpty() || out.write(chunk) != chunk.size()) {
            // After cancelWriting, commit() returns false and leaves the target as it was, so a
            // short read or write is reported by the return below.
            out.cancelWriting();
            break;
        }
    }
    return in.error() == QFileDevice::NoError && out.commit();
}

}  // namespace

QString backupFileName(const QString& databasePath)
{
    // "parts.mdb" has 9 characters, so the first 6, "parts.", are kept and the result is
    // "parts.mds". The lower bound of 0 matters for names under three characters: left() with a
    // negative count returns the whole string.
    return databasePath.left(std::max<qsizetype>(0, databasePath.size() - 3)) + QStringLiteral("mds");
}

void addLibraryTable(EngineDb& db, Dialogs& dialogs, QString name)
{
    ValidateTableName(name, true, dialogs);
    createLibraryTable(db, dialogs, name, false, TableScope::Shared);
}

DeleteTableResult deleteLibraryTable(EngineDb& db, Dialogs& dialogs, const QString& name,
                                     const QString& activeLibrary)
{
    // Compared without case, so the active library is recognised however its name is spelled. This
    // comes before the question, so the user is not asked to confirm a deletion that would be
    // refused.
    if (name.compare(activeLibrary, Qt::CaseInsensitive) == 0) {
        dialogs.message(QStringLiteral("Cannot delete active table. Select another table\n"
                                       "on the main form and then try again"),
                        QStringLiteral("Error"), MessageIcon::Critical);
        return DeleteTableResult::Refused;
    }
    if (name.isEmpty()) {
        dialogs.message(QStringLiteral("No Library name selected"), QStringLiteral("Library Selection Error"),
                        MessageIcon::Information);
        return DeleteTableResult::Refused;
    }
    // Asked only once both refusals are ruled out; any answer but Yes leaves the table alone.
    const Answer answer =
        dialogs.message(QStringLiteral("Confirm deletion of database table '%1'\nand all of its contents").arg(name),
                        QStringLiteral("Confirm Table Deletion"), MessageIcon::Exclamation, MessageButtons::YesNo);
    if (answer != Answer::Yes)
        return DeleteTableResult::Declined;
    // A table that this seat's search grid or another seat holds open is refused by the engine.
    if (!db.dropTable(name)) {
        dialogs.message(QStringLiteral("File locking error, table can not be deleted. Please ensure all \n"
                                       " users are logged off then restart the application and try again."),
                        QStringLiteral("File Access Error"), MessageIcon::Critical);
        return DeleteTableResult::Failed;
    }
    return DeleteTableResult::Deleted;
}

std::optional<QStringList> libraryFields(const EngineDb& db, const QString& table)
{
    // A closed database counts as a missing table. A table that exists but has no attribute fields
    // gives an empty list instead, so callers can tell the two apart.
    const std::optional<TableDef> def = db.isOpen() ? db.table(table) : std::nullopt;
    if (!def)
        return std::nullopt;
    QStringList fields;
    for (int i = kFirstAttributeField; i < def->fields.size(); ++i)
        fields << def->fields[i].name;
    return fields;
}

bool addLibraryField(EngineDb& db, Dialogs& dialogs, const QString& tableName, const QString& fieldName)
{
    const std::optional<TableDef> table = db.isOpen() ? db.table(tableName) : std::nullopt;
    // An empty field name skips addField and succeeds as long as the table exists. The field is
    // added under the table's name as the definition spells it, not as the caller typed it.
    if (!table || (!fieldName.isEmpty() && !db.addField(table->name, {fieldName, FieldType::Text}))) {
        dialogs.message(QStringLiteral("Sorry, the field name '%1' could not be added to the '%2' library\n"
                                       "Please check that the field name has not already been defined \n"
                                       "and that the library is not selected in the Selector panel")
                            .arg(fieldName, tableName),
                        QStringLiteral("Add Field Error"), MessageIcon::Information);
        return false;
    }
    return true;
}

bool deleteLibraryField(EngineDb& db, Dialogs& dialogs, const QString& table, const QString& field)
{
    // An empty name is reported without calling the engine; the table is not looked up first, so a
    // refusal by dropField is the only other sign of trouble.
    if (field.isEmpty() || !db.dropField(table, field)) {
        dialogs.message(QStringLiteral("Could not delete the specified field\n"
                                       "Please ensure the table is not locked or being accessed by another user"),
                        QStringLiteral("Delete Field Error"), MessageIcon::Information);
        return false;
    }
    return true;
}

CompactResult CompactAndBackupDatabase(EngineDb& db, Dialogs& dialogs, const QString& databasePath,
                                       ProgressSink& progress)
{
    if (dialogs.message(QStringLiteral("Please ensure all users are logged off!"), QStringLiteral("Close Database"),
                        MessageIcon::None, MessageButtons::OkCancel)
        != Answer::Ok)
        return CompactResult::Cancelled;
    const QString database = databasePath;
    const QString backup = backupFileName(database);
    // Read before `db` is closed, so that both connections opened below wait for locks as long as
    // the caller's does.
    const int lockWait = db.lockWaitMs();
    // What another seat wrote meanwhile would be lost: the compaction goes on only while no other seat has the
    // database open, and keeps them out until it is done.
    EngineDb seat;
    seat.setLockWaitMs(lockWait);
    // `alone` is a local of the whole function, not of `seat`, so it outlives the connection
    // closed on the next line and is still there during the compaction and the copy back.
    const SeatExclusion alone = seat.open(database) ? seat.excludeOtherSeats() : SeatExclusion();
    seat.close();
    db.close();

    progress.setBusy(true);
    // Without the exclusion, neither the old backup nor the database is touched. An old backup
    // that cannot be removed also stops the work here.
    bool done = alone.holds() && (!QFile::exists(backup) || QFile::remove(backup));
    if (done) {
        // The compaction reads the database through a connection of its own, closed before the copy is put in
        // place; the database file is not touched until the compacted backup is complete.
        EngineDb source;
        source.setLockWaitMs(lockWait);
        done = source.open(database) && source.compactInto(backup);
        source.close();
    }
    // Runs only after `source` is closed and the backup is complete; the backup stays beside the
    // database as the user's copy.
    done = done && replaceWithCopy(backup, database);
    progress.setBusy(false);
    if (done)
        dialogs.message(QStringLiteral("The engineering database has been backed up to: \n%1\n\n"
                                       "Please restart the program now")
                            .arg(backup),
                        QStringLiteral("Compress and Backup Operation Complete"), MessageIcon::Information);
    else
        dialogs.message(QStringLiteral("An error occurred attempting to compress and backup the database\n"
                                       "Please check that you have write access permission to the file\n\n"
                                       "Please restart the program now"),
                        QStringLiteral("Could not complete operation"), MessageIcon::Information);
    // Success and failure both end here, because `db` was closed before the work began and stays
    // closed.
    return CompactResult::Ended;
}

}  // namespace hexlet
