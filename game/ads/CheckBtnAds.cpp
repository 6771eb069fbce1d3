/*
 * While the button is enabled, a loop sets it usable and its badge visible once a second, undoing
 * changes made elsewhere in between.
 */
#include "game/ads/CheckBtnAds.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"

ENG_COMPONENT(CheckBtnAds) {}

void CheckBtnAds::awake() {
    _adsBtn = getComponent<eng::Button>();
    _ads = MaxAds::maxAds;
    _adsTrue = gameObject().findChild("AD_icon/AD");
    _adsFalse = gameObject().findChild("AD_icon/AD_no");
}

void CheckBtnAds::onEnable() {
    // Ends a loop left from an earlier enable, so that two never run side by side.
    stopAllSequences();
    startSequence(keepReady());
}

eng::Task CheckBtnAds::keepReady() {
    // A rewarded video always counts as available, so the button always offers it.
    while (true) {
        if (_adsBtn) _adsBtn->interactable = true;
        // Acts only on a badge in the wrong state.
        if (_adsTrue && !_adsTrue->activeSelf()) _adsTrue->setActive(true);
        if (_adsFalse && _adsFalse->activeSelf()) _adsFalse->setActive(false);
        co_await eng::WaitSeconds(1);
    }
}
