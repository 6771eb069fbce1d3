#pragma once
// The system notice that follows the age-rating notice. Lives for the whole run.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

class UISystemTips : public eng::Component {
public:
    static eng::Ref<UISystemTips> instance;

    eng::Ref<eng::Text> title;
    eng::Ref<eng::Button> btnOk;
    eng::Ref<eng::GameObject> ui;

    void awake() override;
    void start() override;
    void onDestroy() override;
    void Show();
private:
    void onOk();
};
