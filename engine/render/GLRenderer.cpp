/*
 * Draws a frame with OpenGL ES: cameras with a target texture first, then the window's cameras by
 * depth, then the queued UI. drawCamera takes one view through clearing, sky, opaque meshes,
 * transparent meshes and effects, where later steps test against the depth the opaque ones left.
 * Meshes and textures carry their own GL names, version and context serial, so upload and
 * bindTexture send data only when something changed. Passes share GL state, so settings such as
 * the depth mask are put back when a pass ends. drawFrame does nothing until init has succeeded.
 */
#include "engine/render/GLRenderer.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Draw2D.h"
#include "engine/render/GpuGarbage.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshBatcher.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"

namespace eng {

namespace {

// Per-instance attributes, laid out as MeshInstance.
constexpr GLuint kInstanceModel = 3, kInstanceNormal = 7, kInstanceColor = 10, kInstanceTexST = 11;

Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

// A round dot with a soft edge: what particles look like without a texture.
std::shared_ptr<Texture> makeSoftDot() {
    const int n = 32;
    std::vector<uint8_t> px(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            // Samples at texel centres, so the dot is symmetric: x = 0 gives -0.96875 and x = 31
            // gives 0.96875.
            float dx = (float(x) + 0.5f) / n * 2 - 1, dy = (float(y) + 0.5f) / n * 2 - 1;
            // Falls from 1 at the centre to 0 at radius 1; the corners lie beyond that and are
            // clamped to 0.
            float a = math::clamp01(1 - std::sqrt(dx * dx + dy * dy));
            uint8_t* p = &px[(size_t(y) * n + size_t(x)) * 4];
            // White even where alpha is 0, so filtering brings in no dark fringe and the tint
            // alone sets the colour.
            p[0] = p[1] = p[2] = 255;
            // Smoothing flattens the slope at the centre and the rim. A value of 0.5 stays 0.5,
            // which gives 127.5 and rounds to 128.
            p[3] = uint8_t(std::lround(math::smoothStep(0, 1, a) * 255));
        }
    return std::make_shared<Texture>(n, n, std::move(px));
}

}  // namespace

GLRenderer::GLRenderer() = default;
// Makes GL calls if init succeeded, so the context must still be current when the renderer is
// destroyed.
GLRenderer::~GLRenderer() { shutdown(); }

bool GLRenderer::init() {
    // Names meshes and textures got from an earlier, closed context mean nothing in this one.
    context_ = GpuGarbage::beginContext();
    skyCache_.forget();
    // The kept sky is copied onto the window, which GL refuses where the
    // window's framebuffer is multisampled (a driver may force that): there
    // the sky is drawn every frame.
    GLint sampleBuffers = 0;
    glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
    keepSky_ = sampleBuffers == 0;
    // The rest of the world's variants are built when a scene first needs them.
    if (!shaders_.lit(WorldShaders::litKey(false, false, false, 0)) || !shaders_.effect(0) ||
        !shaders_.sky(WorldShaders::kSkyDay) || !ui_.build())
        return false;
    glGenBuffers(1, &instanceVbo_);

    glGenVertexArrays(1, &effectVao_);
    glGenBuffers(1, &effectVbo_);
    // A vertex array records the buffer bound at each glVertexAttribPointer call. The buffer must
    // therefore be bound before the pointers are set, and drawing later needs only this array
    // bound and the buffer refilled under the same name.
    glBindVertexArray(effectVao_);
    glBindBuffer(GL_ARRAY_BUFFER, effectVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), (void*)offsetof(EffectVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), (void*)offsetof(EffectVertex, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(EffectVertex), (void*)offsetof(EffectVertex, color));

    glGenVertexArrays(1, &uiVao_);
    glGenBuffers(1, &uiVbo_);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), (void*)offsetof(Vertex2D, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), (void*)offsetof(Vertex2D, uv));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex2D), (void*)offsetof(Vertex2D, color));

    // Enables no attributes: drawSky draws three vertices without feeding them any data. ES 3.0
    // still wants its own array object here, so that no other layout is in use.
    glGenVertexArrays(1, &skyVao_);
    glBindVertexArray(0);

    white_ = Texture::solid(255, 255, 255);
    softDot_ = makeSoftDot();
    // One query is enough to learn of trouble, since GL holds an error flag until it is read. The
    // result gates drawFrame and shutdown.
    ready_ = glGetError() == GL_NO_ERROR;
    if (!ready_) Debug::logError("Renderer: GL error while setting up");
    return ready_;
}

