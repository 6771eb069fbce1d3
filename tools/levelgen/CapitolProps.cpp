/*
 * Fills an object that is already placed with the boxes, cylinders and spheres of one street or
 * skyline prop. dress() picks a builder by the kind string, and the builder reads its sizes from
 * the recipe p, with a default for each that is missing, and appends children to o. All positions
 * are local to o, with the ground at y = 0 and the decorated side towards -z, so placing and
 * turning the prop stay with the caller. Pieces made by solid() block bullets and walkers, while
 * those made by part() alone are only drawn. Nothing is kept between calls.
 */
#include "CapitolProps.h"

#include <cmath>

#include "TownBuilder.h"

namespace levelgen {

namespace {

std::string colorOf(const Json& p, const std::string& fallback) { return p.value("color", fallback); }

// The collider is a unit cube because the part's own scale stretches it to size; passing size here
// as well would apply it twice.
Json solid(const std::string& name, const Json& at, const Json& size, const std::string& color) {
    Json o = part(name, "box", at, size, color);
    addComponent(o, boxCollider(vec3(1, 1, 1)));
    addComponent(o, navSource(false));
    return o;
}

// The elevated highway along local x: a deck with rails and a lane line on
// square pillars; traffic passes over the bandits' heads, so only the
// pillars stand in the street.
void overpass(const Json& p, Json& o) {
    // value() returns the type of its default, so the defaults must stay doubles: with a plain 120
    // a recipe length of 120.5 would be cut to 120.
    const double len = p.value("length", 120.0), h = p.value("height", 9.0), w = p.value("width", 12.0);
    const std::string concrete = colorOf(p, "#9A968C");
    addChild(o, solid("Deck", vec3(0, h, 0), vec3(len, 1.0, w), concrete));
    // Thin layers are stacked to avoid flicker: the deck's top is at h + 0.5, the asphalt fills h
    // + 0.50 to h + 0.54, and the lane dashes start at h + 0.54.
    addChild(o, part("Asphalt", "box", vec3(0, h + 0.52, 0), vec3(len, 0.04, w - 1.0), "#34343A"));
    // One dash for each full 8 units of deck, centred in its stretch: a length of 120 gives 15
    // dashes, from x = -56 to x = 56.
    for (int k = 0; k < int(len / 8); ++k)
        addChild(o, part("Lane_" + std::to_string(k), "box", vec3(-len / 2 + 4 + 8 * k, h + 0.55, 0),
                         vec3(3, 0.02, 0.2), "#E8E2C8"));
    addChild(o, part("RailFront", "box", vec3(0, h + 1.0, -w / 2 + 0.2), vec3(len, 0.9, 0.3), shade(concrete, 0.9)));
    addChild(o, part("RailBack", "box", vec3(0, h + 1.0, w / 2 - 0.2), vec3(len, 0.9, 0.3), shade(concrete, 0.9)));
    const double spacing = p.value("pillarSpacing", 20.0);
    // At least two pillars, which also keeps pillars - 1 below from being zero. The row always
    // reaches both ends, so the real gap may exceed pillarSpacing: length 50 with spacing 20 gives
    // 3 pillars, 25 apart.
    const int pillars = std::max(2, int(len / spacing) + 1);
    for (int k = 0; k < pillars; ++k) {
        double x = -len / 2 + k * (len / (pillars - 1));
        addChild(o, solid("Pillar_" + std::to_string(k), vec3(x, h / 2, 0), vec3(1.4, h, 1.4), shade(concrete, 0.85)));
    }
}

// A waist-high concrete lane barrier: cover a bandit can crouch behind.
void jersey(const Json& p, Json& o) {
    const double len = p.value("length", 4.0);
    addChild(o, solid("Barrier", vec3(0, 0.45, 0), vec3(len, 0.9, 0.6), colorOf(p, "#B4B0A6")));
    // Centred 0.01 in front of the barrier's face at z = -0.3, so the stripe lies on the surface;
    // only the -z side has one.
    addChild(o, part("Stripe", "box", vec3(0, 0.7, -0.31), vec3(len, 0.12, 0.02), "#D8A020"));
}

// An overhead sign over a road: two posts and a green board.
void gantry(const Json& p, Json& o) {
    const double span = p.value("span", 14.0), h = p.value("height", 6.0);
    // None of the sign's parts has a collider, so bullets and walkers pass through the posts too.
    addChild(o, part("PostL", "box", vec3(-span / 2, h / 2, 0), vec3(0.4, h, 0.4), "#6A6E72"));
    addChild(o, part("PostR", "box", vec3(span / 2, h / 2, 0), vec3(0.4, h, 0.4), "#6A6E72"));
    addChild(o, part("Beam", "box", vec3(0, h, 0), vec3(span, 0.4, 0.4), "#6A6E72"));
    addChild(o, part("Board", "box", vec3(0, h + 1.0, -0.25), vec3(span * 0.6, 1.8, 0.1), colorOf(p, "#1E6A3A")));
    addChild(o, part("Letters", "box", vec3(0, h + 1.1, -0.31), vec3(span * 0.45, 0.35, 0.02), "#EDEDE6"));
}

// A billboard high on two posts.
void billboard(const Json& p, Json& o) {
    const double h = p.value("height", 7.0);
    // The cylinder mesh is two high, so a y scale of h / 2 gives a post h tall, centred at h / 2
    // to stand on the ground.
    addChild(o, part("PostL", "cylinder", vec3(-2.5, h / 2, 0), vec3(0.3, h / 2, 0.3), "#4A4A4A"));
    addChild(o, part("PostR", "cylinder", vec3(2.5, h / 2, 0), vec3(0.3, h / 2, 0.3), "#4A4A4A"));
    addChild(o, part("Board", "box", vec3(0, h + 1.5, 0), vec3(8, 3.2, 0.2), "#ECE4D0"));
    addChild(o, part("Picture", "box", vec3(0, h + 1.5, -0.12), vec3(7.2, 2.6, 0.02), colorOf(p, "#B03A2E")));
}

// A row of white columns under an entablature and a pediment, along local x.
void colonnade(const Json& p, Json& o) {
    const int count = p.value("count", 6);
    const double spacing = p.value("spacing", 2.4), h = p.value("height", 7.0);
    const std::string stone = colorOf(p, "#E6E0D2");
    // The outer columns stand 0.8 inside each end: 6 columns at 2.4 give a length of 13.6 and
    // column centres from x = -6 to x = 6.
    const double len = (count - 1) * spacing + 1.6;
    // The only solid piece here. Its top at y = 0.6 is the base height added to all the pieces
    // above it.
    addChild(o, solid("Steps", vec3(0, 0.3, 0), vec3(len + 1.0, 0.6, 3.0), shade(stone, 0.9)));
    for (int k = 0; k < count; ++k)
        addChild(o, part("Column_" + std::to_string(k), "cylinder", vec3(-len / 2 + 0.8 + k * spacing, 0.6 + h / 2, 0),
                         vec3(0.8, h / 2, 0.8), stone));
    addChild(o, part("Entablature", "box", vec3(0, 0.6 + h + 0.5, 0), vec3(len + 0.6, 1.0, 2.0), stone));
    if (p.value("pediment", true)) {
        // Its centre is 1.6 above the column tops: 1.0 for the entablature and 0.6 for half its
        // own height, so it rests on the entablature.
        Json roof = part("Pediment", "box", vec3(0, 0.6 + h + 1.6, 0), vec3(len * 0.72, 1.2, 1.8), shade(stone, 0.95));
        addChild(o, roof);
    }
}

// A flag pole with its flag; "color" is the flag's.
void flagpole(const Json& p, Json& o) {
    const double h = p.value("height", 9.0);
    addChild(o, part("Pole", "cylinder", vec3(0, h / 2, 0), vec3(0.12, h / 2, 0.12), "#C8C8C0"));
    // The cloth runs from x = 0.05 to x = 1.75, so its inner edge meets the pole instead of being
    // centred on it.
    addChild(o, part("Flag", "box", vec3(0.9, h - 0.7, 0), vec3(1.7, 1.0, 0.03), colorOf(p, "#2A3E7A")));
    addChild(o, part("Knob", "sphere", vec3(0, h + 0.1, 0), vec3(0.25, 0.25, 0.25), "#D8B040"));
}

// The capitol's dome on the skyline: a drum, the dome and its lantern.
void dome(const Json& p, Json& o) {
    // All sizes and heights are multiples of r, so the silhouette keeps its proportions at any
    // radius. The drum spans 1.2r to 2.2r, and the dome is centred on the drum's top, which hides
    // its lower half.
    const double r = p.value("radius", 9.0);
    const std::string stone = colorOf(p, "#E2DCCC");
    addChild(o, part("Base", "box", vec3(0, r * 0.6, 0), vec3(r * 4.4, r * 1.2, r * 2.4), shade(stone, 0.92)));
    addChild(o, part("Drum", "cylinder", vec3(0, r * 1.2 + r * 0.5, 0), vec3(r * 1.5, r * 0.5, r * 1.5), stone));
    addChild(o, part("Dome", "sphere", vec3(0, r * 2.2, 0), vec3(r * 1.4, r * 1.2, r * 1.4), stone));
    addChild(o, part("Lantern", "cylinder", vec3(0, r * 2.9, 0), vec3(r * 0.25, r * 0.3, r * 0.25), stone));
    addChild(o, part("Statue", "sphere", vec3(0, r * 3.3, 0), vec3(r * 0.12, r * 0.2, r * 0.12), "#6E7A5A"));
}

}  // namespace

// An unknown kind returns false before o is touched, so the caller can still try other builders on
// the same object.
bool CapitolProps::dress(const std::string& kind, const Json& p, Json& o) {
    if (kind == "overpass") overpass(p, o);
    else if (kind == "jersey") jersey(p, o);
    else if (kind == "gantry") gantry(p, o);
    else if (kind == "billboard") billboard(p, o);
    else if (kind == "colonnade") colonnade(p, o);
    else if (kind == "flagpole") flagpole(p, o);
    else if (kind == "dome") dome(p, o);
    else return false;
    return true;
}

}  // namespace levelgen
