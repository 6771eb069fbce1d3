/*
 * Builds GLSL ES 3.00 programs from shared pieces of text and keeps them by an integer key.
 * Settings are first folded into a key by litKey, fogMode or skyKey, and lit, effect or sky then
 * look that key up. On a first request the key is unpacked into #define lines that lead the source
 * text, and both stages are compiled; later requests get the kept program, or nullptr once a build
 * has failed. The key makers and the define makers read the same bits, so a change to one needs
 * the same change to the other. release empties the cache and forgets the failures.
 */
#include "engine/render/WorldShaders.h"

#include <algorithm>

#include "engine/render/RenderSettings.h"

namespace eng {

namespace {

// Fog shared by the lit and the effect shaders. FOG_MODE: 1 linear,
// 2 exponential, 3 exponential squared; uFogParams: start, end, density.
const char* kFogGlsl = R"(
uniform vec3 uFogParams;
uniform vec3 uFogColor;
uniform vec3 uCameraPos;
vec3 applyFog(vec3 color, vec3 worldPos) {
    float d = distance(worldPos, uCameraPos);
#if FOG_MODE == 1
    float keep = clamp((uFogParams.y - d) / max(uFogParams.y - uFogParams.x, 1e-3), 0.0, 1.0);
#elif FOG_MODE == 2
    float keep = exp(-uFogParams.z * d);
#else
    float keep = exp(-(uFogParams.z * d) * (uFogParams.z * d));
#endif
    return mix(uFogColor, color, keep);
}
)";

// The light falling on a surface of this normal: ambient (flat or three
// colours by how far it faces up or down) and the directional light.
const char* kLightGlsl = R"(
vec3 light(vec3 normal) {
    vec3 n = normalize(normal);
#if TRILIGHT
    vec3 ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
#else
    vec3 ambient = uAmbient;
#endif
    float diffuse = max(dot(n, -uLightDir), 0.0);
    return ambient + uLightColor * diffuse;
}
)";

// Each variant leaves out the inputs it does not need: under software GL
// every interpolated value costs set-up time per triangle. The model
// matrix, normal matrix, colour and texture scale/offset come per instance.
const char* kLitVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 iModel;
layout(location = 7) in mat3 iNormalMatrix;
layout(location = 10) in vec4 iColor;
layout(location = 11) in vec4 iTexST;
uniform mat4 uViewProj;
#if FOG_MODE
out vec3 vWorld;
#endif
#if VERTEX_LIGHT
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
flat out vec3 vLight;
#elif !UNLIT
out vec3 vNormal;
#endif
#if TEXTURED
out vec2 vUv;
#endif
flat out vec4 vColor;
#if VERTEX_LIGHT
LIGHT_GLSL
#endif
void main() {
    vec4 w = iModel * vec4(aPos, 1.0);
#if FOG_MODE
    vWorld = w.xyz;
#endif
#if VERTEX_LIGHT
    vLight = light(iNormalMatrix * aNormal);
#elif !UNLIT
    vNormal = iNormalMatrix * aNormal;
#endif
#if TEXTURED
    vUv = aUv * iTexST.xy + iTexST.zw;
#endif
    vColor = iColor;
    gl_Position = uViewProj * w;
}
)";

// Kept apart from the body so that litSource can put the fog function between them, since applyFog
// must be declared before main calls it. The precision line has to come first: ES fragment shaders
// have no default precision for floats, and light uniforms declared in both stages must agree in
// precision to link. The inputs stand under the same conditions as the outputs of kLitVs, and flat
// must match on both sides.
const char* kLitFsHead = R"(
precision highp float;
#if FOG_MODE
in vec3 vWorld;
#endif
#if VERTEX_LIGHT
flat in vec3 vLight;
#elif !UNLIT
in vec3 vNormal;
#endif
#if TEXTURED
in vec2 vUv;
uniform sampler2D uTex;
#endif
flat in vec4 vColor;
uniform vec3 uLightDir;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
out vec4 fragColor;
)";

