#pragma once
// The chest room's button bar (the keys, "+3 keys for an ad", "next"). Its
// animation brings the buttons in when the keys are spent; its events open
// and close them to taps and pause the bar while a weapon part is flying.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"

class ChestRoomController;

class ChestRoomBtnAmin : public eng::Component {
public:
    eng::Ref<eng::Animator> _anim;
    eng::Ref<ChestRoomController> _chestRoom;
    bool _isStart = false;
    int _eventIdStop = 0;
    bool _buyKeysAds = false;

    void checkBtnOpen(bool isPart);
    void setPaidKey();

    // Animation events of the bar.
    void bntAmin_1();
    void bntAmin_2();
    void bntAmin_3();
    void bntAmin_4();
    void bntAmin_5();

    void awake() override;

private:
    void pause(int eventId);
    void showButtons(bool on);
    eng::Task stopNextFrame();
};
