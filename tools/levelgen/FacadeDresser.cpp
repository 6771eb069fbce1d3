#include "FacadeDresser.h"

#include <cmath>
#include <string>

namespace levelgen {

void FacadeDresser::paint(Json& part, Piece piece, const std::string& tint) {
    // Cells of textures/facade, left to right, an eighth of the sheet wide.
    const double u = 0.125 * double(int(piece));
    for (Json& c : part["components"]) {
        if (c.value("type", "") != "MeshRenderer") continue;
        Json& m = c["material"];
        m["color"] = tint;
        m["texture"] = "textures/facade";
        m["scale"] = {0.125, 1.0};
        m["offset"] = {u, 0.0};
    }
}

void FacadeDresser::dress(Json& o, double w, double d, double h, int floors, const std::string& color) {
    const double front = -d / 2;
    addChild(o, part("Plinth", "box", vec3(0, 0.3, 0), vec3(w + 0.12, 0.6, d + 0.12), shade(color, 0.62)));
    // A ledge at each floor line of the front; the windows sit between them.
    for (int f = 1; f < floors; ++f)
        addChild(o, part("Ledge_" + std::to_string(f), "box", vec3(0, f * 3.2 + 0.3, front - 0.06),
                         vec3(w + 0.1, 0.16, 0.14), shade(color, 1.18)));
    // The eave: a band standing proud of every wall just under the parapet.
    addChild(o, part("Eave", "box", vec3(0, h - 0.15, 0), vec3(w + 0.5, 0.3, d + 0.5), shade(color, 0.72)));
    addChild(o, part("EaveTrim", "box", vec3(0, h - 0.36, 0), vec3(w + 0.3, 0.12, d + 0.3), shade(color, 1.15)));
}

void FacadeDresser::awning(Json& o, double w, double frontZ) {
    // Segments a few metres wide keep the stripes the sheet's width.
    const int n = std::max(1, int(std::lround((w - 1.0) / 2.6)));
    const double seg = (w - 1.0) / n;
    for (int k = 0; k < n; ++k) {
        Json a = part("Awning_" + std::to_string(k), "box", vec3(-(w - 1.0) / 2 + (k + 0.5) * seg, 2.85, frontZ - 0.55),
                      vec3(seg, 0.7, 0.06), "#FFFFFF");
        a["rotation"] = vec3(-35, 0, 0);
        paint(a, Piece::Awning);
        addChild(o, a);
    }
}

}  // namespace levelgen
