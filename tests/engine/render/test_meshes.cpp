// Generated primitive meshes and the bounds of mesh renderers.
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/ContentLoader.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "support/EngineTest.h"

using namespace eng;

namespace {

// Checks generated meshes from their raw arrays up to how renderers and content use them. The
// table drives one test over the named primitives, the renderer tests place meshes on objects in a
// World, and the last test asks which meshes have flat faces. Named primitives are shared, so
// tests that edit a mesh take their own from makeQuad or makeBox, write to its arrays and call
// changed() before reading anything derived from them.
struct PrimitiveCase {
    const char* name;
    Vec3 size;
    bool closedAroundCentre;  // normals point away from the centre
};

// Sizes are full extents, not half ones, so the capsule is 2 high. The flat shapes are marked
// false because their vertices lie in a plane through the centre: normal and position are at right
// angles there, and the dot product of 0 would prove nothing.
const PrimitiveCase kPrimitives[] = {
    {"box", {1, 1, 1}, true},      {"sphere", {1, 1, 1}, true}, {"capsule", {1, 2, 1}, true},
    {"cylinder", {1, 2, 1}, true}, {"plane", {10, 0, 10}, false}, {"quad", {1, 1, 0}, false},
};

TEST(PrimitiveMeshes, AreWellFormedWithUnitNormalsAndExpectedBounds) {
    for (const auto& c : kPrimitives) {
        SCOPED_TRACE(c.name);
        auto m = Mesh::primitive(c.name);
        ASSERT_NE(m, nullptr);
        ASSERT_FALSE(m->vertices.empty());
        EXPECT_EQ(m->normals.size(), m->vertices.size());
        EXPECT_EQ(m->uvs.size(), m->vertices.size());
        // These two checks must stop the test on failure, because the triangle loop below reads
        // three indices at a time and uses them on vertices without a range check.
        ASSERT_EQ(m->indices.size() % 3, 0u);
        for (uint32_t i : m->indices) ASSERT_LT(i, m->vertices.size());
        for (const Vec3& n : m->normals) ASSERT_NEAR(glm::length(n), 1, 1e-4f);
        for (const Vec2& uv : m->uvs) {
            ASSERT_GE(uv.x, -1e-5f);
            ASSERT_LE(uv.x, 1 + 1e-5f);
            ASSERT_GE(uv.y, -1e-5f);
            ASSERT_LE(uv.y, 1 + 1e-5f);
        }
        Vec3 size = m->bounds().size();
        EXPECT_NEAR(size.x, c.size.x, 1e-4f);
        EXPECT_NEAR(size.y, c.size.y, 1e-4f);
        EXPECT_NEAR(size.z, c.size.z, 1e-4f);
        // Centring on the origin also matters for the next loop, which takes a vertex position as
        // the direction out from the centre.
        EXPECT_NEAR(glm::length(m->bounds().center), 0, 1e-4f);
        for (size_t i = 0; i < m->vertices.size(); ++i) {
            if (c.closedAroundCentre) {
                // A box corner at (0.5, 0.5, 0.5) with normal (1, 0, 0) gives 0.5; the same normal
                // turned inwards gives -0.5 and fails.
                ASSERT_GE(glm::dot(m->normals[i], m->vertices[i]), -1e-4f) << "vertex " << i;
            }
        }
        // No degenerate triangles.
        for (size_t t = 0; t < m->indices.size(); t += 3) {
            Vec3 a = m->vertices[m->indices[t]], b = m->vertices[m->indices[t + 1]], d = m->vertices[m->indices[t + 2]];
            // The cross product's length is twice the triangle's area, so it drops to 0 when two
            // corners coincide or all three lie on one line.
            ASSERT_GT(glm::length(glm::cross(b - a, d - a)), 1e-7f) << "triangle " << t / 3;
        }
    }
}

TEST(PrimitiveMeshes, FlatOnesFaceTheWayContentExpects) {
    for (const Vec3& n : Mesh::primitive("plane")->normals) EXPECT_EQ(n, Vec3(0, 1, 0));
    // The quad faces a camera that looks along +Z.
    for (const Vec3& n : Mesh::primitive("quad")->normals) EXPECT_EQ(n, Vec3(0, 0, -1));
}

TEST(PrimitiveMeshes, AreSharedAndUnknownNamesGiveNothing) {
    // Compares pointers, not contents: both calls must hand out the same mesh.
    EXPECT_EQ(Mesh::primitive("box"), Mesh::primitive("box"));
    EXPECT_EQ(Mesh::primitive("cube"), nullptr);
    EXPECT_EQ(Mesh::primitive(""), nullptr);
}

TEST(MeshBounds, FollowEditsAfterChanged) {
    auto m = Mesh::makeQuad();
    uint64_t v = m->version();
    for (Vec3& p : m->vertices) p *= 4.0f;
    // The loop writes straight into the array, which the mesh cannot notice, so this call is what
    // raises the version and brings the bounds up to date.
    m->changed();
    EXPECT_GT(m->version(), v);
    // The unit quad reaches 0.5 from its centre; times 4 that is 2, so 1.9 lies inside and 2.1
    // outside.
    EXPECT_NEAR(m->bounds().size().x, 4, 1e-5f);
    EXPECT_TRUE(m->bounds().contains({1.9f, -1.9f, 0}));
    EXPECT_FALSE(m->bounds().contains({2.1f, 0, 0}));
}

class MeshRendererTest : public test::EngineTest {};

TEST_F(MeshRendererTest, WorldBoundsCoverTheTurnedAndScaledMesh) {
    GameObject* go = World::get().createObject("crate");
    auto* r = go->addComponent<MeshRenderer>();
    r->mesh = Mesh::primitive("box");
    go->transform().setPosition({3, 1, -2});
    // The uneven scale shows the order: scaling first and turning second gives 1 along X and 2
    // along Z, while the reverse order would leave 2 along X.
    go->transform().setLocalScale({2, 1, 1});
    go->transform().setEulerAngles({0, 90, 0});
    Bounds b = r->worldBounds();
    EXPECT_NEAR(b.center.x, 3, 1e-4f);
    EXPECT_NEAR(b.center.z, -2, 1e-4f);
    // Turned a quarter: the long side now runs along Z.
    EXPECT_NEAR(b.size().x, 1, 1e-4f);
    EXPECT_NEAR(b.size().z, 2, 1e-4f);
}

TEST_F(MeshRendererTest, DrawsTheMeshFilterMeshWhenItHasNone) {
    GameObject* go = World::get().createObject("hat");
    auto* filter = go->addComponent<MeshFilter>();
    auto* r = go->addComponent<MeshRenderer>();
    EXPECT_EQ(r->drawnMesh(), nullptr);
    filter->mesh = Mesh::primitive("cylinder");
    EXPECT_EQ(r->drawnMesh(), filter->mesh.get());
    // The renderer's own mesh wins even though the filter still holds one.
    r->mesh = Mesh::primitive("sphere");
    EXPECT_EQ(r->drawnMesh(), r->mesh.get());
}

TEST_F(MeshRendererTest, ContentNamesPrimitivesAndRejectsUnknownOnesWithTheField) {
    std::string error;
    GameObject* ok = ContentLoader::buildObject(
        "test.scene.json", Json::parse(R"({"name": "Ball", "components": [{"type": "MeshRenderer", "mesh": "sphere"}]})"),
        nullptr, &error);
    ASSERT_NE(ok, nullptr) << error;
    EXPECT_EQ(ok->getComponent<MeshRenderer>()->mesh, Mesh::primitive("sphere"));

    GameObject* bad = ContentLoader::buildObject(
        "test.scene.json", Json::parse(R"({"name": "Crate", "components": [{"type": "MeshRenderer", "mesh": "cube"}]})"),
        nullptr, &error);
    // One bad field fails the whole object, and the message must name the object, the field and
    // the rejected value.
    EXPECT_EQ(bad, nullptr);
    EXPECT_NE(error.find("Crate"), std::string::npos) << error;
    EXPECT_NE(error.find("mesh"), std::string::npos) << error;
    EXPECT_NE(error.find("cube"), std::string::npos) << error;
}

}  // namespace

