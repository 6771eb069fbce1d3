/*
 * Drives a progress box that fills from the won level's start percentage to its end percentage and
 * opens a skin at 100. start() finds the widgets and sets the bar; animEnd() then picks the target
 * and runs fillSequence(), which steps the bar frame by frame and calls FilledAnimEnd(). That
 * opens the box and saves the skin if isOpening was set. The button that leads on appears after
 * all this, or at once when there is nothing to fill. Inside the opened box, a polling sequence
 * makes the claim button pressable once a rewarded ad is loaded.
 */
#include "game/ui/level/VictoryUI.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/core/Content.h"
#include "engine/anim/Animator.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/ads/MaxAds.h"
#include "game/core/GameControll.h"
#include "game/core/StaticFunction.h"
#include "game/ui/level/HeroSkinView.h"
#include "game/ui/level/TweenAlpha.h"
#include "game/ui/level/UiLookup.h"

ENG_COMPONENT(VictoryUI) {
    t.field("FillWindows", &VictoryUI::FillWindows);
    t.method("animEnd", &VictoryUI::animEnd);
    t.method("FilledAnimEnd", &VictoryUI::FilledAnimEnd);
    t.method("checkBtnCanBuy", &VictoryUI::checkBtnCanBuy);
    t.method("climeFillBox", &VictoryUI::climeFillBox);
}

namespace {

std::string percentText(int value) { return std::to_string(std::clamp(value, 0, 100)) + "%"; }

}  // namespace

// Finds the second comma and reads the number behind it. In "5,skin,12,40,60" the commas passed
// are at 1 and 6, and strtol reads 12 and stops at the next comma. Entry 0 is never used, and a
// level past the table or an entry with too few cells gives -1.
int VictoryUI::skinOfLevel(int level) {
    const auto& table = StaticFunction::LevelSettingFillBox;
    if (level <= 0 || level >= int(table.size())) return -1;
    // "level, reward kind, reward id, start %, end %"
    const std::string& entry = table[size_t(level)];
    size_t at = 0;
    for (int comma = 0; comma < 2 && at != std::string::npos; ++comma) at = entry.find(',', at + 1);
    if (at == std::string::npos) return -1;
    const char* cell = entry.c_str() + at + 1;
    char* end = nullptr;
    const long skin = std::strtol(cell, &end, 10);
    return end == cell ? -1 : int(skin);  // "null": the entry unlocks nothing
}

// The controller already stands on the next level, so the box table is read one level back.
int VictoryUI::wonLevel() const { return _gc ? _gc->CurrLevel() - 1 : 0; }

void VictoryUI::start() {
    _gc = GameControll::gameControll.get();
    eng::GameObject* w = &gameObject();
    fillBox = UiLookup::find(w, "Icons/Bar");
    fillBoxProcentText = UiLookup::text(w, "Icons/Percent");
    fillBoxBarImage = UiLookup::image(fillBox.get(), "Progress_Bar");
    if (FillWindows) {
        animFill = eng::Content::component<eng::Animator>(*FillWindows, "Animator");
        buyAds = eng::Content::child(*FillWindows, "CLAIM_Button");
    }
    winTweenAlpha = getComponent<TweenAlpha>();

    if (fillBoxProcentText) fillBoxProcentText->text = "0%";
    const int table = int(StaticFunction::LevelSettingFillBox.size());
    // Past the end of the table there is no entry to read, so the bar starts empty.
    const int startPercent =
        (_gc && _gc->CurrLevel() > table) ? 0 : StaticFunction::getCurrLevelFilBoxProcent(wonLevel(), "start");
    if (fillBoxBarImage) {
        fillBoxBarImage->fillAmount = float(startPercent) / 100.0f;
        if (fillBoxProcentText) fillBoxProcentText->text = percentText(startPercent);
        // A start of 100 means a box that is already full, so the next one is shown from 0. The
        // exact comparison holds because 100.0f / 100.0f is exactly 1.
        if (fillBoxBarImage->fillAmount == 1.0f) {
            fillBoxBarImage->fillAmount = 0;
            if (fillBoxProcentText) fillBoxProcentText->text = "0%";
        }
    }
}

