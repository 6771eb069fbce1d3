// The weapon window's stat bars: a value's place in its row's range, the
// weight bar's colour bands and the ammunition bar.
#include <gtest/gtest.h>

#include "game/ui/meta/WeaponShopController.h"

namespace {

TEST(WeaponStats, BarsFollowTheRowsRanges) {
    struct Case {
        const char* value;
        float fill;
        eng::Color weight;
    };
    const eng::Color green{0.3529412f, 0.5529412f, 0.2784314f, 1}, yellow{0.9764706f, 0.8235294f, 0.3019608f, 1},
        red{0.8588235f, 0.2980392f, 0.3098039f, 1};
    for (const Case& c : {Case{"0", 0, green}, Case{"33", 0.33f, green}, Case{"50", 0.5f, yellow},
                          Case{"66", 0.66f, yellow}, Case{"90", 0.9f, red}}) {
        SCOPED_TRACE(c.value);
        const float fill = WeaponShopController::barFill(c.value, "0", "100");
        EXPECT_NEAR(fill, c.fill, 1e-6f);
        EXPECT_EQ(WeaponShopController::weightColor(fill), c.weight);
    }
    EXPECT_FLOAT_EQ(WeaponShopController::ammoFill("10"), 0);
    EXPECT_FLOAT_EQ(WeaponShopController::ammoFill("1"), 0.9f);
    EXPECT_FLOAT_EQ(WeaponShopController::barFill("5", "5", "5"), 0) << "an empty range gives an empty bar";
}

}  // namespace
