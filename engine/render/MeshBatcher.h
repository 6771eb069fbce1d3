#pragma once
// Gathers what one camera sees of the mesh renderers into batches the GL
// renderer draws with one instanced call each: renderers sharing a mesh,
// texture and lighting mode go together, and what differs per object (its
// matrix, colour, texture scale/offset, property block) travels per
// instance. What lies outside the camera's view is left out, and round
// primitives (and meshes made of them) far enough away draw their coarser
// versions. Plain CPU work, so headless tests can read the batches.
#include <cstddef>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

struct Bounds;
class Camera;
class Mesh;
class MeshRenderer;
class Texture;

// Which screen winding faces the camera; Any draws both sides.
enum class FrontWinding { Any, CounterClockwise, Clockwise };

struct MeshInstance {
    Mat4 model;
    Vec3 normalMatrix[3];  // columns of the model's inverse transpose
    Vec4 color;
    Vec4 textureScaleOffset;
};

struct MeshBatch {
    Mesh* mesh = nullptr;
    Texture* texture = nullptr;  // nullptr: untextured
    bool unlit = false;
    FrontWinding front = FrontWinding::Any;
    // Wholly nearer than where a linear fog starts: fog leaves its colour as it is.
    bool fogless = false;
    size_t first = 0, count = 0;  // range of instances()
};

class MeshBatcher {
public:
    // Opaque renderers are grouped by state, keeping the enabling order
    // of those that touch, and drawn nearest first otherwise (so the depth
    // test turns away the pixels of what lies behind before they are
    // shaded); transparent ones keep their back-to-front order and only
    // neighbours sharing state are merged.
    void collect(const Camera& camera, bool transparent);

    const std::vector<MeshBatch>& batches() const { return batches_; }
    const std::vector<MeshInstance>& instances() const { return instances_; }

    // Back faces of a closed mesh may be skipped unless the camera's near
    // plane could cut into it or a mirroring transform turned it inside out
    // (then the other winding faces the camera).
    static FrontWinding frontWinding(const Mesh& mesh, const Mat4& model, const Camera& camera);

    // How many pixels across the round parts of a mesh drawn with this model
    // matrix span at most, seen from the camera (infinite within the box's
    // reach): the measure its coarser versions are picked by.
    static float roundPixels(const Mesh& mesh, const Mat4& model, const Bounds& worldBox, const Vec3& cameraPosition,
                             float pixelsPerUnit);

    // The camera's view volume: renderers whose world box lies wholly outside
    // one of its six planes are not drawn.
    struct Frustum {
        explicit Frustum(const Mat4& viewProjection);
        bool mayShow(const Bounds& worldBox) const;
        Vec4 planes[6];
    };

private:
    struct Item {
        MeshRenderer* renderer;
        Mesh* mesh;
        Texture* texture;
        bool unlit;
        FrontWinding front;
        bool fogless;
        float distance;
        float depth;  // of the world box's centre
        Vec3 lo, hi;  // world box
    };
    static bool sameState(const Item& a, const Item& b);
    static bool apartSeenFromOutside(const Item& a, const Item& b, const Vec3& eye);
    void groupOpaque(std::vector<std::vector<size_t>>& groups);
    void nearestFirst(std::vector<std::vector<size_t>>& groups);

    std::vector<Item> items_;
    Vec3 eye_{0};
    std::vector<size_t> sweep_;
    // Touching items of other state: (later, earlier) in enabling order;
    // and of the same state, which one batch must keep in that order too.
    std::vector<std::pair<size_t, size_t>> touches_, sameTouches_;
    std::vector<size_t> batchOf_, heads_;
    // Drawing order: what must come first, as edges of a graph.
    std::vector<std::vector<size_t>> after_;
    std::vector<size_t> waiting_, order_, slot_, reordered_;
    std::vector<std::pair<float, size_t>> ready_;
    std::vector<std::vector<size_t>> sorted_;
    std::vector<MeshBatch> batches_;
    std::vector<MeshInstance> instances_;
};

}  // namespace eng
