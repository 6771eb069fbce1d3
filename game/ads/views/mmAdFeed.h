#pragma once
// The in-game view of a native feed ad: the picture, the advertiser's icon
// and the texts the SDK bridge downloaded. Each view is shown once; hiding
// it gives the screen back to the banner and removes the view.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Skerrygate {

class mmAdFeed : public eng::Component {
public:
    eng::Ref<eng::Image> image;
    eng::Ref<eng::Image> icon;
    eng::Ref<eng::GameObject> iconObj;
    eng::Ref<eng::Text> adDesTextPro;
    eng::Ref<eng::Text> buttonDesTextPro;

    void onEnable() override;
    void onDisable() override;
};

}  // namespace Skerrygate
