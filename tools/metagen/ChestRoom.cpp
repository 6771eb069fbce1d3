#include "Screens.h"

namespace metagen {
Json chestRoom() { return Json::object(); }
}  // namespace metagen
