#pragma once
// Every sound of the game by resource path, each made by its own recipe.
#include <functional>
#include <string>
#include <vector>

#include "Signal.h"

struct Recipe {
    std::string path;  // under content/, without ".wav"
    std::function<Signal()> make;
};

class Recipes {
public:
    static std::vector<Recipe> all();
};
