/*
 * Shows the system notice when asked through instance, as UIAgeTips does; its OK only closes it.
 */
#include "game/protection/UISystemTips.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

ENG_COMPONENT(UISystemTips) {
    // These three fields are inherited from NoticeWindow but registered under this type.
    t.field("title", &UISystemTips::title);
    t.field("btnOk", &UISystemTips::btnOk);
    t.field("ui", &UISystemTips::ui);
    t.method("Show", &UISystemTips::Show);
}

eng::Ref<UISystemTips> UISystemTips::instance;

void UISystemTips::awake() { instance = this; }

void UISystemTips::onDestroy() {
    if (instance.get() == this) instance = nullptr;
}

void UISystemTips::Show() {
    showWindow();
}

void UISystemTips::onOk() {
    hideWindow();
}
