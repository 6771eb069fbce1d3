// The shipped levels as their main camera sees them: however the renderer
// reorders and coarsens what it draws, every mesh renderer in view is drawn
// exactly once, with its own matrix and colour, in the pass its material
// belongs to, and nothing else is.
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBatcher.h"
#include "engine/render/MeshRenderer.h"
#include "support/EngineTest.h"

namespace {

class WorldBatchesInPlay : public test::EngineTest {};

using Key = std::tuple<std::vector<float>, std::vector<float>>;  // matrix, colour

// The map compares keys float by float with no tolerance, so the batcher's matrix and colour must
// equal the renderer's exactly. Reading 16 floats from the first element relies on the matrix
// being stored without gaps.
Key keyOf(const eng::Mat4& m, const eng::Vec4& c) {
    std::vector<float> mv(&m[0][0], &m[0][0] + 16);
    return {mv, {c.x, c.y, c.z, c.w}};
}

// The expected draws are counted straight from the renderers and the actual ones from the batcher,
// for each level and pass. Counts rather than sets are compared: two renderers sharing matrix and
// colour give 2, so dropping or doubling one of them still shows.
TEST_F(WorldBatchesInPlay, EveryRendererInViewIsDrawnOnce) {
    eng::Screen::setSize(1280, 720);
    for (const char* level : {"level_1", "level_2", "level_3"}) {
        SCOPED_TRACE(level);
        ASSERT_TRUE(eng::SceneManager::loadSceneNow(level));
        frames(2);
        eng::Camera* cam = eng::Camera::main();
        ASSERT_TRUE(cam);
        const eng::MeshBatcher::Frustum frustum(cam->viewProjectionMatrix());
        for (bool transparent : {false, true}) {
            SCOPED_TRACE(transparent ? "transparent" : "opaque");
            std::map<Key, int> want;
            for (eng::Renderer* r : eng::Renderer::all()) {
                auto* mr = dynamic_cast<eng::MeshRenderer*>(r);
                if (!mr || !mr->drawnMesh() || !cam->drawsLayer(mr->gameObject().layer())) continue;
                const eng::Material* mat = mr->sharedMaterial.get();
                // A renderer without a material counts as opaque: it is expected in the first pass
                // and skipped in the transparent one.
                if ((mat && mat->isTransparent()) != transparent || !frustum.mayShow(mr->worldBounds())) continue;
                ++want[keyOf(mr->transform().localToWorldMatrix(), mr->drawColor().vec())];
            }
            eng::MeshBatcher batcher;
            batcher.collect(*cam, transparent);
            std::map<Key, int> got;
            size_t inBatches = 0;
            for (const eng::MeshBatch& b : batcher.batches()) {
                ASSERT_LE(b.first + b.count, batcher.instances().size());
                EXPECT_GT(b.count, 0u);
                inBatches += b.count;
            }
            // The map below is counted from the instance list, not from the batches, so this ties
            // the two together: batches of 3 and 2 need 5 instances.
            EXPECT_EQ(inBatches, batcher.instances().size());
            for (const eng::MeshInstance& in : batcher.instances()) ++got[keyOf(in.model, in.color)];
            if (!transparent) {
                // Two empty maps would compare equal, so a view that shows nothing has to fail
                // here.
                EXPECT_GT(want.size(), 50u) << "the level's town is in view";
            }
            EXPECT_EQ(got, want);
        }
    }
}

}  // namespace
