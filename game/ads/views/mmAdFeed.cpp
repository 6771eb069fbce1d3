/*
 * Copies the downloaded ad into the view when it is enabled and gives the ad up when it is
 * disabled. Both steps go through OrvikSDKManager, whose adInfo carries the data; widget
 * references left unset are skipped.
 */
#include "game/ads/views/mmAdFeed.h"

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/ads/OrvikSDKManager.h"

using Skerrygate::mmAdFeed;

ENG_COMPONENT_NAMED(mmAdFeed, Skerrygate_mmAdFeed, "Skerrygate.mmAdFeed") {
    t.field("image", &mmAdFeed::image);
    t.field("icon", &mmAdFeed::icon);
    t.field("iconObj", &mmAdFeed::iconObj);
    t.field("adDesTextPro", &mmAdFeed::adDesTextPro);
    t.field("buttonDesTextPro", &mmAdFeed::buttonDesTextPro);
}

namespace Skerrygate {

void mmAdFeed::onEnable() {
    OrvikSDKManager* bridge = OrvikSDKManager::Instance();
    if (!bridge || !bridge->adInfo) return;  // nothing downloaded yet: the view stays as authored
    const AdInfo& ad = *bridge->adInfo;
    if (image) image->sprite = ad.Sprite;
    // Without an icon the whole object is hidden, so no placeholder shows.
    if (iconObj) iconObj->setActive(ad.icon != nullptr);
    if (icon && ad.icon) icon->sprite = ad.icon;
    if (adDesTextPro) adDesTextPro->text = ad.AdDes;
    if (buttonDesTextPro) buttonDesTextPro->text = ad.CTAText;
}

void mmAdFeed::onDisable() {
    if (OrvikSDKManager* bridge = OrvikSDKManager::Instance()) {
        // Cleared so that the next view cannot show this ad again; without new data its onEnable()
        // returns early.
        bridge->adInfo.reset();
        bridge->closeFeedAd("", nullptr);
    }
    eng::destroy(&gameObject());
}

}  // namespace Skerrygate
