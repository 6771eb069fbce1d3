// The check macro: a failed check logs one line naming the object and the
// place in the code, once per place, calls the installed handler (the test
// build's fails the test) and lets the caller go on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Check.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "support/EngineTest.h"

namespace {

std::vector<std::string> handled;

class CheckMacro : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        handled.clear();
        eng::Check::setHandler([](const std::string& line) { handled.push_back(line); });
    }
    void TearDown() override {
        eng::Check::setHandler([](const std::string& line) { ADD_FAILURE() << line; });
        EngineTest::TearDown();
    }
    // One call site, so repeated calls are one place.
    static bool requireChild(const eng::GameObject& go) {
        return ENG_CHECK(go.findChild("Gun"), &go, "no child 'Gun'");
    }
};

TEST_F(CheckMacro, APassingCheckIsTrueAndSilent) {
    eng::GameObject* hero = eng::createObject("Hero");
    eng::createObject("Gun", &hero->transform());
    EXPECT_TRUE(requireChild(*hero));
    EXPECT_TRUE(handled.empty());
    EXPECT_FALSE(eng::Debug::contains("check: "));
}

TEST_F(CheckMacro, AFailedCheckNamesTheObjectPathAndTheCodeAndGoesOn) {
    eng::GameObject* level = eng::createObject("Level");
    eng::GameObject* bandit = eng::createObject("bandit_3", &level->transform());
    EXPECT_FALSE(requireChild(*bandit));
    ASSERT_EQ(handled.size(), 1u);
    EXPECT_NE(handled[0].find("Level/bandit_3: no child 'Gun'"), std::string::npos) << handled[0];
    EXPECT_NE(handled[0].find("test_check.cpp:"), std::string::npos) << handled[0];
    EXPECT_EQ(eng::Debug::count("check: "), 1u);
}

TEST_F(CheckMacro, OnePlaceAndObjectLogsOnceButEveryFailureReachesTheHandler) {
    eng::GameObject* a = eng::createObject("a");
    eng::GameObject* b = eng::createObject("b");
    for (int i = 0; i < 3; ++i) requireChild(*a);
    requireChild(*b);
    EXPECT_EQ(handled.size(), 4u);
    EXPECT_EQ(eng::Debug::count("check: "), 2u);
}

TEST_F(CheckMacro, WithoutAHandlerAFailureOnlyLogs) {
    eng::Check::setHandler(nullptr);
    EXPECT_FALSE(ENG_CHECK(false, nullptr, "no level controller"));
    EXPECT_TRUE(handled.empty());
    EXPECT_EQ(eng::Debug::count("no level controller"), 1u);
}

}  // namespace
