#include <gtest/gtest.h>

#include "engine/core/Check.h"
#include "engine/core/Content.h"
#include "engine/core/Debug.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    eng::Debug::setEcho(false);
    // Every test runs with the content contract checked.
    eng::Content::setStrict(true);
    // A failed check fails the test that hit it.
    eng::Check::setHandler([](const std::string& line) { ADD_FAILURE() << line; });
    return RUN_ALL_TESTS();
}
