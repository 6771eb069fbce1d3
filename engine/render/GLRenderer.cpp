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

// Fog shared by the lit and the effect shaders. uFogMode: 0 none, 1 linear,
// 2 exponential, 3 exponential squared; uFogParams: start, end, density.
const char* kFogGlsl = R"(
uniform int uFogMode;
uniform vec3 uFogParams;
uniform vec3 uFogColor;
uniform vec3 uCameraPos;
vec3 applyFog(vec3 color, vec3 worldPos) {
    if (uFogMode == 0) return color;
    float d = distance(worldPos, uCameraPos);
    float keep;
    if (uFogMode == 1) keep = clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-3), 0.0, 1.0);
    else if (uFogMode == 2) keep = exp(-uFogParams.z * d);
    else keep = exp(-(uFogParams.z * d) * (uFogParams.z * d));
    return mix(uFogColor, color, keep);
}
)";

// The lit shader comes in variants (TEXTURED, FOG) so that each leaves out
// the inputs it does not need: under software GL every interpolated value
// costs set-up time per triangle. The model matrix, normal matrix, colour
// and texture scale/offset come per instance.
const char* kLitVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in mat3 iNormalMatrix;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iTexST;
uniform mat4 uViewProj;
#if FOG
out vec3 vWorld;
#endif
out vec3 vNormal;
#if TEXTURED
out vec2 vUv;
#endif
flat out vec4 vColor;
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
#if FOG
    vWorld = w.xyz;
#endif
    vNormal = iNormalMatrix * aNormal;
#if TEXTURED
    vUv = aUv * iTexST.xy + iTexST.zw;
#endif
    vColor = iColor;
    gl_Position = uViewProj * w;
}
)";

const char* kLitFsHead = R"(
precision highp float;
#if FOG
in vec3 vWorld;
#endif
in vec3 vNormal;
#if TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
flat in vec4 vColor;
uniform int uUnlit;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform int uTrilight;
uniform vec3 uAmbient;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
out vec4 fragColor;
)";

const char* kLitFsBody = R"(
void main() {
#if TEXTURED
    vec4 base = vColor * texture(uTex, vUv);
#else
    vec4 base = vColor;
#endif
    vec3 color = base.rgb;
    if (uUnlit == 0) {
        vec3 n = normalize(vNormal);
        vec3 ambient = uAmbient;
        if (uTrilight == 1) {
            ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
        }
        float diffuse = max(dot(n, -uLightDir), 0.0);
        color = base.rgb * (ambient + uLightColor * diffuse);
    }
#if FOG
    fragColor = vec4(applyFog(color, vWorld), base.a);
#else
    fragColor = vec4(color, base.a);
#endif
}
)";

// Per-instance attributes, laid out as MeshInstance.
constexpr GLuint kInstanceModel = 3, kInstanceNormal = 7, kInstanceColor = 10, kInstanceTexST = 11;

const char* kEffectVs = R"(#version 300 es
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    vWorld = aPos;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* kEffectFsHead = R"(#version 300 es
precision highp float;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
)";

const char* kEffectFsBody = R"(
void main() {
    vec4 c = vColor * texture(uTex, vUv);
    fragColor = vec4(applyFog(c.rgb, vWorld), c.a);
}
)";

