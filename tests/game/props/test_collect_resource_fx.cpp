// The reward screens' flying coins (the shipped effect "particles_money_fx")
// between two elements of a canvas: every particle that reaches the counter
// reports once, bursts at the same time keep apart, and a counter that goes
// away mid-flight takes the rest of the particles with it.
#include <map>
#include <vector>

#include "engine/core/ContentLoader.h"
#include "engine/core/Resources.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/props/CollectResourceFx.h"
#include "support/EngineTest.h"

namespace {

class CoinFlight : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Screen::setSize(1280, 720);
        canvas = eng::RectTransform::create("Canvas");
        canvas->gameObject().addComponent<eng::Canvas>();
        from = place("money_start", -300, -200);
        from2 = place("token_start", 300, -200);
        to = place("money_end", -500, 300);
        eng::GameObject* prefab = eng::Resources::loadPrefab("prefab/Engine/particles_money_fx");
        ASSERT_TRUE(prefab);
        fx = eng::instantiate(*prefab, canvas)->getComponent<CollectResourceFx>();
        ASSERT_TRUE(fx);
    }
    eng::RectTransform* place(const std::string& name, float x, float y) {
        eng::RectTransform* rt = eng::RectTransform::create(name, canvas);
        rt->anchoredPosition = {x, y};
        rt->sizeDelta = {40, 40};
        return rt;
    }
    // Arrival reports per source, in order.
    CollectResourceFx::OnDestination recorder() {
        return [this](int n, const std::string& from) { arrivals[from].push_back(n); };
    }

    eng::RectTransform* canvas = nullptr;
    eng::RectTransform *from = nullptr, *from2 = nullptr, *to = nullptr;
    CollectResourceFx* fx = nullptr;
    std::map<std::string, std::vector<int>> arrivals;
};

TEST_F(CoinFlight, EveryParticleArrivesOnceAndReportsItsNumber) {
    fx->SpawnParticlesBlast2(7, from, to, recorder());
    seconds(4);
    EXPECT_EQ(arrivals["money_start"], (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(fx->originalPs->particleCount(), 0);
}

TEST_F(CoinFlight, BurstsStartedTogetherUseTheirOwnSystemsAndReportApart) {
    fx->SpawnParticlesBlast2(7, from, to, recorder());
    fx->SpawnParticlesBlast2(5, from2, to, recorder());
    frames(1);
    ASSERT_EQ(fx->systems.size(), 2u);
    EXPECT_NE(fx->systems[0].get(), fx->systems[1].get());
    EXPECT_EQ(fx->systems[0]->particleCount() + fx->systems[1]->particleCount(), 12);
    seconds(4);
    EXPECT_EQ(arrivals["money_start"].size(), 7u);
    EXPECT_EQ(arrivals["token_start"], (std::vector<int>{1, 2, 3, 4, 5}));
    // Both systems are free again: the next burst reuses one.
    fx->SpawnParticlesBlast2(3, from, to, recorder());
    EXPECT_EQ(fx->systems.size(), 2u);
}

TEST_F(CoinFlight, ACounterDestroyedMidFlightEndsTheFlight) {
    fx->SpawnParticlesBlast2(7, from, to, recorder());
    frames(5);
    eng::destroy(&to->gameObject());
    frames(2);
    seconds(3);
    EXPECT_TRUE(arrivals["money_start"].empty());
    EXPECT_EQ(fx->originalPs->particleCount(), 0);
}

TEST_F(CoinFlight, ParticlesThatDieOnTheWayAreNotReported) {
    // Too short a life to reach the counter.
    fx->originalPs->startLifetime = 0.1f;
    fx->SpawnParticlesBlast2(7, from, to, recorder());
    seconds(2);
    EXPECT_TRUE(arrivals["money_start"].empty());
}

}  // namespace
