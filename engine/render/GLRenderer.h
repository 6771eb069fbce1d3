#pragma once
// Draws the world with OpenGL ES 3.0 into the current context: for each
// enabled camera in depth order the clear colour, opaque lit meshes (one
// directional light, ambient, fog) in instanced batches, the sky where they
// left the far plane (a still camera's kept sky is copied in before them
// instead), transparent meshes back to front, then particles,
// trails and lines; finally the UI's Draw2D queue on top, uploaded at once.
// Where the UI is opaque the world is masked out in the depth buffer first.
// Only the window creates one; headless runs make no GL calls.
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Draw2D.h"
#include "engine/render/Draw2DTrimmer.h"
#include "engine/render/EffectGeometry.h"
#include "engine/render/MeshBatcher.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/SkyCache.h"
#include "engine/render/UiPrograms.h"
#include "engine/render/WorldShaders.h"

namespace eng {

class Camera;
class Mesh;
class Texture;

class GLRenderer {
public:
    GLRenderer();
    ~GLRenderer();
    // Builds shaders and buffers; false with a log line.
    bool init();
    void shutdown();
    // The whole frame into a surface of this many pixels.
    void drawFrame(int width, int height);

private:
    void prepareLit(WorldShaders::Lit& variant, Camera& cam);
    void drawCamera(Camera& cam, int width, int height, bool onScreen);
    void drawOccluders(int width, int height);
    void drawToTexture(Camera& cam);
    void releaseTargets(bool all);
    void drawSky(Camera& cam, const SkyCache::Look& look, const Mat4& invViewProj, SkyCache::Step step, int width,
                 int height);
    bool copyKeptSky(int width, int height);
    void drawMeshes(Camera& cam, bool transparent);
    void drawEffects(Camera& cam);
    void drawEffectBatch(const std::vector<EffectVertex>& verts, Texture* texture, const Mat4& viewProjection);
    void draw2D(int width, int height);
    void applyFog(ShaderProgram& program, const Vec3& cameraPosition);
    bool upload(Mesh& mesh);
    void bindTexture(Texture* texture, int unit);
    void collectGarbage();

    WorldShaders shaders_;
    SkyCache skyCache_;
    UiPrograms ui_;
    unsigned effectVao_ = 0, effectVbo_ = 0, uiVao_ = 0, uiVbo_ = 0, skyVao_ = 0, instanceVbo_ = 0;
    unsigned boundTexture_ = 0;  // on unit 0, to skip binding it again
    MeshBatcher batcher_;
    Draw2DTrimmer trimmer_;
    std::vector<const Texture*> drawnByGl_;
    std::shared_ptr<Texture> white_, softDot_;
    std::vector<EffectVertex> effectScratch_;
    // Framebuffers of the cameras that draw into textures, by texture.
    struct RenderTarget {
        std::weak_ptr<Texture> texture;
        unsigned framebuffer = 0, depth = 0;
        uint64_t context = 0;
    };
    std::unordered_map<const Texture*, RenderTarget> targets_;
    bool warnedTarget_ = false;
    uint64_t context_ = 0;  // serial of the context this renderer set up
    bool ready_ = false;
    bool keepSky_ = true;  // the window takes a copied sky
    bool warnedBadMesh_ = false;
};

}  // namespace eng
