/*
 * Trims and dresses a level through static functions that keep no state between calls. Scene
 * children are matched by part of their name, so renaming an object in the content can silently
 * switch a rule off. Removal is immediate, so a removed object is gone before the next step of the
 * same call looks for it. The text functions work on lists split at ',' and '|'.
 */
#include "game/core/LevelSetup.h"

#include <charconv>

#include "engine/core/Content.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/core/SessionBandit.h"
#include "game/core/StaticFunction.h"

namespace {

// The part may stand anywhere in the name, so "cop_helper_2" would also match "cop_helper_20".
bool nameHas(const eng::Transform* t, const std::string& part) {
    return t->gameObject().name().find(part) != std::string::npos;
}

eng::GameObject* childNamed(eng::GameObject& parent, const std::string& part) {
    for (eng::Transform* t : parent.transform().children())
        if (nameHas(t, part)) return &t->gameObject();
    return nullptr;
}

void destroyChildNamed(eng::GameObject& parent, const std::string& part) {
    if (eng::GameObject* go = childNamed(parent, part)) eng::destroyImmediate(go);
}

// Puts an officer on a seat of the car. Position and rotation are reset after the new parent is
// set, so the officer lines up with the seat itself. If the car, officer or seat is absent, the
// officer stays where it was.
void seat(eng::GameObject& copsHelper, eng::GameObject* car, const std::string& officer, const char* seatName) {
    if (!car) return;
    eng::GameObject* who = childNamed(copsHelper, officer);
    // A seat is used only when the car has it.
    eng::GameObject* place = eng::Content::child(*car, std::string("BanditCont/") + seatName, eng::Content::optional);
    if (!who || !place) return;
    who->transform().setParent(&place->transform(), false);
    who->transform().setLocalPosition(eng::Vec3(0));
    who->transform().setLocalRotation(eng::Quat(1, 0, 0, 0));
}

// Passes over name matches without a SessionBandit and stops at the first that has one, whereas
// childNamed takes the first name match whatever it carries.
void armour(eng::GameObject& copsHelper, const std::string& officer) {
    for (eng::Transform* t : copsHelper.transform().children()) {
        if (!nameHas(t, officer)) continue;
        if (auto* bandit = t->gameObject().getComponent<SessionBandit>()) {
            bandit->setTwiseShow();
            return;
        }
    }
}

// Objects that will be active once their scene finishes activating.
bool activeSelfChain(const eng::GameObject& go) {
    // One switched-off ancestor is enough to make the answer false.
    for (const eng::GameObject* g = &go; g; g = g->parentObject())
        if (!g->activeSelf()) return false;
    return true;
}


// Digits only, no sign: a number that may go into a resource path.
std::optional<int> plainNumber(const std::string& text) {
    // Six characters at most keep the value at 999999 or less, so it cannot overflow an int.
    if (text.empty() || text.size() > 6) return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first non-digit, so "12a" would pass as 12 without the end check. It
    // also accepts a leading minus, hence the test of the first character.
    if (ec != std::errc() || end != text.data() + text.size() || text[0] == '-' || text[0] == '+') return std::nullopt;
    return value;
}

}  // namespace

void LevelSetup::placePolice(eng::GameObject& copsHelper, int wantedLevel) {
    eng::GameObject* car = nullptr;
    // Only an active car counts; with none, the seating below does nothing.
    for (eng::Transform* t : copsHelper.transform().children())
        if (nameHas(t, "_bandit_help") && t->gameObject().activeSelf()) {
            car = &t->gameObject();
            break;
        }

    switch (wantedLevel) {
        case 0:
        case 1:
            // The whole group goes, so the caller must not use copsHelper after levels 0 and 1.
            eng::destroyImmediate(&copsHelper);
            break;
        case 2:
        case 3:
            if (car) eng::destroyImmediate(car);
            destroyChildNamed(copsHelper, "cop_helper_2");
            destroyChildNamed(copsHelper, "cop_helper_3");
            break;
        case 4:
        case 5:
            destroyChildNamed(copsHelper, "cop_helper_3");
            seat(copsHelper, car, "cop_helper_2", "driver");
            break;
        // The cases fall through on purpose: 10 armours officers 3 and 2, 8 and 9 armour officer
        // 2, and 6 to 10 seat both. Armour must come before seating, because seating moves an
        // officer out of copsHelper's direct children, where armour looks.
        case 10:
            armour(copsHelper, "cop_helper_3");
            [[fallthrough]];
        case 8:
        case 9:
            armour(copsHelper, "cop_helper_2");
            [[fallthrough]];
        case 6:
        case 7:
            seat(copsHelper, car, "cop_helper_2", "driver");
            seat(copsHelper, car, "cop_helper_3", "passanger");
            break;
        default:
            break;
    }
}

