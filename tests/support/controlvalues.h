#pragma once
// Control file values as a fresh installation has them.

#include "shell/controlfile.h"

namespace hexlet::test {

inline ControlValues designDefaults(const QString& databasePath)
{
    ControlValues v;
    v.programVersion = QStringLiteral("2.2.0");
    v.databasePath = databasePath;
    v.searchFields = {QStringLiteral("Part_Name"), QStringLiteral("Description"), QStringLiteral("Comp"),
                      QStringLiteral("Symbol")};
    v.editorPath = QStringLiteral("xdg-open");
    v.fitName = QStringLiteral("Fit");
    v.omitName = QStringLiteral("Not-Fitted");
    return v;
}

}  // namespace hexlet::test
