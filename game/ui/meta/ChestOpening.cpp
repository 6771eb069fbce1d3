/*
 * Draws one chest's prize at an animation event and hides the chest at another. The draw works on
 * the room's quota of weapon parts, which all chests share, and passes the result to
 * setRevardBox() with the chest's number.
 */
#include "game/ui/meta/ChestOpening.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Reflection.h"
#include "game/ui/meta/ChestRoomController.h"

ENG_COMPONENT(ChestOpening) {
    t.method("chestOpenStart", &ChestOpening::chestOpenStart);
    t.method("chestOpenEnd", &ChestOpening::chestOpenEnd);
}

int ChestOpening::number() const {
    const std::string& name = gameObject().name();
    // Only the last character counts, so a name ending in 10 gives 0, the same as a name without a
    // final digit.
    if (name.empty() || name.back() < '0' || name.back() > '9') return 0;
    return name.back() - '0';
}

void ChestOpening::chestOpenStart() {
    ChestRoomController* room = ChestRoomController::chestRoomController.get();
    // One prize per chest, however often its animation comes round.
    if (!room || _paid) return;
    _paid = true;
    const int k = room->getKey();
    using Kind = ChestRoomController::RevartTypeEnim;
    Kind prize = Kind::money;
    if (room->CurrWeaponOpen() < 6) {
        // A reference, so the decrements below change the room's own quota for the later chests.
        int& quota = room->isFreePick() ? room->freePart : room->paidPart;
        // When the parts left are at least as many as the keys, a part is certain: 2 parts with 2
        // keys. With 1 part and 3 keys the draw below decides, at about even odds.
        if (quota >= k) {
            --quota;
            prize = Kind::partWeapon;
        } else if (quota >= 1 && eng::Random::range(1, 100) >= 50) {
            --quota;
            prize = Kind::partWeapon;
        }
    }
    if (room->CurrWeaponOpen() > 5 || room->openAllWeapon) prize = Kind::money;
    room->setRevardBox(number(), prize);
}

void ChestOpening::chestOpenEnd() { gameObject().setActive(false); }
