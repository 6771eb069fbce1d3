// How the camera's mesh renderers become instanced batches: what may share
// a draw, what each instance keeps of its own, the order of transparent
// surfaces, and which back faces may be skipped.
#include <cmath>

#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshBatcher.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "support/EngineTest.h"

using namespace eng;

namespace {

class MeshBatchingTest : public test::EngineTest {
protected:
    void SetUp() override {
        test::EngineTest::SetUp();
        Screen::setSize(1280, 720);
        GameObject* go = World::get().createObject("Main Camera");
        go->transform().setPosition({0, 0, -10});
        camera = go->addComponent<Camera>();
    }
    MeshRenderer* add(const char* mesh, Vec3 position, const std::shared_ptr<Material>& material) {
        auto* r = World::get().createObject("prop")->addComponent<MeshRenderer>();
        r->transform().setPosition(position);
        r->mesh = Mesh::primitive(mesh);
        r->sharedMaterial = material;
        return r;
    }
    static std::shared_ptr<Material> colored(Color c) {
        auto m = std::make_shared<Material>();
        m->color = c;
        return m;
    }
    Camera* camera = nullptr;
    MeshBatcher batcher;
};

TEST_F(MeshBatchingTest, OneBatchPerMeshKeepsEachRenderersColourAndTextureOffset) {
    auto shared = colored({0.5f, 0.5f, 0.5f, 1});
    MeshRenderer* plain = add("box", {0, 0, 3}, shared);
    MeshRenderer* tinted = add("box", {0, 0, 1}, shared);
    tinted->material().color = {1, 0, 0, 1};
    MeshRenderer* blocked = add("box", {0, 0, 2}, shared);
    MaterialPropertyBlock block;
    block.setColor("_Color", {0, 0, 1, 1});
    block.setVector("_MainTex_ST", {2, 2, 0.5f, 0});
    blocked->setPropertyBlock(block);
    add("sphere", {1, 0, 0}, shared);

    batcher.collect(*camera, false);
    ASSERT_EQ(batcher.batches().size(), 2u);
    const MeshBatch* boxes = nullptr;
    for (const MeshBatch& b : batcher.batches())
        if (b.mesh == Mesh::primitive("box").get()) boxes = &b;
    ASSERT_NE(boxes, nullptr);
    ASSERT_EQ(boxes->count, 3u);
    // In enabling order within the batch, each with its own colour and matrix.
    struct Want {
        MeshRenderer* renderer;
        Vec4 color, st;
    };
    const Want want[] = {{plain, {0.5f, 0.5f, 0.5f, 1}, {1, 1, 0, 0}},
                         {tinted, {1, 0, 0, 1}, {1, 1, 0, 0}},
                         {blocked, {0, 0, 1, 1}, {2, 2, 0.5f, 0}}};
    for (size_t i = 0; i < 3; ++i) {
        const MeshInstance& in = batcher.instances()[boxes->first + i];
        SCOPED_TRACE(i);
        EXPECT_EQ(in.color, want[i].color);
        EXPECT_EQ(in.textureScaleOffset, want[i].st);
        EXPECT_EQ(in.model, want[i].renderer->transform().localToWorldMatrix());
    }
}

TEST_F(MeshBatchingTest, TextureAndLightingModeSplitBatches) {
    auto plain = colored({1, 1, 1, 1});
    auto unlit = colored({1, 1, 1, 1});
    unlit->unlit = true;
    auto textured = colored({1, 1, 1, 1});
    textured->mainTexture = Texture::solid(10, 20, 30);
    // Apart, so that none has to keep its place after another.
    add("box", {0, 0, 0}, plain);
    add("box", {3, 0, 0}, unlit);
    add("box", {6, 0, 0}, textured);
    add("box", {9, 0, 0}, plain);
    batcher.collect(*camera, false);
    ASSERT_EQ(batcher.batches().size(), 3u);
    int withTexture = 0, lightless = 0;
    for (const MeshBatch& b : batcher.batches()) {
        withTexture += b.texture == textured->mainTexture.get();
        lightless += b.unlit;
        if (!b.texture && !b.unlit) {
            EXPECT_EQ(b.count, 2u);
        }
    }
    EXPECT_EQ(withTexture, 1);
    EXPECT_EQ(lightless, 1);
}

// Surfaces in one plane resolve by drawing order (the later one wins the
// depth tie): batching must not draw a renderer before one it touches that
// was enabled earlier with other state.
TEST_F(MeshBatchingTest, TouchingRenderersOfOtherStateKeepTheirOrder) {
    auto wallColour = colored({0.5f, 0.5f, 0.5f, 1});
    auto signColour = colored({1, 0, 0, 1});
    signColour->unlit = true;
    MeshRenderer* wall = add("box", {0, 0, 0}, wallColour);
    MeshRenderer* sign = add("quad", {0, 0, -0.5f}, signColour);  // on the wall's face
    MeshRenderer* farWall = add("box", {6, 0, 0}, wallColour);  // in view, touching nothing
    MeshRenderer* ledge = add("box", {0, 0.5f, -0.5f}, wallColour);  // touches the sign

    batcher.collect(*camera, false);
    const auto& batches = batcher.batches();
    ASSERT_EQ(batches.size(), 3u);
    auto drawnAt = [&](MeshRenderer* r) {
        for (size_t i = 0; i < batcher.instances().size(); ++i)
            if (batcher.instances()[i].model == r->transform().localToWorldMatrix()) return i;
        return size_t(-1);
    };
    EXPECT_LT(drawnAt(wall), drawnAt(sign));
    EXPECT_LT(drawnAt(sign), drawnAt(ledge));
    // The far wall may share the first wall's draw.
    EXPECT_EQ(batches[0].count, 2u);
    EXPECT_EQ(drawnAt(farWall), drawnAt(wall) + 1);
}

// Linear fog leaves a colour as it is up to its start distance: a renderer
// wholly that near may draw without fog; one reaching past it may not.
TEST_F(MeshBatchingTest, OnlyRenderersWhollyNearerThanLinearFogStartDrawFogless) {
    auto grey = colored({0.5f, 0.5f, 0.5f, 1});
    add("box", {0, 0, 0}, grey);  // 9.5 to 10.52 m from the camera
    struct Case {
        const char* what;
        bool fog;
        FogMode mode;
        float start;
        bool fogless;
    } cases[] = {
        {"no fog at all", false, FogMode::Linear, 50, false},
        {"linear fog starting beyond the box", true, FogMode::Linear, 50, true},
        {"linear fog starting inside the box", true, FogMode::Linear, 10.4f, false},
        {"linear fog starting before the box", true, FogMode::Linear, 5, false},
        {"exponential fog greys even near things", true, FogMode::Exponential, 50, false},
        {"squared exponential fog too", true, FogMode::ExponentialSquared, 50, false},
    };
    for (const Case& c : cases) {
        RenderSettings& rs = RenderSettings::current();
        rs.fog = c.fog;
        rs.fogMode = c.mode;
        rs.fogStartDistance = c.start;
        rs.fogEndDistance = c.start + 100;
        batcher.collect(*camera, false);
        ASSERT_EQ(batcher.batches().size(), 1u) << c.what;
        EXPECT_EQ(batcher.batches()[0].fogless, c.fogless) << c.what;
    }

    // Near and far copies of one mesh draw apart.
    RenderSettings::current().fogMode = FogMode::Linear;
    RenderSettings::current().fogStartDistance = 30;
    add("box", {0, 0, 60}, grey);
    batcher.collect(*camera, false);
    ASSERT_EQ(batcher.batches().size(), 2u);
    EXPECT_NE(batcher.batches()[0].fogless, batcher.batches()[1].fogless);
    RenderSettings::reset();
}

TEST_F(MeshBatchingTest, TransparentSurfacesStayBackToFrontAndMergeOnlyNeighbours) {
    auto glass = colored({1, 1, 1, 0.5f});
    MeshRenderer* far = add("box", {0, 0, 30}, glass);
    MeshRenderer* mid = add("sphere", {0, 0, 20}, glass);
    MeshRenderer* nearer = add("box", {0, 0, 10}, glass);
    MeshRenderer* nearest = add("box", {0, 0, 5}, glass);
    add("box", {0, 0, 0}, colored({1, 1, 1, 1}));  // opaque: not in this pass

    batcher.collect(*camera, true);
    ASSERT_EQ(batcher.batches().size(), 3u);
    EXPECT_EQ(batcher.batches()[0].count, 1u);
    EXPECT_EQ(batcher.batches()[1].mesh, Mesh::primitive("sphere").get());
    EXPECT_EQ(batcher.batches()[2].count, 2u);
    ASSERT_EQ(batcher.instances().size(), 4u);
    MeshRenderer* order[] = {far, mid, nearer, nearest};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(batcher.instances()[i].model, order[i]->transform().localToWorldMatrix()) << i;
    for (const MeshBatch& b : batcher.batches()) EXPECT_EQ(b.front, FrontWinding::Any);
}

TEST_F(MeshBatchingTest, HiddenLayersAndRenderersWithoutMeshAreLeftOut) {
    MeshRenderer* hidden = add("box", {0, 0, 0}, colored({1, 1, 1, 1}));
    hidden->gameObject().setLayer(5);
    camera->cullingMask = ~(1 << 5);
    add("box", {0, 0, 0}, colored({1, 1, 1, 1}))->mesh.reset();
    batcher.collect(*camera, false);
    EXPECT_TRUE(batcher.batches().empty());
    EXPECT_TRUE(batcher.instances().empty());
}

// Screen winding of a triangle: positive counter-clockwise.
float screenWinding(const Camera& cam, const Vec3& a, const Vec3& b, const Vec3& c) {
    Vec2 p = Vec2(cam.worldToScreenPoint(a)), q = Vec2(cam.worldToScreenPoint(b)), r = Vec2(cam.worldToScreenPoint(c));
    return (q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x);
}

// Every triangle facing the camera (by its outward normals) must show the
// winding the batch keeps, whatever the mirroring; otherwise visible faces
// would be skipped.
TEST_F(MeshBatchingTest, SkippedBackFacesAreNeverTheOnesFacingTheCamera) {
    struct Pose {
        const char* label;
        Vec3 scale, euler;
    };
    const Pose poses[] = {{"plain", {1, 1, 1}, {0, 0, 0}},
                          {"turned", {1, 2, 0.5f}, {30, 70, 10}},
                          {"mirrored", {-1, 1, 1}, {0, 40, 0}},
                          {"mirrored twice", {-1, -1, 1}, {10, 0, 0}}};
    for (const char* name : {"box", "sphere", "capsule", "cylinder"}) {
        const Mesh& mesh = *Mesh::primitive(name);
        for (const Pose& pose : poses) {
            SCOPED_TRACE(std::string(name) + " " + pose.label);
            GameObject* go = World::get().createObject("probe");
            go->transform().setPosition({0.5f, 0.3f, 0});
            go->transform().setEulerAngles(pose.euler);
            go->transform().setLocalScale(pose.scale);
            const Mat4& model = go->transform().localToWorldMatrix();
            const FrontWinding front = MeshBatcher::frontWinding(mesh, model, *camera);
            ASSERT_NE(front, FrontWinding::Any);
            const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
            int checked = 0;
            for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
                Vec3 p[3], n(0);
                for (int k = 0; k < 3; ++k) {
                    uint32_t v = mesh.indices[i + size_t(k)];
                    p[k] = Vec3(model * Vec4(mesh.vertices[v], 1));
                    n += normalMatrix * mesh.normals[v];
                }
                const Vec3 center = (p[0] + p[1] + p[2]) / 3.0f;
                const Vec3 toCamera = glm::normalize(camera->transform().position() - center);
                const float facing = glm::dot(glm::normalize(n), toCamera);
                const float winding = screenWinding(*camera, p[0], p[1], p[2]);
                if (facing < 0.2f || std::abs(winding) < 1e-3f) continue;  // edge-on or turned away
                ++checked;
                EXPECT_EQ(winding > 0, front == FrontWinding::CounterClockwise) << "triangle " << i / 3;
                if (HasFailure()) break;
            }
            EXPECT_GT(checked, 0);
            World::get().destroyImmediate(go);
        }
    }
}

