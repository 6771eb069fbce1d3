#pragma once
// The age-rating notice; its OK leads on to the system notice. Lives for the whole run.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

class UIAgeTips : public eng::Component {
public:
    static eng::Ref<UIAgeTips> instance;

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
