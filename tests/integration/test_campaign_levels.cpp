// Every campaign level, found by listing the level recipes: its scene is what
// levelgen makes of the recipe, it carries what its kind needs (the level
// catalogue and the contract table say sniper, gun, drive or boss), every
// bandit comes within the look limits and the weapon's reach with a clear
// line at some moment, and from a save placed at it the autoplay bot wins it
// alone, is paid what the win pays, taps through the end screens into the
// scene that follows, and no look-up into the content misses on the way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshCache.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "game/actors/BanditBase.h"
#include "game/actors/Boss.h"
#include "game/actors/CivilBase.h"
#include "game/actors/Sniper.h"
#include "game/config/GoogleSheetToJson.h"
#include "game/core/AnalyticsSink.h"
#include "game/core/GameControll.h"
#include "game/core/GameSetting.h"
#include "game/core/GameSettingWeapon.h"
#include "game/core/LevelBuilder.h"
#include "game/core/Save.h"
#include "game/core/SaveFile.h"
#include "game/core/StaticFunction.h"
#include "game/dev/AutoplayBot.h"
#include "game/dev/BotAim.h"
#include "game/dev/BotSight.h"
#include "game/player/BulletTrailEffectTommyGan.h"
#include "game/player/CameraControll.h"
#include "game/player/CameraControllFPS.h"
#include "game/player/HeroController.h"
#include "game/ui/level/MainUI.h"
#include "game/ui/level/VicrotyUIFPS.h"
#include "support/EngineTest.h"
#include "ReleaseEvents.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

Json readJson(const fs::path& file) { return Json::parse(test::readFile(file.string()), nullptr, false); }

bool isCampaignLevel(const std::string& name) {
    const std::string prefix = "level_";
    return name.rfind(prefix, 0) == 0 && name.size() > prefix.size() &&
           std::all_of(name.begin() + long(prefix.size()), name.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "level_n" for every recipe content/recipes/level_n.json, in campaign order.
std::vector<std::string> levelRecipes() {
    std::vector<std::string> out;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(MARKSMAN_CONTENT_DIR) / "recipes", ec)) {
        if (e.path().extension() != ".json") continue;
        std::string name = e.path().stem().string();
        if (isCampaignLevel(name)) out.push_back(name);
    }
    std::sort(out.begin(), out.end(), [](const std::string& a, const std::string& b) {
        return std::stoi(a.substr(6)) < std::stoi(b.substr(6));
    });
    return out;
}

// ---- where a level stands in the campaign ------------------------------------------------

enum class Kind { sniper, gun, drive, boss };

const char* kindName(Kind k) {
    switch (k) {
        case Kind::sniper: return "sniper";
        case Kind::gun: return "gun";
        case Kind::drive: return "drive";
        case Kind::boss: return "boss";
    }
    return "?";
}

struct Place {
    int contract = 0;  // authored contract, 1-based
    int position = 0;  // 1-based within the contract
    int global = 0;    // the global level number the save holds
    Kind kind = Kind::sniper;
};

// The catalogue's place of scene id `id` in the first pass, with its kind
// from the contract table's mark (the last level of a contract is its boss).
std::optional<Place> placeOf(int id) {
    const LevelBuilder* catalogue = LevelBuilder::levelBuilder.get();
    if (!catalogue) return std::nullopt;
    for (int c = 1; c <= GameSetting::MaxLevelContracts; ++c) {
        const int count = catalogue->levelCount(c);
        const int first = LevelBuilder::getFirstLvlInContract(c);
        for (int p = 1; p <= count; ++p) {
            if (catalogue->getId(c, first + p - 1) != id) continue;
            Place place{c, p, first + p - 1, Kind::sniper};
            const std::string icon = StaticFunction::getIkonLvl(c, p);
            if (p == count) place.kind = Kind::boss;
            else if (icon == "icon_fps") place.kind = Kind::gun;
            else if (icon == "icon_race") place.kind = Kind::drive;
            return place;
        }
    }
    return std::nullopt;
}

int sceneId(const std::string& scene) { return std::stoi(scene.substr(6)); }

// ---- what the level holds --------------------------------------------------------------

eng::GameObject* enemyRoot() {
    eng::GameObject* level = eng::GameObject::find("Level_objects");
    return level ? level->findChild("enemy") : nullptr;
}

