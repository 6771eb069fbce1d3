#include "LevelFrame.h"

#include <stdexcept>
#include <string>

namespace levelgen {

namespace {

Json position(const Json& level) {
    if (!level.contains("firingPosition")) throw std::runtime_error("level.firingPosition is missing");
    const Json& p = level["firingPosition"];
    return vec3(p[0].get<double>(), p[1].get<double>(), p[2].get<double>());
}

}  // namespace

std::vector<Json> LevelFrame::build() const {
    Json hud = {{"prefab", level_.value("hud", "prefab/UI/HUD")}};
    // A level kind may pick other HUD windows (the gun levels' win window).
    if (level_.contains("hudSet")) hud["set"] = level_["hudSet"];
    // Removes itself outside developer builds.
    Json devMenu = {{"name", "DevMenu"}, {"prefab", "prefab/UI/DevMenu"}};
    return {controller(), settings(), sun(), hud, devMenu, heroRig(), wallCollider(), ambience(), slowMotion()};
}

Json LevelFrame::slowMotion() const {
    // The developer's slow-motion key, for watching a shot or a blast frame by frame.
    Json o = object("TimeManager", vec3(0, 0, 0));
    addComponent(o, {{"type", "TimeManager"}});
    return o;
}

Json LevelFrame::ambience() const {
    // The city sound by day or night (the settings' "ambilance" picks it at run time).
    Json o = object("Ambience", vec3(0, 0, 0));
    addComponent(o, {{"type", "AudioSource"}, {"playOnAwake", false}, {"loop", true}, {"volume", 0.6}});
    addComponent(o, {{"type", "AmbienceMusic"}});
    return o;
}

Json LevelFrame::controller() const {
    Json gc = object("GameControll", vec3(0, 0, 0));
    Json fields = level_.value("gameControll", Json::object());
    fields["type"] = "GameControll";
    addComponent(gc, fields);
    Json effect = object("effect", vec3(0, 0, 0));
    Json headshot = object("Headshot", vec3(0, 0, 0));
    addComponent(headshot, {{"type", "ParticleSystem"},
                            {"playOnAwake", false},
                            {"loop", false},
                            {"duration", 0.3},
                            {"startLifetime", 0.5},
                            {"startSpeed", 3},
                            {"startSize", 0.3},
                            {"startColor", {1, 0.2, 0.1, 1}},
                            {"burstCount", 14},
                            {"emissionRate", 0}});
    addChild(effect, headshot);
    addChild(gc, effect);
    return gc;
}

Json LevelFrame::settings() const {
    Json s = object("settings", vec3(0, 0, 0));
    Json game = level_.value("gameSetting", Json::object());
    game["type"] = "GameSetting";
    addComponent(s, game);
    Json weapon = level_.value("gameSettingWeapon", Json::object());
    weapon["type"] = "GameSettingWeapon";
    addComponent(s, weapon);
    addComponent(s, {{"type", "SoundControll"}});
    return s;
}

Json LevelFrame::sun() const {
    Json sun = level_.value("sun", Json::object());
    Json o = {{"name", "Directional Light"}, {"rotation", sun.value("rotation", Json::array({50, -30, 0}))}};
    addComponent(o, {{"type", "Light"},
                     {"color", sun.value("color", Json::array({1, 0.96, 0.88}))},
                     {"intensity", sun.value("intensity", 1.0)}});
    return o;
}

Json LevelFrame::heroRig() const {
    if (!level_.contains("hero")) throw std::runtime_error("level.hero (the rifle rig prefab) is missing");
    Json rig = {{"prefab", level_["hero"]}, {"position", position(level_)}};
    if (level_.contains("yaw")) rig["rotation"] = vec3(0, level_["yaw"].get<double>(), 0);
    return rig;
}

Json LevelFrame::wallCollider() const {
    // A loose ring just in front of and around the firing position: enemy
    // shots that miss strike the parapet and the air next to the hero.
    Json wall = object("wallCollider", position(level_), level_.value("yaw", 0.0));
    // The position is the rig's foot point; the eye is about 1.6 above it.
    const double spots[][3] = {{-1.6, 0.6, 1.2}, {-0.8, 1.6, 1.4}, {0.0, 0.4, 1.3}, {0.9, 1.7, 1.4},
                               {1.7, 0.8, 1.2}, {-1.2, 2.4, 0.6}, {1.3, 2.3, 0.6}, {0.3, 2.8, 0.9}};
    int i = 0;
    for (auto& p : spots) addChild(wall, object("hit_" + std::to_string(i++), vec3(p[0], p[1], p[2])));
    return wall;
}

}  // namespace levelgen