// Does nothing on a second call, because ready_ is cleared at the end. Garbage is collected last,
// so that names queued during the releases above are deleted while the context is still there.
void GLRenderer::shutdown() {
    if (!ready_) return;
    skyCache_.release();
    shaders_.release();
    ui_.release();
    GLuint vaos[3] = {effectVao_, uiVao_, skyVao_};
    glDeleteVertexArrays(3, vaos);
    GLuint bufs[3] = {effectVbo_, uiVbo_, instanceVbo_};
    glDeleteBuffers(3, bufs);
    white_.reset();
    softDot_.reset();
    releaseTargets(true);
    collectGarbage();
    ready_ = false;
}

// Deletes the queued GL names at a point where the context is current: at the start of a frame and
// in shutdown.
void GLRenderer::collectGarbage() {
    GpuGarbage::Names g = GpuGarbage::take();
    if (!g.textures.empty()) glDeleteTextures(GLsizei(g.textures.size()), g.textures.data());
    if (!g.buffers.empty()) glDeleteBuffers(GLsizei(g.buffers.size()), g.buffers.data());
    if (!g.vertexArrays.empty()) glDeleteVertexArrays(GLsizei(g.vertexArrays.size()), g.vertexArrays.data());
}

// Brings the mesh's buffers up to date and returns whether it can be drawn. Callers must check the
// result before using glVao, which may still be 0. On a fresh upload it leaves no vertex array
// bound and GL_ARRAY_BUFFER on the mesh's own buffer.
bool GLRenderer::upload(Mesh& m) {
    // Names from another context are dropped without deleting them, as the same numbers could
    // belong to other objects here.
    if (m.glContext != context_) {
        m.glVao = m.glVbo = m.glIbo = 0;
        m.glContext = context_;
    }
    // A version that was rejected earlier has an index count of 0, so it is refused here again
    // without another scan.
    if (m.glVao && m.glVersion == m.version()) return m.glIndexCount > 0;
    m.glVersion = m.version();
    // Cleared before the check, so a mesh that turns bad is not drawn from the buffers of its last
    // good version.
    m.glIndexCount = 0;
    const size_t n = m.vertices.size();
    // Needs whole triangles and indices inside the vertex array: with 4 vertices, 0 to 3 pass and
    // 4 fails. Without this the GPU would read past the buffer.
    bool indicesOk = !m.indices.empty() && m.indices.size() % 3 == 0 &&
                     std::all_of(m.indices.begin(), m.indices.end(), [n](uint32_t i) { return i < n; });
    if (!indicesOk) {
        // The flag belongs to the renderer and not to the mesh, so only the first bad mesh is
        // named in the log.
        if (!warnedBadMesh_) Debug::logWarning("Renderer: mesh '" + m.name + "' has bad indices; not drawn");
        warnedBadMesh_ = true;
        return false;
    }
    struct V {
        Vec3 p, n;
        Vec2 uv;
    };
    std::vector<V> verts(n);
    // Normals and uvs may be shorter than the vertices; the rest get an up normal and a zero uv.
    for (size_t i = 0; i < n; ++i)
        verts[i] = {m.vertices[i], i < m.normals.size() ? m.normals[i] : Vec3(0, 1, 0),
                    i < m.uvs.size() ? m.uvs[i] : Vec2(0)};
    if (!m.glVao) {
        glGenVertexArrays(1, &m.glVao);
        glGenBuffers(1, &m.glVbo);
        glGenBuffers(1, &m.glIbo);
    }
    glBindVertexArray(m.glVao);
    glBindBuffer(GL_ARRAY_BUFFER, m.glVbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(V)), verts.data(), GL_STATIC_DRAW);
    // The index buffer binding is stored in the vertex array, so it has to happen while glVao is
    // bound; drawMeshes then binds only the array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.glIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(m.indices.size() * sizeof(uint32_t)), m.indices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(V), (void*)offsetof(V, p));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(V), (void*)offsetof(V, n));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(V), (void*)offsetof(V, uv));
    // The instance attributes' buffer and offsets are given per batch.
    for (GLuint a = kInstanceModel; a <= kInstanceTexST; ++a) {
        glEnableVertexAttribArray(a);
        // Divisor 1 steps these attributes once per instance instead of once per vertex. Slots 3
        // to 6 hold the model matrix, 7 to 9 the normal matrix, 10 the colour and 11 the texture
        // scale and offset.
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    m.glIndexCount = unsigned(m.indices.size());
    return true;
}

