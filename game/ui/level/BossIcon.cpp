/*
 * Looks up boss portraits by index and puts one on the image of the same object. An index outside
 * the list or an empty entry yields null; show then keeps the old sprite and logs a warning.
 */
#include "game/ui/level/BossIcon.h"

#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"

ENG_COMPONENT(BossIcon) { t.field("allImage", &BossIcon::allImage); }

std::shared_ptr<eng::Sprite> BossIcon::portrait(int index) const {
    if (index < 0 || index >= int(allImage.size())) return nullptr;
    return allImage[size_t(index)];
}

void BossIcon::show(int index) {
    auto* img = getComponent<eng::Image>();
    if (!img) return;
    if (auto sprite = portrait(index)) img->sprite = sprite;
    else eng::Debug::logWarning("BossIcon: no portrait " + std::to_string(index));
}
