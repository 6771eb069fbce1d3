#pragma once
// The meta screens, each as a prefab under content/prefab/UI, and the
// perks the shop's cards can show.
#include "UiOut.h"

namespace metagen {

Json perkShop();
Json chestRoom();
Json lootBox();

}  // namespace metagen
