// Scenes and prefabs from any JSON: the text is written as a scene and as a
// prefab (so it can include itself), loaded, run for a few frames and
// copied. A content error is a log line; nothing else may happen, and what
// does not load is never without one.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "engine/core/ContentLoader.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflection.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"

namespace {

enum class Kind { First, Second, Third };

// Fields of every kind content can set, and hooks that use them.
class FuzzFields : public eng::Component {
public:
    int count = 0;
    int64_t big = 0;
    uint8_t small = 0;
    float speed = 0;
    bool on = false;
    std::string text;
    Kind kind = Kind::First;
    eng::Vec3 offset{0};
    eng::Quat turn{1, 0, 0, 0};
    eng::Color tint;
    std::vector<int> steps;
    std::vector<std::string> names;
    std::vector<eng::Ref<eng::GameObject>> points;
    eng::Ref<eng::GameObject> target;
    eng::Ref<FuzzFields> peer;

    void awake() override { steps.push_back(count); }
    void update() override {
        for (auto& p : points)
            if (p) offset = offset + p->transform().position();
        if (peer && peer.get() != this) peer->count += 1;
        if (target && on) eng::World::get().destroy(target.get());
    }
};

std::string dir() {
    static const std::string d = [] {
        std::string p = std::filesystem::temp_directory_path().string() + "/marksman-fuzz-scene-" + std::to_string(::getpid());
        std::filesystem::create_directories(p + "/scenes");
        std::filesystem::create_directories(p + "/prefab");
        return p;
    }();
    return d;
}

void write(const std::string& file, const char* data, size_t size) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(data, std::streamsize(size));
}

}  // namespace

ENG_ENUM_NAMES(Kind, "First", "Second", "Third")

ENG_COMPONENT(FuzzFields) {
    t.field("count", &FuzzFields::count);
    t.field("big", &FuzzFields::big);
    t.field("small", &FuzzFields::small);
    t.field("speed", &FuzzFields::speed);
    t.field("on", &FuzzFields::on);
    t.field("text", &FuzzFields::text);
    t.field("kind", &FuzzFields::kind);
    t.field("offset", &FuzzFields::offset);
    t.field("turn", &FuzzFields::turn);
    t.field("tint", &FuzzFields::tint);
    t.field("steps", &FuzzFields::steps);
    t.field("names", &FuzzFields::names);
    t.field("points", &FuzzFields::points);
    t.field("target", &FuzzFields::target);
    t.field("peer", &FuzzFields::peer);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool init = [] {
        eng::Debug::setEcho(false);
        eng::Resources::setContentDir(dir());
        return true;
    }();
    (void)init;
    const char* text = reinterpret_cast<const char*>(data);
    write(dir() + "/scenes/fuzz.scene.json", text, size);
    write(dir() + "/prefab/fuzz.prefab.json", text, size);

    eng::World& world = eng::World::get();
    world.reset();
    eng::Resources::clearCache();
    // What is not loaded says why in the log.
    if (eng::SceneManager::loadSceneNow("fuzz")) world.stepFrames(2);
    else if (eng::Debug::lines().empty()) __builtin_trap();
    eng::Debug::clear();
    if (eng::GameObject* prefab = eng::Resources::loadPrefab("prefab/fuzz", true)) {
        if (eng::GameObject* copy = eng::instantiate(*prefab)) {
            world.stepFrames(1);
            world.destroyImmediate(copy);
        }
    } else if (eng::Debug::lines().empty()) {
        __builtin_trap();
    }
    world.reset();
    eng::Debug::clear();
    return 0;
}
