#pragma once
// The system notice that follows the age-rating notice. Lives for the whole run.
#include <string>

#include "engine/core/Ref.h"
#include "game/protection/NoticeWindow.h"

class UISystemTips : public NoticeWindow {
public:
    static eng::Ref<UISystemTips> instance;

    void awake() override;
    void onDestroy() override;
    void Show();

protected:
    void onOk() override;
};
