#pragma once
// The look of a sound or vibration switch: one object for on, one for off.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class GameControll;

class SettingBtnUI : public eng::Component {
public:
    eng::Ref<eng::GameObject> enable;
    eng::Ref<eng::GameObject> disable;
    eng::Ref<GameControll> _gc;

    void awake() override;
    // Shows the look of the switch as the controller now has it.
    void refresh();
    // Button handler: the look follows the switch once MainUI flipped it.
    void onClick() { refresh(); }
};