// Binds the texture, or the white one for null, and first sends pixels and sampling settings that
// are out of date. drawToTexture also calls it just to have the texture's storage created.
void GLRenderer::bindTexture(Texture* t, int unit) {
    if (!t) t = white_.get();
    if (t->glContext != context_) {
        t->glName = 0;
        t->glVersion = 0;
        // The settings below pack into 0 to 3, so -1 matches none of them and forces them to be
        // set.
        t->glParams = -1;
        t->glContext = context_;
    }
    if (!t->glName) glGenTextures(1, &t->glName);
    const bool stale = t->glVersion != t->version();
    // Bit 0 is linear filtering and bit 1 is repeat, so a linear, repeating texture gives 3.
    const int params = (t->linear ? 1 : 0) | (t->repeat ? 2 : 0);
    // boundTexture_ follows unit 0 alone, so other units are bound each time. A stale texture must
    // go on even if it is bound, to get its new pixels.
    if (unit == 0 && boundTexture_ == t->glName && !stale && t->glParams == params) return;
    glActiveTexture(GLenum(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, t->glName);
    if (unit == 0) boundTexture_ = t->glName;
    if (stale) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t->pixels().data());
        t->glVersion = t->version();
    }
    if (t->glParams == params) return;
    t->glParams = params;
    // Only level 0 is uploaded, so the minifying filter must not use mipmaps. GL's default does,
    // and would leave the texture incomplete.
    GLint filter = t->linear ? GL_LINEAR : GL_NEAREST;
    GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

void GLRenderer::drawFrame(int width, int height) {
    if (!ready_) return;
    collectGarbage();
    releaseTargets(false);
    // Names may have been deleted and reused since the last frame.
    boundTexture_ = 0;
    std::vector<Camera*> cams = Camera::allCameras();
    // The sort is stable, so cameras of equal depth keep their order in the list from frame to
    // frame.
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // Pictures first, so the UI shows this frame's.
    drawnByGl_.clear();
    for (Camera* c : cams)
        if (c->drawsToTexture()) {
            drawToTexture(*c);
            drawnByGl_.push_back(c->targetTexture().get());
        }
    // Must come after the texture cameras, whose targets it is given, and before the window's
    // cameras, because drawOccluders reads its result.
    trimmer_.build(Draw2D::batches(), drawnByGl_);

    // Texture cameras have changed the viewport. glClear also obeys the scissor and the depth
    // mask, so both are reset before clearing.
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    for (Camera* c : cams)
        if (!c->drawsToTexture()) drawCamera(*c, width, height, true);
    draw2D(width, height);
    glBindVertexArray(0);
}

