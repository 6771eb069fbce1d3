/*
 * Runs the window that follows a beaten boss: it shows the finished contract beside the next one,
 * pays the reward and leaves for the next level. start fills both cards and hides the next button,
 * which goMoney reveals once the payout has been counted. The window is left through goNext,
 * either directly or after the rewarded ad requested by climeFillBox, whose completion and
 * cancellation both end there. Separate flags keep the payout, the opening, the ad request and the
 * departure from running twice.
 */
#include "game/ui/level/VicrotyUIBoss.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/core/Content.h"
#include "engine/anim/Animator.h"
#include "engine/core/Debug.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/MaxAds.h"
#include "game/ads/OrvikSDKManager.h"
#include "game/config/GameConfig.h"
#include "game/config/GoogleSheetToJson.h"
#include "game/core/GameControll.h"
#include "game/core/LevelBuilder.h"
#include "game/core/StaticFunction.h"
#include "game/ui/level/BossIcon.h"
#include "game/ui/level/MainUI.h"
#include "game/ui/level/UiLookup.h"

ENG_COMPONENT(VicrotyUIBoss) {
    t.field("_animFill", &VicrotyUIBoss::_animFill);
    t.field("_buyAds", &VicrotyUIBoss::_buyAds);
    t.method("goMoney", &VicrotyUIBoss::goMoney);
    t.method("swichContract", &VicrotyUIBoss::swichContract);
    t.method("climeOn", &VicrotyUIBoss::climeOn);
    t.method("goNextOrFillBox", &VicrotyUIBoss::goNextOrFillBox);
    t.method("goNext", &VicrotyUIBoss::goNext);
    t.method("climeFillBox", &VicrotyUIBoss::climeFillBox);
}

