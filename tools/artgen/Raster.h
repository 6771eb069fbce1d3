#pragma once
// An RGBA picture the shapes are painted into, 4x4 samples a pixel so
// edges come out smooth, and the same bytes on every run.
#include <cstdint>
#include <vector>

#include "Shape.h"

namespace artgen {

class Raster {
public:
    Raster(int width, int height);
    int width() const { return w_; }
    int height() const { return h_; }

    // Paints a shape whose units map to pixels as px = x * scale + origin,
    // clipped to the pixel box [x0, x1) x [y0, y1).
    struct Frame {
        float originX = 0, originY = 0, scaleX = 1, scaleY = 1;
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    };
    void paint(const Shape& shape, const Frame& frame);
    void fillBox(int x0, int y0, int x1, int y1, const Rgba& color);
    // Copies a box of another raster here, optionally upside down.
    void blit(const Raster& from, int fx, int fy, int w, int h, int tx, int ty, bool flipRows);
    // Gives fully transparent pixels the colour of a covered neighbour, so
    // filtering at sprite edges does not pull in black.
    void bleedEdges(int passes);

    std::vector<uint8_t> bytes() const;  // RGBA8, rows top first

private:
    int w_, h_;
    std::vector<Rgba> px_;    // premultiplied
    std::vector<Rgba> bleed_; // straight colours for transparent pixels
};

}  // namespace artgen
