#pragma once
// Keeps the hero's rifle model in step with the selected weapon: on each
// weapon switch the holder's model is replaced (the muzzle flash stays).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class GameControll;
class HeroController;

class HeroWeaponSwicher : public eng::Component {
public:
    static constexpr const char* kRifleFolder = "prefab/Rifles/Character_rifles/";
    // "n_1".."n_6" for weapons 0-5, "e_1", "e_2", ... from 6 on.
    static std::string rifleResource(int weapon);

    void swichWeapon();
    void initAgeen();

    void awake() override;
    void onDestroy() override;

private:
    void subscribe();

    eng::Ref<GameControll> _gc;
    eng::Ref<HeroController> _hero;
};
