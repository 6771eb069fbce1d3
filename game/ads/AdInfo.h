#pragma once
// Native-ad content ready for the feed view: pictures decoded, texts copied.
#include <memory>
#include <string>

#include "engine/ui/Sprite.h"

struct AdInfo {
    // The ad picture and the advertiser's icon, each shown whole with a centred pivot.
    std::shared_ptr<eng::Sprite> Sprite;
    std::shared_ptr<eng::Sprite> icon;
    std::string AdDes;
    std::string AdTitle;
    std::string CTAText;
};
