/*
 * Paints the lobby's level slots from the current level number. refresh splits the level into a
 * group and a position, colours the slots by that position, and shows a gift where the level's
 * fill-box entry names a skin. start paints once; after a level change refresh has to be called
 * again.
 */
#include "game/ui/level/LevelBarController.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Image.h"
#include "game/core/GameControll.h"
#include "game/core/SaveFile.h"
#include "game/core/StaticFunction.h"

ENG_COMPONENT(LevelBarController) {
    t.field("_yelow", &LevelBarController::_yelow);
    t.field("green", &LevelBarController::green);
    t.field("black", &LevelBarController::black);
    t.method("refresh", &LevelBarController::refresh);
}

namespace {

// The second field of a fill-box entry ("3, skin, 1, 66, 100").
bool rewardIsSkin(int entry) {
    const auto& box = StaticFunction::LevelSettingFillBox;
    if (entry < 0 || entry >= int(box.size())) return false;
    const std::string& text = box[size_t(entry)];
    // For "3, skin, 1, 66, 100" the commas are at 1 and 7, so five characters from index 2 are
    // taken, " skin", and trimmed to "skin".
    const size_t from = text.find(',');
    if (from == std::string::npos) return false;
    const size_t to = text.find(',', from + 1);
    std::string kind = text.substr(from + 1, to == std::string::npos ? std::string::npos : to - from - 1);
    // In a field of blanks the search finds nothing and the erase empties the string, which then
    // matches no kind.
    kind.erase(0, kind.find_first_not_of(' '));
    kind.erase(kind.find_last_not_of(' ') + 1);
    return kind == "skin";
}

}  // namespace

// Level 13 opens group 2: (13 - 13) / 12 + 2 = 2. Level 24 gives 11 / 12 + 2 = 2, and level 25
// gives 12 / 12 + 2 = 3.
int LevelBarController::group(int level) { return level <= Slots ? 1 : (level - 13) / Slots + 2; }

// The same split, counted from 1: level 24 gives 11 % 12 + 1 = 12, level 25 gives 12 % 12 + 1 = 1.
int LevelBarController::position(int level) { return level <= Slots ? level : (level - 13) % Slots + 1; }

// The entry index equals the level number, so slot 1 of group 2 reads entry 13.
bool LevelBarController::hasGift(int g, int i) {
    if (g == 1) return rewardIsSkin(i);
    if (g == 2) return rewardIsSkin(i + Slots);
    return false;
}

int LevelBarController::currentLevel() const {
    if (GameControll* gc = GameControll::gameControll.get()) return gc->CurrLevel();
    // The stand-alone lobby works on the stored record.
    return SaveFile::read().currLevel;
}

void LevelBarController::start() { refresh(); }

void LevelBarController::refresh() {
    const int level = currentLevel();
    const int g = group(level);
    const int p = position(level);
    for (int i = 1; i <= Slots; ++i) {
        eng::GameObject* slot = gameObject().findChild("Slot (" + std::to_string(i) + ")");
        if (!slot) continue;
        if (eng::GameObject* face = slot->findChild("Slot"))
            if (auto* img = face->getComponent<eng::Image>()) img->sprite = i < p ? green : i == p ? _yelow : black;
        if (eng::GameObject* gift = slot->findChild("Gift")) gift->setActive(hasGift(g, i));
    }
}
