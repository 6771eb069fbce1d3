#pragma once
// The won-hero popup of the loot-box screen: the hero's model on a turning
// stand and the hero perks its levels bring; claiming lets the screen's
// animation go on.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class LootBoxController;
class TwistObject;

class LootBoxPopapController : public eng::Component {
public:
    static eng::Ref<LootBoxPopapController> lootBoxPopapController;

    eng::Ref<eng::GameObject> conteynerY;
    eng::Ref<eng::GameObject> _conteynerX;
    eng::Ref<TwistObject> _twist;
    eng::Ref<LootBoxController> _lotBoxController;
    eng::Ref<eng::Animator> _anim;
    int _numPerk = 0;
    eng::Ref<eng::GameObject> _perkCont;

    void awake() override;
    void start() override;

    void clineHero();
    void animPopapHeroStop();
    void animFinalEnd();
    void stopTwist();
    void startTwist();

private:
    void swichHero();
    void loadPerk();
};
