#pragma once
// What the three notice windows share: kept across scene loads for the whole
// run, a title, an OK button bound at start, the window object shown and hidden.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class Text;
}  // namespace eng

class NoticeWindow : public eng::Component {
public:
    eng::Ref<eng::Text> title;
    eng::Ref<eng::Button> btnOk;
    eng::Ref<eng::GameObject> ui;

    void start() override;

protected:
    void showWindow();
    void hideWindow();
    virtual void onOk() = 0;
};
