/*
 * Gives a shader-drawn bar a random fill and one of two icons through the renderer's property
 * block. onEnable must come first: it finds the renderer and fills _block, which start then
 * changes and writes back.
 */
#include "game/ui/level/ChangeValueShadeBar.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "engine/render/Renderer.h"

ENG_COMPONENT(ChangeValueShadeBar) {
    t.field("_barValueName", &ChangeValueShadeBar::_barValueName);
    t.field("_iconOffSet1Name", &ChangeValueShadeBar::_iconOffSet1Name);
    t.field("_iconOffSet2Name", &ChangeValueShadeBar::_iconOffSet2Name);
    t.field("_iconOffSet1", &ChangeValueShadeBar::_iconOffSet1);
    t.field("_iconOffSet2", &ChangeValueShadeBar::_iconOffSet2);
}

namespace {
const eng::Vec4 kHidden(4, 4, 0, 0);
eng::Vec4 offset(const eng::Vec2& v) { return {v.x, v.y, 0, 0}; }
}  // namespace

void ChangeValueShadeBar::onEnable() {
    _renderer = getComponent<eng::Renderer>();
    // Begins with the values the renderer already carries, so the write in start does not drop
    // them.
    if (eng::Renderer* r = _renderer.get()) r->getPropertyBlock(_block);
}

void ChangeValueShadeBar::start() {
    eng::Renderer* r = _renderer.get();
    if (!r) {
        eng::Debug::logWarning("ChangeValueShadeBar: no renderer on '" + name() + "'");
        return;
    }
    _block.setFloat(_barValueName, eng::Random::value());
    const bool first = eng::Random::range(0, 2) == 0;
    // Both vectors are written whichever icon wins, so an offset already in the block cannot leave
    // the losing icon in view.
    _block.setVector(_iconOffSet1Name, first ? offset(_iconOffSet1) : kHidden);
    _block.setVector(_iconOffSet2Name, first ? kHidden : offset(_iconOffSet2));
    r->setPropertyBlock(_block);
}