void VictoryUI::animEnd() {
    const int target = StaticFunction::getCurrLevelFilBoxProcent(wonLevel(), "end");
    if (animFill) animFill->setTrigger("isFill");
    // Decided here, before the fill starts, because FilledAnimEnd() does nothing without it.
    isOpening = target == 100;
    if (target > 0)
        startSequence(fillSequence(target));
    else
        showWayOn();
}

void VictoryUI::showWayOn() {
    // Looked up under the window's own object; buyAds has the same name but is taken from
    // FillWindows.
    if (eng::GameObject* button = UiLookup::find(&gameObject(), "CLAIM_Button")) button->setActive(true);
}

eng::Task VictoryUI::fillSequence(int target) {
    int value = fillBoxBarImage ? int(fillBoxBarImage->fillAmount * 100.0f) : 0;
    // Each frame adds one percent, so the fill's speed follows the frame rate. From 20 to 40 it
    // runs 21 steps and writes 21 up to 41.
    while (value <= target) {
        if (fillBoxBarImage) fillBoxBarImage->fillAmount = float(value + 1) / 100.0f;
        if (fillBoxProcentText) fillBoxProcentText->text = percentText(value + 1);
        ++value;
        co_await eng::NextFrame();
    }
    // The loop's last step writes one past the target, so the label is set back to the exact
    // figure, 40 in that example.
    if (fillBoxProcentText) fillBoxProcentText->text = std::to_string(target) + "%";
    FilledAnimEnd();
    showWayOn();
}

void VictoryUI::FilledAnimEnd() {
    if (!isOpening) return;
    if (FillWindows) FillWindows->setActive(true);
    if (animFill) animFill->setTrigger("isOpen");
    const int skin = skinOfLevel(wonLevel());
    if (skin >= 0) {
        eng::GameObject* hero =
            FillWindows ? UiLookup::find(FillWindows.get(), "CameraForFillBox/heroFillBoxUI") : nullptr;
        if (HeroSkinView* view = hero ? hero->getComponent<HeroSkinView>() : nullptr) view->swich(skin);
        else if (hero) eng::Content::missing(hero, "no HeroSkinView to show the skin");
        // Saved as soon as the box opens, whether or not the claim ad is watched, and even if the
        // hero object was not found.
        if (_gc) _gc->saveNewOpenSkinPers(skin);
    }
    if (winTweenAlpha) winTweenAlpha->Begin();
    checkBtnCanBuy();
}

void VictoryUI::checkBtnCanBuy() { startSequence(claimCheckSequence()); }

void VictoryUI::climeFillBox() {
    // The request is a member, so it lives as long as this window, whose pointer the callback
    // holds.
    _claim.start(*this, "fill_box", [this] {
        if (GameControll* gc = _gc.get()) gc->saveNewOpenSkinPersAndBuy();
        if (buyAds) buyAds->setActive(false);
    }, "dj_mfzs");
}

// Polls until an ad is loaded, then enables the button and ends, so the button is not switched off
// again by this run. The facade is looked up anew on each try, which lets it appear later than the
// window.
eng::Task VictoryUI::claimCheckSequence() {
    auto loaded = [] {
        MaxAds* ads = MaxAds::maxAds.get();
        return ads && ads->getIsLoadRevard();
    };
    auto setPressable = [this](bool on) {
        if (eng::Button* b = buyAds ? buyAds->getComponent<eng::Button>() : nullptr) b->interactable = on;
    };
    if (loaded()) {
        setPressable(true);
        co_return;
    }
    setPressable(false);
    // Ask again once a second for as long as the window lives.
    for (;;) {
        co_await eng::WaitSeconds(1);
        if (loaded()) {
            setPressable(true);
            co_return;
        }
    }
}
