#include "database/partinsert.h"

#include "database/partinfo.h"

namespace hexlet {

void InsertNewPart(MoreInfo&) {}

}  // namespace hexlet