std::vector<BanditBase*> bandits() {
    eng::GameObject* enemy = enemyRoot();
    return enemy ? enemy->getComponentsInChildren<BanditBase>() : std::vector<BanditBase*>{};
}

std::vector<CivilBase*> civilians() {
    eng::GameObject* enemy = enemyRoot();
    return enemy ? enemy->getComponentsInChildren<CivilBase>() : std::vector<CivilBase*>{};
}

// The weapon's eye and the frame its look limits turn in.
struct Weapon {
    eng::Vec3 eye{0};
    const eng::Transform* frame = nullptr;
    float reach = 0;
};

std::optional<Weapon> playerWeapon() {
    eng::Camera* cam = eng::Camera::main();
    if (!cam) return std::nullopt;
    if (auto* rifle = cam->gameObject().getComponent<CameraControll>(); rifle && rifle->immOperator())
        // The rifle's bullet lives one second at 100 units a second.
        return Weapon{rifle->transform().position(), rifle->immOperator()->transform().parent(), 90.0f};
    if (auto* gun = cam->gameObject().getComponent<CameraControllFPS>(); gun && gun->operatorObject())
        // A close street fight, well inside the gun's 350 m ray.
        return Weapon{gun->transform().position(), gun->operatorObject()->transform().parent(), 60.0f};
    return std::nullopt;
}

// Near enough, in a clear line and inside the look limits; "" when it is,
// else why not.
std::string outOfReach(const Weapon& w, const BanditBase& b) {
    const GameSetting& s = *GameSetting::gameSetting;
    eng::Vec3 to = bot::BotSight::aimPoint(b) - w.eye;
    float distance = glm::length(to);
    if (distance >= w.reach) return "too far (" + std::to_string(int(distance)) + ")";
    bot::BotSight sight;
    if (sight.lineOfFire(w.eye, to / distance, distance, &b) != bot::LineOfFire::clear) return "no clear line";
    bot::LookAngles a = bot::anglesOf(to, w.frame);
    if (a.yaw < s.limitLEFT || a.yaw > s.limitRIGHT) return "outside the side limits";
    if (std::abs(a.pitch) > std::max(std::abs(s.limitTOP), std::abs(s.limitDOWN)) - 1.0f)
        return "outside the up-down limits";
    return "";
}

// ---- what each level teaches ------------------------------------------------------------

struct Lesson {
    int minBandits = 4, maxBandits = 8;
    int minFamilies = 1;    // bandit weapon families
    bool walkers = false;   // some bandits walk a relax path
    bool coverPoint = false;  // some attack path holds a cover point
    int minCivilians = 0;
    bool barrelFirst = false;  // a barrel among several bandits is the bot's first shot
    int snipers = 0;           // enemy snipers on the roofs, on the first pass
};

