/*
 * Relays the two animation events to the fader that getComponentInParent finds on waking; without
 * one, both calls do nothing.
 */
#include "game/core/LevelLoaderFaderHelper.h"

#include "engine/core/Reflection.h"
#include "game/core/LevelLoaderFader.h"

ENG_COMPONENT(LevelLoaderFaderHelper) {
    t.method("canLoad", &LevelLoaderFaderHelper::canLoad);
    t.method("fadeEnd", &LevelLoaderFaderHelper::fadeEnd);
}

void LevelLoaderFaderHelper::awake() { _loader = getComponentInParent<LevelLoaderFader>(); }

void LevelLoaderFaderHelper::canLoad() {
    if (_loader) _loader->canLoad();
}

void LevelLoaderFaderHelper::fadeEnd() {
    if (_loader) _loader->fadeEnd();
}
