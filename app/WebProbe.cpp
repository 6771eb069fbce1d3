// What the page's test reads of the running game, from the browser's side:
// where an interface object is on the page, the text it shows, and where the
// living targets stand. Points are CSS pixels from the page's top-left
// corner, the units touch events are given in. Read only; the game is
// driven by touch events alone.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/dev/BotTargets.h"

namespace {

std::string& answer() {
    static std::string s;
    return s;
}

std::string point(eng::Vec2 screen) {
    double ratio = emscripten_get_device_pixel_ratio();
    char buf[64];
    std::snprintf(buf, sizeof buf, "[%.1f,%.1f]", screen.x / ratio, (float(eng::Screen::height()) - screen.y) / ratio);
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

// The scene, the screen, and the living targets in front of the camera.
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
    answer() = s + "],\"living\":" + std::to_string(bot::BotTargets::living().size()) + ",\"camera\":" +
               (cam ? jsonString(cam->gameObject().name()) : std::string("null")) + "}";
    return answer().c_str();
}