// One row per campaign level: a new level adds its row here.
const std::map<std::string, Lesson>& lessons() {
    static const std::map<std::string, Lesson> table = {
        {"level_1", {4, 8, 2, false, false, 1}},
        {"level_2", {4, 8, 3, true, true, 2}},
        {"level_3", {4, 8, 3, true, true, 3}},
        {"level_4", {4, 8, 3, true, true, 2}},
        {"level_5", {4, 8, 3, false, false, 2, true}},
        {"level_6", {4, 8, 3, false, false, 2}},
        {"level_7", {4, 8, 3, true, true, 0}},
        // The rich quarter and the night district: more bandits, every family.
        {"level_34", {9, 12, 3, true, true, 8, false, 1}},
        {"level_35", {9, 12, 3, true, true, 10, false, 1}},
        {"level_36", {8, 10, 3, true, true, 0}},
        {"level_37", {9, 12, 3, true, true, 9, false, 1}},
        {"level_39", {9, 12, 3, true, true, 8, false, 1}},
        {"level_40", {9, 12, 3, true, true, 9, false, 1}},
        {"level_41", {9, 12, 3, true, true, 7, false, 1}},
        {"level_42", {9, 12, 3, true, true, 8, false, 1}},
        {"level_43", {9, 12, 3, true, true, 12, false, 1}},
        {"level_44", {8, 10, 3, true, true, 0}},
        {"level_45", {9, 12, 3, true, true, 8, false, 1}},
        {"level_46", {9, 12, 3, true, true, 10, false, 1}},
        {"level_48", {9, 12, 3, false, true, 7, false, 2}},
        {"level_49", {9, 12, 3, true, true, 6, false, 1}},
        {"level_8", {4, 8, 3, true, true, 6}},
        {"level_9", {4, 8, 3, true, true, 5}},
        {"level_10", {4, 8, 3, true, true, 4, false, 1}},
        {"level_11", {4, 8, 3, true, true, 6}},
        {"level_12", {4, 8, 3, true, true, 0}},
        {"level_13", {4, 8, 3, false, true, 3, true, 1}},
        {"level_15", {4, 8, 3, true, true, 3, false, 2}},
        {"level_16", {4, 8, 3, true, true, 8, false, 1}},
        {"level_17", {4, 8, 3, true, true, 5, false, 1}},
        // Liberty Square: the congressman's rally among his crowd, then cover and rooftops.
        {"level_18", {4, 8, 3, true, false, 9}},
        {"level_19", {4, 8, 3, true, true, 7}},
        {"level_20", {4, 8, 3, true, true, 0}},
        {"level_21", {4, 8, 3, false, true, 6, true, 2}},
        {"level_22", {4, 8, 3, true, true, 8}},
        {"level_24", {4, 8, 3, true, true, 8, false, 1}},
        {"level_25", {4, 8, 3, true, true, 3, true}},
        // The Ironworks: porters, fuel drums, containers to lean out from, armour, night.
        {"level_26", {4, 8, 3, true, true, 4, true}},
        {"level_27", {4, 8, 3, true, true, 3, true, 1}},
        {"level_29", {4, 8, 3, true, true, 2}},
        {"level_30", {4, 8, 3, true, true, 0}},
        {"level_31", {4, 8, 3, true, true, 2}},
        {"level_32", {4, 8, 3, true, true, 3, true, 2}},
        {"level_33", {4, 8, 3, true, true, 2, true}},
        // The drive levels: only the chase cars' riders, two a car.
        {"level_14", {4, 4, 1, false, false, 0}},
        {"level_23", {6, 6, 1, false, false, 0}},
        {"level_28", {6, 6, 1, false, false, 0}},
        {"level_38", {8, 8, 1, false, false, 0}},
        {"level_47", {8, 8, 1, false, false, 0}},
        {"level_52", {10, 10, 1, false, false, 0}},
        {"level_50", {4, 8, 3, true, true, 4, false, 1}},
        {"level_51", {4, 8, 3, true, true, 4}},
        {"level_53", {4, 8, 3, false, false, 3, true}},
        {"level_54", {4, 8, 3, true, true, 0}},
        {"level_55", {4, 8, 3, true, true, 4, false, 1}},
        {"level_56", {4, 8, 3, true, true, 4, false, 1}},
        {"level_57", {4, 8, 3, true, true, 3, false, 1}},
    };
    return table;
}

void expectTeaches(const Lesson& lesson) {
    std::set<BanditBase::WeaponFamily> families;
    bool walkers = false, cover = false;
    for (BanditBase* b : bandits()) {
        families.insert(b->weaponFamily());
        walkers |= b->banditRelaxType == BanditBase::relaxType::walk;
        if (eng::GameObject* path = b->wayPointsAttempt.get())
            for (eng::Transform* point : path->transform().children()) {
                const std::string& n = point->gameObject().name();
                cover |= n.find("cl") != std::string::npos || n.find("cr") != std::string::npos;
            }
    }
    EXPECT_GE(int(bandits().size()), lesson.minBandits);
    EXPECT_LE(int(bandits().size()), lesson.maxBandits);
    EXPECT_GE(int(families.size()), lesson.minFamilies);
    EXPECT_EQ(walkers, lesson.walkers) << "bandits on relax walks";
    EXPECT_EQ(cover, lesson.coverPoint) << "cover points on attack paths";
    EXPECT_GE(int(civilians().size()), lesson.minCivilians);
    eng::GameObject* enemy = enemyRoot();
    EXPECT_EQ(enemy ? int(enemy->getComponentsInChildren<Sniper>().size()) : 0, lesson.snipers) << "enemy snipers";
}

// ---- what a kind needs ------------------------------------------------------------------

void expectCommonFrame() {
    EXPECT_TRUE(GameControll::gameControll);
    EXPECT_TRUE(GameSetting::gameSetting);
    EXPECT_TRUE(MainUI::mainUI);
    ASSERT_TRUE(eng::Camera::main());
    EXPECT_TRUE(eng::GameObject::findWithTag("Player"));
    EXPECT_TRUE(eng::GameObject::find("Directional Light"));
    const Json& settings = eng::SceneManager::activeSceneSettings();
    EXPECT_TRUE(settings.value("fog", false));
    EXPECT_TRUE(settings.contains("skyTopColor"));
    eng::GameObject* wall = eng::GameObject::find("wallCollider");
    ASSERT_TRUE(wall);
    EXPECT_GT(wall->transform().childCount(), 0);
}

