/*
 * Turns a click into a link address: screen point to the text's local space, local point to the
 * span under it, then on to the platform.
 */
#include "game/protection/RichTextClick.h"

#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Platform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

ENG_COMPONENT(RichTextClick) { t.field("text", &RichTextClick::text); }

void RichTextClick::awake() {
    // A text set beforehand wins over the one on this object.
    if (!text) text = gameObject().getComponent<eng::Text>();
}

void RichTextClick::onPointerClick(eng::PointerEventData& e) {
    if (!text) return;
    auto* rt = dynamic_cast<eng::RectTransform*>(&text->transform());
    eng::Vec2 local;
    if (!rt || !rt->screenToLocal(e.position, local)) return;
    std::string link = text->currentLayout().linkAt(local);
    // An empty result means the click hit no link.
    if (link.empty()) return;
    // Only web pages: the platform refuses anything else.
    if (!eng::Platform::openUrl(link)) eng::Debug::log("RichTextClick: refused to open '" + link + "'");
}
