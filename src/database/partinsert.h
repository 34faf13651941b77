#pragma once
// Adding a new part to a library from the Part Information window.

namespace hexlet {

class MoreInfo;

// Adds the part the window's boxes describe to the library chosen on the Associations panel, once its name is
// checked to be new there.
void InsertNewPart(MoreInfo& w);

}  // namespace hexlet
