// levelgen: builds level scenes from recipes.
//   levelgen RECIPE.json OUT.scene.json
// A recipe names the scene's settings, the objects every level carries
// (prefab instances with overrides, copied as they are), the town, the
// bandits and civilians with their paths, and the hazards (barrels, traps,
// bottles) they can be shot by, and the police group the wanted level
// trims. The output is deterministic.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "ActorPlacer.h"
#include "CarPlacer.h"
#include "DistrictDresser.h"
#include "DistrictLook.h"
#include "DrivePlacer.h"
#include "GetawayPlacer.h"
#include "LevelFrame.h"
#include "PolicePlacer.h"
#include "PropPlacer.h"
#include "TownBuilder.h"

using levelgen::Json;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: levelgen RECIPE.json OUT.scene.json\n");
        return 2;
    }
    std::ifstream in(argv[1]);
    std::stringstream ss;
    ss << in.rdbuf();
    Json recipe = Json::parse(ss.str(), nullptr, false);
    if (recipe.is_discarded() || !recipe.is_object()) {
        std::fprintf(stderr, "levelgen: %s is not a JSON object\n", argv[1]);
        return 1;
    }
    try {
        Json scene;
        scene["settings"] = recipe.value("settings", Json::object());
        Json objects = Json::array();
        std::vector<Json> frame;
        if (recipe.contains("level")) frame = levelgen::LevelFrame(recipe["level"]).build();
        for (auto& o : recipe.value("objects", Json::array())) objects.push_back(o);
        // A level played by night lights its town: windows, lamps and the moon.
        Json town = recipe.value("town", Json::object());
        const bool night = recipe.contains("level") &&
                           recipe["level"].value("gameSetting", Json::object()).value("ambilance", "") == "night";
        if (night && !town.contains("night")) town["night"] = true;
        objects.push_back(levelgen::TownBuilder(town).build());
        if (levelgen::DistrictLook look(town); look.night() && recipe.contains("level") && !scene["settings"].contains("moonDirection"))
            scene["settings"]["moonDirection"] = look.moonDirectionFrom(recipe["level"].at("firingPosition"));
        if (recipe.contains("district")) objects.push_back(levelgen::DistrictDresser(recipe["district"]).build());
        if (recipe.contains("hazards")) objects.push_back(levelgen::PropPlacer::hazards(recipe["hazards"]));
        // Bandits and civilians share the level's container "Level_objects"/"enemy".
        levelgen::ActorPlacer placer;
        Json level = levelgen::object("Level_objects", levelgen::vec3(0, 0, 0));
        Json enemy = levelgen::object("enemy", levelgen::vec3(0, 0, 0));
        int i = 0;
        for (auto& b : recipe.value("bandits", Json::array())) levelgen::addChild(enemy, placer.place(b, i++, "bandit"));
        i = 0;
        for (auto& c : recipe.value("civilians", Json::array())) levelgen::addChild(enemy, placer.place(c, i++, "civil"));
        if (Json police = levelgen::PolicePlacer::build(recipe); !police.is_null()) levelgen::addChild(enemy, police);
        levelgen::GetawayPlacer getaway(recipe);
        if (getaway.any()) {
            getaway.place(enemy);
            levelgen::addChild(level, getaway.roads());
            objects.push_back(getaway.heroSight());
        }
        if (levelgen::DrivePlacer drive(recipe); drive.any()) drive.place(frame, enemy, level);
        for (auto& o : recipe.value("levelObjects", Json::array())) levelgen::addChild(level, o);
        if (Json cars = levelgen::CarPlacer(recipe).build(); !cars.is_null()) levelgen::addChild(level, cars);
        levelgen::addChild(level, enemy);
        objects.push_back(level);
        // The level frame leads the scene, as it always has.
        for (auto it = frame.rbegin(); it != frame.rend(); ++it) objects.insert(objects.begin(), *it);
        objects.push_back(placer.paths());
        scene["objects"] = objects;
        std::ofstream out(argv[2], std::ios::trunc);
        out << scene.dump(1) << "\n";
        if (!out) {
            std::fprintf(stderr, "levelgen: cannot write %s\n", argv[2]);
            return 1;
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "levelgen: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
