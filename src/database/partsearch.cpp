#include "database/partsearch.h"

#include "shell/selector.h"

namespace hexlet {

void SearchParts(Selector&, bool) {}
void LinkLibraryTable(Selector&, bool) {}
void ClearSearchParameters(Selector&) {}
void ReadSelectedPart(Selector&) {}

}  // namespace hexlet
