// The level session controller driven headless: enemies counted from a small
// scene, kills, victory, defeat, the alarm, the carried state and the
// analytics it sends.
#include <filesystem>

#include "SessionFakes.h"
#include "engine/core/Input.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Platform.h"
#include "game/core/GameControll.h"
#include "game/core/GameSetting.h"
#include "game/core/SaveFile.h"
#include "game/core/StaticFunction.h"
#include "support/EngineTest.h"

using eng::GameObject;
using test::FakeBandit;
using test::FakeCivil;

namespace {

// One captured send() call. The parameters are kept as sent, so a test can compare the whole list,
// order included, or pick out one value by key.
struct SentEvent {
    std::string name;
    AnalyticsParams params;
    bool isLevelSend;
    // Returns a pointer into this event's own parameters, so it is valid only while the event
    // lives. The first matching key wins and a missing key gives null, which the tests that
    // dereference the result at once rely on not happening.
    const AnalyticsValue* param(const std::string& key) const {
        for (const AnalyticsParam& p : params)
            if (p.key == key) return &p.value;
        return nullptr;
    }
};

// Stands in for the real sink and stores events in place of writing them. The fixture and
// StaticFunction are handed the same object, so what the controller sends can be read from the
// test.
class RecordingSink : public AnalyticsSink {
public:
    std::vector<SentEvent> events;
    void send(const std::string& name, const AnalyticsParams& params, bool isLevelSend) override {
        events.push_back({name, params, isLevelSend});
    }
    // Returns copies in sending order. The result is a snapshot, so a test has to call it again
    // after further actions to see newer events.
    std::vector<SentEvent> named(const std::string& name) const {
        std::vector<SentEvent> out;
        for (const SentEvent& e : events)
            if (e.name == name) out.push_back(e);
        return out;
    }
};

// Each test follows the same path: store a save, place the actors, call play(), raise deaths or
// call the controller, then read the save, the fakes and the recorded events.
class Session : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Platform::setDebugBuild(false);  // a release build sends analytics
        // A new sink on every SetUp means that tests which call SetUp again inside a loop start
        // each round with no recorded events.
        sink = std::make_shared<RecordingSink>();
        StaticFunction::setAnalyticsSink(sink);
        // Bandits and civilians are placed under Level_objects/enemy, while the hero and the HUD
        // stay outside it.
        GameObject* level = eng::createObject("Level_objects");
        enemy = eng::createObject("enemy", &level->transform());
    }
    void TearDown() override {
        // Takes the recording sink out so that it does not stay installed after this test.
        StaticFunction::setAnalyticsSink(nullptr);
        EngineTest::TearDown();
    }

    // Call this before play(), which starts a controller that works from the stored progress.
    // ASSERT_TRUE leaves only this helper on failure, so the test goes on but is already marked as
    // failed.
    void store(const Save& s) { ASSERT_TRUE(SaveFile::write(s)); }
    // Adds n bandits under the enemy node, before play() in the tests here, so that they are in
    // the scene when enemies are counted. Raising dead on one reports its death to the controller.
    std::vector<FakeBandit*> bandits(int n) {
        std::vector<FakeBandit*> out;
        for (int i = 0; i < n; ++i) out.push_back(test::addActor<FakeBandit>("bandit_" + std::to_string(i), enemy));
        return out;
    }
    // Creates the controller (creation runs at once) and starts it.
    GameControll* play(bool gunLevel = false) {
        GameObject* go = eng::createObject("GameControll");
        // The object stays inactive while the component is added, so the gun level flag is already
        // set when activation and the following frame start the controller.
        go->setActive(false);
        auto* gc = go->addComponent<GameControll>();
        gc->isTommyGanLevel = gunLevel;
        go->setActive(true);
        frames(1);
        return gc;
    }

    std::shared_ptr<RecordingSink> sink;
    GameObject* enemy = nullptr;
};

