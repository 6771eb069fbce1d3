/*
 * Shows health, armour and a trailing orange fill, each as current divided by maximum. On a health
 * hit the red fill drops at once and the orange one follows it down after a delay; on a heal the
 * orange fill jumps to the new value and the red one moves to it. Armour drops at once and grows
 * back in a sequence of its own. The setters look the images up themselves on first use, so they
 * work before awake has run.
 */
#include "game/player/HeroHealBar.h"

#include <cmath>

#include "engine/core/Content.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"

ENG_COMPONENT(HeroHealBar) {}

namespace {
constexpr float kDelay = 0.5f;
constexpr float kStep = 0.04f;     // share of the gap closed per frame
constexpr float kSettled = 0.01f;  // close enough to snap

// Divides as floats: 50 of 200 gives 0.25, where integer division would give 0. A maximum of zero
// or less gives an empty bar.
float ratio(int value, int max) { return max > 0 ? float(value) / float(max) : 0.0f; }
float fillOf(const eng::Ref<eng::Image>& im) { return im ? im->fillAmount : 0.0f; }
}  // namespace

void HeroHealBar::awake() {
    if (!_start) findImages();
}

void HeroHealBar::findImages() {
    auto image = [this](const char* child) -> eng::Image* {
        return eng::Content::childComponent<eng::Image>(gameObject(), child, "Image");
    };
    _orange = image("Mask_orange");
    _hpIm = image("Mask_red");
    _defIm = image("Mask_armor");
    _start = true;
}

float HeroHealBar::healthFill() const { return fillOf(_hpIm); }
float HeroHealBar::armourFill() const { return fillOf(_defIm); }
float HeroHealBar::trailingFill() const { return fillOf(_orange); }

void HeroHealBar::setStartVal(int currHP, int maxHP, int currDef, int maxDef) {
    if (!_start) findImages();
    // Without a maximum the armour object keeps its current state; it is not hidden here.
    if (maxDef > 0 && _defIm) _defIm->gameObject().setActive(true);
    if (_hpIm) _hpIm->fillAmount = ratio(currHP, maxHP);
    if (_defIm) _defIm->fillAmount = ratio(currDef, maxDef);
    if (_orange) _orange->fillAmount = healthFill();
}

void HeroHealBar::setUIBar(int currHP, int maxHP, int currDef, int maxDef, bool defDamage) {
    if (!_start) findImages();
    if (defDamage) {
        if (_defIm) _defIm->fillAmount = ratio(currDef, maxDef);
        return;
    }
    if (_hpIm) _hpIm->fillAmount = ratio(currHP, maxHP);
    startSequence(drainTrailing());
}

// From orange 1.0 and health 0.5, the first step closes 4% of the 0.5 gap and gives 0.98; after
// about 96 steps the gap is within kSettled and the fill snaps.
eng::Task HeroHealBar::drainTrailing() {
    co_await eng::WaitSeconds(kDelay);
    if (!_orange || !_hpIm) co_return;
    while (_orange->fillAmount - _hpIm->fillAmount > kSettled) {
        _orange->fillAmount += (_hpIm->fillAmount - _orange->fillAmount) * kStep;
        co_await eng::NextFrame();
        if (!_orange || !_hpIm) co_return;
    }
    _orange->fillAmount = _hpIm->fillAmount;
}

void HeroHealBar::setVampireUIBar(int currHP, int maxHP) {
    if (!_start) findImages();
    // Ends the previous vampire sequence first, so repeated calls do not stack their steps on the
    // red fill.
    if (_corotineVamp) stopSequence(_corotineVamp);
    if (_orange) _orange->fillAmount = ratio(currHP, maxHP);
    _corotineVamp = startSequence(healthCatchesUp());
}

void HeroHealBar::addHP(int currHP, int maxHP) {
    if (!_start) findImages();
    if (_orange) _orange->fillAmount = ratio(currHP, maxHP);
    startSequence(healthCatchesUp());
}

eng::Task HeroHealBar::healthCatchesUp() {
    co_await eng::WaitSeconds(kDelay);
    if (!_orange || !_hpIm) co_return;
    // Orange is the target here, and the absolute gap lets health move to it from either side.
    while (std::fabs(_orange->fillAmount - _hpIm->fillAmount) > kSettled) {
        _hpIm->fillAmount += (_orange->fillAmount - _hpIm->fillAmount) * kStep;
        co_await eng::NextFrame();
        if (!_orange || !_hpIm) co_return;
    }
    _hpIm->fillAmount = _orange->fillAmount;
}

void HeroHealBar::addDef(int currDef, int maxDef) {
    if (!_start) findImages();
    startSequence(armourGrows(ratio(currDef, maxDef)));
}

// The target is fixed at the call, while the other two sequences read theirs anew each frame.
eng::Task HeroHealBar::armourGrows(float target) {
    co_await eng::WaitSeconds(kDelay);
    if (!_defIm) co_return;
    while (target - _defIm->fillAmount > kSettled) {
        _defIm->fillAmount += (target - _defIm->fillAmount) * kStep;
        co_await eng::NextFrame();
        if (!_defIm) co_return;
    }
    _defIm->fillAmount = target;
}
