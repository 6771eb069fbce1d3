#pragma once
// The age-rating notice; its OK leads on to the system notice. Lives for the whole run.
#include <string>

#include "engine/core/Ref.h"
#include "game/protection/NoticeWindow.h"

class UIAgeTips : public NoticeWindow {
public:
    static eng::Ref<UIAgeTips> instance;

    void awake() override;
    void onDestroy() override;
    void Show();

protected:
    void onOk() override;
};
