#pragma once
// On every button that pays a reward for a video: keeps the button usable
// and its "AD" badge showing while the button is on screen.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "game/ads/MaxAds.h"

class CheckBtnAds : public eng::Component {
public:
    eng::Ref<eng::Button> _adsBtn;
    eng::Ref<MaxAds> _ads;
    eng::Ref<eng::GameObject> _adsTrue;   // "AD_icon/AD"
    eng::Ref<eng::GameObject> _adsFalse;  // "AD_icon/AD_no"

    void awake() override;
    void onEnable() override;

private:
    eng::Task keepReady();
};
