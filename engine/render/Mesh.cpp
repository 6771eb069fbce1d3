/*
 * Builds the primitive shapes, merges them into composed meshes and loads such compositions from
 * JSON. The make functions fill a Builder, whose done() calls changed() so that the derived values
 * match the arrays. primitive() caches each shape and hangs a chain of coarser versions on the
 * round ones; compose() copies transformed primitives into one mesh and gives it a chain of its
 * own. named() tries primitive() first and then the resource loader, which ends in compose().
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/Debug.h"
#include "engine/core/Resources.h"
#include "engine/render/GpuGarbage.h"

namespace eng {

// Points exactly on a face count as inside.
bool Bounds::contains(const Vec3& p) const {
    Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

// For example lo (-1, 0, 0) and hi (3, 2, 0) give centre (1, 1, 0) and extents (2, 1, 0).
Bounds Bounds::fromMinMax(const Vec3& lo, const Vec3& hi) { return {(lo + hi) * 0.5f, (hi - lo) * 0.5f}; }

// The GL names are queued, not deleted here, because the last reference may go away where no
// context is current. The context serial goes along so that names of an earlier context are
// dropped.
Mesh::~Mesh() {
    GpuGarbage::releaseVertexArray(glVao, glContext);
    GpuGarbage::releaseBuffer(glVbo, glContext);
    GpuGarbage::releaseBuffer(glIbo, glContext);
}

void Mesh::changed() {
    ++version_;
    signedVolume_ = 0;
    // Assumed true until a triangle disproves it; a mesh without triangles is not flat.
    flatFaces_ = !indices.empty();
    if (vertices.empty()) {
        bounds_ = {};
        return;
    }
    // One or two leftover indices at the end form no triangle and are ignored.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        // A triangle with an index past the vertices is left out, as reading it would run off the
        // array.
        if (indices[i] >= vertices.size() || indices[i + 1] >= vertices.size() || indices[i + 2] >= vertices.size())
            continue;
        const Vec3 &a = vertices[indices[i]], &b = vertices[indices[i + 1]], &c = vertices[indices[i + 2]];
        // Volume of the tetrahedron from the origin to this triangle, signed by its winding. Over
        // a closed surface the parts outside the shape cancel, so the sum doesn't depend on where
        // the origin lies.
        signedVolume_ += glm::dot(a, glm::cross(b, c)) / 6.0f;
        // A vertex without a normal is drawn facing up.
        auto normal = [&](uint32_t v) { return v < normals.size() ? normals[v] : Vec3(0, 1, 0); };
        // Once one triangle fails, the flag stays false and the comparisons are skipped.
        if (flatFaces_) {
            const Vec3 na = normal(indices[i]);
            flatFaces_ = na == normal(indices[i + 1]) && na == normal(indices[i + 2]);
        }
    }
    // The early return above guarantees a first vertex. All vertices count for the bounds, even
    // those no triangle uses.
    Vec3 lo = vertices[0], hi = vertices[0];
    for (const Vec3& v : vertices) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    bounds_ = Bounds::fromMinMax(lo, hi);
}

namespace {

// Grows positions, normals and UVs together, so an index from add() is valid in all three. done()
// comes last, since it derives the bounds from the finished arrays.
struct Builder {
    std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();
    uint32_t add(const Vec3& p, const Vec3& n, const Vec2& uv) {
        mesh->vertices.push_back(p);
        mesh->normals.push_back(n);
        mesh->uvs.push_back(uv);
        return uint32_t(mesh->vertices.size() - 1);
    }
    void tri(uint32_t a, uint32_t b, uint32_t c) { mesh->indices.insert(mesh->indices.end(), {a, b, c}); }
    // The corners must follow the outline in order; the quad is split along the diagonal from a to
    // c.
    void quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        tri(a, b, c);
        tri(a, c, d);
    }
    std::shared_ptr<Mesh> done(const char* name) {
        mesh->name = name;
        mesh->changed();
        return mesh;
    }
};

// A surface of revolution about +Y: rows of (radius, height, normal in the
// radial plane), each row a ring of segments+1 vertices (the seam repeats
// for the UVs).
struct Row {
    float radius, y;
    // Given apart from the radius because a pole has no radial direction to derive it from: there
    // it is (0, 1) or (0, -1).
    Vec2 normal;  // (radial, up)
    float v;
};

// Rows run from bottom to top. Both the winding and the pole tests below count on that order.
void revolve(Builder& b, const std::vector<Row>& rows, int segments) {
    // Indices start at what the builder already holds, so a surface can be added to a mesh begun
    // earlier.
    uint32_t first = uint32_t(b.mesh->vertices.size());
    for (const Row& r : rows) {
        for (int s = 0; s <= segments; ++s) {
            float u = float(s) / float(segments);
            float a = u * 2 * math::kPi;
            // Angle 0 points along +Z and a quarter turn along +X.
            Vec3 radial(std::sin(a), 0, std::cos(a));
            Vec3 n = glm::normalize(radial * r.normal.x + Vec3(0, r.normal.y, 0));
            b.add(radial * r.radius + Vec3(0, r.y, 0), n, {u, r.v});
        }
    }
    uint32_t ring = uint32_t(segments + 1);
    for (size_t i = 0; i + 1 < rows.size(); ++i) {
        // A row of radius 0 is a pole: its quads fold into single triangles.
        bool poleBelow = rows[i].radius < 1e-6f, poleAbove = rows[i + 1].radius < 1e-6f;
        for (int s = 0; s < segments; ++s) {
            // With 4 segments a ring has 5 vertices: row 1, segment 2 gives a = 7, its neighbour
            // 8, and 12 and 13 above them.
            uint32_t a = first + uint32_t(i) * ring + uint32_t(s);
            // At a pole a and a + 1 are the same point, so this triangle would have no area. The
            // tolerance is needed because the cosine of a rounded quarter turn is not exactly 0.
            if (!poleBelow) b.tri(a, a + 1, a + 1 + ring);
            if (!poleAbove) b.tri(a, a + 1 + ring, a + ring);
        }
    }
}

// A fan around a centre vertex. The rim gets its own vertices with the disc's normal, so the edge
// towards a side wall stays sharp.
void disc(Builder& b, float y, float radius, int segments, bool up) {
    Vec3 n(0, up ? 1.0f : -1.0f, 0);
    uint32_t c = b.add({0, y, 0}, n, {0.5f, 0.5f});
    for (int s = 0; s <= segments; ++s) {
        float a = float(s) / float(segments) * 2 * math::kPi;
        // Maps the disc to the circle inscribed in the texture, centred on (0.5, 0.5).
        b.add({std::sin(a) * radius, y, std::cos(a) * radius}, n, {0.5f + std::sin(a) * 0.5f, 0.5f + std::cos(a) * 0.5f});
    }
    for (int s = 0; s < segments; ++s) {
        // The rim runs from +Z towards +X, which is counter-clockwise seen from above; a disc
        // facing down swaps two corners to be so from below.
        if (up) b.tri(c, c + 1 + uint32_t(s), c + 2 + uint32_t(s));
        else b.tri(c, c + 2 + uint32_t(s), c + 1 + uint32_t(s));
    }
}

}  // namespace

// Corners are not shared between faces, since each face needs its own normal and UVs: 24 vertices
// for 12 triangles.
std::shared_ptr<Mesh> Mesh::makeBox() {
    Builder b;
    // Each face: normal, and two axes spanning it.
    const Vec3 faces[6][3] = {{{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
                              {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
                              {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},   {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}}};
    for (const auto& f : faces) {
        Vec3 n = f[0], u = f[1], v = f[2];
        Vec3 c = n * 0.5f;
        uint32_t a = b.add(c - u * 0.5f - v * 0.5f, n, {0, 0});
        b.add(c + u * 0.5f - v * 0.5f, n, {1, 0});
        b.add(c + u * 0.5f + v * 0.5f, n, {1, 1});
        b.add(c - u * 0.5f + v * 0.5f, n, {0, 1});
        b.quad(a, a + 1, a + 2, a + 3);
    }
    b.mesh->closed = true;
    return b.done("box");
}

// Both counts must be at least 1, as they are divisors. The defaults give 17 rows of 25 vertices,
// and 720 triangles once the pole rows have dropped half of theirs.
std::shared_ptr<Mesh> Mesh::makeSphere(int segments, int rings) {
    Builder b;
    std::vector<Row> rows;
    for (int r = 0; r <= rings; ++r) {
        float t = float(r) / float(rings);  // 0 at the bottom
        float phi = -math::kPi / 2 + t * math::kPi;
        // On a sphere about the origin the normal is the position's own direction, so the same
        // sine and cosine serve both.
        rows.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi), {std::cos(phi), std::sin(phi)}, t});
    }
    revolve(b, rows, segments);
    b.mesh->closed = true;
    return b.done("sphere");
}

// Two half spheres, the lower one first. Each loop includes its equator, and the band between
// those two rows, from y -0.5 to 0.5, is the straight part. Both equators have a level normal, so
// the shading runs smoothly across the joins.
std::shared_ptr<Mesh> Mesh::makeCapsule(int segments, int capRings) {
    Builder b;
    const float radius = 0.5f, half = 0.5f;  // cylinder part from -0.5 to 0.5, total height 2
    std::vector<Row> rows;
    for (int r = 0; r <= capRings; ++r) {
        float phi = -math::kPi / 2 + float(r) / float(capRings) * (math::kPi / 2);
        float y = -half + radius * std::sin(phi);
        // v follows height: -1 gives 0, the lower equator at -0.5 gives 0.25 and the top gives 1.
        rows.push_back({radius * std::cos(phi), y, {std::cos(phi), std::sin(phi)}, (y + 1) / 2});
    }
    for (int r = 0; r <= capRings; ++r) {
        float phi = float(r) / float(capRings) * (math::kPi / 2);
        float y = half + radius * std::sin(phi);
        rows.push_back({radius * std::cos(phi), y, {std::cos(phi), std::sin(phi)}, (y + 1) / 2});
    }
    revolve(b, rows, segments);
    b.mesh->closed = true;
    return b.done("capsule");
}

std::shared_ptr<Mesh> Mesh::makeCylinder(int segments) {
    Builder b;
    // Two rows with level normals make the wall; neither is a pole, so each segment keeps both
    // triangles.
    revolve(b, {{0.5f, -1, {1, 0}, 0}, {0.5f, 1, {1, 0}, 1}}, segments);
    disc(b, 1, 0.5f, segments, true);
    disc(b, -1, 0.5f, segments, false);
    b.mesh->closed = true;
    return b.done("cylinder");
}

std::shared_ptr<Mesh> Mesh::makePlane(int cells) {
    Builder b;
    // Zero or fewer cells would divide by zero below.
    if (cells < 1) cells = 1;
    const float size = 10;
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            float u = float(x) / float(cells), v = float(z) / float(cells);
            b.add({(u - 0.5f) * size, 0, (v - 0.5f) * size}, {0, 1, 0}, {u, v});
        }
    uint32_t row = uint32_t(cells + 1);
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // With 10 cells a row has 11 vertices: z = 1, x = 2 gives 13, and the quad 13, 24, 25,
            // 14. Going along +Z before +X makes the right-hand normal point up.
            uint32_t a = uint32_t(z) * row + uint32_t(x);
            b.quad(a, a + row, a + row + 1, a + 1);
        }
    // `closed` stays false: a sheet can be seen from behind.
    return b.done("plane");
}

std::shared_ptr<Mesh> Mesh::makeQuad() {
    Builder b;
    Vec3 n(0, 0, -1);
    uint32_t a = b.add({-0.5f, -0.5f, 0}, n, {0, 0});
    b.add({-0.5f, 0.5f, 0}, n, {0, 1});
    b.add({0.5f, 0.5f, 0}, n, {1, 1});
    b.add({0.5f, -0.5f, 0}, n, {1, 0});
    b.quad(a, a + 1, a + 2, a + 3);
    return b.done("quad");
}

// Has to list the same names that primitive() tests for.
const std::vector<std::string>& Mesh::primitiveNames() {
    static const std::vector<std::string> names{"box", "sphere", "capsule", "cylinder", "plane", "quad"};
    return names;
}

std::shared_ptr<Mesh> Mesh::primitive(const std::string& name) {
    // Made once and shared: content never edits primitives in place.
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    auto it = cache.find(name);
    if (it != cache.end()) return it->second;
    // A round outline of n segments strays r(1 - cos(pi / n)) from the circle,
    // r its radius on screen: 12 segments under 24 pixels across, 8 under 10,
    // 6 under 6 and 4 under 3 stray under half a pixel. Rings over the poles
    // and caps keep the same angle between them as the segments.
    struct Step {
        int segments, rings;  // rings: over a sphere's half turn or a cap's quarter
        float below;          // the finer version is drawn down to this many pixels
    };
    std::shared_ptr<Mesh> m;
    // Hangs the coarser versions on m one behind the other, so m must be made before the call.
    auto steps = [&m](Vec3 round, std::initializer_list<Step> list, auto make) {
        m->roundExtents = round;
        Mesh* finer = m.get();
        for (const Step& s : list) {
            finer->coarser = make(s.segments, s.rings);
            finer->coarser->roundExtents = round;
            // The limit sits on the finer mesh. The full sphere holds 24 and points to the
            // 12-segment one, which holds 10, and so on; the 4-segment one ends the chain with no
            // `coarser`.
            finer->coarserBelow = s.below;
            finer = finer->coarser.get();
        }
    };
    if (name == "box") m = makeBox();
    else if (name == "sphere") {
        m = makeSphere();
        steps(Vec3(0.5f), {{12, 8, 24}, {8, 4, 10}, {6, 3, 6}, {4, 2, 3}},
              [](int n, int rings) { return makeSphere(n, rings); });
    } else if (name == "capsule") {
        m = makeCapsule();
        // The caps are as round along the axis as across it.
        steps(Vec3(0.5f), {{12, 4, 24}, {8, 2, 10}, {6, 2, 6}, {4, 1, 3}},
              [](int n, int rings) { return makeCapsule(n, rings); });
    } else if (name == "cylinder") {
        // The lambda ignores the ring counts of 0, as a cylinder has no rings.
        m = makeCylinder();
        // Straight along its axis: only its thickness is round.
        steps(Vec3(0.5f, 0, 0.5f), {{12, 0, 24}, {8, 0, 10}, {6, 0, 6}, {4, 0, 3}},
              [](int n, int) { return makeCylinder(n); });
    } else if (name == "plane") m = makePlane();
    else if (name == "quad") m = makeQuad();
    else return nullptr;
    // Unknown names have returned already, so the cache holds no null entries.
    cache[name] = m;
    return m;
}

namespace {

// The version `level` steps coarser than this one, or its coarsest.
const Mesh* coarserBy(const Mesh* m, int level) {
    // A box has no coarser version, so it stays itself at any level.
    for (; level > 0 && m->coarser; --level) m = m->coarser.get();
    return m;
}

// The parts merged, each primitive taken `level` steps coarser.
std::shared_ptr<Mesh> composeAt(const std::vector<Mesh::Part>& parts, const std::vector<const Mesh*>& sources,
                                const std::string& name, int level) {
    auto out = std::make_shared<Mesh>();
    out->name = name;
    // Starts true for the loop below to disprove; no parts at all means not closed.
    out->closed = !parts.empty();
    float round = 0;
    for (size_t p = 0; p < parts.size(); ++p) {
        const Mesh::Part& part = parts[p];
        const Mesh* src = coarserBy(sources[p], level);
        // Applied right to left: scale, then rotate, then move, so a part's position is not
        // affected by its own scale.
        const Mat4 m = glm::translate(Mat4(1), part.position) * glm::mat4_cast(math::euler(part.eulerDegrees)) *
                       glm::scale(Mat4(1), part.scale);
        // Normals need the inverse transpose under uneven scale. With scale (2, 1, 1) a normal
        // along (1, 1, 0) turns towards (0.5, 1, 0), which is again perpendicular to the stretched
        // surface.
        const glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
        // The part's indices count from its own first vertex: after a box of 24 vertices the next
        // part's index 0 becomes 24.
        const uint32_t base = uint32_t(out->vertices.size());
        for (size_t i = 0; i < src->vertices.size(); ++i) {
            out->vertices.push_back(Vec3(m * Vec4(src->vertices[i], 1)));
            out->normals.push_back(i < src->normals.size() ? math::safeNormalize(nm * src->normals[i]) : Vec3(0, 1, 0));
            out->uvs.push_back(i < src->uvs.size() ? src->uvs[i] : Vec2(0));
        }
        // A mirrored part turns its triangles inside out; keep them facing out.
        const bool mirrored = glm::determinant(glm::mat3(m)) < 0;
        // A scale of (-1, 1, 1) has determinant -1, so the second and third index trade places;
        // two negative axes cancel out and need no swap.
        for (size_t i = 0; i + 2 < src->indices.size(); i += 3) {
            out->indices.push_back(base + src->indices[i]);
            out->indices.push_back(base + src->indices[mirrored ? i + 2 : i + 1]);
            out->indices.push_back(base + src->indices[mirrored ? i + 1 : i + 2]);
        }
        out->closed = out->closed && src->closed;
        // A rotated part is as round in every direction of the mesh as along its own axes.
        const Vec3 scaled = glm::abs(part.scale) * src->roundExtents;
        // The largest round part decides: a sphere scaled by 2 counts as 1, and a box, with zero
        // round extents, adds nothing.
        round = std::max({round, scaled.x, scaled.y, scaled.z});
    }
    out->roundExtents = Vec3(round);
    out->changed();
    return out;
}

}  // namespace

std::shared_ptr<Mesh> Mesh::compose(const std::vector<Part>& parts, const std::string& name) {
    std::vector<const Mesh*> sources;
    for (const Part& part : parts) {
        std::shared_ptr<Mesh> src = primitive(part.primitive);  // primitives live as long as the program
        // One unknown name fails the whole mesh, so no part is silently left out.
        if (!src) return nullptr;
        sources.push_back(src.get());
    }
    std::shared_ptr<Mesh> out = composeAt(parts, sources, name, 0);
    // Coarser versions while any part has one, each switched to only where
    // every part's own step allows it.
    Mesh* finer = out.get();
    // Builds one coarser mesh per pass. A box with a sphere gets four, switched to below 24, 10, 6
    // and 3 pixels, with the box unchanged in each; the fifth pass finds nothing coarser and
    // stops.
    for (int level = 1;; ++level) {
        float below = 0;
        bool any = false;
        for (const Mesh* src : sources) {
            // The version this part has in `finer`, whose limit is being worked out.
            const Mesh* at = coarserBy(src, level - 1);
            // A part already at its coarsest sets no limit for the others.
            if (!at->coarser) continue;
            // The first limit found is taken as it is, since the initial 0 would win every
            // minimum.
            below = any ? std::min(below, at->coarserBelow) : at->coarserBelow;
            any = true;
        }
        if (!any) break;
        finer->coarser = composeAt(parts, sources, name, level);
        finer->coarserBelow = below;
        finer = finer->coarser.get();
    }
    return out;
}

std::shared_ptr<Mesh> Mesh::named(const std::string& name) {
    if (auto p = primitive(name)) return p;
    // Only a name with a slash is taken for a resource path, so a misspelt primitive gives nullptr
    // without a file lookup.
    if (name.find('/') == std::string::npos) return nullptr;
    return Resources::load<Mesh>(name);
}

namespace {
Vec3 vec3Of(const nlohmann::json& j, const char* key, Vec3 fallback) {
    if (!j.contains(key)) return fallback;
    const auto& a = j.at(key);
    // A single number fills all three axes: "scale": 2 means (2, 2, 2).
    if (a.is_number()) return Vec3(a.get<float>());
    // An array with fewer than three entries throws here, and the loader below logs it.
    return {a.at(0).get<float>(), a.at(1).get<float>(), a.at(2).get<float>()};
}

// content/<path>.mesh.json: {"parts": [{"mesh": "box", "position": [...], "rotation": [...], "scale": [...]}]}
const bool kMeshLoader = [] {
    // Runs from a constant's initialiser, like the material loader, so nothing has to call it.
    Resources::registerLoader<Mesh>([](const std::string& path) -> std::shared_ptr<Mesh> {
        auto text = Resources::loadText(path, {".mesh.json"});
        if (!text) {
            Debug::log("Mesh: no file for '" + path + "'");
            return nullptr;
        }
        try {
            const nlohmann::json j = nlohmann::json::parse(*text);
            std::vector<Mesh::Part> parts;
            for (const auto& p : j.at("parts"))
                parts.push_back({p.at("mesh").get<std::string>(), vec3Of(p, "position", Vec3(0)),
                                 vec3Of(p, "rotation", Vec3(0)), vec3Of(p, "scale", Vec3(1))});
            // Parts are looked up as primitives only, so a mesh file can't refer to another mesh
            // file or to itself.
            auto mesh = Mesh::compose(parts, path);
            if (!mesh) Debug::log("Mesh: " + path + ".mesh.json names an unknown primitive");
            return mesh;
        } catch (const std::exception& e) {
            Debug::log("Mesh: " + path + ".mesh.json: " + e.what());
            return nullptr;
        }
    });
    return true;
}();
}  // namespace

}  // namespace eng
