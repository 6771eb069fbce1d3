// Named eases and keyframed curves at known points.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/Reflection.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace test {
namespace {

// One sample of an ease curve: the input time and the value it must give.
struct EaseCase {
    eng::Ease ease;
    float t;
    float expected;
};

class EaseAt : public ::testing::TestWithParam<EaseCase> {};

// The ease name and time go into the message because the generated test names carry only an index.
TEST_P(EaseAt, KnownValue) {
    const EaseCase& c = GetParam();
    EXPECT_NEAR(eng::evaluateEase(c.ease, c.t), c.expected, 1e-4f) << eng::easeName(c.ease) << " at " << c.t;
}

using E = eng::Ease;
// The values follow from the usual formulas. InOutQuad at 0.25 is 2 * 0.25^2 = 0.125, InExpo at
// 0.5 is 2^-5 = 0.03125, and InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2. In and Out forms mirror
// each other, so InBounce at 0.5 is 1 - 0.765625 = 0.234375.
INSTANTIATE_TEST_SUITE_P(
    Points, EaseAt,
    ::testing::Values(EaseCase{E::Linear, 0.3f, 0.3f}, EaseCase{E::InQuad, 0.5f, 0.25f},
                      EaseCase{E::OutQuad, 0.5f, 0.75f}, EaseCase{E::InOutQuad, 0.25f, 0.125f},
                      EaseCase{E::InOutQuad, 0.75f, 0.875f}, EaseCase{E::InCubic, 0.5f, 0.125f},
                      EaseCase{E::OutCubic, 0.5f, 0.875f}, EaseCase{E::InOutCubic, 0.25f, 0.0625f},
                      EaseCase{E::InSine, 0.5f, 0.292893f}, EaseCase{E::OutSine, 0.5f, 0.707107f},
                      EaseCase{E::InOutSine, 0.5f, 0.5f}, EaseCase{E::InOutSine, 0.25f, 0.146447f},
                      EaseCase{E::InExpo, 0.5f, 0.03125f}, EaseCase{E::OutExpo, 0.5f, 0.96875f},
                      EaseCase{E::InCirc, 0.6f, 0.2f}, EaseCase{E::OutBack, 0.5f, 1.0876975f},
                      EaseCase{E::InBack, 0.5f, -0.0876975f}, EaseCase{E::OutBounce, 0.5f, 0.765625f},
                      EaseCase{E::InBounce, 0.5f, 0.234375f}, EaseCase{E::OutElastic, 0.5f, 1.015625f},
                      // Ends are exact for every ease, and out-of-range input clamps.
                      EaseCase{E::OutElastic, 1, 1}, EaseCase{E::InBack, 0, 0}, EaseCase{E::OutBounce, 1, 1},
                      EaseCase{E::InOutExpo, 0, 0}, EaseCase{E::OutQuad, 1.5f, 1}, EaseCase{E::InQuad, -1, 0}));

// Lookup is case-sensitive. A name that is not found returns false and leaves the output as it
// was, so the variable still holds OutSine after the failed call.
TEST(Ease, NamesRoundTrip) {
    eng::Ease e = eng::Ease::Linear;
    ASSERT_TRUE(eng::easeFromName("OutSine", e));
    EXPECT_EQ(e, eng::Ease::OutSine);
    EXPECT_STREQ(eng::easeName(eng::Ease::InOutBounce), "InOutBounce");
    EXPECT_FALSE(eng::easeFromName("outsine", e));
    EXPECT_EQ(e, eng::Ease::OutSine);
}

struct CurveCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* name;
    eng::AnimationCurve curve;
    float t;
    float expected;
};

class CurveAt : public ::testing::TestWithParam<CurveCase> {};

TEST_P(CurveAt, Evaluates) { EXPECT_NEAR(GetParam().curve.evaluate(GetParam().t), GetParam().expected, 1e-4f); }

// An infinite tangent marks a stepped segment: the left key's value holds until the next key, so
// 0.9 still gives 0.
const float kInf = std::numeric_limits<float>::infinity();
// Keys are listed as time, value, in tangent, out tangent. The scaled line at 1.5 is three
// quarters along, 10 + 0.75 * 10 = 17.5. Flat tangents give 3t^2 - 2t^3, which at 0.25 is 0.1875 -
// 0.03125 = 0.15625. Outside the keys the nearest end value holds, and a curve without keys gives
// 0.
INSTANTIATE_TEST_SUITE_P(
    Points, CurveAt,
    ::testing::Values(CurveCase{"linearMiddle", eng::AnimationCurve::linear(0, 0, 1, 1), 0.3f, 0.3f},
                      CurveCase{"linearScaled", eng::AnimationCurve::linear(0, 10, 2, 20), 1.5f, 17.5f},
                      CurveCase{"flatTangentsAreSmoothstep", eng::AnimationCurve::easeInOut(0, 0, 1, 1), 0.25f, 0.15625f},
                      CurveCase{"clampsBefore", eng::AnimationCurve::linear(0, 2, 1, 4), -5, 2},
                      CurveCase{"clampsAfter", eng::AnimationCurve::linear(0, 2, 1, 4), 9, 4},
                      CurveCase{"empty", eng::AnimationCurve(), 0.5f, 0},
                      CurveCase{"singleKey", eng::AnimationCurve({{0.5f, 3, 0, 0}}), 0.1f, 3},
                      CurveCase{"keysSortedOnBuild", eng::AnimationCurve({{1, 1, 1, 1}, {0, 0, 1, 1}}), 0.5f, 0.5f},
                      CurveCase{"infiniteTangentSteps", eng::AnimationCurve({{0, 0, 0, kInf}, {1, 1, kInf, 0}}), 0.9f, 0},
                      CurveCase{"middleKey",
                                eng::AnimationCurve({{0, 0, 0, 0}, {0.5f, 1, 0, 0}, {1, 0, 0, 0}}), 0.5f, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A curve can be a bare array of keys or an object with a keys array, and a key can be an array or
// an object with named fields, even mixed in one list.
TEST(AnimationCurve, ReadsContentForms) {
    eng::LoadContext ctx;
    ctx.file = "scene";
    eng::AnimationCurve c;
    eng::FieldCodec<eng::AnimationCurve>::read(eng::Json::parse("[[0, 0, 1, 1], {\"time\": 1, \"value\": 1, \"inTangent\": 1}]"),
                                                c, ctx);
    ASSERT_EQ(c.length(), 2u);
    // The tangents facing this segment are both 1, the slope between the keys, so the curve is a
    // straight line.
    EXPECT_NEAR(c.evaluate(0.5f), 0.5f, 1e-4f);
    eng::FieldCodec<eng::AnimationCurve>::read(eng::Json::parse("{\"keys\": [[0, 5]]}"), c, ctx);
    // Reading replaces the old keys: had the earlier key at time 1 stayed, this would give 1 and
    // not 5.
    EXPECT_FLOAT_EQ(c.evaluate(3), 5);
    // A key array takes two or four numbers; three would leave one tangent unset, so it is
    // refused.
    EXPECT_THROW(eng::FieldCodec<eng::AnimationCurve>::read(eng::Json::parse("[[0, 1, 2]]"), c, ctx), eng::ContentError);
    EXPECT_THROW(eng::FieldCodec<eng::AnimationCurve>::read(eng::Json::parse("[[\"a\", 1]]"), c, ctx), eng::ContentError);
}

}  // namespace
}  // namespace test
