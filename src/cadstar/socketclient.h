#pragma once
// Attaching to the running Cadstar: a connection to the local socket that it serves its automation members on
// (the socket a QLocalServer of that name listens on).

#include "cadstar/automation.h"

#include <QString>

namespace hexlet::cadstar {

// How long one member may take to answer before the call fails and the connection is given up.
inline constexpr int kCallTimeoutMs = 3000;

// The socket the running Cadstar listens on: "Cadstar.Application", or the name in HEXLET_CADSTAR_SOCKET (so that
// tests and several runs on one machine keep apart).
QString cadstarServerName();

// Attaches to the Cadstar serving `serverName`; no object when nothing answers there.
Application attachToCadstar(const QString& serverName = cadstarServerName(), int timeoutMs = kCallTimeoutMs);

}  // namespace hexlet::cadstar
