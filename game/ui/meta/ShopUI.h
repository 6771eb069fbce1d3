#pragma once
// The level-skin shop's slots: which of the six skins are owned, which one
// is worn, which are unlocked and wait to be taken for a rewarded ad.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Sprite.h"
#include "game/ads/RewardedAdRequest.h"

class GameControll;
class MaxAds;
class ShopContoller;

class ShopUI : public eng::Component {
public:
    std::vector<std::shared_ptr<eng::Sprite>> _allIng;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

    void click(int id);
    void buyForAds();

    int choice() const { return _chouseToBuy; }

private:
    void setCurrSlot();
    void openSlot();
    void hideAll(const char* frame);
    eng::GameObject* slotOf(int index) const;
    static int skinOf(const eng::GameObject& slot);

    eng::Ref<ShopContoller> _shopContr;
    std::vector<eng::Ref<eng::GameObject>> _allSlot;
    int _chouseToBuy = -1;
    eng::Ref<MaxAds> _ads;
    eng::Ref<eng::GameObject> _buyAds;
    eng::Ref<GameControll> _gc;
    RewardedAdRequest _request;
};
