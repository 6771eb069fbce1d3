#pragma once
// Per-scene game settings, reached through the static gameSetting, and the
// game-wide constants every subsystem reads.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class GameSetting : public eng::Component {
public:
    enum class ambilanceType { day = 0, night = 1, congresman = 2 };

    static eng::Ref<GameSetting> gameSetting;

    static constexpr int MaxLevelContracts = 8;
    static constexpr int contractsLoop = 6;
    static constexpr float WaitToBack = 0.1f;
    static inline const std::string GameFileName = "brackwater_relase_v3";
    static inline const std::string LevelPrefix = "level_";
    static inline const std::string LevelShopPrefix = "level_shop_";
    static inline const std::string LevelBoxKey = "level_CHESTS";
    static inline const std::string LootBox = "level_LOOTBOX";
    // The developer build switch; tests turn it off to play a release build.
    static inline bool DevMenuEnable = true;
    // A developer build: the switch on and the platform a debug build.
    static bool isDeveloperBuild();

    float limitTOP = 32;
    float limitDOWN = -32;
    float limitRIGHT = 65;
    float limitLEFT = -10;
    // Also the pause before the win screen where a scene has no settings.
    static constexpr float defaultWaitToWin = 0.5f;
    float WaitToWin = defaultWaitToWin;
    float fovCorrector = 1;
    bool impactRiffle = true;
    float tommiGunSpereadX = 0.3f;
    float tommiGunSpereadY = 0.3f;
    bool tommiGunFovNeed = true;
    float tommiGunFov = 15;
    bool shakeEnable = true;
    float tommiGunCamShakeX = 0.5f;
    float tommiGunCamShakeY = 0.5f;
    bool IsBossLevel = false;
    ambilanceType ambilance = ambilanceType::day;
    float WaitToAttempt = 0.05f;
    eng::Vec3 phiziks{0, -9.8f, 0};
    std::string currLocalization = "zh-CHT";

    void setLocalization();

    void awake() override;
    void onDestroy() override;
};