TEST_F(MeshBatchingTest, BothSidesDrawnForOpenMeshesAndWhenTheCameraIsCloseOrInside) {
    const Mat4 atOrigin(1);
    // A plane or quad is seen from both sides.
    EXPECT_EQ(MeshBatcher::frontWinding(*Mesh::primitive("plane"), atOrigin, *camera), FrontWinding::Any);
    EXPECT_EQ(MeshBatcher::frontWinding(*Mesh::primitive("quad"), atOrigin, *camera), FrontWinding::Any);
    // A box the camera stands in (a room), or so close the near plane cuts it.
    const Mesh& box = *Mesh::primitive("box");
    EXPECT_EQ(MeshBatcher::frontWinding(box, glm::scale(Mat4(1), Vec3(40)), *camera), FrontWinding::Any);
    const Mat4 justAhead = glm::translate(Mat4(1), Vec3(0, 0, -10 + 0.5f + camera->nearClipPlane * 0.9f));
    EXPECT_EQ(MeshBatcher::frontWinding(box, justAhead, *camera), FrontWinding::Any);
    // Flattened to nothing: no winding to trust.
    EXPECT_EQ(MeshBatcher::frontWinding(box, glm::scale(Mat4(1), Vec3(1, 0, 1)), *camera), FrontWinding::Any);
    // Further away it may skip back faces.
    EXPECT_NE(MeshBatcher::frontWinding(box, glm::translate(Mat4(1), Vec3(0, 0, 5)), *camera), FrontWinding::Any);
}

}  // namespace

