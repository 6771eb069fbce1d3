#pragma once
// Draws a mesh with a material, lit by the scene's light:
//   { "type": "MeshRenderer", "mesh": "box", "material": { "color": [1, 0, 0] } }
// Without its own "mesh" it draws the MeshFilter's mesh of its object.
#include <memory>

#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace eng {

class MeshRenderer : public Renderer {
public:
    std::shared_ptr<Mesh> mesh;

    // The mesh drawn: the own one, else the MeshFilter's; nullptr when none.
    Mesh* drawnMesh() const;
    // World-space box around the drawn mesh (empty at the object's position without one).
    Bounds worldBounds() const;
};

// The character bodies: drawn like a mesh renderer (no skinning; bones are objects).
class SkinnedMeshRenderer : public MeshRenderer {};

}  // namespace eng
