#pragma once
// On a bandit's weapon holder: keeps only the weapon model the bandit's
// animation set is made for and hands its muzzle flash to the bandit.
#include <string>

#include "engine/core/Component.h"

class WeaponSwicher_UE : public eng::Component {
public:
    // The model kept for an animation controller name, or "" for none.
    static std::string keptModel(const std::string& controllerName);

    bool started() const { return _start; }
    void awake() override;

private:
    bool _start = false;
};
