/*
 * Shows the age notice and, on OK, hides it before opening the system notice if one is registered.
 * Other code reaches it through instance, set in awake.
 */
#include "game/protection/UIAgeTips.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/protection/UISystemTips.h"

ENG_COMPONENT(UIAgeTips) {
    t.field("title", &UIAgeTips::title);
    t.field("btnOk", &UIAgeTips::btnOk);
    t.field("ui", &UIAgeTips::ui);
    t.method("Show", &UIAgeTips::Show);
}

eng::Ref<UIAgeTips> UIAgeTips::instance;

void UIAgeTips::awake() { instance = this; }

void UIAgeTips::onDestroy() {
    // Clears only its own registration, so a newer window stays reachable.
    if (instance.get() == this) instance = nullptr;
}

void UIAgeTips::Show() {
    showWindow();
}

void UIAgeTips::onOk() {
    hideWindow();
    if (UISystemTips::instance) UISystemTips::instance->Show();
}
