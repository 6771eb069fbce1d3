#pragma once
// The weapon window over a level: the normal tab (six weapons; equip an
// owned one, or watch a rewarded ad for a random one not owned yet) and the
// epic tab (five weapons built from parts found in the chest room; equip an
// assembled one). The selected weapon turns on a turntable beside its stats.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/ads/RewardedAdRequest.h"
#include "game/ui/meta/OverlayWindowLight.h"

class GameControll;
class MainUI;
class MaxAds;
class WeaponTabTwist;

class WeaponShopController : public eng::Component {
public:
    static constexpr int kNormal = 6;
    static constexpr int kEpic = 5;

    eng::Ref<eng::GameObject> _normalSlot;
    eng::Ref<eng::GameObject> _epicSlot;
    eng::Ref<eng::GameObject> _renderContainer;

    void awake() override;

    void loadNormalSlot();
    void loadEpicSlot();
    void swichNormalWeapon(int id);
    void swichEpicWeapon(int id);
    void buyRandomAds();
    void Twist();
    void closeWins();
    // The ad's reward: a random normal weapon not owned yet.
    void setRandomWeapon();

    // Fill of a stat bar from a weapon row's value and its range.
    static float barFill(const std::string& value, const std::string& min, const std::string& max);
    static float ammoFill(const std::string& ammo);
    static eng::Color weightColor(float fill);

private:
    void loadParams();
    void swichRender();
    void CheckBtnAds();
    void equip(int weapon, bool epicTab);

    eng::Ref<GameControll> _gc;
    eng::Ref<MainUI> _main;
    OverlayWindowLight _light;
    eng::Ref<eng::GameObject> _statsContainer;
    eng::Ref<WeaponTabTwist> _twist;
    eng::Ref<MaxAds> _ads;
    bool _adsStart = false;
    RewardedAdRequest _request;
};
