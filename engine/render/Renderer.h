#pragma once
// Base of everything drawn in the 3D scene (meshes, trails, lines). Holds
// the material and the per-renderer property block. Enabled renderers on
// active objects are listed for the renderer in the order they were enabled.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/MaterialPropertyBlock.h"

namespace eng {

class Renderer : public Component {
public:
    ~Renderer() override;

    std::shared_ptr<Material> sharedMaterial;

    // This renderer's own material: copied from the shared one the first
    // time it is asked for, so changes touch no other renderer.
    Material& material();
    // Replaces the material (shared again until material() is called).
    void setSharedMaterial(std::shared_ptr<Material> m);
    bool hasOwnMaterial() const { return ownsMaterial_; }

    void setPropertyBlock(const MaterialPropertyBlock& block) { block_ = block; }
    void getPropertyBlock(MaterialPropertyBlock& out) const { out = block_; }
    const MaterialPropertyBlock& propertyBlock() const { return block_; }

    // What the renderer draws with: the block's "_Color" over the material's
    // colour, and the texture's scale/offset ("_MainTex_ST" in the block wins).
    Color drawColor() const;
    Vec4 textureScaleOffset() const;

    void onEnable() override;
    void onDisable() override;

    static const std::vector<Renderer*>& all();

private:
    bool ownsMaterial_ = false;
    MaterialPropertyBlock block_;
};

}  // namespace eng
