// The shipped notice windows: the age-rating notice leads to the system
// notice, the age panel freezes time, the user notice ends the game.
#include <gtest/gtest.h>

#include "engine/core/ContentLoader.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Text.h"
#include "game/protection/UIAgeTips.h"
#include "game/protection/UISystemTips.h"
#include "game/protection/UIUserTips.h"
#include "support/EngineTest.h"
#include "support/UiTap.h"

namespace {

// Instantiates the notice prefab and works its windows as a player would, by tapping their OK
// buttons. The windows are opened through the static instance pointers, and what is visible is
// read back from the prefab's object tree. Taps and Show calls also act on engine-wide state,
// namely the time scale and the quit request, which the tests check afterwards.
class NoticeTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        eng::GameObject* prefab = eng::Resources::loadPrefab("prefab/UI/ProtectionTips");
        // A fatal failure in SetUp keeps the test body from running with a null root.
        ASSERT_TRUE(prefab);
        root = eng::instantiate(*prefab);
        frames(1);
    }
    bool shown(const char* path) const {
        eng::GameObject* g = root->findChild(path);
        // Looks at the whole parent chain, not just the object's own flag. A path that finds
        // nothing counts as not shown.
        return g && g->activeInHierarchy();
    }
    eng::GameObject* root = nullptr;
};

TEST_F(NoticeTest, AgeNoticeThenSystemNoticeEachClosedByItsOwnOk) {
    ASSERT_TRUE(UIAgeTips::instance && UISystemTips::instance && UIUserTips::instance);
    EXPECT_FALSE(shown("AgeTips"));
    UIAgeTips::instance->Show();
    frames(1);
    EXPECT_TRUE(shown("AgeTips"));
    ASSERT_TRUE(test::tapUi(root->findChild("AgeTips/Panel/OK")));
    EXPECT_FALSE(shown("AgeTips"));
    EXPECT_TRUE(shown("SystemTips"));
    frames(30);
    EXPECT_TRUE(shown("SystemTips")) << "stays until its own OK";
    ASSERT_TRUE(test::tapUi(root->findChild("SystemTips/Panel/OK")));
    EXPECT_FALSE(shown("SystemTips"));
    // Neither of these two OK buttons may end the game; that belongs to the user notice.
    EXPECT_FALSE(eng::World::get().quitRequested());
}

TEST_F(NoticeTest, NoticesSurviveSceneLoads) {
    ASSERT_TRUE(UIAgeTips::instance);
    ASSERT_TRUE(eng::SceneManager::loadSceneNow("demo_runtime"));
    frames(2);
    EXPECT_TRUE(UIAgeTips::instance);
    EXPECT_TRUE(UISystemTips::instance);
    EXPECT_TRUE(UIUserTips::instance);
}

TEST_F(NoticeTest, TheUserNoticeShowsItsMessageAndItsOkEndsTheGame) {
    UIUserTips::instance->Show("账号存在异常");
    frames(1);
    EXPECT_EQ(root->findChild("UserTips/Panel/Message")->getComponent<eng::Text>()->text, "账号存在异常");
    ASSERT_TRUE(test::tapUi(root->findChild("UserTips/Panel/OK")));
    EXPECT_TRUE(eng::Debug::contains("Exit!"));
    EXPECT_TRUE(eng::World::get().quitRequested());
}

TEST_F(NoticeTest, TheAgeNoticeFreezesTimeAndItsOkResumesAtNormalSpeed) {
    // Starting from 0.5 shows that OK sets the speed to 1 and does not bring back the earlier
    // value.
    eng::Time::setTimeScale(0.5f);
    UIAgeTips::instance->Show();
    EXPECT_EQ(eng::Time::timeScale(), 0.0f);
    float before = eng::Time::time();
    frames(10);
    // Exact equality is right here: at scale 0 the ten frames add nothing to the time.
    EXPECT_EQ(eng::Time::time(), before);
    ASSERT_TRUE(test::tapUi(root->findChild("AgeTips/Panel/OK")));
    EXPECT_EQ(eng::Time::timeScale(), 1.0f);
}

}  // namespace
