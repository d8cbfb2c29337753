// Read first: placeholder while this module is written.
#include "Registry.h"
namespace artgen {
void registerDialogs(Registry&) {}
}  // namespace artgen