// One triangle over the screen; the direction of each pixel picks the sky
// colour. The far plane's point under a pixel is linear across the screen,
// so it is found at the corners and interpolated.
const char* kSkyVs = R"(#version 300 es
uniform mat4 uInvViewProj;
out vec4 vFar;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vFar = uInvViewProj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Day: the gradient, the sun where the directional light comes from and
// clouds on a plane high above. Night: stars, the moon and a few dark clouds.
// Clouds and stars hash the view direction, so a still camera shows a still sky.
const char* kSkyFs = R"(#version 300 es
precision highp float;
in vec4 vFar;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uBottom;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uMoonDir;
uniform float uNight;
uniform float uClouds;
out vec4 fragColor;
float hash(vec2 p) {
    p = fract(p * vec2(123.34, 456.21));
    p += dot(p, p + 45.32);
    return fract(p.x * p.y);
}
float noise(vec2 p) {
    vec2 i = floor(p), f = fract(p);
    vec2 u = f * f * (3.0 - 2.0 * f);
    return mix(mix(hash(i), hash(i + vec2(1.0, 0.0)), u.x), mix(hash(i + vec2(0.0, 1.0)), hash(i + vec2(1.0, 1.0)), u.x), u.y);
}
float fbm(vec2 p) {
    float v = 0.0, a = 0.5;
    for (int k = 0; k < 4; ++k) {
        v += a * noise(p);
        p = p * 2.03 + vec2(1.7, 9.2);
        a *= 0.5;
    }
    return v;
}
// Terms a setting zeroes (the sun by night, the stars and moon by day,
// clouds switched off) are skipped, not added as nothing.
void main() {
    vec3 dir = normalize(vFar.xyz / vFar.w - uCameraPos);
    float t = clamp(dir.y * 1.5 + 0.1, 0.0, 1.0);
    vec3 c = mix(uBottom, uTop, t);
    float up = smoothstep(0.0, 0.12, dir.y);
    float day = 1.0 - uNight;

    float s = max(dot(dir, uSunDir), 0.0);
    if (day > 0.0) c += uSunColor * day * (smoothstep(0.9990, 0.9994, s) * 2.0 + pow(s, 16.0) * 0.25);

    if (uNight > 0.0) {
        vec3 q = dir * 260.0;
        vec3 cell = floor(q);
        float h = hash(cell.xy + cell.z * 17.13);
        float star = step(0.992, h) * smoothstep(0.32, 0.05, length(fract(q) - 0.5));
        c += vec3(0.85, 0.88, 1.0) * star * uNight * up * (0.5 + 0.5 * fract(h * 91.0));

        float m = dot(dir, uMoonDir);
        c += vec3(0.95, 0.93, 0.82) * uNight * smoothstep(0.9991, 0.9994, m);
        c += vec3(0.25, 0.28, 0.38) * uNight * pow(max(m, 0.0), 90.0);
    }

    if (dir.y > 0.0 && uClouds > 0.0) {
        vec2 uv = dir.xz / (dir.y + 0.08) * 0.45;
        float n = fbm(uv + vec2(3.1, 7.7));
        float cover = smoothstep(0.48, 0.72, n) * up * uClouds;
        float lit = 0.82 + 0.18 * smoothstep(0.5, 0.9, n) + (day > 0.0 ? 0.3 * pow(s, 8.0) * day : 0.0);
        vec3 cloud = mix(vec3(0.98, 0.98, 1.0) * lit, uBottom * 0.7 + vec3(0.03), uNight);
        c = mix(c, cloud, cover * mix(0.9, 0.75, uNight));
    }
    fragColor = vec4(c, 1.0);
}
)";

Vec3 rgb(const Color& c) { return {c.r, c.g, c.b}; }

