/*
 * Calls ShowIconAd once from awake(), and does nothing when Instance() returns null.
 */
#include "game/ads/views/CallBanner.h"

#include "engine/core/Reflection.h"
#include "game/ads/OrvikSDKManager.h"

ENG_COMPONENT(CallBanner) {}

void CallBanner::awake() {
    if (OrvikSDKManager* bridge = OrvikSDKManager::Instance()) bridge->ShowIconAd();
}
