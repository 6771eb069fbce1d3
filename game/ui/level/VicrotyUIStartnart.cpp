/*
 * Works out and shows the result of a level in which kills earn money and civilian deaths cost it,
 * then pays the total once. computeRewards() turns the session and the first row of the contract
 * table into the reward and star fields. start() calls takeSession() before it, because the
 * figures come from gc. climeOn() pays the totalReward that start() left and moves on when the
 * count-up ends.
 */
#include "game/ui/level/VicrotyUIStartnart.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "game/ads/OrvikSDKManager.h"
#include "game/config/GameConfig.h"
#include "game/config/GoogleSheetToJson.h"
#include "game/core/GameControll.h"
#include "game/core/GameSetting.h"
#include "game/core/LevelBuilder.h"
#include "game/ui/level/UiLookup.h"

ENG_COMPONENT(VicrotyUIStartnart) {
    t.method("climeOn", &VicrotyUIStartnart::climeOn);
}

namespace {

int cellInt(const std::string& cell) { return std::atoi(cell.c_str()); }

void setFill(eng::GameObject* root, const std::string& path, float fill) {
    if (eng::Image* img = UiLookup::image(root, path)) img->fillAmount = fill;
}

}  // namespace

void VicrotyUIStartnart::computeRewards() {
    // Without the table or its first row both factors keep their values, 0 in a new window, so
    // kills and civilians then change nothing.
    if (auto table = GoogleSheetToJson::gameConfig; table && !table->contracts.empty()) {
        killBanditFactor = cellInt(table->contracts[0].brackwaterRevard);
        // The total subtracts this, so the sign in the sheet must not matter: -20 and 20 both give
        // 20.
        killCivilFactor = std::abs(cellInt(table->contracts[0].civilRevard));
    }
    lvlReward = levelReward();
    const int enemies = gc ? gc->BanditAll() : 0;
    const int civilians = gc ? gc->CivilKillCountInLeevl() : 0;
    const float perk = gc ? gc->MoreMoneyPerk() : 1.0f;
    // The cast drops the fraction: perk 1.5, 3 enemies and a factor of 5 make 22.5, paid as 22.
    killReward = int(perk * float(enemies) * float(killBanditFactor));
    civilReward = civilians * killCivilFactor;
    // For example 22 for kills plus 100 for the level minus 1 civilian at 20 gives 102.
    totalReward = killReward + lvlReward - civilReward;
    lvlStar = wonContract() > GameSetting::MaxLevelContracts ? 2 : 1;
    civilStar = std::clamp(civilians, 0, 2);
}

void VicrotyUIStartnart::start() {
    takeSession();
    lvlBuild = LevelBuilder::levelBuilder.get();
    computeRewards();

    eng::GameObject* w = &gameObject();
    const int enemies = gc ? gc->BanditAll() : 0;
    const int civilians = gc ? gc->CivilKillCountInLeevl() : 0;
    UiLookup::setText(w, "rew_1/Reward_Text", "+" + std::to_string(lvlReward));
    UiLookup::setText(w, "rew_2/Reward_Text", "+" + std::to_string(killReward));
    UiLookup::setText(w, "rew_3/Reward_Text", "-" + std::to_string(civilReward));
    UiLookup::setText(w, "rew_2/Kill_Text", std::to_string(enemies));
    UiLookup::setText(w, "rew_3/Kill_Text", std::to_string(civilians));
    UiLookup::setText(w, "rew_4/Reward_Text", "+" + std::to_string(totalReward));
    // Two stars fill a row, so each counts half. The total row is full at four, so 2 + 1 stars
    // fill 0.75 of it.
    setFill(w, "rew_2/Star", float(lvlStar) * 0.5f);
    setFill(w, "rew_3/Star", float(civilStar) * 0.5f);
    setFill(w, "rew_4/Star", float(lvlStar + civilStar) * 0.25f);

    if (OrvikSDKManager* sdk = OrvikSDKManager::Instance()) sdk->showFeedAd("游戏胜利-原生插屏", 2, "game_in");
}

void VicrotyUIStartnart::climeOn() {
    OrvikSDKManager* sdk = OrvikSDKManager::Instance();
    if (sdk) sdk->closeFeedAd("", nullptr);
    if (climeStart) return;
    // Raised before paying, so a second press cannot pay again.
    climeStart = true;
    payAndCount(totalReward, [this] {
        if (gc) gc->nextLevel();
    });
    if (sdk) sdk->showInterstitcalAdAndFullAd();
}
