#include "shell/appstate.h"