// Light comes from one of three places: vLight when it was worked out per vertex, light() per
// pixel, or nowhere for unlit surfaces. Fog is mixed in after the light, so a far surface fades to
// the fog colour however brightly it is lit. Alpha is neither lit nor fogged.
const char* kLitFsBody = R"(
#if !UNLIT && !VERTEX_LIGHT
LIGHT_GLSL
#endif
void main() {
#if TEXTURED
    vec4 base = vColor * texture(uTex, vUv);
#else
    vec4 base = vColor;
#endif
    vec3 color = base.rgb;
#if VERTEX_LIGHT
    color = base.rgb * vLight;
#elif !UNLIT
    color = base.rgb * light(vNormal);
#endif
#if FOG_MODE
    fragColor = vec4(applyFog(color, vWorld), base.a);
#else
    fragColor = vec4(color, base.a);
#endif
}
)";

// Effect vertices arrive already in world space, so there is no model matrix and aPos serves
// directly as the fog position. Unlike the lit shader's colour, vColor is interpolated, so a
// colour can fade across a triangle.
const char* kEffectVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
#if FOG_MODE
out vec3 vWorld;
#endif
out vec2 vUv;
out vec4 vColor;
void main() {
#if FOG_MODE
    vWorld = aPos;
#endif
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

// Split from the body for the same reason as the lit head: the fog text goes in between and needs
// the precision line above it. There is no untextured variant, so a texture is sampled in all of
// them.
const char* kEffectFsHead = R"(
precision highp float;
#if FOG_MODE
in vec3 vWorld;
#endif
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTex;
out vec4 fragColor;
)";

// Fog changes the colour but leaves alpha alone, so a transparent effect stays as transparent at a
// distance.
const char* kEffectFsBody = R"(
void main() {
    vec4 c = vColor * texture(uTex, vUv);
#if FOG_MODE
    fragColor = vec4(applyFog(c.rgb, vWorld), c.a);
#else
    fragColor = c;
#endif
}
)";

// One triangle over the screen; the direction of each pixel picks the sky
// colour. The far plane's point under a pixel is linear across the screen,
// so it is found at the corners and interpolated.
const char* kSkyVs = R"(
uniform mat4 uInvViewProj;
// -1 draws the picture upside down (the kept sky's rows run as the window's do).
uniform float uFlipY;
out vec4 vFar;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vFar = uInvViewProj * vec4(p, 1.0, 1.0);
    gl_Position = vec4(p.x, p.y * uFlipY, 1.0, 1.0);
}
)";

// Day: the gradient, the sun where the directional light comes from and
// clouds on a plane high above. Night: stars, the moon and a few dark clouds.
// Clouds and stars hash the view direction, so a still camera shows a still
// sky. A dusk sky (partly night) has both the sun's and the night's terms.
const char* kSkyFs = R"(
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
void main() {
    vec3 dir = normalize(vFar.xyz / vFar.w - uCameraPos);
    float t = clamp(dir.y * 1.5 + 0.1, 0.0, 1.0);
    vec3 c = mix(uBottom, uTop, t);
    float up = smoothstep(0.0, 0.12, dir.y);
    float day = 1.0 - uNight;

#if SKY_DAY
    float s = max(dot(dir, uSunDir), 0.0);
    c += uSunColor * day * (smoothstep(0.9990, 0.9994, s) * 2.0 + pow(s, 16.0) * 0.25);
#endif

#if SKY_NIGHT
    vec3 q = dir * 260.0;
    vec3 cell = floor(q);
    float h = hash(cell.xy + cell.z * 17.13);
    float star = step(0.992, h) * smoothstep(0.32, 0.05, length(fract(q) - 0.5));
    c += vec3(0.85, 0.88, 1.0) * star * uNight * up * (0.5 + 0.5 * fract(h * 91.0));

    float m = dot(dir, uMoonDir);
    c += vec3(0.95, 0.93, 0.82) * uNight * smoothstep(0.9991, 0.9994, m);
    c += vec3(0.25, 0.28, 0.38) * uNight * pow(max(m, 0.0), 90.0);
#endif

#if SKY_CLOUDS
    if (dir.y > 0.0) {
        vec2 uv = dir.xz / (dir.y + 0.08) * 0.45;
        float n = fbm(uv + vec2(3.1, 7.7));
        float cover = smoothstep(0.48, 0.72, n) * up * uClouds;
#if SKY_DAY
        float lit = 0.82 + 0.18 * smoothstep(0.5, 0.9, n) + 0.3 * pow(s, 8.0) * day;
#else
        float lit = 0.82 + 0.18 * smoothstep(0.5, 0.9, n);
#endif
        vec3 cloud = mix(vec3(0.98, 0.98, 1.0) * lit, uBottom * 0.7 + vec3(0.03), uNight);
        c = mix(c, cloud, cover * mix(0.9, 0.75, uNight));
    }
#endif
    fragColor = vec4(c, 1.0);
}
)";

