#pragma once
// Makes the <link="address"> spans of a rich text clickable: a tap on one
// opens its address in the system browser.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEvents.h"

namespace eng {
class Text;
}

class RichTextClick : public eng::Component, public eng::IPointerClickHandler {
public:
    eng::Ref<eng::Text> text;

    void awake() override;
    void onPointerClick(eng::PointerEventData& e) override;
};
