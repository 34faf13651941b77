#pragma once
// Cadstar answered in the same process: the automation objects of a design model, with no socket between them.
// The tests drive the program's Cadstar operations through it.

#include "cadstar/automation.h"
#include "standin-model/designmodel.h"

#include <memory>

namespace hexlet::cadstar {

// An application object answered in-process by `model`.
Application inProcessCadstar(std::shared_ptr<DesignModel> model);

}  // namespace hexlet::cadstar