// Level 0 gives 2.5, while levels 1, 2 and 30 all give 2.4, so the delay does not keep shrinking
// with the level. The stored help is added on top: 2.4 + 0.6 = 3.0 for the last case.
TEST_F(Session, EnemyDelayIsClampedFromLevelOneOn) {
    struct Case {
        int level;
        float help;
        float delay;
    };
    for (Case c : {Case{0, 0, 2.5f}, Case{1, 0, 2.4f}, Case{2, 0, 2.4f}, Case{30, 0, 2.4f}, Case{1, 0.6f, 3.0f}}) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Save s;
        s.currLevel = c.level;
        s.timeToDamageHeroHelp = c.help;
        store(s);
        GameControll* gc = play();
        EXPECT_NEAR(gc->TimeToDamageHero(), c.delay, 1e-5);
        // Removes this round's controller at once, so the next round does not run with two of them
        // in the scene.
        eng::destroyImmediate(&gc->gameObject());
    }
}

TEST_F(Session, TheLastKillWinsOnceWithOneScaledSecondOfSlowMotion) {
    Save s;
    s.currLevel = 3;
    store(s);
    auto foes = bandits(2);
    GameControll* gc = play();
    EXPECT_EQ(gc->BanditAll(), 2);

    // With two enemies the first death must leave the saved level at 3. Only the second one
    // completes the count, starts the slow motion and moves the save to level 4.
    foes[0]->dead.raise();
    EXPECT_EQ(SaveFile::read().currLevel, 3);
    foes[1]->dead.raise();
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.5f);
    EXPECT_EQ(SaveFile::read().currLevel, 4);

    // Both calls come after the victory and must change nothing: a second win would save level 5
    // and send another level_finish.
    gc->win();  // a developer key on the same frame
    gc->killBandit();
    EXPECT_EQ(SaveFile::read().currLevel, 4);
    EXPECT_EQ(sink->named("level_finish").size(), 1u);

    seconds(1.8f);  // 0.9 scaled seconds
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 0.5f);
    // Now 2.2 real seconds have passed, which at half speed is 1.1 scaled seconds. That is past
    // the one-second mark, so normal speed is back.
    seconds(0.4f);
    EXPECT_FLOAT_EQ(eng::Time::timeScale(), 1.0f);
}

TEST_F(Session, WinCarriesHealthAndArmourOfTheHero) {
    bandits(1);
    auto* hero = test::addActor<test::FakeHero>("hero", nullptr);
    // The controller is never given the hero directly; the tests mark it with the Player tag
    // before play().
    hero->gameObject().setTag("Player");
    hero->hp = 64;
    hero->defence = 12;
    GameControll* gc = play();
    gc->win();
    Save saved = SaveFile::read();
    EXPECT_EQ(saved.currHPHero, 64);
    EXPECT_EQ(saved.currDefenceHero, 12);
    EXPECT_FLOAT_EQ(saved.timeToDamageHeroHelp, 0.0f);
}