// GLSL wants #version ahead of everything else, so this text must lead whatever it is joined to.
// Names with the value 0 are defined too, because GLSL ES rejects an undefined name in #if instead
// of reading it as 0. For example, FOG_MODE with 2 gives the version line followed by "#define
// FOG_MODE 2".
std::string defines(std::initializer_list<std::pair<const char*, int>> values) {
    std::string s = "#version 300 es\n";
    for (const auto& [name, value] : values) s += std::string("#define ") + name + " " + std::to_string(value) + "\n";
    return s;
}

// Unpacks what litKey packed. Key 53 is 1 + 4 + 16 + 32: textured, trilight, fog mode 2 and vertex
// light. The mask on the fog bits matters because the vertex light bit sits right above them: 53
// >> 3 is 6, and 6 & 3 gives 2.
std::string litHead(int key) {
    return defines({{"TEXTURED", (key & WorldShaders::kTextured) ? 1 : 0},
                    {"UNLIT", (key & WorldShaders::kUnlit) ? 1 : 0},
                    {"TRILIGHT", (key & WorldShaders::kTrilight) ? 1 : 0},
                    {"VERTEX_LIGHT", (key & WorldShaders::kVertexLight) ? 1 : 0},
                    {"FOG_MODE", (key >> WorldShaders::kFogShift) & 3}});
}

std::string label(const char* what, int key) { return std::string(what) + " #" + std::to_string(key); }

}  // namespace

// Adding one keeps 0 free for no fog, so the enum's order must follow the FOG_MODE numbers in
// kFogGlsl: its value 0 becomes 1, linear. A fourth fog mode would not fit the two bits the keys
// give it.
int WorldShaders::fogMode(const RenderSettings& rs) { return rs.fog ? int(rs.fogMode) + 1 : 0; }

// Textured, trilight, flat faces and fog 2 give 1 | 4 | 32 | 16 = 53; the same call with unlit
// gives 1 | 2 | 16 = 19, so unlit surfaces that differ just in ambient or flatness share one
// program. The fog is masked to two bits so that it cannot spill into the vertex light bit.
int WorldShaders::litKey(bool textured, bool unlit, bool trilight, int fog, bool flatFaces) {
    const int light = unlit ? kUnlit : (trilight ? kTrilight : 0) | (flatFaces ? kVertexLight : 0);
    return (textured ? kTextured : 0) | light | ((fog & 3) << kFogShift);
}

float WorldShaders::nightOf(const RenderSettings& rs) {
    const float zenith = std::max({rs.skyTopColor.r, rs.skyTopColor.g, rs.skyTopColor.b});
    return std::clamp((0.22f - zenith) / 0.08f, 0.0f, 1.0f);
}

// A sky partly night sets both bits, so 0.5 with clouds gives 1 | 2 | 4 = 7. At exactly 0 or 1 the
// terms that would be multiplied by zero are left out of the program.
int WorldShaders::skyKey(const RenderSettings& rs) {
    const float night = nightOf(rs);
    return (night < 1 ? kSkyDay : 0) | (night > 0 ? kSkyNight : 0) | (rs.skyClouds > 0 ? kSkyClouds : 0);
}

// The defines come first, then for a fragment shader the inputs, the fog function and the body.
// The fog test here uses the same two key bits as FOG_MODE, so applyFog is present exactly when
// the body calls it.
std::string WorldShaders::litSource(int key, bool fragment) {
    const std::string head = litHead(key);
    std::string body = fragment ? std::string(kLitFsHead) + (((key >> kFogShift) & 3) ? kFogGlsl : "") + kLitFsBody
                                : std::string(kLitVs);
    const std::string marker = "LIGHT_GLSL";
    // Replaces the first marker, and each stage's text holds just one. The marker sits inside an
    // #if, so variants without light in that stage skip the inserted function. It must also stay
    // below the uniform declarations, because light() reads them.
    if (const size_t at = body.find(marker); at != std::string::npos) body.replace(at, marker.size(), kLightGlsl);
    return head + body;
}