void GLRenderer::drawToTexture(Camera& cam) {
    std::shared_ptr<Texture> tex = cam.targetTexture();
    RenderTarget& rt = targets_[tex.get()];
    // The map is keyed by address, and a new texture may be allocated where a dead one lay. The
    // weak pointer tells them apart, so a framebuffer is not reused for the wrong texture.
    if (rt.texture.lock() != tex || rt.context != context_) {
        // Framebuffer names are deleted only in the context that made them; elsewhere they are
        // just forgotten.
        if (rt.context == context_ && rt.framebuffer) {
            glDeleteFramebuffers(1, &rt.framebuffer);
            glDeleteRenderbuffers(1, &rt.depth);
        }
        rt = RenderTarget{tex, 0, 0, context_};
    }
    if (!rt.framebuffer) {
        bindTexture(tex.get(), 0);  // gives the texture its storage
        glGenFramebuffers(1, &rt.framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, rt.framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, tex->glName, 0);
        glGenRenderbuffers(1, &rt.depth);
        glBindRenderbuffer(GL_RENDERBUFFER, rt.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, tex->width(), tex->height());
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, rt.depth);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, rt.framebuffer);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        glViewport(0, 0, tex->width(), tex->height());
        drawCamera(cam, tex->width(), tex->height(), false);
    } else if (!warnedTarget_) {
        warnedTarget_ = true;
        Debug::logWarning("Renderer: camera '" + cam.gameObject().name() + "' cannot draw into its texture");
    }
    // Back to the window on both paths, as the next camera or the UI would otherwise draw into
    // this texture.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Drops the targets whose texture has died, or every one of them at shutdown. The map holds
// textures weakly, so it does not keep them alive.
void GLRenderer::releaseTargets(bool all) {
    for (auto it = targets_.begin(); it != targets_.end();) {
        RenderTarget& rt = it->second;
        if (!all && !rt.texture.expired()) {
            ++it;
            continue;
        }
        if (rt.context == context_ && rt.framebuffer) {
            glDeleteFramebuffers(1, &rt.framebuffer);
            glDeleteRenderbuffers(1, &rt.depth);
        }
        // erase returns the next entry, so the loop advances here and not in its header.
        it = targets_.erase(it);
    }
}

void GLRenderer::drawCamera(Camera& cam, int width, int height, bool onScreen) {
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    // The sky is drawn where depth still holds the cleared far value, so equal depth has to pass;
    // GL's default test would reject it.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    switch (cam.clearFlags) {
        // Colour is left alone because the sky will cover whatever the meshes do not.
        case CameraClearFlags::Skybox: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::SolidColor:
            glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        // Keeps the picture of the cameras before it, so this one is drawn on top of them.
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }
    // What the sky does this frame: a still camera's kept sky is laid down
    // first, as the picture's background, and the world drawn over it; else
    // the sky comes after the opaque meshes, on the pixels they left.
    SkyCache::Step sky;
    const bool skybox = cam.clearFlags == CameraClearFlags::Skybox;
    const SkyCache::Look look = skybox ? SkyCache::lookOf(RenderSettings::current(), Light::sun()) : SkyCache::Look{};
    const Mat4 invViewProj = skybox ? glm::inverse(cam.viewProjectionMatrix()) : Mat4(1);
    // Only the window's cameras use the cache. The view, position, size and look are handed over
    // together, as a change in any of them alters the sky's pixels.
    if (skybox && onScreen && keepSky_)
        sky = skyCache_.advance({&cam, invViewProj, cam.transform().position(), width, height, look});
    // When the copy is made, the drawSky call below is skipped. The copy has to precede the
    // meshes, since it overwrites the whole picture without a depth test.
    const bool skyLaid = sky.copy && copyKeptSky(width, height);
    // What opaque UI will cover is never shaded.
    if (onScreen) drawOccluders(width, height);
    // Opaque meshes write the depth that hides the sky, transparent meshes and effects behind
    // them. Those come later because they blend over what is already in the picture.
    drawMeshes(cam, false);
    if (skybox && !skyLaid) drawSky(cam, look, invViewProj, sky, width, height);
    drawMeshes(cam, true);
    drawEffects(cam);
}

