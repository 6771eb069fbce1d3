// The hero lobby and the weapon window on a shipped level: opened from the
// in-level lobby with taps, used, closed, and what each change leaves in the
// save file.
#include <filesystem>
#include <set>
#include <vector>

#include "LobbyLevel.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/config/GoogleSheetToJson.h"
#include "game/config/WeaponConfig.h"
#include "game/core/MonoSaveTool.h"
#include "game/core/SaveText.h"
#include "game/core/StaticFunction.h"
#include "game/player/HeroController.h"
#include "game/ui/meta/NewHeroLobbyController.h"
#include "game/ui/meta/ShopUI.h"
#include "game/ui/meta/WeaponShopController.h"

namespace fs = std::filesystem;

namespace {

using test::LobbyLevel;

// Drives the lobby's windows with taps on a loaded level and checks what each change leaves in the
// window's widgets, in the running game behind gc and in the save read back from disk. A case
// hands play() a Save, edited first where it needs certain heroes, weapons or tokens, and then
// opens a window before it uses heroUi() or weaponUi(). Where a round of a loop changes the save,
// nextCase() comes before the next play(). The helper here finds the hero's controller in the
// running level and gives null while there is no game controller or no hero.
HeroController* levelHero() {
    GameControll* gc = GameControll::gameControll.get();
    return gc && gc->hero ? gc->hero->gameObject().getComponent<HeroController>() : nullptr;
}

// ---- opening and closing -------------------------------------------------------------

TEST_F(LobbyLevel, EachWindowOpensFromTheLobbyAndClosingResumesTheLevel) {
    struct Case {
        const char* button;
        const char* window;
        const char* close;
    };
    for (Case c : {Case{"Button_shop", "Chars_inwentory(Clone)", "Canvas_chars/CHARS_window/Button_close"},
                   Case{"Button_weapon", "Weapon_inwentory(Clone)", "Canvas_weapons/WEAPONS_window/Button_close"}}) {
        SCOPED_TRACE(c.window);
        play(record());
        eng::Camera* levelCamera = eng::Camera::main();
        ASSERT_TRUE(levelCamera);
        // This has to be a copy: opening the window changes the current settings, and a reference
        // would change along with them, leaving nothing to compare with after closing.
        const eng::RenderSettings before = eng::RenderSettings::current();

        tap(lobby(c.button), c.button);
        eng::GameObject* window = eng::GameObject::find(c.window);
        ASSERT_TRUE(window);
        EXPECT_TRUE(gc->pause);
        EXPECT_FALSE(hud->gameObject().activeSelf());
        EXPECT_FALSE(levelCamera->enabled()) << "the window draws its model with its own camera";
        const eng::RenderSettings& open = eng::RenderSettings::current();
        EXPECT_EQ(open.ambientSkyColor, eng::Color(1, 1, 1, 1));
        EXPECT_EQ(open.ambientGroundColor, eng::Color(1, 1, 1, 1));

        tap(window->findChild(c.close), "the close button");
        EXPECT_FALSE(eng::GameObject::find(c.window));
        EXPECT_FALSE(gc->pause);
        EXPECT_TRUE(hud->gameObject().activeSelf());
        EXPECT_TRUE(levelCamera->enabled());
        EXPECT_EQ(eng::RenderSettings::current().ambientSkyColor, before.ambientSkyColor);
        EXPECT_EQ(eng::RenderSettings::current().ambientEquatorColor, before.ambientEquatorColor);
        EXPECT_EQ(eng::RenderSettings::current().ambientGroundColor, before.ambientGroundColor);
        EXPECT_TRUE(shown(lobby("Button_shop"))) << "back in the lobby";
    }
}

TEST_F(LobbyLevel, ClosingTheWeaponWindowRestoresAFlatAmbientColour) {
    play(record());
    // Flat mode gets its own test because its colour is kept in ambientLight, which the sky,
    // equator and ground checks above do not cover. The reference is to the live settings, so
    // these lines change the level before the window opens.
    eng::RenderSettings& rs = eng::RenderSettings::current();
    rs.ambientMode = eng::AmbientMode::Flat;
    rs.ambientLight = {0.2f, 0.2f, 0.2f, 1};
    openWeapons();
    EXPECT_EQ(eng::RenderSettings::current().ambientLight, eng::Color(1, 1, 1, 1));
    tap(weaponUi("Button_close"), "close");
    EXPECT_EQ(eng::RenderSettings::current().ambientLight, eng::Color(0.2f, 0.2f, 0.2f, 1));
}

// A content folder that is the shipped one without the overlay windows.
class LobbyWithoutWindows : public LobbyLevel {
protected:
    // Builds a mirror of the content folder out of symbolic links. Only the root and prefab are
    // real directories, which is what allows the single entry Plasements to be left out. The cache
    // is cleared after the switch so that a prefab loaded earlier from the shipped folder cannot
    // stand in for the absent one.
    void SetUp() override {
        LobbyLevel::SetUp();
        const fs::path shipped = MARKSMAN_CONTENT_DIR;
        dir_ = test::makeTempDir("content-no-windows");
        for (const auto& e : fs::directory_iterator(shipped))
            if (e.path().filename() != "prefab") fs::create_directory_symlink(e.path(), dir_ / e.path().filename());
        fs::create_directory(dir_ / "prefab");
        for (const auto& e : fs::directory_iterator(shipped / "prefab"))
            if (e.path().filename() != "Plasements") {
                // The standard library has separate calls for links to directories and links to
                // files, because some systems tell the two apart.
                if (e.is_directory()) fs::create_directory_symlink(e.path(), dir_ / "prefab" / e.path().filename());
                else fs::create_symlink(e.path(), dir_ / "prefab" / e.path().filename());
            }
        eng::Resources::setContentDir(dir_.string());
        eng::Resources::clearCache();
    }
    // The level is torn down while the mirror still exists. Only then is the shipped folder set
    // again and the cache emptied, so that the next test loads nothing from a directory about to
    // be deleted.
    void TearDown() override {
        LobbyLevel::TearDown();
        eng::Resources::setContentDir(MARKSMAN_CONTENT_DIR);
        eng::Resources::clearCache();
        std::error_code ec;
        // remove_all deletes a symbolic link and not what it points to, so the shipped content
        // stays. The overload with an error code reports a file system error there instead of
        // throwing during teardown.
        fs::remove_all(dir_, ec);
    }
    fs::path dir_;
};

TEST_F(LobbyWithoutWindows, AMissingWindowIsAContentErrorAndTheLevelStaysPlayable) {
    play(record());
    for (const char* button : {"Button_shop", "Button_weapon"}) {
        SCOPED_TRACE(button);
        tap(lobby(button), button);
        EXPECT_FALSE(gc->pause);
        EXPECT_TRUE(hud->gameObject().activeSelf());
        EXPECT_TRUE(shown(lobby(button)));
    }
    // Each button was tapped once, so a count of exactly two also shows that no other content
    // error was logged in this test.
    EXPECT_EQ(eng::Debug::count("content: "), 2u) << "one line for each missing window";
    EXPECT_TRUE(eng::Debug::contains("no prefab 'prefab/Plasements/Chars_inwentory'"));
    EXPECT_TRUE(eng::Debug::contains("no prefab 'prefab/Plasements/Weapon_inwentory'"));
    // The first tap still starts the level.
    tap(hud->gameObject().findChild("SHOT_Button"), "the shoot button");
    EXPECT_FALSE(shown(lobby("Button_shop")));
}

// ---- the hero lobby -----------------------------------------------------------------------

TEST_F(LobbyLevel, PagingShowsEveryWonHeroAndWrapsAround) {
    Save s = record();
    // H_1 is not in this list and is still the hero shown first, so there are three pages: H_1,
    // H_3 and H_5. Three taps to the right therefore visit both won heroes and end on H_1 again.
    s.lootBoxHeroOpen = std::vector<std::string>{"H_3", "", "H_5", "", ""};
    play(s);
    openHeroes();
    auto* lobbyCtl = NewHeroLobbyController::newHeroLobbyController.get();
    ASSERT_TRUE(lobbyCtl);
    EXPECT_EQ(lobbyCtl->shownHero(), "H_1");
    std::vector<std::string> seen;
    for (int i = 0; i < 3; ++i) {
        tap(heroUi("CHARS_window/Btns_choose/Button_right"), "right");
        seen.push_back(lobbyCtl->shownHero());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"H_3", "H_5", "H_1"}));
    tap(heroUi("CHARS_window/Btns_choose/Button_left"), "left");
    EXPECT_EQ(lobbyCtl->shownHero(), "H_5") << "left from the first wraps to the last";
    EXPECT_EQ(text(heroUi("CHARS_window/Header/Text_char")), "健二") << "Kenji, from the localisation table";
}

