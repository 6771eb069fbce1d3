#include "Screens.h"

namespace metagen {
Json lootBox() { return Json::object(); }
}  // namespace metagen
