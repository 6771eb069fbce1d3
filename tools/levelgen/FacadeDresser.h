#pragma once
// What makes a box read as a house front: windows, doors and shop insides
// painted from the facade sheet (textures/facade), awnings over shop fronts,
// a plinth, ledges between floors and an eave under the roof's parapet.
#include "JsonOut.h"

namespace levelgen {

class FacadeDresser {
public:
    // The sheet's pieces: which cell a part's material shows.
    enum class Piece { Window, LitWindow, Door, Awning, ShopInside };
    // Paints `part` (a part() with one MeshRenderer) with a piece; the
    // texture carries the colour; the tint darkens it (unlit glass by night).
    static void paint(Json& part, Piece piece, const std::string& tint = "#FFFFFF");
    // Plinth, ledges and eave of a building `w` x `d` whose walls rise to `h`,
    // in its local frame (front towards -z).
    static void dress(Json& building, double w, double d, double h, int floors, const std::string& color);
    // Striped awning segments over a shop front of width `w`.
    static void awning(Json& building, double w, double frontZ);
};

}  // namespace levelgen
