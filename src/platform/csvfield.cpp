/*
 * Scans the text for characters that would split a field, and builds a quoted copy only then.
 */
#include "platform/csvfield.h"

namespace hexlet {

QString csvField(const QString& value)
{
    const bool needsQuotes = value.contains(QLatin1Char(',')) || value.contains(QLatin1Char('"')) ||
                             value.contains(QLatin1Char('\r')) || value.contains(QLatin1Char('\n'));
    if (!needsQuotes)
        return value;
    QString quoted = value;
    // Doubling comes before the outer pair, which must stay single: 3" becomes "3""".
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

}  // namespace hexlet