namespace {

class MeshCullingTest : public MeshBatchingTest {};

// The camera at z = -10 looks along +Z with 60 degrees of height on 16:9.
TEST_F(MeshCullingTest, WhatLiesWhollyOutsideTheViewIsLeftOut) {
    struct Case {
        const char* name;
        Vec3 position, scale;
        bool drawn;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 0}, Vec3(1), true},
        {"behind the camera", {0, 0, -20}, Vec3(1), false},
        {"straddling the right edge", {10.6f, 0, 0}, Vec3(1), true},
        {"just past the right edge", {11.5f, 0, 0}, Vec3(1), false},
        {"above the top", {0, 7, 0}, Vec3(1), false},
        {"beyond the far plane", {0, 0, 1200}, Vec3(1), false},
        {"around the camera", {0, 0, -10}, Vec3(50), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        World::get().reset();
        SetUp();
        MeshRenderer* r = add("box", c.position, colored({1, 1, 1, 1}));
        r->transform().setLocalScale(c.scale);
        batcher.collect(*camera, false);
        EXPECT_EQ(batcher.instances().size(), c.drawn ? 1u : 0u);
    }
}

// Far away, a round primitive draws its coarser versions; a box has none.
TEST_F(MeshCullingTest, DistantRoundPrimitivesDrawFewerTriangles) {
    const auto capsule = Mesh::primitive("capsule");
    ASSERT_TRUE(capsule->coarser && capsule->coarser->coarser);
    struct Case {
        float distance;
        const Mesh* want;
    };
    const Case cases[] = {{10, capsule.get()}, {100, capsule->coarser.get()}, {400, capsule->coarser->coarser.get()}};
    size_t lastTriangles = SIZE_MAX;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        World::get().reset();
        SetUp();
        add("capsule", {0, 0, c.distance - 10}, colored({1, 1, 1, 1}));
        add("box", {0, 2, c.distance - 10}, colored({1, 1, 1, 1}));
        batcher.collect(*camera, false);
        bool sawCapsule = false, sawBox = false;
        for (const MeshBatch& b : batcher.batches()) {
            sawBox = sawBox || b.mesh == Mesh::primitive("box").get();
            if (b.mesh->name != "capsule") continue;
            sawCapsule = true;
            EXPECT_EQ(b.mesh, c.want);
            EXPECT_LT(b.mesh->triangleCount(), lastTriangles);
            lastTriangles = b.mesh->triangleCount();
        }
        EXPECT_TRUE(sawCapsule);
        EXPECT_TRUE(sawBox);
    }
    for (const char* name : {"sphere", "cylinder"}) {
        const auto m = Mesh::primitive(name);
        ASSERT_TRUE(m->coarser) << name;
        EXPECT_LT(m->coarser->triangleCount(), m->triangleCount()) << name;
        EXPECT_LT(m->coarser->coarserBelow, m->coarserBelow) << name;
        EXPECT_TRUE(m->coarser->closed) << name;
    }
}

}  // namespace
