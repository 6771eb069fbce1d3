#pragma once
// The objects every sniper level carries around its town, from a recipe's
// "level" object: the level controller with its headshot effect, the
// settings, the sun, the HUD canvas, the hero's rifle rig at the firing
// position, the "wallCollider" targets that missed enemy shots fly to, and
// the level's ambience and the developer's slow-motion key.
#include <vector>

#include "JsonOut.h"

namespace levelgen {

class LevelFrame {
public:
    explicit LevelFrame(const Json& level) : level_(level) {}
    std::vector<Json> build() const;

private:
    Json controller() const;
    Json settings() const;
    Json sun() const;
    Json heroRig() const;
    Json wallCollider() const;
    Json ambience() const;
    Json slowMotion() const;
    const Json& level_;
};

}  // namespace levelgen
