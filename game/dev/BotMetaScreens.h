#pragma once
// What the autoplay bot does between levels: in the perk shop it buys what
// it can afford, card by card, and leaves; in the chest room it opens every
// chest and leaves; in the loot-box screen it opens the free box and leaves.
// Developer builds, where ads complete at once, also take the ad offers.
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class ChestRoomController;
class LootBoxController;
class ShopLobbyUI;

namespace bot {

class BotMetaScreens {
public:
    // The button a player would tap now on the meta screen that runs, or
    // nullptr (no meta screen, or nothing to tap this frame).
    eng::GameObject* next();

private:
    eng::GameObject* inShop(ShopLobbyUI& shop);
    eng::GameObject* inChestRoom(ChestRoomController& room);
    eng::GameObject* inLootBox(LootBoxController& box);

    eng::Ref<ShopLobbyUI> shop_;
    std::set<int> cardsDone_;
    bool adMoneyTaken_ = false;
    eng::Ref<ChestRoomController> room_;
    bool keysAdTaken_ = false;
};

}  // namespace bot