// The mode is masked both for the define and for the choice of fog text, so the two agree even for
// a value outside 0..3.
std::string WorldShaders::effectSource(int fog, bool fragment) {
    const std::string head = defines({{"FOG_MODE", fog & 3}});
    if (!fragment) return head + kEffectVs;
    return head + kEffectFsHead + ((fog & 3) ? kFogGlsl : "") + kEffectFsBody;
}

// The vertex text tests none of these defines and is the same for each key. It reads no attributes
// and expects a draw of three vertices: ids 0, 1 and 2 become (-1,-1), (3,-1) and (-1,3), a
// triangle that covers the whole -1..1 square.
std::string WorldShaders::skySource(int key, bool fragment) {
    const std::string head = defines({{"SKY_DAY", (key & kSkyDay) ? 1 : 0},
                                      {"SKY_NIGHT", (key & kSkyNight) ? 1 : 0},
                                      {"SKY_CLOUDS", (key & kSkyClouds) ? 1 : 0}});
    return head + (fragment ? kSkyFs : kSkyVs);
}

// The key indexes the arrays, so it is checked before any lookup. The cache keeps ownership, and
// the returned pointer stays valid until release or the destruction of this object.
WorldShaders::Lit* WorldShaders::lit(int key) {
    if (key < 0 || key >= kLitVariants) return nullptr;
    if (lit_.built[size_t(key)]) return lit_.built[size_t(key)].get();
    if (lit_.failed[size_t(key)]) return nullptr;
    auto v = std::make_unique<Lit>();
    if (!v->program.build(label("lit", key), litSource(key, false), litSource(key, true))) {
        // Remembering the failure keeps a broken variant from being compiled again at each
        // request; the mark stays until release.
        lit_.failed[size_t(key)] = true;
        return nullptr;
    }
    ShaderProgram& p = v->program;
    // Looked up once, after the build has succeeded, so drawing need not search by name. The list
    // is the same for all variants although some lack a few of the names: one without a texture
    // has no uTex, and one without fog has no uFogParams.
    v->viewProj = p.uniform("uViewProj");
    v->tex = p.uniform("uTex");
    v->lightDir = p.uniform("uLightDir");
    v->lightColor = p.uniform("uLightColor");
    v->ambient = p.uniform("uAmbient");
    v->ambientSky = p.uniform("uAmbientSky");
    v->ambientEquator = p.uniform("uAmbientEquator");
    v->ambientGround = p.uniform("uAmbientGround");
    v->fogParams = p.uniform("uFogParams");
    v->fogColor = p.uniform("uFogColor");
    v->cameraPos = p.uniform("uCameraPos");
    return (lit_.built[size_t(key)] = std::move(v)).get();
}

// An out-of-range mode is wrapped here, not refused as in lit and sky: 5 uses slot 1. Callers get
// the bare program and look up its uniforms themselves.
ShaderProgram* WorldShaders::effect(int fog) {
    const size_t i = size_t(fog & 3);
    if (effect_.built[i]) return effect_.built[i].get();
    if (effect_.failed[i]) return nullptr;
    auto p = std::make_unique<ShaderProgram>();
    if (!p->build(label("effect", int(i)), effectSource(int(i), false), effectSource(int(i), true))) {
        effect_.failed[i] = true;
        return nullptr;
    }
    return (effect_.built[i] = std::move(p)).get();
}

// Works like lit but returns the bare program. Key 0 is accepted and draws the plain gradient.
ShaderProgram* WorldShaders::sky(int key) {
    if (key < 0 || key >= kSkyVariants) return nullptr;
    const size_t i = size_t(key);
    if (sky_.built[i]) return sky_.built[i].get();
    if (sky_.failed[i]) return nullptr;
    auto p = std::make_unique<ShaderProgram>();
    if (!p->build(label("sky", key), skySource(key, false), skySource(key, true))) {
        sky_.failed[i] = true;
        return nullptr;
    }
    return (sky_.built[i] = std::move(p)).get();
}

// Pointers handed out earlier by lit, effect and sky dangle after this. With the failure marks
// cleared too, the next request for any variant compiles it afresh, so the object can go on being
// used.
void WorldShaders::release() {
    for (auto& v : lit_.built) v.reset();
    for (auto& v : effect_.built) v.reset();
    for (auto& v : sky_.built) v.reset();
    lit_.failed.fill(false);
    effect_.failed.fill(false);
    sky_.failed.fill(false);
}

}  // namespace eng
