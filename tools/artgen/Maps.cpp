// Read first: placeholder while this module is written.
#include "Registry.h"
namespace artgen {
void registerMaps(Registry&) {}
}  // namespace artgen
