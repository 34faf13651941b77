/*
 * Sets the listed fields on a default-constructed Preferences, so a field not named here keeps the
 * value Preferences itself gives it; the database path is the one value the caller chooses.
 */
#pragma once
// Control file values as a fresh installation has them.

#include "shell/controlfile.h"

namespace hexlet::test {

inline Preferences designDefaults(const QString& databasePath)
{
    Preferences v;
    v.ProgramVersion = QStringLiteral("2.2.0");
    v.DatabasePath = databasePath;
    v.SearchField = {QStringLiteral("Part_Name"), QStringLiteral("Description"), QStringLiteral("Comp"),
                      QStringLiteral("Symbol")};
    v.EditorPath = QStringLiteral("xdg-open");
    v.FitName = QStringLiteral("Fit");
    v.OmitName = QStringLiteral("Not-Fitted");
    return v;
}

}  // namespace hexlet::test
