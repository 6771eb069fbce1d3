// Baked tiles are kept by what they were baked from: a second bake of the
// same ground is a copy, other ground bakes afresh, and a tile shipped in the
// content folder is used only when it is whole and was baked from the same input.
#include <filesystem>
#include <fstream>

#include "engine/core/Resources.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshCache.h"
#include "support/EngineTest.h"

using namespace eng;

namespace {

// Two triangles of flat ground, `size` wide, at height `y`.
std::vector<Vec3> ground(float size, float y = 0) {
    float h = size / 2;
    return {{-h, y, -h}, {-h, y, h}, {h, y, h}, {-h, y, -h}, {h, y, h}, {h, y, -h}};
}

class NavTileCache : public test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        NavMeshCache::clear();
        content_ = test::makeTempDir("nav-content");
        Resources::setContentDir(content_);  // no shipped tiles but the ones a case writes
    }
    void TearDown() override {
        NavMeshCache::setWriteFolder("");
        NavMeshCache::clear();
        EngineTest::TearDown();
        std::filesystem::remove_all(content_);
    }
    std::string content_;
    NavMeshBuildSettings settings_;
};

TEST_F(NavTileCache, TheSameGroundBakesOnceAndOtherGroundMisses) {
    std::string error;
    ASSERT_NE(NavMeshBuilder::bake(ground(20), {}, settings_, error), nullptr) << error;
    EXPECT_EQ(NavMeshCache::stats().misses, 1);
    ASSERT_NE(NavMeshBuilder::bake(ground(20), {}, settings_, error), nullptr) << error;
    EXPECT_EQ(NavMeshCache::stats().memoryHits, 1);
    EXPECT_EQ(NavMeshCache::stats().misses, 1);

    // Any change of the input is another key: bigger ground, an obstacle, a wider agent.
    NavMeshBuildSettings wider = settings_;
    wider.agentRadius = 0.8f;
    const uint64_t key = NavMeshCache::key(ground(20), {}, settings_);
    EXPECT_NE(NavMeshCache::key(ground(21), {}, settings_), key);
    EXPECT_NE(NavMeshCache::key(ground(20), ground(2, 0.5f), settings_), key);
    EXPECT_NE(NavMeshCache::key(ground(20), {}, wider), key);
    ASSERT_NE(NavMeshBuilder::bake(ground(21), {}, settings_, error), nullptr) << error;
    EXPECT_EQ(NavMeshCache::stats().misses, 2);
}

TEST_F(NavTileCache, ACachedTileIsTheBakedTile) {
    std::string error;
    const std::vector<unsigned char> baked = NavMeshBuilder::bakeTile(ground(20), ground(2, 0.5f), settings_, error);
    ASSERT_FALSE(baked.empty()) << error;
    ASSERT_NE(NavMeshBuilder::bake(ground(20), ground(2, 0.5f), settings_, error), nullptr);
    auto kept = NavMeshCache::find(NavMeshCache::key(ground(20), ground(2, 0.5f), settings_));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(*kept, baked);  // the bake is deterministic, and the cache keeps its bytes
}

TEST_F(NavTileCache, AShippedTileIsReadOnlyWhenWholeAndOfTheSameInput) {
    const std::string folder = NavMeshCache::shippedFolder();
    NavMeshCache::setWriteFolder(folder);
    std::string error;
    ASSERT_NE(NavMeshBuilder::bake(ground(20), {}, settings_, error), nullptr) << error;
    NavMeshCache::setWriteFolder("");
    const uint64_t key = NavMeshCache::key(ground(20), {}, settings_);
    const std::filesystem::path file = std::filesystem::path(folder) / NavMeshCache::fileName(key);
    ASSERT_TRUE(std::filesystem::exists(file));

    NavMeshCache::clear();
    ASSERT_NE(NavMeshBuilder::bake(ground(20), {}, settings_, error), nullptr) << error;
    EXPECT_EQ(NavMeshCache::stats().fileHits, 1);
    EXPECT_EQ(NavMeshCache::stats().misses, 0);

    // A cut-off file, or one renamed onto another input's key, is baked over.
    const std::string bytes = test::readFile(file.string());
    test::writeFile(file.string(), bytes.substr(0, bytes.size() / 2));
    NavMeshCache::clear();
    EXPECT_FALSE(NavMeshCache::find(key).has_value());
    const uint64_t other = NavMeshCache::key(ground(30), {}, settings_);
    test::writeFile((std::filesystem::path(folder) / NavMeshCache::fileName(other)).string(), bytes);
    EXPECT_FALSE(NavMeshCache::find(other).has_value());
    ASSERT_NE(NavMeshBuilder::bake(ground(30), {}, settings_, error), nullptr) << error;
    EXPECT_EQ(NavMeshCache::stats().fileHits, 0);
    EXPECT_EQ(NavMeshCache::stats().misses, 3);
}

// The look-up both builds start a bake with: nothing without walkable
// ground, else the input's key and the tile kept for it, if one is.
TEST_F(NavTileCache, ALookUpRefusesNoGroundAndFindsOnlyTheTileOfItsInput) {
    std::string error;
    const std::vector<unsigned char> tile = NavMeshBuilder::bakeTile(ground(20), {}, settings_, error);
    ASSERT_FALSE(tile.empty()) << error;
    NavMeshCache::store(NavMeshCache::key(ground(20), {}, settings_), tile);
    struct Case {
        const char* what;
        std::vector<Vec3> walkable, blocking;
        bool refused, found;
    };
    const Case cases[] = {
        {"no ground", {}, {}, true, false},
        {"only obstacles", {}, ground(2, 0.5f), true, false},
        {"the stored ground", ground(20), {}, false, true},
        {"the stored ground with an obstacle", ground(20), ground(2, 0.5f), false, false},
        {"other ground", ground(21), {}, false, false},
    };
    for (const Case& c : cases) {
        error.clear();
        std::optional<NavMeshCache::Lookup> got = NavMeshCache::lookUp(c.walkable, c.blocking, settings_, error);
        EXPECT_EQ(!got.has_value(), c.refused) << c.what;
        EXPECT_EQ(error.empty(), !c.refused) << c.what << ": " << error;
        if (!got) continue;
        EXPECT_EQ(got->key, NavMeshCache::key(c.walkable, c.blocking, settings_)) << c.what;
        EXPECT_EQ(got->tile.has_value(), c.found) << c.what;
        if (got->tile) {
            EXPECT_EQ(*got->tile, tile) << c.what;
        }
    }
    // Ground without a tile is baked and kept; the next look-up finds it.
    ASSERT_NE(NavMeshBuilder::bake(ground(21), {}, settings_, error), nullptr) << error;
    std::optional<NavMeshCache::Lookup> again = NavMeshCache::lookUp(ground(21), {}, settings_, error);
    ASSERT_TRUE(again.has_value());
    EXPECT_TRUE(again->tile.has_value());
}

}  // namespace