// Lighting once per vertex is exact only where a triangle's three normals
// agree; any mesh with a rounded or edited normal must keep per-pixel light.
TEST(MeshFlatFaces, OnlyMeshesWhoseTrianglesShareTheirNormals) {
    auto bentBox = Mesh::makeBox();
    // Adding along X and normalising would leave a normal that already points along X unchanged,
    // so this relies on the box's first normal facing another way.
    bentBox->normals[0] = glm::normalize(bentBox->normals[0] + Vec3(0.01f, 0, 0));
    bentBox->changed();
    auto noNormals = Mesh::makeQuad();
    noNormals->normals.clear();
    noNormals->changed();
    auto partlyNormals = Mesh::makeQuad();  // the rest face up, this one does not
    partlyNormals->normals.resize(1);
    partlyNormals->changed();
    auto empty = std::make_shared<Mesh>();
    empty->changed();
    // Turning and stretching a part must change a triangle's three normals alike, so composed
    // boxes stay flat; a single round wheel makes the whole mesh count as not flat.
    const Mesh::Part box{"box", {0, 0, 0}, {0, 30, 0}, {2, 1, 1}}, roof{"box", {0, 1, 0}, {0, 0, 10}, {1, 1, 1}},
        wheel{"cylinder", {1, 0, 0}, {90, 0, 0}, {1, 0.2f, 1}};
    struct Case {
        const char* what;
        std::shared_ptr<Mesh> mesh;
        bool flat;
    } cases[] = {
        {"box", Mesh::primitive("box"), true},
        {"quad", Mesh::primitive("quad"), true},
        {"plane", Mesh::primitive("plane"), true},
        {"sphere", Mesh::primitive("sphere"), false},
        {"capsule", Mesh::primitive("capsule"), false},
        {"cylinder", Mesh::primitive("cylinder"), false},
        {"coarse sphere", Mesh::primitive("sphere")->coarser, false},
        {"boxes composed", Mesh::compose({box, roof}, "house"), true},
        {"boxes and a wheel", Mesh::compose({box, wheel}, "cart"), false},
        {"box with one bent normal", bentBox, false},
        {"quad without normals", noNormals, true},
        {"quad with one normal of four", partlyNormals, false},
        {"no triangles", empty, false},
    };
    for (const Case& c : cases) {
        // Also covers the coarse sphere row, whose mesh comes from a link that could be null.
        ASSERT_NE(c.mesh, nullptr) << c.what;
        EXPECT_EQ(c.mesh->flatFaces(), c.flat) << c.what;
    }
}
