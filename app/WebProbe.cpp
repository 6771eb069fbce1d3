// What the page's test reads of the running game, from the browser's side:
// where an interface object is on the page, the text it shows, where the
// living targets stand, and how far the rifle is off the nearest one. Points
// are CSS pixels from the page's top-left corner, the units touch events are
// given in. Read only; the game is driven by touch events alone.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/dev/BotAim.h"
#include "game/dev/BotRifleAim.h"
#include "game/dev/BotSight.h"
#include "game/dev/BotTargets.h"
#include "game/player/CameraControll.h"

namespace {

// The head bone of the characters' rig and the centre of its collider on it.
constexpr const char* kHead = "root/hips/spine1/spine2/chest/neck/head";
const eng::Vec3 kHeadCentre(0, 0.1f, 0);

std::string& answer() {
    static std::string s;
    return s;
}

// Drawing-buffer pixels per page pixel across and up: the device's ratio, or
// less where the window keeps its buffer within its budget (the rounding of
// the buffer's size makes the two differ a little).
eng::Vec2 pageRatio() {
    double w = 0, h = 0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    return {w > 0 ? float(eng::Screen::width() / w) : 1.0f, h > 0 ? float(eng::Screen::height() / h) : 1.0f};
}

// A point of the screen (pixels from the bottom-left) in page pixels from the top-left.
eng::Vec2 pagePoint(eng::Vec2 screen) {
    const eng::Vec2 ratio = pageRatio();
    return {screen.x / ratio.x, (float(eng::Screen::height()) - screen.y) / ratio.y};
}

std::string point(eng::Vec2 screen) {
    const eng::Vec2 at = pagePoint(screen);
    char buf[64];
    std::snprintf(buf, sizeof buf, "[%.1f,%.1f]", at.x, at.y);
    return buf;
}

// "Root/child/path": the active object under a scene root of that name.
eng::GameObject* active(const std::string& path) {
    auto slash = path.find('/');
    eng::GameObject* root = eng::GameObject::find(path.substr(0, slash));
    if (!root) return nullptr;
    eng::GameObject* o = slash == std::string::npos ? root : root->findChild(path.substr(slash + 1));
    return o && o->activeInHierarchy() ? o : nullptr;
}

std::string jsonString(const std::string& s) {
    std::string out = "\"";
    for (char c : s) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"";
}

}  // namespace

// The centre of an active interface object, or "null".
extern "C" EMSCRIPTEN_KEEPALIVE const char* marksman_probe_ui(const char* path) {
    eng::GameObject* o = active(path);
    auto* rect = o ? o->getComponent<eng::RectTransform>() : nullptr;
    answer() = rect ? point(rect->screenRect().center()) : "null";
    return answer().c_str();
}

// The text an active interface object shows (its own or its first child's), or "null".
extern "C" EMSCRIPTEN_KEEPALIVE const char* marksman_probe_text(const char* path) {
    eng::GameObject* o = active(path);
    eng::Text* t = o ? o->getComponent<eng::Text>() : nullptr;
    if (o && !t) t = o->getComponentInChildren<eng::Text>(false);
    answer() = t ? jsonString(t->text) : "null";
    return answer().c_str();
}

// The scene, the living targets in front of the camera, and the characters
// on the navigation mesh: how many stand on it and how many walk a path.
extern "C" EMSCRIPTEN_KEEPALIVE const char* marksman_probe_state() {
    std::string s = "{\"scene\":" + jsonString(eng::SceneManager::activeSceneName()) + ",\"targets\":[";
    eng::Camera* cam = eng::Camera::main();
    bool first = true;
    for (eng::GameObject* target : bot::BotTargets::living()) {
        if (!cam) break;
        eng::Vec3 p = cam->worldToScreenPoint(bot::BotTargets::aimPoint(*target));
        if (p.z <= 0) continue;
        if (!first) s += ",";
        first = false;
        s += point({p.x, p.y});
    }
    int onMesh = 0, walking = 0;
    for (eng::NavMeshAgent* a : eng::findObjectsOfType<eng::NavMeshAgent>()) {
        onMesh += a->isOnNavMesh();
        walking += a->isOnNavMesh() && a->hasPath() && a->remainingDistance() > a->stoppingDistance;
    }
    answer() = s + "],\"onMesh\":" + std::to_string(onMesh) + ",\"walking\":" + std::to_string(walking) + "}";
    return answer().c_str();
}

