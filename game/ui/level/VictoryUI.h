#pragma once
// The skin progress box of the win window: it fills a little after each
// level and, when full, opens and unlocks a level skin.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Sequence.h"
#include "game/ads/RewardedAdRequest.h"

namespace eng {
class Animator;
class Image;
class Text;
}
class GameControll;
class TweenAlpha;

class VictoryUI : public eng::Component {
public:
    eng::Ref<eng::GameObject> FillWindows;
    eng::Ref<eng::GameObject> fillBox;
    eng::Ref<eng::Text> fillBoxProcentText;
    eng::Ref<eng::Image> fillBoxBarImage;
    eng::Ref<eng::Animator> animFill;
    eng::Ref<eng::GameObject> buyAds;
    eng::Ref<TweenAlpha> winTweenAlpha;
    bool isOpening = false;

    void start() override;
    void animEnd();
    void FilledAnimEnd();
    void checkBtnCanBuy();
    // The claim button of the opened box: watch an ad and the unlocked skin is
    // the hero's; the window's own button still leads on.
    void climeFillBox();

    // The skin number entry `level` of the box table unlocks; -1 for none.
    static int skinOfLevel(int level);

private:
    // The window's own claim button waits for the box: leaving earlier would
    // drop a skin the level had just earned.
    void showWayOn();
    eng::Task fillSequence(int target);
    eng::Task claimCheckSequence();
    int wonLevel() const;
    eng::Ref<GameControll> _gc;
    RewardedAdRequest _claim;
};
