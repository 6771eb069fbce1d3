#pragma once
// A notice with a message whose only way out is closing the game. Lives for the whole run.
#include <string>

#include "engine/core/Ref.h"
#include "game/protection/NoticeWindow.h"

class UIUserTips : public NoticeWindow {
public:
    static eng::Ref<UIUserTips> instance;

    void awake() override;
    void onDestroy() override;
    void Show(const std::string& str);

protected:
    void onOk() override;
};
