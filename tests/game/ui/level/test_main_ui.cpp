// The real HUD prefab in a level: touches through the event system, the
// counters the controller drives, the switches that reach the save file.
#include "HudTest.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "game/ui/level/TweenAlpha.h"

// Registers the stub camera with the reflection system and exposes gunGoToShot by name. The
// shooting tests below read the camera's shot counter to see whether a tap got through the HUD.
ENG_COMPONENT_NAMED(test::StubSniperCamera, StubSniperCamera, "StubSniperCamera") { t.method("gunGoToShot", &test::StubSniperCamera::gunGoToShot); }

namespace {

using test::HudTest;

TEST_F(HudTest, FirstTapOnTheShootButtonLeavesTheLobbyForTheShootingHud) {
    play({});
    EXPECT_TRUE(shown("LOBBY_window"));
    EXPECT_TRUE(shown("MONEY_count"));
    EXPECT_FALSE(shown("SHOT_window"));

    tap("SHOT_Button");

    // The tap that leaves the lobby also counts as a shot; it is not swallowed by the change of
    // windows.
    EXPECT_EQ(camera->shots, 1);
    EXPECT_FALSE(shown("LOBBY_window"));
    EXPECT_FALSE(shown("MONEY_count"));
    EXPECT_FALSE(shown("KEYS"));
    EXPECT_FALSE(shown("TOKEN_count"));
    EXPECT_TRUE(shown("SHOT_window"));
}

TEST_F(HudTest, ShootButtonIsIgnoredWhileTheGameHoldsStill) {
    play({});
    // The flag is set directly on the controller, without the settings window, so nothing covers
    // the button and the tap is refused because of the pause alone.
    gc->pause = true;
    tap("SHOT_Button");
    EXPECT_EQ(camera->shots, 0);
    EXPECT_TRUE(shown("LOBBY_window"));
}

TEST_F(HudTest, CountersFollowKillsAndCivilians) {
    play({.bandits = 3, .civilians = 2});
    // Bandits are shown as killed out of total from the start, while the civilian counter stays
    // hidden until one has died.
    EXPECT_EQ(text("SHOT_window/Enemy"), "0/3");
    EXPECT_FALSE(ui("SHOT_window/Civil")->activeSelf());

    // Raising the death event is enough to move the counters; no shot or hit has to be simulated.
    bandits[0]->dead.raise();
    EXPECT_EQ(text("SHOT_window/Enemy"), "1/3");
    civilians[0]->dead.raise();
    civilians[1]->dead.raise();
    EXPECT_TRUE(ui("SHOT_window/Civil")->activeSelf());
    EXPECT_EQ(text("SHOT_window/Civil"), "2");
}

TEST_F(HudTest, AmmunitionStripIsSixtyUnitsPerRoundInSniperLevels) {
    play({});
    // sizeDelta belongs to RectTransform, while transform() hands out the base type, hence the
    // cast.
    auto* strip = dynamic_cast<eng::RectTransform*>(&ui("Scope/Bullets_cont/b1")->transform());
    for (int amo : {4, 1, 0}) {
        hud->setAmoUI(amo);
        // Only the width follows the ammunition: 4 rounds give 240 units, 1 gives 60 and 0 gives
        // an empty strip, while the height stays at 85.
        EXPECT_EQ(strip->sizeDelta, eng::Vec2(float(amo) * 60.0f, 85.0f)) << amo;
    }
}

TEST_F(HudTest, AmmunitionIsACountInGunLevels) {
    play({.gun = true});
    // The same call that resizes the strip in a sniper level writes a plain number here, and the
    // crosshair and lobby bar change with the kind of level.
    hud->setAmoUI(27);
    EXPECT_EQ(text("SHOT_window/Bullets_cont_fps"), "27");
    EXPECT_TRUE(ui("CROSS_PISTOL")->activeSelf());
    EXPECT_FALSE(ui("CROSS")->activeSelf());
    EXPECT_FALSE(ui("LOBBY_window/Stars_bar")->activeSelf());
    EXPECT_TRUE(ui("LOBBY_window/Bonus_bar")->activeSelf());
}

TEST_F(HudTest, HeldKeysAreColouredWhite) {
    struct Case {
        int held;
        int white;
    };
    for (Case c : {Case{0, 0}, Case{1, 1}, Case{3, 3}}) {
        SCOPED_TRACE(c.held);
        play({.keys = c.held});
        int white = 0;
        // Counts how many of the three icons are exactly opaque white; which of them are lit is
        // not checked.
        for (int k = 1; k <= 3; ++k)
            if (ui("KEYS/Key_" + std::to_string(k))->getComponent<eng::Image>()->color == eng::Color(1, 1, 1, 1)) ++white;
        EXPECT_EQ(white, c.white);
        eng::World::get().reset();
        // The bandits belonged to the world just reset, so their pointers are dropped before
        // play() sets up the next level.
        bandits.clear();
        ASSERT_TRUE(eng::SceneManager::loadSceneNow("start"));
        eng::instantiate(*eng::Resources::loadPrefab("prefab/Engine/AllLevelGuilder"));
    }
}

TEST_F(HudTest, KeyInTheScopeShowsOnlyForOneToThreeKeys) {
    play({});
    // 0 and 4 lie just outside the accepted range on either side, and 2 lies inside it.
    hud->setKeyUIScope(0);
    EXPECT_FALSE(ui("SHOT_window/Key")->activeSelf());
    hud->setKeyUIScope(4);
    EXPECT_FALSE(ui("SHOT_window/Key")->activeSelf());
    hud->setKeyUIScope(2);
    EXPECT_TRUE(ui("SHOT_window/Key")->activeSelf());
}

TEST_F(HudTest, LobbyOffersShopAndWeaponsFromLevelFive) {
    struct Case {
        int level;
        bool buttons;
    };
    // Levels 4 and 5 sit on either side of the limit. The contract is 2 in both passes, so only
    // the level can make the difference.
    for (Case c : {Case{4, false}, Case{5, true}}) {
        SCOPED_TRACE(c.level);
        play({.contract = 2, .level = c.level});
        EXPECT_EQ(ui("LOBBY_window/Button_shop")->activeSelf(), c.buttons);
        EXPECT_EQ(ui("LOBBY_window/Button_weapon")->activeSelf(), c.buttons);
        eng::World::get().reset();
        ASSERT_TRUE(eng::SceneManager::loadSceneNow("start"));
        eng::instantiate(*eng::Resources::loadPrefab("prefab/Engine/AllLevelGuilder"));
    }
}

TEST_F(HudTest, SoundAndVibrationSwitchesChangeTheRecordOnDisk) {
    play({});
    tap("OPTIONS/SETTING_Button");
    ASSERT_TRUE(shown("SETTING_window"));
    // Opening the settings pauses the game, and closing them at the end of the test must release
    // it again.
    EXPECT_TRUE(gc->pause);
    EXPECT_TRUE(shown("SETTING_window/Panel/SOUND_Btn/On"));

    tap("SETTING_window/Panel/SOUND_Btn");
    // The file is read after each tap with the window still open, so a switch has to save at once
    // and not on closing.
    EXPECT_FALSE(SaveFile::read().musucEnable);
    // Turning one switch must leave the other's stored value alone.
    EXPECT_TRUE(SaveFile::read().vibroEnable);
    EXPECT_TRUE(shown("SETTING_window/Panel/SOUND_Btn/Off"));
    EXPECT_FALSE(shown("SETTING_window/Panel/SOUND_Btn/On"));

    tap("SETTING_window/Panel/VIBRO_Btn");
    EXPECT_FALSE(SaveFile::read().vibroEnable);

    tap("SETTING_window/Panel/SOUND_Btn");
    EXPECT_TRUE(SaveFile::read().musucEnable);

    tap("SETTING_window/Panel/CLOSE_Button");
    EXPECT_FALSE(shown("SETTING_window"));
    EXPECT_FALSE(gc->pause);
}

TEST_F(HudTest, HitFromTheViewportCentreLightsTheLeftTopMarker) {
    play({});
    eng::GameObject* camObject = eng::GameObject::findWithTag("MainCamera");
    // The camera component is added to the object tagged MainCamera, which gives the HUD a view to
    // place the shooter in.
    camObject->addComponent<eng::Camera>();
    eng::GameObject* shooter = eng::createObject("shooter");
    // Ten units along +Z puts the shooter straight ahead of an unturned camera, in the centre of
    // the view. That point borders on all four quarters, and the test pins down that exactly one
    // marker, number 0, takes it.
    shooter->transform().setPosition(camObject->transform().position() + eng::Vec3(0, 0, 10));
    hud->setDamageHeroUI(&shooter->transform());
    EXPECT_TRUE(hud->hitIndicator(0)->activeSelf());
    for (int i = 1; i < 4; ++i) EXPECT_FALSE(hud->hitIndicator(i)->activeSelf()) << i;
    EXPECT_TRUE(hud->hitIndicator(0)->getComponent<TweenAlpha>()->isPlaying);
}

TEST_F(HudTest, WinWindowWaitsForTheFlyingKey) {
    play({});
    // The flag is raised before winUI(), so the request arrives while the key is still in flight
    // and has to be held back, here for a full two seconds.
    gc->keyIsFly = true;
    hud->winUI();
    seconds(2.0f);
    EXPECT_FALSE(shown("VICTORY_window"));
    gc->keyIsFly = false;
    // One frame lets the HUD notice that the key has landed. From then on the window is still
    // closed after 0.3 s and open after 0.7 s, so the delay must end between the two.
    frames(1);
    seconds(0.3f);
    EXPECT_FALSE(shown("VICTORY_window")) << "the WaitToWin delay starts after the key landed";
    seconds(0.4f);
    EXPECT_TRUE(shown("VICTORY_window"));
    EXPECT_FALSE(shown("SHOT_window"));
}

TEST_F(HudTest, LostLevelRemovesRestartAndFadesTheLoseWindowIn) {
    // Level 2 is not the first of its contract, so the full lose window is expected and not the
    // one that only offers a replay.
    play({.contract = 1, .level = 2});
    hud->showLoseUI();
    EXPECT_EQ(ui("OPTIONS/RELOAD_Button"), nullptr);
    seconds(0.6f);
    ASSERT_TRUE(shown("LOSE_window"));
    // After 0.6 s the window is already visible but its fade has not finished, so both states can
    // be checked at the same moment.
    EXPECT_TRUE(ui("LOSE_window")->getComponent<TweenAlpha>()->isPlaying);
}

TEST_F(HudTest, FirstLevelOfAContractLosesToTheReplayOnlyWindow) {
    play({.contract = 2, .level = 5});
    hud->showLoseUI();
    seconds(0.6f);
    EXPECT_TRUE(shown("LOSE_window_lvl1"));
    EXPECT_FALSE(shown("LOSE_window"));
}

}  // namespace

// The frame counter is a developer build's: the switch and a debug build.
TEST_F(HudTest, FrameCounterShowsInADebugBuild) {
    play({});
    frames(2);
    EXPECT_NE(ui("devPanel"), nullptr);
}

TEST_F(HudTest, FrameCounterIsGoneInARelease) {
    // The build flag is global and would leak into later tests, so it is put back at the end. It
    // is set before play() so the HUD starts up as in a release, and EXPECT rather than ASSERT
    // keeps a failed check from skipping the restore.
    eng::Platform::setDebugBuild(false);
    play({});
    frames(2);
    EXPECT_EQ(ui("devPanel"), nullptr);
    eng::Platform::setDebugBuild(true);
}