void expectRifle() {
    eng::Camera* cam = eng::Camera::main();
    EXPECT_TRUE(cam->gameObject().getComponent<CameraControll>());
    EXPECT_FALSE(cam->gameObject().getComponent<CameraControllFPS>());
    EXPECT_TRUE(eng::GameObject::find("settings") &&
                eng::GameObject::find("settings")->getComponent<GameSettingWeapon>());
    EXPECT_FALSE(GameControll::gameControll->isTommyGanLevel);
}

void expectGun() {
    GameControll* gc = GameControll::gameControll.get();
    EXPECT_TRUE(gc->isTommyGanLevel);
    eng::Camera* cam = eng::Camera::main();
    CameraControllFPS* gun = cam->gameObject().getComponent<CameraControllFPS>();
    ASSERT_TRUE(gun);
    EXPECT_FALSE(cam->gameObject().getComponent<CameraControll>());
    HeroController* hero = gun->hero();
    ASSERT_TRUE(hero);
    EXPECT_EQ(hero->gameObject().tag(), "Player");
    EXPECT_TRUE(hero->gameObject().findChild("Tommy_hands/Tommy/avtomat/startTrail"));
    EXPECT_EQ(hero->countAmo(), 50);
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(gun->trail(i));
        EXPECT_TRUE(gun->trail(i)->getComponent<BulletTrailEffectTommyGan>());
        EXPECT_FALSE(gun->trail(i)->activeSelf()) << "tracers wait in the pool";
    }
    MainUI* hud = MainUI::mainUI.get();
    ASSERT_TRUE(hud && hud->currentWinWindow());
    EXPECT_TRUE(hud->currentWinWindow()->getComponent<VicrotyUIFPS>());
    EXPECT_TRUE(hud->crossPistol() && hud->crossPistol()->activeSelf());
}

void expectBoss() {
    expectRifle();
    eng::GameObject* enemy = enemyRoot();
    ASSERT_TRUE(enemy);
    EXPECT_EQ(enemy->getComponentsInChildren<Boss>().size(), 1u) << "one boss closes the contract";
    EXPECT_TRUE(GameControll::gameControll->IsBossLevel());
}

void expectDrive() {
    EXPECT_TRUE(GameControll::gameControll->CarHero()) << "a drive level puts the hero in a car";
}

// ---- the run ----------------------------------------------------------------------------

// Game seconds: a level is won well inside this.
constexpr float kLevelLimit = 300;
// After the win, time for the end screens, the taps and the next scene.
constexpr float kAfterWin = 25;
constexpr float kAfterLeaving = 3;
// How often the reach of the living bandits is sampled.
constexpr int kSampleFrames = 15;
constexpr int kStartMoney = 500;

class CampaignLevel : public test::ReleaseEventsTest, public ::testing::WithParamInterface<std::string> {};

TEST_P(CampaignLevel, SceneIsWhatItsRecipeGenerates) {
    fs::path tool = fs::path(MARKSMAN_EXECUTABLE).parent_path() / "levelgen";
    if (!fs::exists(tool)) GTEST_SKIP() << "levelgen is not built next to marksman";
    fs::path content = fs::path(MARKSMAN_CONTENT_DIR);
    fs::path out = fs::path(dataDir()) / (GetParam() + ".scene.json");
    std::string command =
        tool.string() + " " + (content / "recipes" / (GetParam() + ".json")).string() + " " + out.string();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    EXPECT_EQ(readJson(out), readJson(content / "scenes" / (GetParam() + ".scene.json")))
        << "regenerate the scene with levelgen after changing its recipe";
}

