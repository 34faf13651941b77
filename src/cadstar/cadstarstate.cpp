/*
 * Gives new state the socket attach, which runs only when Attach is called.
 */
#include "cadstar/cadstarstate.h"

#include "cadstar/socketclient.h"

namespace hexlet {

CadstarState::CadstarState(QObject* parent) : QObject(parent)
{
    Attach = [] { return cadstar::attachToCadstar(); };
}

}  // namespace hexlet
