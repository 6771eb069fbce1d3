#pragma once
// A chest's weapon-part popup: shows the part won, flies it onto its place
// in the weapon picture, and hands on to the completed-weapon popup when it
// was the sixth part.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

class ChestRoomController;

class ChestPartWeaponPopup : public eng::Component {
public:
    eng::Ref<ChestRoomController> _chestRoom;
    eng::Ref<eng::GameObject> _partWeapon;
    eng::Ref<eng::GameObject> _targetPart;
    eng::Ref<eng::Animator> _anim;
    eng::Ref<eng::GameObject> _popapOpen;

    // Animation events.
    void setPartWeapon();
    void partAnimStop();
    void endAnim();

    void awake() override;

private:
    eng::Task fly();
    bool _flying = false;
};
