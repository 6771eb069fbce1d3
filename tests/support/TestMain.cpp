#include <gtest/gtest.h>

#include "engine/core/Debug.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    eng::Debug::setEcho(false);
    return RUN_ALL_TESTS();
}