TEST_P(CampaignLevel, CarriesItsKindAndTheBotWinsItFromASavePlacedAtIt) {
    const std::string scene = GetParam();
    ASSERT_TRUE(eng::SceneManager::sceneExists(scene)) << "generate the scene from its recipe";
    // The catalogue and the tables, to find the level's place before the save is placed.
    const int bakesBefore = eng::NavMeshCache::stats().misses;
    ASSERT_TRUE(eng::SceneManager::loadSceneNow(scene));
    EXPECT_EQ(eng::NavMeshCache::stats().misses, bakesBefore)
        << scene << " baked its navigation mesh on load: its shipped tile is stale (marksman --bake-navmesh)";
    frames(1);
    const std::optional<Place> place = placeOf(sceneId(scene));
    ASSERT_TRUE(place) << scene << " is not in the level catalogue";
    SCOPED_TRACE(scene + ": contract " + std::to_string(place->contract) + ", level " +
                 std::to_string(place->position) + " (" + kindName(place->kind) + ")");
    const int reward = std::stoi(StaticFunction::getLvlRevard(place->contract, place->position));

    Save placed;
    placed.currConstact = place->contract;
    placed.currLevel = place->global;
    placed.money = kStartMoney;
    ASSERT_TRUE(SaveFile::write(placed));
    eng::Debug::clear();
    ASSERT_TRUE(eng::SceneManager::loadSceneNow(scene));
    frames(2);

    GameControll* gc = GameControll::gameControll.get();
    ASSERT_TRUE(gc);
    ASSERT_EQ(gc->CurrLevel(), place->global);
    {
        SCOPED_TRACE("what the kind needs");
        expectCommonFrame();
        switch (place->kind) {
            case Kind::sniper: expectRifle(); break;
            case Kind::gun: expectGun(); break;
            case Kind::drive: expectDrive(); break;
            case Kind::boss: expectBoss(); break;
        }
        EXPECT_EQ(gc->levelType(), place->kind == Kind::gun ? "gun" : place->kind == Kind::drive ? "drive" : "normal");
    }
    {
        SCOPED_TRACE("what it teaches");
        auto row = lessons().find(scene);
        ASSERT_NE(row, lessons().end()) << "add " << scene << "'s row to the lesson table";
        expectTeaches(row->second);
    }

    // Every bandit within reach at some moment while he lives.
    struct Watched {
        eng::Ref<BanditBase> bandit;
        std::string name, why = "never sampled";
        bool reached = false;
    };
    std::vector<Watched> watched;
    for (BanditBase* b : bandits()) watched.push_back({b, b->gameObject().name()});
    auto sample = [&] {
        std::optional<Weapon> w = playerWeapon();
        if (!w) return;
        for (Watched& one : watched) {
            BanditBase* b = one.bandit.get();
            if (one.reached || !b || b->IsDead()) continue;
            one.why = outOfReach(*w, *b);
            one.reached = one.why.empty();
        }
    };

    eng::GameObject* botObject = eng::createObject("AutoplayBot");
    AutoplayBot* bot = botObject->addComponent<AutoplayBot>();
    eng::dontDestroyOnLoad(botObject);

    const eng::Ref<GameControll> level = gc;
    const int bandits = gc->BanditAll();
    const float moneyPerk = gc->MoreMoneyPerk();
    int heroHp = -1, reloads = 0, civiliansKilled = 0;
    bool wasReloading = false, heroHurt = false;
    float wonAt = -1, leftAt = -1;
    // The record and the events as they stand when the level is left: what
    // follows (a shop, the loot-box screen, a replay) spends and pays on its own.
    Save after;
    size_t finishesInLevel = 0;
    for (int frame = 0;; ++frame) {
        if (frame % kSampleFrames == 0 && level && !gc->levelEnd()) sample();
        frames(1);
        const float now = eng::Time::time();
        if (level) {
            civiliansKilled = gc->CivilKillCountInLeevl();
            if (place->kind == Kind::gun)
                if (auto* gun = eng::Camera::main() ? eng::Camera::main()->getComponent<CameraControllFPS>() : nullptr) {
                    if (gun->isReload() && !wasReloading) ++reloads;
                    wasReloading = gun->isReload();
                    if (HeroController* h = gun->hero()) {
                        if (heroHp < 0) heroHp = h->currHP();
                        heroHurt |= h->currHP() != heroHp;
                    }
                }
        }
        if (wonAt < 0 && !sink_->named("level_finish").empty()) wonAt = now;
        // Left: another scene, or this one again (a level not made yet replays the nearest).
        if (leftAt < 0 && (!level || eng::SceneManager::activeSceneName() != scene)) {
            leftAt = now;
            after = SaveFile::read();
            finishesInLevel = sink_->named("level_finish").size();
        }
        if (leftAt >= 0 && now - leftAt >= kAfterLeaving) break;
        if (wonAt >= 0 && now - wonAt >= kAfterWin) break;
        if (now >= kLevelLimit) break;
    }
    const float played = eng::Time::time();
    RecordProperty("simulated_seconds", std::to_string(int(played)));

    const std::vector<test::RecordingSink::Sent> finishes = sink_->named("level_finish");
    ASSERT_GE(finishes.size(), 1u) << "the bot did not finish the level in " << played << " s";
    const test::RecordingSink::Sent& finish = finishes.front();
    EXPECT_EQ(finish.text("result"), "win") << "the bot lost";
    EXPECT_EQ(finish.text("level_number"), std::to_string(place->global));
    EXPECT_EQ(finish.text("level_name"), scene);
    if (leftAt >= 0) {
        EXPECT_EQ(finishesInLevel, 1u);
    }
    EXPECT_EQ(civiliansKilled, 0) << "the bot never shoots a civilian";
    EXPECT_GT(bot->shots(), 0);
    for (const Watched& one : watched)
        if (!one.reached) ADD_FAILURE() << one.name << " was never in reach: " << one.why;

    ASSERT_GE(leftAt, 0) << "the end screens did not lead on";
    EXPECT_EQ(after.currLevel, place->global + 1);
    if (place->kind == Kind::boss) {
        EXPECT_EQ(after.currConstact, place->contract + 1) << "the boss closes the contract";
        EXPECT_EQ(eng::SceneManager::activeSceneName(), GameSetting::LootBox);
        EXPECT_EQ(after.currStarCops, 0) << "the wanted level starts afresh";
        EXPECT_EQ(after.money, kStartMoney + reward);
    } else {
        EXPECT_EQ(after.currConstact, place->contract);
        std::optional<int> next = LevelBuilder::levelBuilder->getId(place->contract, place->global + 1);
        ASSERT_TRUE(next);
        std::string nextScene = after.keyCount == 3 ? GameSetting::LevelBoxKey : LevelBuilder::sceneName(*next);
        if (eng::SceneManager::sceneExists(nextScene)) {
            EXPECT_EQ(eng::SceneManager::activeSceneName(), nextScene);
        }
    }
    if (place->kind == Kind::gun) {
        EXPECT_EQ(after.money, kStartMoney + reward) << "the plain button pays the level reward";
        EXPECT_EQ(after.currStarCops, placed.currStarCops) << "a gun level leaves the wanted level alone";
        EXPECT_FALSE(heroHurt) << "the gun-level hero loses no health";
        EXPECT_GE(reloads, 1) << "a street fight empties at least one magazine";
    }
    if (place->kind == Kind::sniper) {
        const int perBandit = std::stoi(GoogleSheetToJson::gameConfig->rows().at(0).brackwaterRevard);
        EXPECT_EQ(after.money, kStartMoney + reward + int(moneyPerk * bandits * perBandit));
    }
    if (place->kind == Kind::sniper) {
        EXPECT_EQ(after.currStarCops, placed.currStarCops + 1) << "a clean win raises the wanted level by one";
    }
    if (place->kind == Kind::drive) {
        // The hero shoots from his car with the gun: a gun level, which leaves the wanted level alone.
        EXPECT_EQ(after.currStarCops, placed.currStarCops) << "a drive level leaves the wanted level alone";
    }
    if (lessons().count(scene) && lessons().at(scene).barrelFirst) {
        bool barrelShot = false;
        for (const std::string& line : eng::Debug::lines()) barrelShot |= line.rfind("autoplay: fire at barrel", 0) == 0;
        EXPECT_TRUE(barrelShot) << "the barrel among the bandits is the bot's first choice";
    }

    std::vector<std::string> misses = test::contentMisses();
    std::string all;
    for (const std::string& m : misses) all += m + "\n";
    EXPECT_TRUE(misses.empty()) << misses.size() << " content misses:\n" << all;
}