// A round dot with a soft edge: what particles look like without a texture.
std::shared_ptr<Texture> makeSoftDot() {
    const int n = 32;
    std::vector<uint8_t> px(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            float dx = (float(x) + 0.5f) / n * 2 - 1, dy = (float(y) + 0.5f) / n * 2 - 1;
            float a = math::clamp01(1 - std::sqrt(dx * dx + dy * dy));
            uint8_t* p = &px[(size_t(y) * n + size_t(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = uint8_t(std::lround(math::smoothStep(0, 1, a) * 255));
        }
    return std::make_shared<Texture>(n, n, std::move(px));
}

}  // namespace

GLRenderer::GLRenderer() = default;
GLRenderer::~GLRenderer() { shutdown(); }

bool GLRenderer::buildLit(LitVariant& v, bool textured, bool fog) {
    const std::string head = std::string("#version 300 es\n#define TEXTURED ") + (textured ? "1" : "0") +
                             "\n#define FOG " + (fog ? "1" : "0") + "\n";
    const std::string label = std::string("lit") + (textured ? " textured" : "") + (fog ? " fog" : "");
    if (!v.program.build(label, head + kLitVs, head + kLitFsHead + (fog ? kFogGlsl : "") + kLitFsBody)) return false;
    ShaderProgram& p = v.program;
    v.viewProj = p.uniform("uViewProj");
    v.tex = p.uniform("uTex");
    v.unlit = p.uniform("uUnlit");
    v.lightDir = p.uniform("uLightDir");
    v.lightColor = p.uniform("uLightColor");
    v.trilight = p.uniform("uTrilight");
    v.ambient = p.uniform("uAmbient");
    v.ambientSky = p.uniform("uAmbientSky");
    v.ambientEquator = p.uniform("uAmbientEquator");
    v.ambientGround = p.uniform("uAmbientGround");
    return true;
}

bool GLRenderer::init() {
    // Names meshes and textures got from an earlier, closed context mean nothing in this one.
    context_ = GpuGarbage::beginContext();
    std::string fog = kFogGlsl;
    for (int i = 0; i < 4; ++i)
        if (!buildLit(lit_[i], i & kLitTextured, i & kLitFog)) return false;
    if (!effect_.build("effect", kEffectVs, std::string(kEffectFsHead) + fog + kEffectFsBody) ||
        !sky_.build("sky", kSkyVs, kSkyFs) || !ui_.build())
        return false;
    glGenBuffers(1, &instanceVbo_);

    glGenVertexArrays(1, &effectVao_);
    glGenBuffers(1, &effectVbo_);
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

    glGenVertexArrays(1, &skyVao_);
    glBindVertexArray(0);

    white_ = Texture::solid(255, 255, 255);
    softDot_ = makeSoftDot();
    ready_ = glGetError() == GL_NO_ERROR;
    if (!ready_) Debug::logError("Renderer: GL error while setting up");
    return ready_;
}

void GLRenderer::shutdown() {
    if (!ready_) return;
    for (LitVariant& v : lit_) v.program.release();
    effect_.release();
    sky_.release();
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

void GLRenderer::collectGarbage() {
    GpuGarbage::Names g = GpuGarbage::take();
    if (!g.textures.empty()) glDeleteTextures(GLsizei(g.textures.size()), g.textures.data());
    if (!g.buffers.empty()) glDeleteBuffers(GLsizei(g.buffers.size()), g.buffers.data());
    if (!g.vertexArrays.empty()) glDeleteVertexArrays(GLsizei(g.vertexArrays.size()), g.vertexArrays.data());
}

bool GLRenderer::upload(Mesh& m) {
    if (m.glContext != context_) {
        m.glVao = m.glVbo = m.glIbo = 0;
        m.glContext = context_;
    }
    if (m.glVao && m.glVersion == m.version()) return m.glIndexCount > 0;
    m.glVersion = m.version();
    m.glIndexCount = 0;
    const size_t n = m.vertices.size();
    bool indicesOk = !m.indices.empty() && m.indices.size() % 3 == 0 &&
                     std::all_of(m.indices.begin(), m.indices.end(), [n](uint32_t i) { return i < n; });
    if (!indicesOk) {
        if (!warnedBadMesh_) Debug::logWarning("Renderer: mesh '" + m.name + "' has bad indices; not drawn");
        warnedBadMesh_ = true;
        return false;
    }
    struct V {
        Vec3 p, n;
        Vec2 uv;
    };
    std::vector<V> verts(n);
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
        glVertexAttribDivisor(a, 1);
    }
    glBindVertexArray(0);
    m.glIndexCount = unsigned(m.indices.size());
    return true;
}

void GLRenderer::bindTexture(Texture* t, int unit) {
    if (!t) t = white_.get();
    if (t->glContext != context_) {
        t->glName = 0;
        t->glVersion = 0;
        t->glParams = -1;
        t->glContext = context_;
    }
    if (!t->glName) glGenTextures(1, &t->glName);
    const bool stale = t->glVersion != t->version();
    const int params = (t->linear ? 1 : 0) | (t->repeat ? 2 : 0);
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
    std::stable_sort(cams.begin(), cams.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    // Pictures first, so the UI shows this frame's.
    drawnByGl_.clear();
    for (Camera* c : cams)
        if (c->drawsToTexture()) {
            drawToTexture(*c);
            drawnByGl_.push_back(c->targetTexture().get());
        }
    trimmer_.build(Draw2D::batches(), drawnByGl_);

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
    if (rt.texture.lock() != tex || rt.context != context_) {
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
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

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
        it = targets_.erase(it);
    }
}

void GLRenderer::drawCamera(Camera& cam, int width, int height, bool onScreen) {
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    switch (cam.clearFlags) {
        case CameraClearFlags::Skybox: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::SolidColor:
            glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, 1);
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
            break;
        case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
        case CameraClearFlags::Nothing: break;
    }
    // What opaque UI will cover is never shaded.
    if (onScreen) drawOccluders(width, height);
    drawMeshes(cam, false);
    // The sky lies on the far plane: drawn after the opaque meshes it shades
    // only the pixels they left uncovered.
    if (cam.clearFlags == CameraClearFlags::Skybox) drawSky(cam);
    drawMeshes(cam, true);
    drawEffects(cam);
}

void GLRenderer::drawSky(Camera& cam) {
    const RenderSettings& rs = RenderSettings::current();
    glDepthMask(GL_FALSE);
    sky_.use();
    sky_.set("uInvViewProj", glm::inverse(cam.viewProjectionMatrix()));
    sky_.set("uCameraPos", cam.transform().position());
    sky_.set("uTop", rgb(rs.skyTopColor));
    sky_.set("uBottom", rgb(rs.skyBottomColor));
    // A dark zenith is a night sky: stars and the moon instead of the sun.
    const float zenith = std::max({rs.skyTopColor.r, rs.skyTopColor.g, rs.skyTopColor.b});
    const float night = std::clamp((0.22f - zenith) / 0.08f, 0.0f, 1.0f);
    Light* sun = Light::sun();
    sky_.set("uSunDir", sun ? -sun->direction() : Vec3(0, 1, 0));
    sky_.set("uSunColor", sun ? rgb(sun->color) : Vec3(1));
    sky_.set("uMoonDir", math::safeNormalize(rs.moonDirection));
    sky_.set("uNight", night);
    sky_.set("uClouds", std::clamp(rs.skyClouds, 0.0f, 1.0f));
    glBindVertexArray(skyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glDepthMask(GL_TRUE);
}

void GLRenderer::applyFog(ShaderProgram& p, const Vec3& camPos) {
    const RenderSettings& rs = RenderSettings::current();
    p.set("uFogMode", rs.fog ? int(rs.fogMode) + 1 : 0);
    p.set("uFogParams", Vec3(rs.fogStartDistance, rs.fogEndDistance, rs.fogDensity));
    p.set("uFogColor", rgb(rs.fogColor));
    p.set("uCameraPos", camPos);
}

void GLRenderer::drawMeshes(Camera& cam, bool transparent) {
    batcher_.collect(cam, transparent);
    const std::vector<MeshBatch>& batches = batcher_.batches();
    if (batches.empty()) return;
    const std::vector<MeshInstance>& instances = batcher_.instances();
    const RenderSettings& rs = RenderSettings::current();
    if (transparent) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    }
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(MeshInstance)), instances.data(),
                 GL_STREAM_DRAW);
    const bool fog = rs.fog;
    // Per-pass uniforms of each variant, set once when the pass first uses it.
    bool prepared[4] = {false, false, false, false};
    int current = -1;
    int unlit[4] = {-1, -1, -1, -1};
    FrontWinding front = FrontWinding::Any;
    for (const MeshBatch& b : batches) {
        if (!upload(*b.mesh)) continue;
        const int vi = (b.texture ? kLitTextured : 0) | (fog ? kLitFog : 0);
        LitVariant& v = lit_[vi];
        if (vi != current) {
            v.program.use();
            current = vi;
        }
        if (!prepared[vi]) {
            prepareLit(v, cam, fog);
            prepared[vi] = true;
        }
        if (unlit[vi] != int(b.unlit)) {
            v.program.set(v.unlit, b.unlit ? 1 : 0);
            unlit[vi] = int(b.unlit);
        }
        if (b.texture) bindTexture(b.texture, 0);
        if (b.front != front) {
            if (b.front == FrontWinding::Any) glDisable(GL_CULL_FACE);
            else {
                if (front == FrontWinding::Any) glEnable(GL_CULL_FACE);
                glFrontFace(b.front == FrontWinding::CounterClockwise ? GL_CCW : GL_CW);
            }
            front = b.front;
        }
        glBindVertexArray(b.mesh->glVao);
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
        const size_t base = b.first * sizeof(MeshInstance);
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
    glDisable(GL_CULL_FACE);
    glFrontFace(GL_CCW);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GLRenderer::prepareLit(LitVariant& v, Camera& cam, bool fog) {
    const RenderSettings& rs = RenderSettings::current();
    ShaderProgram& p = v.program;
    p.set(v.viewProj, cam.viewProjectionMatrix());
    p.set(v.tex, 0);
    Light* sun = Light::sun();
    p.set(v.lightDir, sun ? sun->direction() : Vec3(0, -1, 0));
    p.set(v.lightColor, sun ? rgb(sun->color) * sun->intensity : Vec3(0));
    p.set(v.trilight, rs.ambientMode == AmbientMode::Trilight ? 1 : 0);
    p.set(v.ambient, rgb(rs.ambientLight));
    p.set(v.ambientSky, rgb(rs.ambientSkyColor));
    p.set(v.ambientEquator, rgb(rs.ambientEquatorColor));
    p.set(v.ambientGround, rgb(rs.ambientGroundColor));
    if (fog) applyFog(p, cam.transform().position());
}

void GLRenderer::drawEffects(Camera& cam) {
    const Vec3 camPos = cam.transform().position();
    const Vec3 right = cam.transform().right(), up = cam.transform().up();
    const Mat4 vp = cam.viewProjectionMatrix();
    const float now = Time::time();
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    effect_.use();
    effect_.set("uViewProj", vp);
    effect_.set("uTex", 0);
    applyFog(effect_, camPos);
    for (ParticleSystem* ps : ParticleSystem::all()) {
        if (ps->particles().empty() || !ps->drawnInWorld || !cam.drawsLayer(ps->gameObject().layer())) continue;
        effectScratch_.clear();
        EffectGeometry::particles(*ps, right, up, effectScratch_);
        Texture* tex = ps->material && ps->material->mainTexture ? ps->material->mainTexture.get() : softDot_.get();
        drawEffectBatch(effectScratch_, tex, vp);
    }
    for (Renderer* r : Renderer::all()) {
        if (!cam.drawsLayer(r->gameObject().layer())) continue;
        effectScratch_.clear();
        if (auto* t = dynamic_cast<TrailRenderer*>(r)) EffectGeometry::trail(*t, now, camPos, effectScratch_);
        else if (auto* l = dynamic_cast<LineRenderer*>(r)) EffectGeometry::line(*l, camPos, effectScratch_);
        else continue;
        drawEffectBatch(effectScratch_, r->sharedMaterial ? r->sharedMaterial->mainTexture.get() : nullptr, vp);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

void GLRenderer::drawEffectBatch(const std::vector<EffectVertex>& v, Texture* tex, const Mat4&) {
    if (v.empty()) return;
    bindTexture(tex, 0);
    glBindVertexArray(effectVao_);
    glBindBuffer(GL_ARRAY_BUFFER, effectVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(EffectVertex)), v.data(), GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLES, 0, GLsizei(v.size()));
}

void GLRenderer::drawOccluders(int width, int height) {
    const std::vector<Vertex2D>& occ = trimmer_.occluders();
    if (occ.empty()) return;
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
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
    if (batches.empty() || verts.empty() || trimmer_.ranges().size() != batches.size()) return;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    ui_.begin(Vec2(float(width), float(height)), 0.0f);
    glBindVertexArray(uiVao_);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo_);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(Vertex2D)), verts.data(), GL_STREAM_DRAW);
    size_t scissorOf = SIZE_MAX;
    int blending = -1;
    for (const Draw2DTrimmer::Draw& d : draws) {
        const DrawBatch2D& b = batches[d.batch];
        if (d.batch != scissorOf) {
            scissorOf = d.batch;
            if (b.scissor) {
                glEnable(GL_SCISSOR_TEST);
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
        if (d.pass != P::Colour && d.pass != P::ColourOpaque) bindTexture(b.texture.get(), 0);
        glDrawArrays(GL_TRIANGLES, GLsizei(d.first), GLsizei(d.count));
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace eng
