/*
 * Fills the lose window's contract map and handles its two ways out: the revive flow replays the
 * level, giving up goes back to the contract's first level. start collects the controllers and has
 * showMap draw the map. Both buttons share one lock: a running _revive blocks them for the time
 * being, and showRewartStart, once set, blocks them for good.
 */
#include "game/ui/level/LoseUI.h"

#include <string>

#include "engine/core/Content.h"
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "game/ads/MaxAds.h"
#include "game/ads/OrvikSDKManager.h"
#include "game/core/GameControll.h"
#include "game/core/LevelBuilder.h"
#include "game/core/StaticFunction.h"
#include "game/ui/level/BossIcon.h"
#include "game/ui/level/MainUI.h"
#include "game/ui/level/TweenAlpha.h"

ENG_COMPONENT(LoseUI) {
    t.method("adsReviveBtn", &LoseUI::adsReviveBtn);
    t.method("goToFirstLvlInContract", &LoseUI::goToFirstLvlInContract);
    t.method("startTween", &LoseUI::startTween);
}

namespace {

int levelsOf(int authoredContract) { return authoredContract == 1 ? 4 : authoredContract == 2 ? 7 : 10; }

eng::GameObject* slot(eng::GameObject* map, int i) {
    return map ? eng::Content::child(*map, "Slot_" + std::to_string(i)) : nullptr;
}

void showChild(eng::GameObject* parent, const std::string& name, bool on) {
    if (eng::GameObject* g = parent ? eng::Content::child(*parent, name) : nullptr) g->setActive(on);
}

}  // namespace

// The map has ten slots and a shorter contract uses the last ones: contract 1 has 4 levels, so its
// offset is 6 and it fills slots 7 to 10.
int LoseUI::slotOffset(int authoredContract) { return 10 - levelsOf(authoredContract); }

void LoseUI::awake() {
    contrBar = eng::Content::child(gameObject(), "Fail_frame");
    adsBtn = eng::Content::child(gameObject(), "Fail_frame/REVIVE_Button");
    loseBtn = eng::Content::child(gameObject(), "Fail_frame/LOOSE_Button");
}

void LoseUI::start() {
    gc = GameControll::gameControll.get();
    mainUI = MainUI::mainUI.get();
    ads = MaxAds::maxAds.get();
    lvlBuild = LevelBuilder::levelBuilder.get();
    showMap();
}

void LoseUI::showMap() {
    if (!gc || !lvlBuild) return;
    // The authored contract number c picks the layout, icons and portrait; the position p is
    // worked out from the running contract and level.
    const int c = LevelBuilder::getCurrContract(gc->CurrContract());
    const int p = lvlBuild->getCurrLvlInContract(gc->CurrContract(), gc->CurrLevel());
    const int offset = slotOffset(c);
    eng::GameObject* map = contrBar.get();

    const char* pointer = c == 1 ? "Arrow_contract_1" : c == 2 ? "Arrow_contract_2" : "Arrow_full";
    arrow = map ? eng::Content::child(*map, pointer) : nullptr;

    for (int i = 1; i <= offset; ++i) showChild(slot(map, i), "fon", false);
    for (int i = 1; i <= offset; ++i)
        if (eng::GameObject* s = slot(map, i)) s->setActive(false);
    // Contract 2 at position 3 has offset 3, so slots 4 to 6 are marked done, and slot 6, the
    // level just lost, supplies the tween.
    for (int i = offset + 1; i <= offset + p; ++i) {
        eng::GameObject* s = slot(map, i);
        showChild(s, "done", true);
        if (i == offset + p)
            if (eng::GameObject* done = s ? eng::Content::child(*s, "done") : nullptr)
                currLvlTween = eng::Content::component<TweenAlpha>(*done, "TweenAlpha");
    }
    // Contracts count from 1, portraits from 0.
    if (auto* icon = map ? eng::Content::childComponent<BossIcon>(*map, "Boss_icon", "BossIcon") : nullptr)
        icon->show(c - 1);
    if (arrow) arrow->setActive(true);

    // Icons are set for the whole contract, including levels not reached yet; level 4 of contract
    // 1 belongs to slot 6 + 4 = 10.
    for (int l = 1; l <= levelsOf(c); ++l) {
        const std::string iconName = StaticFunction::getIkonLvl(c, l);
        if (iconName != "none") showChild(slot(map, offset + l), iconName, true);
    }
}

void LoseUI::onEnable() {
    if (OrvikSDKManager* sdk = OrvikSDKManager::Instance()) sdk->showFeedAd("游戏失败-原生插屏", 1, "level_fail_mfzs");
}

void LoseUI::onDisable() {
    if (OrvikSDKManager* sdk = OrvikSDKManager::Instance()) sdk->closeFeedAd("", nullptr);
}

void LoseUI::startTween() {
    // Empty until showMap has found a TweenAlpha on the current slot; the call then does nothing.
    if (currLvlTween) currLvlTween->Begin();
}

void LoseUI::adsReviveBtn() {
    if (showRewartStart || _revive.running()) return;
    // The lock is not set here but in replay, so the buttons work again if the flow stops without
    // calling it.
    _revive.start(*this, "revive", [this] { replay(); }, "pass_mfzs");
}

void LoseUI::replay() {
    showRewartStart = true;  // leaving: neither button works any more
    if (adsBtn) eng::World::get().destroyImmediate(adsBtn.get());
    if (loseBtn) eng::World::get().destroyImmediate(loseBtn.get());
    if (gc) gc->restart(true, false);
}

void LoseUI::goToFirstLvlInContract() {
    if (showRewartStart || _revive.running()) return;
    showRewartStart = true;  // for good
    if (adsBtn) adsBtn->setActive(false);
    if (!gc) return;
    // Without a LevelBuilder the position counts as 1, which leaves the level number unchanged
    // below.
    const int p = lvlBuild ? lvlBuild->getCurrLvlInContract(gc->CurrContract(), gc->CurrLevel()) : 1;
    // Steps back to position 1: level 8 at position 4 becomes 8 + 1 - 4 = 5.
    gc->setCurrLevel(gc->CurrLevel() + 1 - p);
    gc->reloadHpAndDefenceStart();
    // Saved after the level and the health and defence calls, and before the reload, so the stored
    // record already has the new level.
    gc->saveGame();
    gc->reloadContractLost();
}