INSTANTIATE_TEST_SUITE_P(Campaign, CampaignLevel, ::testing::ValuesIn(levelRecipes()),
                         [](const ::testing::TestParamInfo<std::string>& p) { return p.param; });

// The police the wanted level keeps are enemies like any other: on foot from
// wanted level 2, seated in their car from 4, armoured from 8. Seated officers
// stay where they are, so each must be in reach from the firing position from
// the start, or the level cannot be won once the wanted level has climbed (in
// the contract loop it climbs two a level). A level whose recipe places no
// police has no group, and at the top wanted level in the loop no level may
// miss a name (seats, armour and the loop's snipers are found by name).
struct PoliceCase {
    const char* name;
    int wanted;
    int contract;
    int officers;
    int seated;
    int armoured;
};

const PoliceCase kFirstPassWanted3{"wanted_3", 3, 1, 1, 0, 0};
const PoliceCase kLoopTopWanted{"loop_wanted_10", 10, GameSetting::MaxLevelContracts + 1, 3, 2, 2};

struct PoliceLevel {
    std::string scene;
    bool police;  // the recipe places a police group
    PoliceCase c;
};

void PrintTo(const PoliceLevel& p, std::ostream* os) { *os << p.scene << " " << p.c.name; }

// Every level at the top of the loop; the sniper levels with police also early on.
std::vector<PoliceLevel> policeLevels() {
    std::vector<PoliceLevel> out;
    for (const std::string& scene : levelRecipes()) {
        Json recipe = readJson(fs::path(MARKSMAN_CONTENT_DIR) / "recipes" / (scene + ".json"));
        const bool police = recipe.is_object() && recipe.contains("police");
        const bool sniper = recipe.is_object() && recipe["level"].value("hero", "") == "prefab/Player/Hero_rig";
        if (police && sniper) out.push_back({scene, police, kFirstPassWanted3});
        out.push_back({scene, police, kLoopTopWanted});
    }
    return out;
}

