#include "game/protection/UIAgeTips.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "game/protection/NoticeWindow.h"
#include "game/protection/UISystemTips.h"

ENG_COMPONENT(UIAgeTips) {
    t.field("title", &UIAgeTips::title);
    t.field("btnOk", &UIAgeTips::btnOk);
    t.field("ui", &UIAgeTips::ui);
    t.method("Show", &UIAgeTips::Show);
}

eng::Ref<UIAgeTips> UIAgeTips::instance;

void UIAgeTips::awake() { instance = this; }

void UIAgeTips::start() {
    notice::adopt(this);
    notice::bindOk(this, &UIAgeTips::onOk);
}

void UIAgeTips::onDestroy() { notice::release(this); }

void UIAgeTips::Show() {
    if (ui) ui->setActive(true);
}

void UIAgeTips::onOk() {
    if (ui) ui->setActive(false);
    if (UISystemTips::instance) UISystemTips::instance->Show();
}
