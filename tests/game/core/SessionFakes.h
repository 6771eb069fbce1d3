/*
 * Replaces the live actors around a level with components whose answers are plain public fields. A
 * test sets those fields to steer the code under test, then reads the flags, counters and call
 * lists to see what was asked of them. Each fake is both an engine component and one of the
 * session interfaces, so it can sit on a game object in a scene like a real actor. addActor
 * creates such an object and returns the component, ready to be configured.
 */
#pragma once
// Stand-ins for the actors, hero, cameras and HUD the level controller
// talks to, recording what it asks of them.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/SessionBandit.h"
#include "game/core/SessionCamera.h"
#include "game/core/SessionCivil.h"
#include "game/core/SessionHero.h"
#include "game/core/SessionHeroCar.h"
#include "game/core/SessionHud.h"

namespace test {

class FakeBandit : public eng::Component, public SessionBandit {
public:
    // deadEvent hands out this very event by reference, so a test that fires it reaches the
    // listeners the level code has added.
    eng::Event<> dead;
    bool secondPassSniper = false;
    bool keyTaken = false;
    bool armoured = false;
    eng::Event<>& deadEvent() override { return dead; }
    bool isSecondPassSniper() const override { return secondPassSniper; }
    void setKeyFalse() override { keyTaken = true; }
    void setTwiseShow() override { armoured = true; }
};

class FakeCivil : public eng::Component, public SessionCivil {
public:
    eng::Event<> dead;
    bool congressman = false;
    eng::Event<>& deadEvent() override { return dead; }
    bool isCongressman() const override { return congressman; }
};

class FakeHero : public eng::Component, public SessionHero {
public:
    bool heroDead = false;
    int hp = 100;
    int defence = 0;
    float perkMoney = 0;
    int secondLifeCalls = 0;
    int deadCalls = 0;
    bool isHeroDead() const override { return heroDead; }
    int getCurrHPHero() const override { return hp; }
    int getDefenceHPHero() const override { return defence; }
    float getMorePerkHero() const override { return perkMoney; }
    // Counts the call and also leaves heroDead set, just as dead() does; the two counters are what
    // tells the calls apart.
    void secondLife() override {
        ++secondLifeCalls;
        heroDead = true;
    }
    void dead() override {
        ++deadCalls;
        heroDead = true;
    }
    void initWeaponSwicher() override {}
};

class FakeCamera : public eng::Component, public SessionCamera {
public:
    bool firstPerson = false;
    bool ended = false;
    int perk = 0;
    // Calls are kept in the order they arrive, so a test can check the sequence as well as the
    // presence of a call.
    std::vector<std::string> calls;
    bool isFirstPersonCamera() const override { return firstPerson; }
    bool isLevelEnd() const override { return ended; }
    void levelWin() override { calls.push_back("levelWin"); }
    void gunGoToPlace() override { calls.push_back("gunGoToPlace"); }
    void shotButton() override { calls.push_back("shotButton"); }
    int getPerkType() const override { return perk; }
};

class FakeHud : public eng::Component, public SessionHud {
public:
    std::vector<std::string> calls;
    std::string enemyText;
    int civilCount = 0;
    // The total comes first in the arguments but last in the text: all = 5 and kill = 2 are stored
    // as "2/5".
    void setEnemyKillTextUI(int all, int kill) override { enemyText = std::to_string(kill) + "/" + std::to_string(all); }
    void setCivilKillTextUI(int count) override { civilCount = count; }
    void hideLastChance() override { calls.push_back("hideLastChance"); }
    void blockRestart() override { calls.push_back("blockRestart"); }
    void showLoseUI() override { calls.push_back("showLoseUI"); }
    void gdbrShow() override { calls.push_back("gdbrShow"); }
    void swichWinWindowsBoss() override { calls.push_back("swichWinWindowsBoss"); }
    // The argument is part of the entry, so two keys are recorded as "setKeyUIScope 2".
    void setKeyUIScope(int keys) override { calls.push_back("setKeyUIScope " + std::to_string(keys)); }
};

class FakeHeroCar : public eng::Component, public SessionHeroCar {};

// An object under the parent (a root when none) with the component added.
template <class T> T* addActor(const std::string& name, eng::GameObject* parent) {
    // The new object is owned by the scene, so the returned pointer is valid only until that
    // object is destroyed.
    eng::GameObject* go = eng::createObject(name, parent ? &parent->transform() : nullptr);
    return go->addComponent<T>();
}

}  // namespace test