class LevelPolice : public test::ReleaseEventsTest, public ::testing::WithParamInterface<PoliceLevel> {};

TEST_P(LevelPolice, KeepsTheOfficersOfTheWantedLevelAllInReach) {
    const PoliceLevel& p = GetParam();
    const PoliceCase& c = p.c;
    Save save;
    save.currConstact = c.contract;
    save.currStarCops = c.wanted;
    ASSERT_TRUE(SaveFile::write(save));
    ASSERT_TRUE(eng::SceneManager::loadSceneNow(p.scene));
    frames(2);
    eng::GameObject* enemy = enemyRoot();
    ASSERT_TRUE(enemy);
    eng::GameObject* police = enemy->findChild("cops_helper");
    EXPECT_EQ(police != nullptr, p.police) << "the group is there exactly when the recipe places it";
    if (police) {
        std::optional<Weapon> w = playerWeapon();
        ASSERT_TRUE(w);
        const std::set<std::string> names = {"cop_helper_1", "cop_helper_2", "cop_helper_3"};
        std::set<std::string> officers;
        int seated = 0, armoured = 0;
        std::vector<BanditBase*> found = police->getComponentsInChildren<BanditBase>();
        for (BanditBase* b : found) {
            const std::string name = b->gameObject().name();
            EXPECT_TRUE(names.count(name)) << name;
            officers.insert(name);
            seated += b->transform().parent() != &police->transform();
            armoured += b->twiseShow;
            EXPECT_EQ(outOfReach(*w, *b), "") << name;
        }
        EXPECT_EQ(int(found.size()), c.officers);
        EXPECT_EQ(officers.size(), found.size()) << "each officer once";
        EXPECT_EQ(seated, c.seated);
        EXPECT_EQ(armoured, c.armoured);
        // The congressman counts among the enemies to kill.
        int congressmen = 0;
        for (CivilBase* civil : civilians()) congressmen += civil->isCongressman();
        EXPECT_EQ(GameControll::gameControll->BanditAll(), int(bandits().size()) + congressmen);
    }
    std::vector<std::string> misses = test::contentMisses();
    EXPECT_TRUE(misses.empty()) << misses.size() << " content misses, the first: " << (misses.empty() ? "" : misses[0]);
}

INSTANTIATE_TEST_SUITE_P(Campaign, LevelPolice, ::testing::ValuesIn(policeLevels()),
                         [](const ::testing::TestParamInfo<PoliceLevel>& p) {
                             return p.param.scene + "_" + p.param.c.name;
                         });

