#pragma once
// The connection to the running Cadstar: attaching, the version test and taking the design open in it.

#include "cadstar/cadstarstate.h"

#include <QString>
#include <optional>

namespace hexlet {

class Dialogs;
class ProgressSink;

struct CadstarVersion {
    int major = 0;
    int minor = 0;
    int patch = 0;
};
// Character 1 the major version, character 3 the minor (both must be digits), the number the text from
// character 5 on starts with the patch (0 when it starts with none).
std::optional<CadstarVersion> parseCadstarVersion(const QString& text);
// 3.0.1 or later.
bool isSupportedCadstarVersion(const CadstarVersion& v);

// Attaches to the running Cadstar and takes its design into `cadstar`. Each step's text goes to `status` (the
// first panel of the status bar `Status` in the window), failures are shown through `dialogs`.
void ConnectToCadstar(CadstarState& cadstar, Dialogs& dialogs, ProgressSink& status);

}  // namespace hexlet