bool GLRenderer::copyKeptSky(int width, int height) {
    // The cache holds the sky upside down: copied with its rows reversed.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, skyCache_.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Source rows run from height down to 0, so in a window 600 high the kept row 599 lands on row
    // 0. Both sizes are equal, so nearest filtering copies pixel for pixel.
    glBlitFramebuffer(0, height, width, 0, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

void GLRenderer::drawSky(Camera& cam, const SkyCache::Look& look, const Mat4& invViewProj, SkyCache::Step step,
                         int width, int height) {
    ShaderProgram* sky = shaders_.sky(look.key);
    if (!sky) {
        glDepthMask(GL_TRUE);
        return;
    }
    // The sky only tests depth. Were it to write, it could affect what is drawn after it.
    glDepthMask(GL_FALSE);
    glBindVertexArray(skyVao_);
    sky->use();
    sky->set("uFlipY", 1.0f);
    sky->set("uInvViewProj", invViewProj);
    sky->set("uCameraPos", cam.transform().position());
    sky->set("uTop", look.top);
    sky->set("uBottom", look.bottom);
    sky->set("uSunDir", look.sunDir);
    sky->set("uSunColor", look.sunColor);
    sky->set("uMoonDir", look.moonDir);
    sky->set("uNight", look.night);
    sky->set("uClouds", look.clouds);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // The same pixels, all of this band, into the cache (no depth there),
    // upside down: copied back with its rows reversed, software GL moves the
    // rows as they lie in memory, without shading a pixel.
    if (step.fillBand >= 0 && skyCache_.bindForFill(step.fillBand, context_)) {
        glDisable(GL_DEPTH_TEST);
        sky->set("uFlipY", -1.0f);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        // The window is the right framebuffer to return to, as drawCamera asks the cache for a
        // step only when drawing on screen. Scissor, viewport and depth test are put back for the
        // transparent meshes that follow.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDisable(GL_SCISSOR_TEST);
        glViewport(0, 0, width, height);
        glEnable(GL_DEPTH_TEST);
    }
    glDepthMask(GL_TRUE);
}

void GLRenderer::applyFog(ShaderProgram& p, const Vec3& camPos) {
    const RenderSettings& rs = RenderSettings::current();
    p.set("uFogParams", Vec3(rs.fogStartDistance, rs.fogEndDistance, rs.fogDensity));
    p.set("uFogColor", rgb(rs.fogColor));
    p.set("uCameraPos", camPos);
}

// Draws one pass, opaque or transparent, from the batches the batcher collects for this camera.
// All instances are uploaded at once, and each batch then points its attributes at its own range.
void GLRenderer::drawMeshes(Camera& cam, bool transparent) {
    batcher_.collect(cam, transparent);
    const std::vector<MeshBatch>& batches = batcher_.batches();
    if (batches.empty()) return;
    const std::vector<MeshInstance>& instances = batcher_.instances();
    const RenderSettings& rs = RenderSettings::current();
    if (transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent meshes still test against opaque depth but do not write it, so they cannot
        // hide one another.
        glDepthMask(GL_FALSE);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(MeshInstance)), instances.data(),
                 GL_STREAM_DRAW);
    const int fog = WorldShaders::fogMode(rs);
    const bool trilight = rs.ambientMode == AmbientMode::Trilight;
    // Per-pass uniforms of each variant, set once when the pass first uses it.
    uint64_t prepared = 0;
    // No key is -1, so the first batch always puts a program in use.
    int current = -1;
    FrontWinding front = FrontWinding::Any;
    for (const MeshBatch& b : batches) {
        if (!upload(*b.mesh)) continue;
        const int key = WorldShaders::litKey(b.texture, b.unlit, trilight, b.fogless ? 0 : fog, b.mesh->flatFaces());
        WorldShaders::Lit* v = shaders_.lit(key);
        if (!v) continue;
        if (key != current) {
            v->program.use();
            current = key;
        }
        // Uniforms stay with their program, so coming back to a variant in the same pass needs no
        // second setup. Key 5 sets bit 5, value 32; keys must stay below 64 to fit the mask.
        if (!(prepared & (uint64_t(1) << key))) {
            prepareLit(*v, cam);
            prepared |= uint64_t(1) << key;
        }
        if (b.texture) bindTexture(b.texture, 0);
        // Any means both sides are drawn, with culling off. Culling is switched on only when
        // leaving that state; between the two windings only the front face changes.
        if (b.front != front) {
            if (b.front == FrontWinding::Any) glDisable(GL_CULL_FACE);
            else {
                if (front == FrontWinding::Any) glEnable(GL_CULL_FACE);
                glFrontFace(b.front == FrontWinding::CounterClockwise ? GL_CCW : GL_CW);
            }
            front = b.front;
        }
        glBindVertexArray(b.mesh->glVao);
        // upload may have left the mesh's vertex buffer bound, and the pointers below take
        // whichever buffer is bound now.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        // ES 3.0 cannot start drawing at a given instance, so the batch's first instance is
        // reached by shifting the offsets: first = 10 starts ten MeshInstance sizes in.
        const size_t base = b.first * sizeof(MeshInstance);
        // A matrix attribute takes one slot per column. Column 2 of the model goes to slot 5, two
        // Vec4 further on.
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(kInstanceModel + c, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                  (void*)(base + offsetof(MeshInstance, model) + c * sizeof(Vec4)));
        for (GLuint c = 0; c < 3; ++c)
            glVertexAttribPointer(kInstanceNormal + c, 3, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                                  (void*)(base + offsetof(MeshInstance, normalMatrix) + c * sizeof(Vec3)));
        glVertexAttribPointer(kInstanceColor, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              (void*)(base + offsetof(MeshInstance, color)));
        glVertexAttribPointer(kInstanceTexST, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance),
                              (void*)(base + offsetof(MeshInstance, textureScaleOffset)));
        glDrawElementsInstanced(GL_TRIANGLES, GLsizei(b.mesh->glIndexCount), GL_UNSIGNED_INT, nullptr,
                                GLsizei(b.count));
    }
    // drawEffects does not set culling itself and relies on it being off, so that ribbons and
    // quads show whichever way they wind.
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Fills the uniforms that stay the same for a whole pass. The program must already be in use,
// which drawMeshes sees to.
void GLRenderer::prepareLit(WorldShaders::Lit& v, Camera& cam) {
    const RenderSettings& rs = RenderSettings::current();
    ShaderProgram& p = v.program;
    p.set(v.viewProj, cam.viewProjectionMatrix());
    p.set(v.tex, 0);
    Light* sun = Light::sun();
    // Without a sun the light is black, so the downward direction only serves as a valid vector.
    p.set(v.lightDir, sun ? sun->direction() : Vec3(0, -1, 0));
    p.set(v.lightColor, sun ? rgb(sun->color) * sun->intensity : Vec3(0));
    p.set(v.ambient, rgb(rs.ambientLight));
    p.set(v.ambientSky, rgb(rs.ambientSkyColor));
    p.set(v.ambientEquator, rgb(rs.ambientEquatorColor));
    p.set(v.ambientGround, rgb(rs.ambientGroundColor));
    p.set(v.fogParams, Vec3(rs.fogStartDistance, rs.fogEndDistance, rs.fogDensity));
    p.set(v.fogColor, rgb(rs.fogColor));
    p.set(v.cameraPos, cam.transform().position());
}

void GLRenderer::drawEffects(Camera& cam) {
    const Vec3 camPos = cam.transform().position();
    // All particles share the camera's axes, so their quads lie parallel to the picture; trails
    // and lines turn towards the camera's position instead.
    const Vec3 right = cam.transform().right(), up = cam.transform().up();
    const Mat4 vp = cam.viewProjectionMatrix();
    const float now = Time::time();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    ShaderProgram* effect = shaders_.effect(WorldShaders::fogMode(RenderSettings::current()));
    if (!effect) return;
    glDepthMask(GL_FALSE);
    effect->use();
    effect->set("uViewProj", vp);
    effect->set("uTex", 0);
    applyFog(*effect, camPos);
    for (ParticleSystem* ps : ParticleSystem::all()) {
        if (ps->particles().empty() || !ps->drawnInWorld || !cam.drawsLayer(ps->gameObject().layer())) continue;
        effectScratch_.clear();
        EffectGeometry::particles(*ps, right, up, effectScratch_);
        // Particles without a texture get the soft dot, while trails and lines below pass null and
        // so get plain white.
        Texture* tex = ps->material && ps->material->mainTexture ? ps->material->mainTexture.get() : softDot_.get();
        drawEffectBatch(effectScratch_, tex, vp);
    }
    for (Renderer* r : Renderer::all()) {
        if (!cam.drawsLayer(r->gameObject().layer())) continue;
        effectScratch_.clear();
        // Other kinds of renderer are skipped here; the vertices are rebuilt for every camera
        // because they depend on its position.
        if (auto* t = dynamic_cast<TrailRenderer*>(r)) EffectGeometry::trail(*t, now, camPos, effectScratch_);
        else if (auto* l = dynamic_cast<LineRenderer*>(r)) EffectGeometry::line(*l, camPos, effectScratch_);
        else continue;
        drawEffectBatch(effectScratch_, r->sharedMaterial ? r->sharedMaterial->mainTexture.get() : nullptr, vp);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GLRenderer::drawEffectBatch(const std::vector<EffectVertex>& v, Texture* tex, const Mat4&) {
    // A ribbon of fewer than two points arrives here empty.
    if (v.empty()) return;
    bindTexture(tex, 0);
    glBindVertexArray(effectVao_);
    glBindBuffer(GL_ARRAY_BUFFER, effectVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(EffectVertex)), v.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(v.size()));
}

// Writes the opaque UI's shape into depth alone, with colour masked off. It relies on drawCamera
// having enabled the depth test, without which GL writes no depth, and on the clear coming before
// it.
void GLRenderer::drawOccluders(int width, int height) {
    const std::vector<Vertex2D>& occ = trimmer_.occluders();
    if (occ.empty()) return;
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    // Writes whatever depth is there already, which matters for a camera that did not clear it.
    glDepthFunc(GL_ALWAYS);
    ui_.begin(Vec2(float(width), float(height)), -1.0f);  // the near plane: nothing of the world passes
    ui_.use(Draw2DTrimmer::Pass::ColourOpaque);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(occ.size() * sizeof(Vertex2D)), occ.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(occ.size()));
    glBindVertexArray(0);
    glDepthFunc(GL_LEQUAL);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
}

void GLRenderer::draw2D(int width, int height) {
    const auto& batches = Draw2D::batches();
    // All batches in one upload (trimmed to what shows); each run draws its
    // range with its batch's texture and scissor and its own pass.
    const std::vector<Vertex2D>& verts = trimmer_.drawVertices();
    const std::vector<Draw2DTrimmer::Draw>& draws = trimmer_.draws();
    // The draws index the batch list, so nothing is drawn if the trimmed ranges do not match it in
    // number.
    if (batches.empty() || verts.empty() || trimmer_.ranges().size() != batches.size()) return;
    // The UI has no depth: later draws cover earlier ones, so the order of the draws must be kept.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    ui_.begin(Vec2(float(width), float(height)), 0.0f);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(Vertex2D)), verts.data(), GL_STREAM_DRAW);
    // Neither this nor the -1 below can match a real value, so the first draw sets both scissor
    // and blending.
    size_t scissorOf = SIZE_MAX;
    int blending = -1;
    for (const Draw2DTrimmer::Draw& d : draws) {
        const DrawBatch2D& b = batches[d.batch];
        if (d.batch != scissorOf) {
            scissorOf = d.batch;
            if (b.scissor) {
                glEnable(GL_SCISSOR_TEST);
                // The origin is rounded down and the size up: x = 10.4 and width 20.2 become 10
                // and 21. Negative sizes become 0, because glScissor rejects them.
                glScissor(GLint(std::floor(b.scissorRect.x)), GLint(std::floor(b.scissorRect.y)),
                          GLsizei(std::max(0.0f, std::ceil(b.scissorRect.z))),
                          GLsizei(std::max(0.0f, std::ceil(b.scissorRect.w))));
            } else {
                glDisable(GL_SCISSOR_TEST);
            }
        }
        using P = Draw2DTrimmer::Pass;
        const int blend = d.pass == P::ColourOpaque || d.pass == P::TextureOpaque ? 0 : 1;
        if (blend != blending) {
            if (blend) glEnable(GL_BLEND);
            else glDisable(GL_BLEND);
            blending = blend;
        }
        ui_.use(d.pass);
        // Colour passes leave the bound texture alone, so a textured draw after them may not need
        // to bind again.
        if (d.pass != P::Colour && d.pass != P::ColourOpaque) bindTexture(b.texture.get(), 0);
        glDrawArrays(GL_TRIANGLES, GLsizei(d.first), GLsizei(d.count));
    }
    // The scissor must not outlive the UI, since it would also clip clears and world drawing.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace eng
