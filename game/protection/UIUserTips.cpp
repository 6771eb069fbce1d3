#include "game/protection/UIUserTips.h"

#include "engine/core/Reflection.h"
#include "engine/ui/Text.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "game/protection/NoticeWindow.h"

ENG_COMPONENT(UIUserTips) {
    t.field("title", &UIUserTips::title);
    t.field("btnOk", &UIUserTips::btnOk);
    t.field("ui", &UIUserTips::ui);
}

eng::Ref<UIUserTips> UIUserTips::instance;

void UIUserTips::awake() { instance = this; }

void UIUserTips::start() {
    notice::adopt(this);
    notice::bindOk(this, &UIUserTips::onOk);
}

void UIUserTips::onDestroy() { notice::release(this); }

void UIUserTips::Show(const std::string& str) {
    if (title) title->text = str;
    if (ui) ui->setActive(true);
}

void UIUserTips::onOk() {
    eng::Debug::log("Exit!");
    eng::Platform::quit();
}