void LevelSetup::removeSecondPassSnipers(eng::GameObject& enemyRoot, int contract, int authoredContracts) {
    // With 8 authored contracts, contract 8 still loses its flagged snipers and contract 9 keeps
    // them.
    if (contract > authoredContracts) return;
    // Collected first and destroyed afterwards, so no component is queried once an object has been
    // removed.
    std::vector<eng::GameObject*> doomed;
    for (SessionBandit* b : enemyRoot.getComponentsInChildren<SessionBandit>(true))
        if (b->isSecondPassSniper()) doomed.push_back(&dynamic_cast<eng::Component*>(b)->gameObject());
    for (eng::GameObject* go : doomed) eng::destroyImmediate(go);
}

bool LevelSetup::keyAlreadyPicked(const std::string& keyPicked, int authoredContract, const std::string& sceneName) {
    if (keyPicked.empty()) return false;
    const std::string contract = std::to_string(authoredContract);
    // In "2|level_7,3|level_12", contract 3 with scene "level_12" matches the second entry. Both
    // parts must be equal; entries with fewer than two parts are skipped and further parts
    // ignored.
    for (const std::string& entry : StaticFunction::splitText(keyPicked, ',')) {
        std::vector<std::string> parts = StaticFunction::splitText(entry, '|');
        if (parts.size() >= 2 && parts[0] == contract && parts[1] == sceneName) return true;
    }
    return false;
}

// The comma is added only to a list that already has content. Duplicates are not checked for, so
// calling this twice adds the entry twice.
std::string LevelSetup::withKeyEntry(const std::string& keyPicked, int authoredContract, const std::string& sceneName) {
    return keyPicked + (keyPicked.empty() ? "" : ",") + std::to_string(authoredContract) + "|" + sceneName;
}

// Id "H_4" reads the fourth entry of heroData and takes its third field as the skin; skin 2 gives
// a path ending in "H_4_2". Both numbers are parsed and printed again, so "H_04" leads to the same
// path.
std::optional<std::string> LevelSetup::heroModelPath(const std::vector<std::string>& heroData,
                                                     const std::string& heroId) {
    std::optional<int> number = heroId.rfind("H_", 0) == 0 ? plainNumber(heroId.substr(2)) : std::nullopt;
    // Ids count from 1, so this range keeps the index below inside heroData.
    if (!number || *number < 1 || *number > int(heroData.size())) {
        eng::Debug::logWarning("Hero model: no hero entry for id '" + heroId + "'");
        return std::nullopt;
    }
    std::vector<std::string> fields = StaticFunction::splitText(heroData[*number - 1], ',');
    std::optional<int> skin = fields.size() >= 3 ? plainNumber(fields[2]) : std::nullopt;
    if (!skin) {
        eng::Debug::logWarning("Hero model: the entry of '" + heroId + "' has no skin number");
        return std::nullopt;
    }
    return std::string(kHeroModelFolder) + "H_" + std::to_string(*number) + "_" + std::to_string(*skin);
}

eng::GameObject* LevelSetup::findRootObject(const std::string& name) {
    eng::World& world = eng::World::get();
    for (int id : world.sceneIds())
        for (eng::Transform* t : world.rootsOf(id)) {
            eng::GameObject& go = t->gameObject();
            if (go.name() == name && go.activeSelf() && !go.destroyed()) return &go;
        }
    return nullptr;
}

eng::GameObject* LevelSetup::findObjectWithTag(const std::string& tag) {
    if (eng::GameObject* go = eng::GameObject::findWithTag(tag)) return go;
    eng::GameObject* found = nullptr;
    eng::World::get().forEachActive(
        [&](eng::GameObject& g) {
            // The walk goes on after a match, so the test of found keeps the first one.
            if (!found && g.tag() == tag && !g.destroyed() && activeSelfChain(g)) found = &g;
        },
        true);
    return found;
}
