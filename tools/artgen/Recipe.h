#pragma once
// One art recipe (content/recipes/art/*.json) and what it writes:
//
// An icon atlas ("kind": "atlas") packs sprites into one texture and writes
// content/<out>.png and content/<out>.atlas.json (each sprite's pixel rectangle
// from the texture's bottom-left, and its nine-slice border):
//   {"kind": "atlas", "out": "ui/icons", "width": 512, "padding": 2,
//    "palette": {"gold": "#F5C542"}, "parts": {"name": [shapes]},
//    "sprites": [{"name": "coin", "size": [48, 48], "view": [100, 100],
//                 "border": [l, b, r, t], "inset": 0, "parts": ["name"], "shapes": [...]}]}
// ("inset" records the sprite that many pixels inside its painted box, so a
// flat colour stretched wide is never filtered against the padding.)
//
// A texture sheet ("kind": "sheet") fills cells of one texture, placed at the
// texture offsets the materials use (u from the left, v from the top row, as
// the renderer samples); "meshRows": true draws each cell upside down, as a
// mesh's v = 0 (a sphere's bottom) samples the cell's top row:
//   {"kind": "sheet", "out": "textures/faces", "size": [512, 512],
//    "cell": [0.25, 0.25], "view": [100, 100], "background": "#000000",
//    "meshRows": true, "palette": {...}, "parts": {...},
//    "cells": [{"at": [0.25, 0.25], "palette": {"skin": "#E0B090"}, "parts": [...], "shapes": [...]}]}
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "Shape.h"

namespace artgen {

struct Output {
    std::string path;  // resource path, without the suffix
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    std::string atlasJson;  // empty for sheets
};

// Throws std::runtime_error naming the recipe and what is wrong.
Output build(const Json& recipe, const std::string& name);

}  // namespace artgen
