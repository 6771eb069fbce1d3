/*
 * Switches its own object on when some skin state equals kUnlockedNotTaken, and off otherwise. The
 * states come from the running GameControll or, without one, from the save file.
 */
#include "game/ui/level/CheckAttempt_shop.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "game/core/GameControll.h"
#include "game/core/SaveFile.h"

ENG_COMPONENT(CheckAttempt_shop) { t.method("checkAttempt", &CheckAttempt_shop::checkAttempt); }

namespace {
constexpr int kUnlockedNotTaken = 1;
}

void CheckAttempt_shop::awake() { checkAttempt(); }

void CheckAttempt_shop::checkAttempt() {
    std::vector<int> states;
    if (GameControll* gc = GameControll::gameControll.get()) {
        states = gc->OpenSkinPers();
    } else {
        // Screens without a level controller hold the stored record.
        const Save saved = SaveFile::read();
        if (saved.openSkinPers) states.assign(saved.openSkinPers->begin(), saved.openSkinPers->end());
    }
    // A save without the record leaves the list empty, which hides the badge. Once hidden, it
    // needs a call of checkAttempt from elsewhere to come back.
    gameObject().setActive(std::find(states.begin(), states.end(), kUnlockedNotTaken) != states.end());
}
