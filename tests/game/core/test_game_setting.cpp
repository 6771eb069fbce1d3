// The settings components: reachable through their statics, filled from
// scene content by field name, and the language code forced on creation.
#include "engine/core/ContentLoader.h"

#include <nlohmann/json.hpp>
#include "engine/core/Reflection.h"
#include "game/core/GameSetting.h"
#include "game/core/GameSettingWeapon.h"
#include "support/EngineTest.h"

namespace {

class GameSettingTest : public test::EngineTest {
protected:
    // Builds the object through the same loader that reads scene content. A failed build is
    // reported with the loader's error but does not stop the test, so callers check the static
    // pointer before they use it.
    eng::GameObject* build(const char* json) {
        std::string error;
        eng::GameObject* go = eng::ContentLoader::buildObject("test", eng::Json::parse(json), nullptr, &error);
        EXPECT_TRUE(go) << error;
        return go;
    }
};

TEST_F(GameSettingTest, AScenesOverridesApplyAndTheLanguageIsAlwaysTraditionalChinese) {
    build(R"({"name": "Settings", "components": [{"type": "GameSetting", "limitTOP": 40, "IsBossLevel": true,
              "ambilance": "congresman", "phiziks": [0, -20, 0], "currLocalization": "en"}]})");
    ASSERT_TRUE(GameSetting::gameSetting);
    GameSetting& s = *GameSetting::gameSetting;
    EXPECT_EQ(s.limitTOP, 40);
    // This field is absent from the JSON, so it shows that fields not named in the content keep
    // their defaults.
    EXPECT_EQ(s.limitDOWN, -32);
    EXPECT_TRUE(s.IsBossLevel);
    EXPECT_EQ(s.ambilance, GameSetting::ambilanceType::congresman);
    EXPECT_EQ(s.phiziks.y, -20);
    // The content asked for "en", yet creation has replaced it; below, setLocalization does the
    // same to a value assigned later.
    EXPECT_EQ(s.currLocalization, "zh-CHT");
    s.currLocalization = "en";
    s.setLocalization();
    EXPECT_EQ(s.currLocalization, "zh-CHT");
}

TEST_F(GameSettingTest, TheStaticsForgetDestroyedSettings) {
    eng::GameObject* go = build(R"({"name": "Settings", "components": [{"type": "GameSetting"},
                                    {"type": "GameSettingWeapon", "upPower": 2.5}]})");
    ASSERT_TRUE(GameSettingWeapon::gameSettingWeapon);
    EXPECT_EQ(GameSettingWeapon::gameSettingWeapon->upPower, 2.5f);
    EXPECT_EQ(GameSettingWeapon::gameSettingWeapon->twistSpeedSwich, 25);
    EXPECT_TRUE(GameSettingWeapon::gameSettingWeapon->tween.empty());
    // The object is destroyed at once rather than at the end of the frame, so the statics can be
    // checked on the next line. They must read as empty instead of dangling.
    eng::destroyImmediate(go);
    EXPECT_FALSE(GameSetting::gameSetting);
    EXPECT_FALSE(GameSettingWeapon::gameSettingWeapon);
}

}  // namespace
