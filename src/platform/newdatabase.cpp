/*
 * Builds the database in two steps, first the file and then its one table, and asks for the new
 * file's removal when the second step fails.
 */
#include "newdatabase.h"

#include "enginedb.h"

#include <QFile>
#include <QFileInfo>

namespace hexlet {

bool createEngineeringDatabase(const QString& path, QString* why)
{
    // Returns false so that each failing path can report and leave in one statement; a null `why`
    // is allowed.
    auto fail = [why](const QString& text) {
        if (why)
            *why = text;
        return false;
    };
    if (QFileInfo::exists(path))
        return fail(QStringLiteral("The file %1 already exists.").arg(path));

    DbError error;
    if (!EngineDb::createFile(path, &error))
        return fail(error.text);

    TableDef associations;
    associations.name = QStringLiteral("Associations");
    associations.fields = {
        {QStringLiteral("Part_Name"), FieldType::Text},
        {QStringLiteral("Comp"), FieldType::Text},
        {QStringLiteral("Comp_Alternate"), FieldType::Text},
        {QStringLiteral("Associate_Part_Name"), FieldType::Text},
        {QStringLiteral("Quantity"), FieldType::Integer},
    };
    bool ok = false;
    {
        // This scope destroys the connection before the failure branch removes the file; `error`
        // outlives it, so its text can still be reported.
        EngineDb db;
        ok = db.open(path, &error) && db.createTable(associations, &error);
    }
    if (!ok) {
        EngineDb::removeNewFile(path);
        return fail(error.text);
    }
    if (why)
        why->clear();
    return true;
}

}  // namespace hexlet
