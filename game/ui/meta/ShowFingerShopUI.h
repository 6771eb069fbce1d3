#pragma once
// Animation-event relay on the perk shop's cards: when a card's intro ends,
// the third card asks the shop to point the hint finger at it.
#include "engine/core/Component.h"

class ShowFingerShopUI : public eng::Component {
public:
    void showFinger();
};
