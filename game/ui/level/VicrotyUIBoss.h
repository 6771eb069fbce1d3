#pragma once
// The boss level's win window: the finished contract's card and the next
// one's, the reward paid from an animation event, and the skin offer.
#include <string>

#include "engine/core/Sequence.h"
#include "game/ui/level/VictoryWindow.h"

namespace eng {
class Animator;
class GameObject;
}
class MaxAds;

class VicrotyUIBoss : public VictoryWindow {
public:
    int _contract = 0;
    eng::Ref<eng::GameObject> _card_1, _card_2;
    int _lvlReward = 0;
    eng::Ref<eng::Text> _contrText;
    eng::Ref<eng::Animator> _animFill;
    eng::Ref<eng::GameObject> _buyAds;
    eng::Ref<eng::Animator> _animWind;
    eng::Ref<MaxAds> _ads;
    bool _climeStart = false;
    bool _showRewartStart = false;

    void start() override;
    void onDestroy() override;
    void goMoney();
    void swichContract();
    void climeOn();
    void goNextOrFillBox() { goNext(); }
    void goNext();
    void climeFillBox();

    // The SDK game event sent when the window opens for the new contract.
    static std::string contractEvent(int newContract);

private:
    void fillCard(eng::GameObject* card, int contract, int reward);
    void showHeader(int contract);
    void onFillBoxComplete();
    void onFillBoxCancel();
    void unsubscribe();
    eng::Task clearRequestLater();
    bool _subscribed = false;
    bool _leaving = false;
    // The reward is paid once per window; the way on shows only after it.
    bool _paid = false;
    eng::Ref<eng::GameObject> _next;
};