// A win adds 1 to the wanted level, civilian kills add more (1 kill makes it 2 in all, 5 kills
// make it 3), and the second loop, from contract 9, adds another 1. So 5 kills on contract 9 from
// level 4 give 4 + 3 + 1 = 8, and from level 8 the sum of 12 is capped at 10. A gun level leaves
// the value as it was.
TEST_F(Session, WantedLevelRisesWithCiviliansAndTheLoop) {
    struct Case {
        int civilians, contract, wanted, expected;
        bool gunLevel;
    };
    const Case cases[] = {
        {0, 1, 0, 1, false}, {1, 1, 0, 2, false}, {5, 1, 0, 3, false}, {0, 8, 0, 1, false},
        {0, 9, 0, 2, false}, {5, 9, 4, 8, false}, {5, 9, 8, 10, false}, {2, 3, 10, 10, false},
        {3, 3, 4, 4, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("civilians " + std::to_string(c.civilians) + " contract " + std::to_string(c.contract) +
                     " wanted " + std::to_string(c.wanted));
        Save s;
        s.currConstact = c.contract;
        s.currStarCops = c.wanted;
        store(s);
        GameControll* gc = play(c.gunLevel);
        // The kills must come before win(), because the new wanted level is worked out and saved
        // there.
        for (int i = 0; i < c.civilians; ++i) gc->killCivil();
        gc->win();
        EXPECT_EQ(SaveFile::read().currStarCops, c.expected);
        eng::destroyImmediate(&gc->gameObject());
    }
}

// Every carried value starts away from its reset value, so a field that the boss victory forgets
// to reset shows up. An ordinary win keeps health and armour, but a boss win puts them back to 100
// and 0 and clears the perks.
TEST_F(Session, BossVictoryMovesTheContractAndResetsTheCarriedState) {
    Save s;
    s.currConstact = 9;
    s.currLevel = 81;
    s.currHPHero = 40;
    s.currDefenceHero = 30;
    s.currStarCops = 6;
    s.bulletCountNew = 3;
    s.moreMoneyPerk = 1.5f;
    s.reloadSpeed = 1.3f;
    s.secondLifePerk = s.explosivBulletPerk = s.freezBulletPerk = s.electroBulletPerk = true;
    s.twizeShotPerk = s.buckShotPerk = s.threeAmmoPerk = true;
    store(s);
    auto foes = bandits(1);
    GameControll* gc = play();
    // Marks the level as a boss level before the last enemy dies, since the death triggers the
    // victory at once.
    gc->setBoss();
    foes[0]->dead.raise();

    Save saved = SaveFile::read();
    EXPECT_EQ(saved.currConstact, 10);
    EXPECT_EQ(saved.currLevel, 82);
    EXPECT_TRUE(saved.lootBoxLoadNextStage);
    EXPECT_EQ(saved.currHPHero, 100);
    EXPECT_EQ(saved.currDefenceHero, 0);
    EXPECT_EQ(saved.currStarCops, 0);
    EXPECT_EQ(saved.bulletCountNew, 0);
    EXPECT_FLOAT_EQ(saved.moreMoneyPerk, 1.0f);
    EXPECT_FLOAT_EQ(saved.reloadSpeed, 1.0f);
    for (bool perk : {saved.secondLifePerk, saved.explosivBulletPerk, saved.freezBulletPerk, saved.electroBulletPerk,
                      saved.twizeShotPerk, saved.buckShotPerk, saved.threeAmmoPerk})
        EXPECT_FALSE(perk);
    // The loop is that of the level just won, not of the next contract.
    auto finish = sink->named("level_finish");
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_EQ(*finish[0].param("level_loop"), AnalyticsValue(2));
}

// The loop grows at contracts 9 and 15, so the cases sit on both sides of each step. A boss win
// also moves the contract on, so reading the loop after that move would report 2 for contract 8
// and 3 for contract 14.
TEST_F(Session, BossVictoryReportsTheLoopOfTheContractItClosed) {
    struct Case {
        int contract, loop;
    };
    for (Case c : {Case{8, 1}, Case{9, 2}, Case{14, 2}, Case{15, 3}}) {
        SCOPED_TRACE(c.contract);
        Save s;
        s.currConstact = c.contract;
        store(s);
        GameControll* gc = play();
        gc->setBoss();
        gc->win();
        // param() points into the temporary vector that named() returns, which lives until this
        // comparison has finished. back() picks the event of this round, as the sink is shared by
        // all rounds.
        EXPECT_EQ(*sink->named("level_finish").back().param("level_loop"), AnalyticsValue(c.loop));
        eng::destroyImmediate(&gc->gameObject());
    }
}

// The HUD text is kills over total. One bandit and the congressman make a total of 2, while the
// ordinary civilian only raises the civilian count and never brings the victory closer.
TEST_F(Session, TheCongressmanCountsAsAnEnemyAndCiviliansDoNot) {
    auto foes = bandits(1);
    auto* congressman = test::addActor<FakeCivil>("congressman", enemy);
    congressman->congressman = true;
    auto* passer = test::addActor<FakeCivil>("civil", enemy);
    auto* hud = test::addActor<test::FakeHud>("HUD", nullptr);
    GameControll* gc = play();
    EXPECT_EQ(gc->BanditAll(), 2);
    EXPECT_EQ(hud->enemyText, "0/2");

    passer->dead.raise();
    EXPECT_EQ(gc->CivilKillCountInLeevl(), 1);
    EXPECT_EQ(hud->civilCount, 1);
    congressman->dead.raise();
    EXPECT_EQ(hud->enemyText, "1/2");
    // One of two enemies is down, so the level must still be running here.
    EXPECT_TRUE(sink->named("level_finish").empty());
    foes[0]->dead.raise();
    EXPECT_EQ(sink->named("level_finish").size(), 1u);
}

// Three bandits are placed and one is switched off before the start, which leaves 2. Counting it
// would leave the level waiting for the death of an enemy that is not in play.
TEST_F(Session, InactiveEnemiesAreNotCounted) {
    auto foes = bandits(3);
    foes[2]->gameObject().setActive(false);
    EXPECT_EQ(play()->BanditAll(), 2);
}

TEST_F(Session, DefeatReportsTheProgressOnceAndTheSecondLifeReportsNothing) {
    Save s;
    s.currLevel = 7;
    store(s);
    auto foes = bandits(7);
    auto* hero = test::addActor<test::FakeHero>("hero", nullptr);
    hero->gameObject().setTag("Player");
    auto* hud = test::addActor<test::FakeHud>("HUD", nullptr);
    GameControll* gc = play();
    // Three kills out of seven are 42.86 percent, and the result is cut down to 42, not rounded to
    // 43.
    for (int i = 0; i < 3; ++i) foes[i]->dead.raise();
    EXPECT_EQ(gc->progressPercent(), 42);

    gc->heroDead();
    // A second report of the death must not play the defeat, show the lose screen or send
    // level_finish again.
    gc->heroDead();
    EXPECT_EQ(hero->deadCalls, 1);
    EXPECT_EQ(hud->calls, std::vector<std::string>{"showLoseUI"});
    auto finish = sink->named("level_finish");
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_EQ(*finish[0].param("result"), AnalyticsValue(std::string("lose")));
    // Progress is sent as text, while level_number is sent as a number, so the expected values
    // differ in type.
    EXPECT_EQ(*finish[0].param("progress"), AnalyticsValue(std::string("42")));
    EXPECT_EQ(*finish[0].param("level_number"), AnalyticsValue(7));
}

// With the perk stored, heroDead() takes the second life path in place of the defeat, so the level
// goes on and no level_finish is sent.
TEST_F(Session, WithTheSecondLifePerkTheHeroFallsInstead) {
    Save s;
    s.secondLifePerk = true;
    store(s);
    bandits(1);
    auto* hero = test::addActor<test::FakeHero>("hero", nullptr);
    hero->gameObject().setTag("Player");
    GameControll* gc = play();
    gc->heroDead();
    EXPECT_EQ(hero->secondLifeCalls, 1);
    EXPECT_EQ(hero->deadCalls, 0);
    EXPECT_TRUE(sink->named("level_finish").empty());

    // Uses the perk up in the save and refills health to the stored maximum, so a later death can
    // no longer take the same path.
    gc->secondLifeEmpty();
    Save saved = SaveFile::read();
    EXPECT_FALSE(saved.secondLifePerk);
    EXPECT_EQ(saved.currHPHero, saved.maxHPHero);
}

// The stored count of 41 is raised to 42 and saved when the level starts, and both events carry
// that same 42. Contract 15 is the first of the third loop, hence level_loop 3.
TEST_F(Session, LevelStartAndFinishCarryEveryParameter) {
    Save s;
    s.currLevel = 12;
    s.currConstact = 15;
    s.levelCountForAds = 41;
    store(s);
    auto foes = bandits(1);
    GameControll* gc = play();
    const std::string scene = eng::SceneManager::activeSceneName();

    auto start = sink->named("level_start");
    ASSERT_EQ(start.size(), 1u);
    EXPECT_TRUE(start[0].isLevelSend);
    // Whole lists are compared, so adding, dropping or moving a parameter in the controller means
    // changing this list too.
    EXPECT_EQ(start[0].params, (AnalyticsParams{{"level_number", 12},
                                                {"level_name", scene},
                                                {"level_type", std::string("normal")},
                                                {"level_count", 42},
                                                {"level_loop", 3}}));
    EXPECT_EQ(SaveFile::read().levelCountForAds, 42);

    seconds(2.4f);  // 2.4 s played: rounded to 2
    foes[0]->dead.raise();
    auto finish = sink->named("level_finish");
    ASSERT_EQ(finish.size(), 1u);
    EXPECT_EQ(finish[0].params, (AnalyticsParams{{"level_number", 12},
                                                 {"level_name", scene},
                                                 {"result", std::string("win")},
                                                 {"time", 2},
                                                 {"level_count", 42},
                                                 {"level_loop", 3},
                                                 {"progress", std::string("100")},
                                                 {"level_type", std::string("normal")}}));
    (void)gc;
}

// The type is gun when the flag is set, but a hero car above the controller takes priority and
// makes it drive, even with the flag still set.
TEST_F(Session, LevelTypeFollowsTheGunLevelAndTheHeroCar) {
    GameControll* gc = play(true);
    EXPECT_EQ(gc->levelType(), "gun");
    eng::destroyImmediate(&gc->gameObject());

    auto* car = test::addActor<test::FakeHeroCar>("car", nullptr);
    // play() cannot be used here because the controller must be created as a child of the car. The
    // steps repeat its order: inactive, add, set the flag, activate, run one frame.
    GameObject* go = eng::createObject("GameControll", &car->transform());
    go->setActive(false);
    gc = go->addComponent<GameControll>();
    gc->isTommyGanLevel = true;
    go->setActive(true);
    frames(1);
    EXPECT_EQ(gc->levelType(), "drive");
    // The first controller has sent a level_start as well, so the last one is read.
    EXPECT_EQ(*sink->named("level_start").back().param("level_type"), AnalyticsValue(std::string("drive")));
}

TEST_F(Session, DeveloperBuildsSendNothing) {
    // Overrides the release setting from SetUp. Neither the start nor the win may reach the sink.
    eng::Platform::setDebugBuild(true);
    bandits(1);
    play()->win();
    EXPECT_TRUE(sink->events.empty());
}

// The first call starts a short wait and the alarm is raised at its end. Calls during the wait or
// after the alarm neither start another wait nor raise the event again, so the listener runs once.
TEST_F(Session, TheAlarmIsRaisedOnceAfterTheWait) {
    GameControll* gc = play();
    int raised = 0;
    gc->OnAttemptEvent.add(this, [&] { ++raised; });
    gc->AttamptEnemy();
    gc->AttamptEnemy();  // a second shot before the wait is over
    EXPECT_FALSE(gc->IsAttempt());
    seconds(0.1f);
    EXPECT_TRUE(gc->IsAttempt());
    gc->AttamptEnemy();
    seconds(0.1f);
    EXPECT_EQ(raised, 1);
}

// With no camera to ask, levelEnd() falls back to true and getPerk() to 0.
TEST_F(Session, WithoutCamerasTheLevelCountsAsEndedWithNoPerk) {
    GameControll* gc = play();
    EXPECT_TRUE(gc->levelEnd());
    EXPECT_EQ(gc->getPerk(), 0);
}

// Two cameras share the main camera object. Only the first-person one is marked as ended, and that
// must not make levelEnd() true. On a normal level the win is played on the other camera,
// gunGoToPlace before levelWin, and the first-person one gets no call.
TEST_F(Session, TheCamerasOfTheMainCameraAnswerAndPlayTheWin) {
    GameObject* cam = eng::createObject("Main Camera");
    cam->setTag("MainCamera");
    auto* sniper = cam->addComponent<test::FakeCamera>();
    auto* fps = cam->addComponent<test::FakeCamera>();
    fps->firstPerson = true;
    fps->ended = true;
    sniper->perk = 3;
    bandits(1);
    GameControll* gc = play();
    EXPECT_FALSE(gc->levelEnd());
    EXPECT_EQ(gc->getPerk(), 3);
    gc->win();
    EXPECT_EQ(sniper->calls, (std::vector<std::string>{"gunGoToPlace", "levelWin"}));
    EXPECT_TRUE(fps->calls.empty());
}

// At wanted level 3 officers 2 and 3 are removed along with the car. Officers 1 and 4 stay, and
// with the two bandits the count is 4, which shows that the police are trimmed before enemies are
// counted.
TEST_F(Session, WantedLevelThreeLeavesOnlyOtherOfficersToCount) {
    Save s;
    s.currStarCops = 3;
    store(s);
    GameObject* cops = eng::createObject("cops_helper", &enemy->transform());
    eng::createObject("police_bandit_help", &cops->transform());
    for (const char* name : {"cop_helper_1", "cop_helper_2", "cop_helper_3", "cop_helper_4"})
        test::addActor<FakeBandit>(name, cops);
    bandits(2);
    EXPECT_EQ(play()->BanditAll(), 4);
}

TEST_F(Session, SecondPassSnipersAreNotCountedOnTheFirstPass) {
    for (int contract : {8, 9}) {
        SCOPED_TRACE(contract);
        // Clears the world and builds the fixture again, so enemy points at a live object and
        // nothing trimmed in the last round carries over.
        eng::World::get().reset();
        SetUp();
        Save s;
        s.currConstact = contract;
        store(s);
        test::addActor<FakeBandit>("Sniper", enemy)->secondPassSniper = true;
        bandits(1);
        // On contract 8 the flagged sniper is removed before the count, leaving the one bandit; on
        // contract 9 it stays and makes 2.
        EXPECT_EQ(play()->BanditAll(), contract == 8 ? 1 : 2);
    }
}

// Picked keys are listed under the contract the level was made for, and later loops map back to
// it: contracts 9 and 15 both become 3 and match the entry 3|scene. Contract 4 has no entry for
// this scene, so its bandits keep the key.
TEST_F(Session, APickedKeyIsGoneOnReplayAndInALaterLoop) {
    const std::string scene = eng::SceneManager::activeSceneName();
    struct Case {
        int contract;
        bool keyTaken;
    };
    for (Case c : {Case{3, true}, Case{9, true}, Case{15, true}, Case{4, false}}) {
        SCOPED_TRACE(c.contract);
        eng::World::get().reset();
        SetUp();
        Save s;
        s.currConstact = c.contract;
        s.keyPicked = "2|other_level,3|" + scene;
        store(s);
        auto foes = bandits(2);
        play();
        for (FakeBandit* b : foes) EXPECT_EQ(b->keyTaken, c.keyTaken);
    }
}

// The count goes from 2 to 3 and stops there, yet the second call still adds its entry, even
// though it repeats the first. Contract 10 is written as 4, the matching contract of the first
// loop.
TEST_F(Session, RecordingAKeyCountsToThreeAndKeepsListing) {
    Save s;
    s.currConstact = 10;
    s.keyCount = 2;
    store(s);
    auto* hud = test::addActor<test::FakeHud>("HUD", nullptr);
    GameControll* gc = play();
    const std::string scene = eng::SceneManager::activeSceneName();
    gc->setKey();
    gc->setKey();
    Save saved = SaveFile::read();
    EXPECT_EQ(saved.keyCount, 3);
    EXPECT_EQ(saved.keyPicked, "4|" + scene + ",4|" + scene);
    EXPECT_EQ(hud->calls.back(), "setKeyUIScope 3");

    // Empties only the list of picked keys; the number of keys collected must survive.
    gc->clearDataKey();
    EXPECT_EQ(SaveFile::read().keyPicked, "");
    EXPECT_EQ(SaveFile::read().keyCount, 3);
}

TEST_F(Session, TheChosenHeroAndSkinReplaceTheSceneHero) {
    const std::string content = test::makeTempDir("content");
    // The prefab is made in a temporary content folder, so the test does not depend on the game's
    // own assets. Its path follows the hero id and skin number, here H_4 and 2.
    std::filesystem::create_directories(content + "/prefab/Characters/Level_characters");
    test::writeFile(content + "/prefab/Characters/Level_characters/H_4_2.prefab.json",
                    R"({"name":"H_4_2","tag":"Player"})");
    eng::Resources::setContentDir(content);

    Save s;
    // Index 3 is the fourth hero, H_4. The third field of its entry, 2, is the selected skin.
    s.HeroData = Save::defaultHeroData();
    (*s.HeroData)[3] = "H_4,7,2,[open|open|close],[prk_health|close|close|close|close|close]";
    s.currHeroId = "H_4";
    store(s);
    GameObject* holder = eng::createObject("HeroPlace");
    GameObject* old = eng::createObject("DefaultHero", &holder->transform());
    old->setTag("Player");
    old->transform().setPosition({1, 2, 3});
    // The reference turns empty once the object is destroyed, so it can be tested after play()
    // where a plain pointer would dangle.
    eng::Ref<GameObject> oldRef(old);

    GameControll* gc = play();
    (void)gc;
    EXPECT_FALSE(oldRef);
    GameObject* fresh = GameObject::findWithTag("Player");
    ASSERT_NE(fresh, nullptr);
    // Only part of the name is checked, so text added to the name of a created copy does no harm.
    EXPECT_NE(fresh->name().find("H_4_2"), std::string::npos);
    // The new hero takes over the parent and position of the one it replaces, so the place set in
    // the scene still holds.
    EXPECT_EQ(fresh->transform().parent(), &holder->transform());
    EXPECT_EQ(fresh->transform().position(), eng::Vec3(1, 2, 3));
}

// On a gun level the scene's own hero must survive the start, whatever hero is chosen in the save.
TEST_F(Session, GunLevelsKeepTheirHero) {
    GameObject* old = eng::createObject("DefaultHero");
    old->setTag("Player");
    eng::Ref<GameObject> oldRef(old);
    play(true);
    EXPECT_TRUE(oldRef);
}

TEST_F(Session, TakingAnUnlockedSkinSendsSkinUnlock) {
    GameControll* gc = play();
    // Opening a skin marks it 1. The next call takes no number and acts on the skin just opened:
    // it marks it 2, selects it and sends the one event.
    gc->saveNewOpenSkinPers(3);
    EXPECT_EQ((*SaveFile::read().openSkinPers)[3], 1);
    gc->saveNewOpenSkinPersAndBuy();
    Save saved = SaveFile::read();
    EXPECT_EQ((*saved.openSkinPers)[3], 2);
    EXPECT_EQ(saved.currSkinPers, 3);
    auto unlock = sink->named("skin_unlock");
    ASSERT_EQ(unlock.size(), 1u);
    EXPECT_FALSE(unlock[0].isLevelSend);
    EXPECT_EQ(unlock[0].params, (AnalyticsParams{{"skin_type", std::string("skin")},
                                                 {"skin_name", std::string("skill_id=3")},
                                                 {"unlock_type", std::string("random_ads")},
                                                 {"skin_rarity", std::string("common")}}));
}

// One number past the list and one below zero must leave the stored list untouched, as neither has
// an entry to mark.
TEST_F(Session, ASkinOutsideTheListIsRefused) {
    GameControll* gc = play();
    gc->saveNewOpenSkinPers(6);
    gc->saveNewOpenSkinPers(-1);
    EXPECT_EQ(*SaveFile::read().openSkinPers, Save::defaultOpenSkinPers());
}

TEST_F(Session, RatingShownStoresTheTimeInTicks) {
    GameControll* gc = play();
    gc->rateIsShowed();
    Save saved = SaveFile::read();
    EXPECT_TRUE(saved.closeStar);
    // The time is saved as decimal text, so it is parsed to 64 bits. Only a lower bound is checked
    // because the clock moves between runs.
    EXPECT_EQ(saved.countRateShow, 1);
    // Ticks since 0001-01-01: 2024 is past 6.38e17.
    EXPECT_GT(std::stoll(*saved.timeToCloseStar), 638000000000000000LL);
}

// The saved perk and the hero's own add up to 2.5 + 3 = 5.5, which is cut to the limit of 5.
TEST_F(Session, MoneyPerkAddsTheHeroPerkWithinFive) {
    Save s;
    s.moreMoneyPerk = 2.5f;
    store(s);
    auto* hero = test::addActor<test::FakeHero>("hero", nullptr);
    hero->gameObject().setTag("Player");
    hero->perkMoney = 3;
    EXPECT_FLOAT_EQ(play()->getMoreMoneyPerkAll(), 5.0f);
}

}  // namespace
