#pragma once
// Holds the mesh a MeshRenderer on the same object draws when the renderer
// names none itself (models whose mesh is swapped by skin, like hats).
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/core/Reflection.h"

namespace eng {

// Content names a primitive: "box", "sphere", "capsule", "cylinder", "plane", "quad".
template <> struct FieldCodec<std::shared_ptr<Mesh>> {
    static void read(const ContentValue& j, std::shared_ptr<Mesh>& out, LoadContext& ctx);
    static void copy(const std::shared_ptr<Mesh>& s, std::shared_ptr<Mesh>& d, const CloneMap&) { d = s; }
};

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

}  // namespace eng
