/*
 * Shows a caller's message in a notice window and quits the game from its OK handler. awake
 * publishes the object in instance, and onDestroy withdraws it.
 */
#include "game/protection/UIUserTips.h"

#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

ENG_COMPONENT(UIUserTips) {
    t.field("title", &UIUserTips::title);
    t.field("btnOk", &UIUserTips::btnOk);
    t.field("ui", &UIUserTips::ui);
}

eng::Ref<UIUserTips> UIUserTips::instance;

void UIUserTips::awake() { instance = this; }

void UIUserTips::onDestroy() {
    // Another object may have taken instance in its own awake; that newer entry must survive this
    // one's end.
    if (instance.get() == this) instance = nullptr;
}

void UIUserTips::Show(const std::string& str) {
    if (title) title->text = str;
    showWindow();
}

void UIUserTips::onOk() {
    eng::Debug::log("Exit!");
    eng::Platform::quit();
}