// The sniper rifle's aim at the visible living target nearest its view, as
// the autoplay bot steers: the rifle's state, how far (degrees) the camera
// looks from where to aim at the target's chest and how near is near enough,
// whether the line of fire is clear of civilians and walls, and the finger travel (CSS pixels) that
// turns the view onto it, per second of frame time: the rifle turns by
// travel × sensitivity × frame time, so the caller divides by the frame
// time it sees ("dt", the last frame's, and "frames", which counts them).
// Page pixels grow
// downward, the game's upward: the travel is in the page's. "null" without a
// rifle in hand or a target in sight.
//
// `part` "head" aims at the head instead of the chest: a head hit counts
// twice, so a bandit falls to one shot there and to two in the body.
extern "C" EMSCRIPTEN_KEEPALIVE const char* marksman_probe_aim(const char* part) {
    static bot::BotSight sight;
    eng::Camera* cam = eng::Camera::main();
    CameraControll* rifle = cam ? cam->gameObject().getComponent<CameraControll>() : nullptr;
    answer() = "null";
    if (!rifle || !rifle->enabled()) return answer().c_str();
    const float now = eng::Time::time();
    sight.observe(now);
    const eng::Transform& eye = rifle->transform();
    eng::GameObject* target = sight.pick(eye.position(), eye.forward(), now);
    if (!target) return answer().c_str();
    // Led as the bot leads: the finger lifts a few frames (of a slow page) before the bullet meets him.
    eng::Vec3 aim = bot::BotRifleAim::leadPoint(sight, *target, eye.position());
    if (part && std::string(part) == "head")
        if (eng::GameObject* head = target->findChild(kHead))
            aim += head->transform().transformPoint(kHeadCentre) - bot::BotTargets::aimPoint(*target);
    float error = 0;
    bot::LookAngles turn = bot::BotRifleAim::turn(*rifle, aim, error);
    const float tolerance = bot::BotRifleAim::scopeTolerance(glm::length(aim - eye.position()));
    const bool clear = sight.lineOfFire(eye.position(), eye.forward(), 150.0f, nullptr) == bot::LineOfFire::clear;
    eng::Vec2 travel = bot::fingerTravel(turn, bot::BotRifleAim::sensitivity(*rifle), 1.0f, eng::Screen::width());
    const eng::Vec2 ratio = pageRatio();
    const char* state = "other";
    switch (rifle->operState) {
        case CameraControll::StateOperType::idle: state = "idle"; break;
        case CameraControll::StateOperType::aiming: state = "aiming"; break;
        case CameraControll::StateOperType::runningToAim: state = "runningToAim"; break;
        default: break;
    }
    eng::Vec3 at = cam->worldToScreenPoint(bot::BotTargets::aimPoint(*target));
    char buf[320];
    std::snprintf(buf, sizeof buf,
                  "{\"state\":\"%s\",\"error\":%.4f,\"tolerance\":%.4f,\"clear\":%s,\"travel\":[%.3f,%.3f],\"target\":%s,\"dt\":%.5f,\"frames\":%lld}",
                  state, error, tolerance, clear ? "true" : "false", travel.x / ratio.x, -travel.y / ratio.y, at.z > 0 ? point({at.x, at.y}).c_str() : "null",
                  double(eng::Time::deltaTime()), static_cast<long long>(eng::Time::frameCount()));
    answer() = buf;
    return answer().c_str();
}

// The touches the game read at its last frame: "[[id,x,y],...]", points in
// page pixels as above.
extern "C" EMSCRIPTEN_KEEPALIVE const char* marksman_probe_touches() {
    std::string s = "[";
    for (const eng::Touch& t : eng::Input::touches()) {
        if (s.size() > 1) s += ",";
        const eng::Vec2 at = pagePoint(t.position);
        char buf[96];
        std::snprintf(buf, sizeof buf, "[%d,%.3f,%.3f]", t.fingerId, double(at.x), double(at.y));
        s += buf;
    }
    answer() = s + "]";
    return answer().c_str();
}
