/*
 * Shows that the engine's headers compile and the test program runs.
 */
#include "support/EngineTest.h"

#include "engine/core/SceneManager.h"

TEST(Smoke, Builds) { SUCCEED(); }