TEST_F(LobbyLevel, TheChosenHeroAndSkinPlayTheLevelAndTheNextOne) {
    Save s = record();
    s.lootBoxHeroOpen = std::vector<std::string>{"H_4", "", "", "", ""};
    (*s.HeroData)[3] = "H_4,6,1,[open|open|close],[prk_health|close|close|close|close|close]";
    play(s);
    openHeroes();
    auto* lobbyCtl = NewHeroLobbyController::newHeroLobbyController.get();
    tap(heroUi("CHARS_window/Btns_choose/Button_right"), "right");
    ASSERT_EQ(lobbyCtl->shownHero(), "H_4");
    EXPECT_TRUE(shown(heroUi("CHARS_window/Btns_choose/Button_choose")));
    tap(heroUi("CHARS_window/Skins/Slot_skin_2"), "skin 2");
    tap(heroUi("CHARS_window/Skins/Slot_skin_3"), "skin 3 is closed");
    EXPECT_EQ(lobbyCtl->shownSkin(), 2);
    tap(heroUi("CHARS_window/Btns_choose/Button_choose"), "choose");
    EXPECT_TRUE(shown(heroUi("CHARS_window/Btns_choose/Text_choosen")));
    tap(heroUi("CHARS_window/Button_close"), "close");

    ASSERT_TRUE(gc->hero);
    // The object's name joins the hero's id and the skin number, so H_4 in skin 2 is H_4_2. The
    // level's hero has been replaced without the level being played anew.
    EXPECT_EQ(gc->hero->gameObject().name(), "H_4_2(Clone)");
    const Save stored = SaveFile::read();
    EXPECT_EQ(*stored.currHeroId, "H_4");
    // Only the third field, the worn skin, has changed from 1 to 2. The level of 6 and both
    // bracketed lists must come back exactly as they went in.
    EXPECT_EQ((*stored.HeroData)[3], "H_4,6,2,[open|open|close],[prk_health|close|close|close|close|close]");

    nextCase();
    // The next level starts from the file just written and not from a fresh record, so it is the
    // stored choice that is put to the test.
    play(SaveFile::read(), "level_2");
    ASSERT_TRUE(gc->hero);
    EXPECT_EQ(gc->hero->gameObject().name(), "H_4_2(Clone)") << "the next level plays the chosen hero";
}

