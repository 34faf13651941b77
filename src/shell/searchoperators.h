#pragma once
// The operators a search criterion takes, in the order the Match boxes list them.

#include <QStringList>

namespace hexlet {

inline QStringList searchOperators()
{
    return {QStringLiteral("includes"), QStringLiteral(">="), QStringLiteral(">"), QStringLiteral("="),
            QStringLiteral("<"), QStringLiteral("<=")};
}

}  // namespace hexlet
