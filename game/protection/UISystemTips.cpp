#include "game/protection/UISystemTips.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "game/protection/NoticeWindow.h"

ENG_COMPONENT(UISystemTips) {
    t.field("title", &UISystemTips::title);
    t.field("btnOk", &UISystemTips::btnOk);
    t.field("ui", &UISystemTips::ui);
    t.method("Show", &UISystemTips::Show);
}

eng::Ref<UISystemTips> UISystemTips::instance;

void UISystemTips::awake() { instance = this; }

void UISystemTips::start() {
    notice::adopt(this);
    notice::bindOk(this, &UISystemTips::onOk);
}

void UISystemTips::onDestroy() { notice::release(this); }

void UISystemTips::Show() {
    if (ui) ui->setActive(true);
}

void UISystemTips::onOk() {
    if (ui) ui->setActive(false);
}
