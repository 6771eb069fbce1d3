/*
 * Forwards the toast text unchanged to the platform layer.
 */
#include "game/core/GameTools.h"

#include "engine/platform/Platform.h"

void GameTools::AndroidToast(const std::string& text) {
    eng::Platform::showToast(text);
}
