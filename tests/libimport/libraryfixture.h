#pragma once
// "Import new" and "Update existing" run through their cores, as the panel's buttons run them (the file chooser,
// then the procedure), on a database that holds one library table, Existing. What the procedures leave for the
// program's state is kept as the handlers keep it.

#include "database/librarytables.h"
#include "libimport/importnew.h"
#include "libimport/libraryfile.h"
#include "libimport/updateexisting.h"
#include "platform/enginedb.h"
#include "recordingprogress.h"
#include "scripteddialogs.h"
#include "testfolder.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace hexlet::test {

inline const QString kFixtures = QStringLiteral(HEXLET_FIXTURES "/libraries");
inline const QString kNull = QStringLiteral("<null>");
inline const QString kCreating = QStringLiteral("An error occurred creating new tables in the database");
inline const QString kImportTablesNotDefined =
    QStringLiteral("Database tables have not been defined\nPlease select Import/Export to load data");
inline const QString kUpdateTablesNotDefined =
    QStringLiteral("Database tables have not been defined\nPlease select Import to load a new table");
inline const QString kTableNameNotFound =
    QStringLiteral("The specified table name was not found in the database, please reselect");
inline const QStringList kStandard{"Part_Name", "Part_Number", "Description", "Comp",  "Comp_Alternate", "Symbol",
                                   "Symbol_Alternate", "StemName", "Info",   "InfoType", "Cost1",        "Cost2",
                                   "Cost3",     "Cost4",    "Notes",  "Status"};

inline QByteArray crlf(const QStringList& lines)
{
    return (lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

inline QByteArray fixture(const QString& name)
{
    QFile f(kFixtures + QLatin1Char('/') + name);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

struct Library {
    Library()
    {
        databasePath = dir.newDatabase();
        EXPECT_TRUE(database.open(databasePath));
        EXPECT_TRUE(database.createTable({QStringLiteral("Existing"), standardLibraryFields()}));
        QDir(dir.path()).mkdir(QStringLiteral("libs"));
    }
    // Writes a library file into the folder libs/ and returns its full name.
    QString library(const QString& name, const QByteArray& bytes) const
    {
        dir.write(QStringLiteral("libs/") + name, bytes);
        return dir.file(QStringLiteral("libs/") + name);
    }
    // The file chooser answered with `path` (no value: cancelled), then "Import new".
    void importFile(const std::optional<QString>& path)
    {
        locate(path);
        ImportRequest request;
        request.file = chosen;
        request.databasePath = databasePath;
        request.tableName = tableNameArgument;
        request.replaceQuestionMark = replaceQuestionMark;
        request.replacement = replacement;
        keep(importNewLibrary(request, database, dialogs, progress));
    }
    // The file chooser answered with `path`, then "Update existing".
    void updateFile(const std::optional<QString>& path)
    {
        locate(path);
        keep(updateExistingLibrary(UpdateRequest{chosen, choice}, database, dialogs, progress));
    }
    // The one message shown since the last clear().
    const ShownDialog& onlyMessage() const
    {
        static const ShownDialog none{};
        const auto& shown = dialogs.shown();
        EXPECT_EQ(shown.size(), 2u);  // the open dialog and the message
        return shown.size() == 2 ? shown[1] : none;
    }
    EngineDb& db() { return database; }
    QStringList fields(const QString& table)
    {
        const auto def = db().table(table);
        return def ? def->fieldNames() : QStringList{};
    }
    // The field of the row of `part`, as another seat reads it (so only what was committed counts).
    QString cell(const QString& table, const QString& part, const QString& field) const
    {
        EngineDb other;
        EXPECT_TRUE(other.open(databasePath));
        auto q = other.query(QStringLiteral("SELECT %1 FROM %2 WHERE Part_Name = ?")
                                 .arg(EngineDb::quoteIdentifier(field), EngineDb::quoteIdentifier(table)),
                             {part});
        if (!q || !q->next())
            return QStringLiteral("<no row>");
        const QVariant v = q->value(0);
        return v.isNull() ? kNull : v.toString();
    }
    QStringList partNames(const QString& table) const
    {
        EngineDb other;
        EXPECT_TRUE(other.open(databasePath));
        QStringList names;
        auto q = other.query(
            QStringLiteral("SELECT Part_Name FROM %1 ORDER BY rowid").arg(EngineDb::quoteIdentifier(table)));
        while (q && q->next())
            names << q->value(0).toString();
        return names;
    }
    QString lastStatus() const { return progress.statuses.isEmpty() ? QString() : progress.statuses.last(); }

    TestFolder dir;
    QString databasePath;
    EngineDb database;
    ScriptedDialogs dialogs;
    RecordingProgress progress;
    // The requests' choices, as the panel's controls stand at start.
    bool replaceQuestionMark = false;
    QChar replacement = QLatin1Char(' ');
    UpdateChoice choice;
    std::optional<QString> tableNameArgument;
    // The program's state as the handlers keep it.
    LibraryFile chosen;
    QString shownName;  // what LibFileNameBox shows
    bool databaseReady = true;
    QString libraryTableName;
    QString libraryLine;

private:
    void locate(const std::optional<QString>& path)
    {
        dialogs.answerFile(path);
        const LocatedLibrary located = locateLibraryFile(dir.file(QStringLiteral("libs")), dialogs);
        if (located.chosen) {
            chosen.dir = located.file.dir;
            shownName = located.shownName;
        }
        chosen.title = located.file.title;
    }
    void keep(const LibraryImportResult& r)
    {
        if (r.tableName)
            libraryTableName = *r.tableName;
        if (r.lastLine)
            libraryLine = *r.lastLine;
        if (r.failed)
            databaseReady = false;
    }
};

}  // namespace hexlet::test
