#pragma once
// Triangle meshes on the CPU: vertices, normals, UVs and indices, with
// bounds. The primitives content names ("box", "sphere", ...) are made here
// with the sizes level designers expect: unit box, unit-diameter sphere,
// capsule and cylinder two units tall, a 10x10 floor plane facing up and a
// unit quad facing -Z (towards a camera looking along +Z).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct Bounds {
    Vec3 center{0};
    Vec3 extents{0};  // half the size
    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool contains(const Vec3& p) const;
    static Bounds fromMinMax(const Vec3& lo, const Vec3& hi);
};

class Mesh {
public:
    Mesh() = default;
    ~Mesh();
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    std::string name;
    std::vector<Vec3> vertices;
    std::vector<Vec3> normals;
    std::vector<Vec2> uvs;
    std::vector<uint32_t> indices;  // three per triangle
    // A watertight surface: seen from outside its back faces are always
    // hidden, so the renderer may skip them.
    bool closed = false;
    // The same shape with fewer triangles, drawn instead while this mesh's
    // round parts span fewer than `coarserBelow` pixels across on screen,
    // where their outlines differ by under half a pixel (the round
    // primitives have four such steps; a composed mesh has those of its parts).
    std::shared_ptr<Mesh> coarser;
    float coarserBelow = 0;
    // Half-sizes, along the mesh's own axes, of what is round in it: how far
    // a coarser outline may stray scales with these, not with the whole
    // mesh (a long thin cylinder is only as round as it is thick). Zero
    // when nothing is round; the renderer then measures the bounds.
    Vec3 roundExtents{0};

    // Call after editing the arrays: recomputes the bounds, and the renderer uploads again.
    void changed();
    const Bounds& bounds() const { return bounds_; }
    uint64_t version() const { return version_; }
    size_t triangleCount() const { return indices.size() / 3; }
    // Sum of the triangles' signed volumes (right-hand rule), as of changed():
    // for a closed mesh its sign tells which way the triangles are wound.
    float signedVolume() const { return signedVolume_; }
    // Every triangle's three normals are the same (boxes, quads, planes), as
    // of changed(): lighting worked out once per vertex is then exact.
    bool flatFaces() const { return flatFaces_; }

    // The shared primitive of that name; nullptr for any other name.
    static std::shared_ptr<Mesh> primitive(const std::string& name);
    static const std::vector<std::string>& primitiveNames();
    static std::shared_ptr<Mesh> makeBox();
    static std::shared_ptr<Mesh> makeSphere(int segments = 24, int rings = 16);
    static std::shared_ptr<Mesh> makeCapsule(int segments = 24, int capRings = 8);
    static std::shared_ptr<Mesh> makeCylinder(int segments = 24);
    static std::shared_ptr<Mesh> makePlane(int cells = 10);
    static std::shared_ptr<Mesh> makeQuad();

    // A primitive of that name, or else a composed mesh from content
    // ("mesh/Cars/sedan_body" is content/mesh/Cars/sedan_body.mesh.json);
    // nullptr when neither.
    static std::shared_ptr<Mesh> named(const std::string& name);
    // One part of a composed mesh: a primitive placed in the mesh's space.
    struct Part {
        std::string primitive;
        Vec3 position{0};
        Vec3 eulerDegrees{0};
        Vec3 scale{1};
    };
    // The parts merged into one mesh (closed when every part is).
    static std::shared_ptr<Mesh> compose(const std::vector<Part>& parts, const std::string& name);

    // Renderer-owned GL names and the version they hold.
    unsigned glVao = 0, glVbo = 0, glIbo = 0;
    unsigned glIndexCount = 0;  // 0 when the upload found the mesh unusable
    uint64_t glVersion = 0;
    uint64_t glContext = 0;  // which context the names belong to

private:
    Bounds bounds_;
    float signedVolume_ = 0;
    bool flatFaces_ = false;
    uint64_t version_ = 1;
};

}  // namespace eng
