#pragma once
// The completed-weapon popup: the assembled epic weapon with its stats,
// shown after the sixth part lands.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class ChestRoomController;

class ChestRoomPopapWeapon : public eng::Component {
public:
    eng::Ref<eng::Animator> _anim;
    eng::Ref<eng::GameObject> _weaponCont;
    eng::Ref<ChestRoomController> _chestRoom;
    eng::Ref<eng::GameObject> _statsContainer;

    // Animation events: the popup waits for the player, then closes.
    void stop();
    void end();
    // The popup's claim button: the animation goes on to its close.
    void resume();

    void awake() override;
    void onEnable() override;

private:
    void fill();
};