TEST_F(LobbyLevel, HeroLevelsCostTokensAndGrantWhatTheTableSays) {
    // Marcus: level k costs 2 + 3k tokens; level 3 gives prk_health, 5 skin_2, 20 prk_armor_b.
    struct Case {
        const char* what;
        std::string entry;
        int tokens;
        int level, tokensAfter, skin;
        std::string perk1;
    };
    // The costs follow from the level before the upgrade. Level 1 costs 5, so 4 tokens buy
    // nothing. Level 2 costs 8 and leaves 0 of 8, level 4 costs 14 and leaves 6 of 20, and level
    // 19 costs 59 and leaves 41 of 100.
    const std::vector<Case> cases = {
        {"too few tokens", "H_1,1,1,[open|close|close],[close|close|close|close|close|close]", 4, 1, 4, 1, "close"},
        {"a perk level", "H_1,2,1,[open|close|close],[close|close|close|close|close|close]", 8, 3, 0, 1, "prk_health"},
        {"a skin level", "H_1,4,1,[open|close|close],[prk_health|close|close|close|close|close]", 20, 5, 6, 2,
         "prk_health"},
        {"the top level", "H_1,19,3,[open|open|open],[prk_health|prk_reload|prk_armor_s|prk_bullet|prk_hdHunter|close]",
         100, 20, 41, 3, "prk_health"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Save s = record();
        s.token = c.tokens;
        (*s.HeroData)[0] = c.entry;
        play(s);
        openHeroes();
        auto* lobbyCtl = NewHeroLobbyController::newHeroLobbyController.get();
        eng::GameObject* upgrade = heroUi("CHARS_window/Upgrades/UPGRADE_btn");
        // Worked out before the tap, because shownLevel() moves on with the upgrade and the cost
        // would then be that of the next level.
        const bool affordable = c.tokens >= StaticFunction::getCostUpgrade(lobbyCtl->shownLevel(), "H_1");
        EXPECT_EQ(upgrade->getComponent<eng::Button>()->interactable, affordable);
        // The tap and the direct upgradeLvl() call after it may raise the hero by one level at
        // most. What is left does not pay for another: 0 tokens against 11 at level 3, 6 against
        // 17 at level 5. At level 20 the hero must stay where he is with his 41 tokens.
        tap(upgrade, "upgrade");
        // What cannot be paid is refused by the controller too, and never goes below zero.
        lobbyCtl->upgradeLvl();
        EXPECT_EQ(lobbyCtl->shownLevel(), c.level);
        EXPECT_EQ(gc->Token(), c.tokensAfter);
        EXPECT_EQ(gc->getSave().token, c.tokensAfter) << "the record's copy follows";
        // Reaching level 5 also moves the shown skin from 1 to 2. The other cases keep the skin
        // they began with.
        EXPECT_EQ(lobbyCtl->shownSkin(), c.skin);
        EXPECT_EQ(lobbyCtl->perkStates()[0], c.perk1);
        const Save stored = SaveFile::read();
        EXPECT_EQ(stored.token, c.tokensAfter);
        // The entry is split at its commas: field 0 is the hero's id and field 1 the level, stored
        // as text.
        EXPECT_EQ(StaticFunction::splitText((*stored.HeroData)[0], ',')[1], std::to_string(c.level));
        if (c.level == 20) {
            EXPECT_TRUE(shown(heroUi("CHARS_window/Upgrades/Text_last")));
            EXPECT_FALSE(shown(upgrade));
            EXPECT_FALSE(shown(heroUi("CHARS_window/Upgrades/AD_more_tokens")));
            EXPECT_EQ(lobbyCtl->perkStates()[5], "prk_armor_b");
            EXPECT_EQ(lobbyCtl->heroDefence(), 75);
        }
        // Level 3 singles out the case in which the perk has just been granted. The later cases
        // show prk_health too, but they had it in their record from the start.
        if (c.perk1 == "prk_health" && c.level == 3) {
            EXPECT_TRUE(shown(heroUi("CHARS_window/Perks/Slot_perks_1/Open/prk_health")));
            EXPECT_EQ(text(heroUi("CHARS_window/Stats/HP/Text_HP")), "115");
        }
        nextCase();
    }
}

TEST_F(LobbyLevel, TheTokenAdPaysMoreAtHigherHeroLevels) {
    std::vector<int> paid;
    for (int level : {1, 10}) {
        SCOPED_TRACE(level);
        Save s = record();
        // With no tokens to begin with, the balance after the tap is exactly what the ad paid, and
        // the hero's level is all that differs between the two rounds.
        s.token = 0;
        (*s.HeroData)[0] = "H_1," + std::to_string(level) + ",1,[open|close|close],[close|close|close|close|close|close]";
        play(s);
        openHeroes();
        tap(heroUi("CHARS_window/Upgrades/AD_more_tokens"), "more tokens");
        paid.push_back(gc->Token());
        EXPECT_EQ(gc->Token(), StaticFunction::getTokenReward(level, "H_1"));
        EXPECT_EQ(SaveFile::read().token, gc->Token());
        EXPECT_EQ(text(heroUi("CHARS_window/TOKEN_count/Token_count_Text")), std::to_string(gc->Token()));
        nextCase();
    }
    EXPECT_GT(paid[0], 0);
    EXPECT_GT(paid[1], paid[0]);
}

TEST_F(LobbyLevel, DraggingTurnsTheModelAndLettingGoTurnsItBack) {
    struct Case {
        bool heroes;
        const char* area;
        const char* turntable;
    };
    for (Case c : {Case{true, "Canvas_chars/CHARS_window/Drag_area", "Render_cam_chars/Container_Y"},
                   Case{false, "Canvas_weapons/WEAPONS_window/Slide_frame", "Render_cam_weapons/Container_X"}}) {
        SCOPED_TRACE(c.area);
        play(record());
        if (c.heroes) openHeroes();
        else openWeapons();
        eng::GameObject* window = c.heroes ? heroWindow() : weaponWindow();
        eng::Transform* turntable = &window->findChild(c.turntable)->transform();
        // The angle is later measured between two whole rotations, so the same check serves both
        // turntables whichever axis they turn about.
        const eng::Quat start = turntable->localRotation();
        eng::GameObject* area = window->findChild(c.area);
        ASSERT_TRUE(shown(area));
        const eng::Vec2 from = dynamic_cast<eng::RectTransform*>(&area->transform())->screenRect().center();
        eng::Input::pressTouch(0, from);
        frames(1);
        // Ten moves of 12 px with a frame after each, so the window sees a drag in progress and
        // not one jump. Each position is counted from the starting point, which ends the drag
        // exactly 120 px to the right. The expected turn is 0.5 * 120 * 1080 / 1280 = 50.625
        // degrees, give or take 2.
        for (int i = 1; i <= 10; ++i) {
            eng::Input::moveTouch(0, from + eng::Vec2(12.0f * float(i), 0));
            frames(1);
        }
        // 120 px of a 1280 px screen are 101 adapted units: half a degree each.
        EXPECT_NEAR(eng::math::angle(start, turntable->localRotation()), 0.5f * 120.0f * 1080.0f / 1280.0f, 2.0f);
        eng::Input::releaseTouch(0);
        // The model turns back over time, so frames have to pass between the release and the
        // check.
        frames(120);
        EXPECT_LT(eng::math::angle(start, turntable->localRotation()), 1.0f) << "the model eases back";
        nextCase();
    }
}

// ---- the weapon window ---------------------------------------------------------------------

TEST_F(LobbyLevel, AnEquippedWeaponFiresWithItsDamageAndMagazine) {
    Save s = record();
    // A value of 2 marks a weapon as owned. Slots are numbered from 1 and weapons from 0, so
    // Slot_4 is weapon 3, which is owned here, and Slot_2 is weapon 1, which is not.
    s.openNormalWeapon = std::vector<int32_t>{2, 0, 0, 2, 0, 0};
    play(s);
    openWeapons();
    EXPECT_FALSE(shown(weaponUi("Normal/Slots/Slot_2/Btn"))) << "a weapon not owned cannot be taken";
    tap(weaponUi("Normal/Slots/Slot_4/Btn"), "weapon 4");
    EXPECT_EQ(gc->CurrWeapon(), 3);
    EXPECT_TRUE(shown(weaponUi("Normal/Slots/Slot_4/Frame_select")));
    const WeaponConfigs& row = GoogleSheetToJson::weaponConfig->weapons[3];
    HeroController* hero = levelHero();
    ASSERT_TRUE(hero);
    // The table keeps damage as text: it is converted to compare with the hero's number, and used
    // as it stands for the label below.
    EXPECT_EQ(hero->getDamage(), std::stoi(row.damage));
    EXPECT_EQ(hero->countAmo(), gc->BulletCount() + row.magazineSize(0));
    EXPECT_EQ(text(weaponUi("Stats/TXT_damage")), row.damage);
    EXPECT_EQ(SaveFile::read().currWeapon, 3);
}

TEST_F(LobbyLevel, TheAdWeaponIsAlwaysOneNotOwnedYet) {
    struct Case {
        std::vector<int32_t> owned;
        bool buttonAfter;
    };
    // The first record has five weapons still to win, so one tap leaves four and the button stays.
    // In the second only the last weapon is short of 2, so the pick has to be weapon 5, and with
    // nothing left to win the button goes.
    for (const Case& c : {Case{{2, 0, 0, 0, 0, 0}, true}, Case{{2, 2, 2, 2, 2, 1}, false}}) {
        for (uint64_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(seed);
            // Seeding before the level starts makes each round repeatable, and the three seeds
            // give the random pick several chances to land on an owned weapon.
            eng::Random::seed(seed);
            Save s = record();
            s.openNormalWeapon = c.owned;
            play(s);
            openWeapons();
            tap(weaponUi("Normal/AD_Random_Button"), "random weapon");
            const int got = gc->CurrWeapon();
            ASSERT_GE(got, 0);
            ASSERT_LT(got, 6);
            // Compared with the list from before the tap, because the game's own list already
            // holds 2 for the weapon just won.
            EXPECT_LT(c.owned[size_t(got)], 2) << "weapon " << got << " was owned already";
            EXPECT_EQ(gc->OpenNormalWeapon()[size_t(got)], 2);
            EXPECT_EQ((*SaveFile::read().openNormalWeapon)[size_t(got)], 2);
            EXPECT_EQ(SaveFile::read().currWeapon, got);
            EXPECT_EQ(shown(weaponUi("Normal/AD_Random_Button")), c.buttonAfter);
            nextCase();
        }
    }
}

TEST_F(LobbyLevel, AnEpicWeaponNeedsAllSixParts) {
    Save s = record();
    // Each number counts the parts collected for one epic weapon, and six make it complete. The
    // first can be used, the second is one part short and the third has four.
    s.openEpicWeapon = std::vector<int32_t>{6, 5, 4, 0, 0};
    play(s);
    openWeapons();
    tap(weaponUi("Tab_epic"), "epic tab");
    const std::string content = "Epic/Mask/Scroll View/Viewport/Content/";
    EXPECT_FALSE(shown(weaponUi(content + "Slot_2/Btn_open"))) << "five parts are not a weapon";
    auto* shop = weaponWindow()->getComponent<WeaponShopController>();
    // Called directly, past the window's buttons, to show that the controller itself refuses an
    // incomplete weapon: the weapon in use stays 0.
    shop->swichEpicWeapon(8);
    EXPECT_EQ(gc->CurrWeapon(), 0);
    EXPECT_TRUE(text(weaponUi(content + "Slot_3/Parts_text/Text")).find("4/6") != std::string::npos);
    int parts = 0;
    // Each visible part adds 1. Only the total is checked, so the test does not say which four
    // parts are shown.
    for (int k = 1; k <= 6; ++k) parts += shown(weaponUi(content + "Slot_3/weapon/Open/Part_" + std::to_string(k)));
    EXPECT_EQ(parts, 4);
    tap(weaponUi(content + "Slot_1/Btn_open"), "the assembled weapon");
    // Epic weapons are numbered on from the six normal ones, 0 to 5, so the first epic slot is
    // weapon 6.
    EXPECT_EQ(gc->CurrWeapon(), 6);
    EXPECT_TRUE(shown(weaponUi(content + "Slot_1/Frame_select")));
    EXPECT_EQ(SaveFile::read().currWeapon, 6);
}

// ---- the level-skin shop ------------------------------------------------------------------

TEST_F(LobbyLevel, ASkinUnlockedOnTheVictoryScreenIsTakenAndWornFromTheSkinShop) {
    play(record());
    // Skins are counted from 0 and shop slots from 1, so skin 3 here belongs to Slot_shop_4.
    // Slot_shop_3 is index 2, which this call leaves locked.
    gc->saveNewOpenSkinPers(3);  // as the victory screen's skin offer does
    openHeroes();
    tap(heroUi("CHARS_window/Button_skins"), "skin shop");
    eng::GameObject* shopWindow = heroUi("SHOP_window");
    ASSERT_TRUE(shown(shopWindow));
    EXPECT_TRUE(shown(shopWindow->findChild("Slots/Slot_shop_4/AD_icon")));
    EXPECT_FALSE(shown(shopWindow->findChild("Slots/Slot_shop_3/Open_icon"))) << "skin 3 is still locked";

    tap(shopWindow->findChild("Slots/Slot_shop_3"), "a locked skin");
    EXPECT_FALSE(shown(shopWindow->findChild("Skins_buttons")));
    tap(shopWindow->findChild("Slots/Slot_shop_4"), "the unlocked skin");
    // Two frames are told apart: Frame_select_2 appears on the slot just tapped, Frame_select_1 is
    // checked further down once the skin is worn.
    EXPECT_TRUE(shown(shopWindow->findChild("Slots/Slot_shop_4/Frame_select_2")));
    ASSERT_TRUE(shown(shopWindow->findChild("Skins_buttons")));
    tap(shopWindow->findChild("Skins_buttons/Button_unlock"), "unlock");

    // Unlocking does two things at once: it sets the skin's state to 2 and makes it the one worn.
    // Both must be in the running game and in the file.
    EXPECT_EQ(gc->OpenSkinPers()[3], 2);
    EXPECT_EQ(gc->CurrSkinPers(), 3);
    EXPECT_FALSE(shown(shopWindow->findChild("Slots/Slot_shop_4/AD_icon")));
    EXPECT_TRUE(shown(shopWindow->findChild("Slots/Slot_shop_4/Frame_select_1")));
    const Save stored = SaveFile::read();
    EXPECT_EQ((*stored.openSkinPers)[3], 2);
    EXPECT_EQ(stored.currSkinPers, 3);

    tap(shopWindow->findChild("Button_close"), "close the shop");
    EXPECT_TRUE(gc->pause) << "the hero lobby is still open";
    tap(heroUi("CHARS_window/Button_close"), "close the hero lobby");
    EXPECT_FALSE(gc->pause);
}

// ---- the save file as .NET reads it -----------------------------------------------------

TEST_F(LobbyLevel, EveryChangeTheWindowsMakeIsInTheFileDotNetReads) {
    const test::MonoTool& mono = test::MonoTool::get(false);
    // Without the reading tool the test fails and does not skip, so a machine that lacks it cannot
    // pass this check unnoticed.
    if (!mono.ok()) FAIL() << mono.error();
    Save s = record();
    s.token = 30;
    s.lootBoxHeroOpen = std::vector<std::string>{"H_2", "", "", "", ""};
    s.openNormalWeapon = std::vector<int32_t>{2, 2, 0, 0, 0, 0};
    s.openEpicWeapon = std::vector<int32_t>{0, 6, 0, 0, 0};
    play(s);
    gc->saveNewOpenSkinPers(2);

    openHeroes();
    // The order of these taps decides the token sum at the end. The upgrade is paid while H_1 is
    // shown, and the ad is watched after the page has turned, so its reward is the one for H_2 at
    // level 1.
    tap(heroUi("CHARS_window/Upgrades/UPGRADE_btn"), "upgrade");
    tap(heroUi("CHARS_window/Btns_choose/Button_right"), "right");
    tap(heroUi("CHARS_window/Btns_choose/Button_choose"), "choose");
    tap(heroUi("CHARS_window/Upgrades/AD_more_tokens"), "more tokens");
    tap(heroUi("CHARS_window/Button_skins"), "skin shop");
    tap(heroUi("SHOP_window/Slots/Slot_shop_3"), "skin 3");
    tap(heroUi("SHOP_window/Skins_buttons/Button_unlock"), "unlock");
    tap(heroUi("SHOP_window/Button_close"), "close the shop");
    tap(heroUi("CHARS_window/Button_close"), "close");
    openWeapons();
    tap(weaponUi("Tab_epic"), "epic");
    tap(weaponUi("Epic/Mask/Scroll View/Viewport/Content/Slot_2/Btn_open"), "epic 2");
    tap(weaponUi("Button_close"), "close");

    std::string failure;
    auto theirs = mono.read(SaveFile::path(), &failure);
    ASSERT_TRUE(failure.empty()) << failure;
    const Save ours = SaveFile::read();
    // Both sides are compared as text, field by field, so a difference in a field that no tap
    // touched is found as well.
    EXPECT_EQ(theirs, test::saveText(ours));
    // The values are in text form: a string keeps its quotation marks and a number has none.
    EXPECT_EQ(theirs["currHeroId"], "\"H_2\"");
    // Slot_2 of the epic tab is weapon 7, since the epic weapons start at 6. In the same way
    // Slot_shop_3 is skin 2 in the next check.
    EXPECT_EQ(theirs["currWeapon"], "7");
    EXPECT_EQ(theirs["currSkinPers"], "2");
    EXPECT_EQ(ours.token, 30 - StaticFunction::getCostUpgrade(1, "H_1") + StaticFunction::getTokenReward(1, "H_2"));
    EXPECT_EQ(StaticFunction::splitText((*ours.HeroData)[0], ',')[1], "2");
}

}  // namespace