namespace {

std::string lower(std::string s) {
    // The unsigned char parameter matters: std::tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// The contract number is the row index as it stands, while the portrait calls in start take one
// less. Returns nullptr without a table or outside its rows.
const LevelConfig* contractRow(int contract) {
    auto table = GoogleSheetToJson::gameConfig;
    if (!table || contract < 0 || contract >= int(table->contracts.size())) return nullptr;
    return &table->contracts[size_t(contract)];
}

BossIcon* portraits(MainUI* hud, int newContract) {
    if (!hud) return nullptr;
    // Counters 1 and 2 have their own bar; every other value uses bar 3.
    const int bar = newContract == 1 ? 1 : newContract == 2 ? 2 : 3;
    return eng::Content::childComponent<BossIcon>(
        hud->gameObject(), "LOBBY_window/Contract_bar_" + std::to_string(bar) + "/Boss_icon", "BossIcon");
}

}  // namespace

// Keyed by the counter that has already moved on: 2 belongs to the window whose header starts with
// contract 1.
std::string VicrotyUIBoss::contractEvent(int newContract) {
    switch (newContract) {
        case 2: return "ad_plaque_mediation_load";
        case 3: return "ad_icon_mediation_load";
        case 4: return "ad_icon_mediation_loaded";
        case 5: return "ad_msg_mediation_load";
        case 6: return "ad_plaque_mediation_loaded";
        case 7: return "ad_msg_mediation_loaded";
        case 8: return "um_plus_game_level";
        default: return "";
    }
}

void VicrotyUIBoss::start() {
    takeSession();
    _ads = MaxAds::maxAds.get();
    _animWind = eng::Content::component<eng::Animator>(gameObject(), "Animator");
    eng::GameObject* w = &gameObject();
    _card_1 = UiLookup::find(w, "Card (1)");
    _card_2 = UiLookup::find(w, "Card (2)");
    _contrText = UiLookup::text(w, "Header_3");
    _next = UiLookup::find(w, "NEXT_Button");
    if (_next) _next->setActive(false);

    const int newContract = gc ? gc->CurrContract() : 1;
    _contract = LevelBuilder::getCurrContract(newContract - 1);
    // A result of 0 is taken as contract 8, which makes the portrait index below 7 instead of -1.
    if (_contract == 0) _contract = 8;
    const int nextAuthored = LevelBuilder::getCurrContract(newContract);

    // The counter already points at the next contract, so the finished one is one lower;
    // swichContract later shows the counter itself.
    showHeader(newContract - 1);
    // Kept in a field so that goMoney pays the same amount the card shows.
    _lvlReward = levelReward();
    fillCard(_card_1.get(), _contract, _lvlReward);
    // The reward arrives as text; std::atoi turns text that does not start with a number into 0.
    fillCard(_card_2.get(), nextAuthored, std::atoi(StaticFunction::getNextBossLvlReward(nextAuthored).c_str()));
    // The portraits are borrowed from the lobby's contract bar; without it the cards keep the
    // sprites they have.
    if (BossIcon* icons = portraits(mainUI.get(), newContract)) {
        if (auto* img = UiLookup::image(_card_1.get(), "Icon")) img->sprite = icons->portrait(_contract - 1);
        if (auto* img = UiLookup::image(_card_2.get(), "Icon")) img->sprite = icons->portrait(nextAuthored - 1);
    }

    if (OrvikSDKManager* sdk = OrvikSDKManager::Instance()) {
        sdk->showFeedAd("消灭boss-原生插屏", 1, "game_in");
        const std::string event = contractEvent(newContract);
        if (!event.empty()) sdk->GameEvent(event);
    }
}

void VicrotyUIBoss::showHeader(int contract) {
    const std::string n = std::to_string(contract);
    UiLookup::setLocalised(_contrText.get(), "CONTRACT #" + n, "#txt_contract_1", n);
}

// The names in the row serve both as fallback text and, in lower case, as localisation keys: "Rex"
// gives "#br_rex". Without a row only the reward is written.
void VicrotyUIBoss::fillCard(eng::GameObject* card, int contract, int reward) {
    if (!card) return;
    if (const LevelConfig* row = contractRow(contract)) {
        UiLookup::setLocalised(UiLookup::text(card, "NAME_Text"), row->bossName, "#br_" + lower(row->bossName), "");
        UiLookup::setLocalised(UiLookup::text(card, "RANK_Text"), row->bossRang, "#bn_" + lower(row->bossRang), "");
    }
    UiLookup::setText(card, "REWARD_Text", std::to_string(reward));
}

void VicrotyUIBoss::goMoney() {
    if (_paid) return;
    // Set before paying, so a repeated call cannot pay the reward again.
    _paid = true;
    // The window's animation is held while the reward is counted; the callback lets it go on and
    // only then offers the next button.
    if (_animWind) _animWind->setEnabled(false);
    payAndCount(_lvlReward, [this] {
        if (_animWind) _animWind->setEnabled(true);
        if (_next) _next->setActive(true);
    });
}

// Moves the header on from the finished contract: with the counter at 5, from 4 to 5.
void VicrotyUIBoss::swichContract() {
    if (gc) showHeader(gc->CurrContract());
}

void VicrotyUIBoss::climeOn() {
    if (_climeStart) return;
    _climeStart = true;
    if (_animWind) _animWind->setTrigger("isOpen");
    if (OrvikSDKManager* sdk = OrvikSDKManager::Instance()) {
        // Closes the feed ad requested in start before asking for the next one.
        sdk->closeFeedAd("", nullptr);
        sdk->showFeedAd("消灭boss-下一关-原生插屏", 1, "game_in");
    }
}

void VicrotyUIBoss::goNext() {
    if (_leaving) return;
    _leaving = true;
    // Blocks climeFillBox from here on; clearRequestLater leaves the flag set once _leaving is
    // true.
    _showRewartStart = true;
    if (_buyAds) eng::World::get().destroy(_buyAds.get());
    if (gc) {
        gc->clearDataKey();
        gc->nextLevel();
    }
}

void VicrotyUIBoss::climeFillBox() {
    if (_showRewartStart) return;
    MaxAds* facade = _ads ? _ads.get() : MaxAds::maxAds.get();
    // Drops the handlers of an earlier request that got no answer, so one reward is not handled
    // twice.
    unsubscribe();
    if (facade) {
        facade->onRewardCompliteEvent.add(this, &VicrotyUIBoss::onFillBoxComplete);
        facade->onRewardCancelEvent.add(this, &VicrotyUIBoss::onFillBoxCancel);
        _subscribed = true;
    }
    // No ad is shown in this case; the completion handler runs directly and removes the
    // subscription just made.
    if (MaxAds::rewardsAtOnce()) {
        onFillBoxComplete();
        return;
    }
    if (!facade) {
        eng::Debug::logError("rewarded ad: no ad facade");
        return;
    }
    // Set before showRewards, so that an answer arriving during that call has the last word on the
    // flag.
    _showRewartStart = true;
    startSequence(clearRequestLater());
    facade->showRewards("fill_box");
    if (OrvikSDKManager* sdk = OrvikSDKManager::Instance()) sdk->GameEvent("dj_mfzs");
}

eng::Task VicrotyUIBoss::clearRequestLater() {
    // Lets the player ask again after two seconds without an answer. The handlers stay subscribed,
    // so a late answer still counts.
    co_await eng::WaitSeconds(2);
    if (!_leaving) _showRewartStart = false;
}

void VicrotyUIBoss::unsubscribe() {
    if (!_subscribed) return;
    _subscribed = false;
    if (MaxAds* facade = _ads ? _ads.get() : MaxAds::maxAds.get()) {
        facade->onRewardCompliteEvent.remove(this, &VicrotyUIBoss::onFillBoxComplete);
        facade->onRewardCancelEvent.remove(this, &VicrotyUIBoss::onFillBoxCancel);
    }
}

void VicrotyUIBoss::onFillBoxComplete() {
    // Unsubscribing first keeps a further ad event from reaching this window while it is leaving.
    unsubscribe();
    if (gc) gc->saveNewOpenSkinPersAndBuy();
    _showRewartStart = false;
    goNext();
}

// A cancelled ad still moves on to the next level, only without saving the new skin.
void VicrotyUIBoss::onFillBoxCancel() {
    unsubscribe();
    _showRewartStart = false;
    goNext();
}

// Keeps the ad facade, which is not owned by this window, from holding handlers bound to a
// destroyed object.
void VicrotyUIBoss::onDestroy() { unsubscribe(); }
