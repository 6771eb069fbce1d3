#pragma once
// A notice with a message whose only way out is closing the game. Lives for the whole run.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

class UIUserTips : public eng::Component {
public:
    static eng::Ref<UIUserTips> instance;

    eng::Ref<eng::Text> title;
    eng::Ref<eng::Button> btnOk;
    eng::Ref<eng::GameObject> ui;

    void awake() override;
    void start() override;
    void onDestroy() override;
    void Show(const std::string& str);
private:
    void onOk();
};