// Every level scene the game ships comes from a recipe.
TEST(CampaignScenes, EveryLevelSceneHasItsRecipe) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(fs::path(MARKSMAN_CONTENT_DIR) / "scenes", ec)) {
        std::string file = e.path().filename().string();
        const std::string suffix = ".scene.json";
        if (file.size() <= suffix.size() || file.compare(file.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        std::string scene = file.substr(0, file.size() - suffix.size());
        if (isCampaignLevel(scene)) {
            EXPECT_TRUE(fs::exists(fs::path(MARKSMAN_CONTENT_DIR) / "recipes" / (scene + ".json"))) << scene;
        }
    }
}

TEST(CampaignScenes, EachLevelHasItsOwnLook) {
    std::set<std::string> skies, fogs;
    for (const char* level : {"level_1", "level_2", "level_3", "level_4"}) {
        Json scene = readJson(fs::path(MARKSMAN_CONTENT_DIR) / "scenes" / (std::string(level) + ".scene.json"));
        skies.insert(scene["settings"]["skyTopColor"].dump());
        fogs.insert(scene["settings"]["fogColor"].dump());
    }
    EXPECT_EQ(skies.size(), 4u);
    EXPECT_EQ(fogs.size(), 4u);
    std::set<std::string> looks;
    const std::vector<std::string> levels = levelRecipes();
    for (const std::string& level : levels) {
        Json scene = readJson(fs::path(MARKSMAN_CONTENT_DIR) / "scenes" / (level + ".scene.json"));
        looks.insert(scene["settings"]["skyTopColor"].dump() + scene["settings"]["fogColor"].dump());
    }
    EXPECT_EQ(looks.size(), levels.size()) << "two levels share a sky and a fog";
}

// From the second pass through the contracts level 4 adds its rooftop sniper.
class SecondPassLevel : public test::EngineTest {};

TEST_F(SecondPassLevel, TheRooftopSniperOfLevelFourIsInReachToo) {
    Save save;
    save.currConstact = GameSetting::MaxLevelContracts + 1;
    save.currLevel = 4;
    ASSERT_TRUE(SaveFile::write(save));
    ASSERT_TRUE(eng::SceneManager::loadSceneNow("level_4"));
    frames(2);
    eng::GameObject* sniper = eng::GameObject::find("Sniper_warehouse");
    ASSERT_TRUE(sniper);
    std::optional<Weapon> w = playerWeapon();
    ASSERT_TRUE(w);
    EXPECT_EQ(outOfReach(*w, *sniper->getComponent<BanditBase>()), "");
}

// The first looped contract reaches the gun level 12 at global level 75 with
// the wanted level at 4 (two a sniper level in the loop) and, in a whole run,
// the third epic rifle just assembled in the chest room. The police car is out
// then, with an officer at the wheel who never leaves it: the bot must still
// win the level alone.
class LoopedLevel : public test::ReleaseEventsTest {};

TEST_F(LoopedLevel, TheBotWinsTheGunLevelWithThePoliceCarOut) {
    Save save;
    save.currConstact = GameSetting::MaxLevelContracts + 1;
    save.currLevel = 75;
    save.currStarCops = 4;
    save.currWeapon = 8;
    // e_1 to e_3 assembled, e_3 in hand.
    save.openEpicWeapon = Save::defaultOpenEpicWeapon();
    for (int i = 0; i < 3; ++i) save.openEpicWeapon->at(size_t(i)) = 6;
    ASSERT_TRUE(SaveFile::write(save));
    ASSERT_TRUE(eng::SceneManager::loadSceneNow("level_12"));
    frames(2);
    GameControll* gc = GameControll::gameControll.get();
    ASSERT_TRUE(gc && gc->isTommyGanLevel);
    eng::GameObject* seated = eng::GameObject::find("cop_helper_2");
    ASSERT_TRUE(seated);
    ASSERT_TRUE(seated->transform().parent());
    EXPECT_EQ(seated->transform().parent()->gameObject().name(), "driver") << "the officer sits in the car";

    eng::GameObject* botObject = eng::createObject("AutoplayBot");
    botObject->addComponent<AutoplayBot>();
    eng::dontDestroyOnLoad(botObject);
    // Won in half a minute of game time when every officer can be hit.
    constexpr float kLimit = 120;
    while (sink_->named("level_finish").empty() && eng::Time::time() < kLimit) frames(1);
    const std::vector<test::RecordingSink::Sent> finishes = sink_->named("level_finish");
    ASSERT_EQ(finishes.size(), 1u) << "the bot did not finish the level in " << eng::Time::time() << " s";
    EXPECT_EQ(finishes.front().text("result"), "win");
    EXPECT_EQ(finishes.front().text("level_number"), "75");
    EXPECT_EQ(finishes.front().text("level_loop"), "2");
}

}  // namespace
