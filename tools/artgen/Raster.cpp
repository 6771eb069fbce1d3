/*
 * Turns distance-field shapes into pixels by counting subsamples, then converts the result to
 * bytes. Painting blends into one premultiplied float buffer, while box fills and blits replace
 * what that buffer holds. Edge bleeding reads the finished buffer and keeps its colours in a
 * second one, which the byte export consults only where alpha is zero. Bleeding therefore has to
 * come after the last paint and before the export.
 */
#include "Raster.h"

#include <algorithm>
#include <cmath>

namespace artgen {

namespace {
constexpr int kSamples = 4;

// Source-over with a straight-colour src and a premultiplied dst, so only src is multiplied by
// alpha here. Opaque white at half coverage on an empty pixel gives 0.5 in all four channels, and
// a second such layer gives 0.75.
void over(Rgba& dst, const Rgba& src, float coverage) {
    float a = src.a * coverage;
    dst.r = src.r * a + dst.r * (1 - a);
    dst.g = src.g * a + dst.g * (1 - a);
    dst.b = src.b * a + dst.b * (1 - a);
    dst.a = a + dst.a * (1 - a);
}

// Rounds to the nearest step, so 0.5 becomes 128, and pins values outside 0..1 to 0 or 255.
uint8_t toByte(float v) { return uint8_t(std::clamp(int(std::floor(v * 255.0f + 0.5f)), 0, 255)); }
}  // namespace

Raster::Raster(int width, int height) : w_(width), h_(height), px_(size_t(width) * size_t(height)) {}

void Raster::paint(const Shape& s, const Frame& f) {
    auto b = s.bounds();
    // The frame box alone limits the index into px_, so it must lie inside the raster. The extra 1
    // below is there because x1 and y1 are exclusive.
    int x0 = std::max(f.x0, int(std::floor(b[0] * f.scaleX + f.originX)));
    int y0 = std::max(f.y0, int(std::floor(b[1] * f.scaleY + f.originY)));
    int x1 = std::min(f.x1, int(std::ceil(b[2] * f.scaleX + f.originX)) + 1);
    int y1 = std::min(f.y1, int(std::ceil(b[3] * f.scaleY + f.originY)) + 1);
    const float halfStroke = s.strokeWidth / 2;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            int inFill = 0, inStroke = 0;
            float sumX = 0, sumY = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx) {
                    // Inverse of the frame's mapping, taken at sample centres 0.125, 0.375, 0.625
                    // and 0.875 of the pixel.
                    float ux = (float(x) + (float(sx) + 0.5f) / kSamples - f.originX) / f.scaleX;
                    float uy = (float(y) + (float(sy) + 0.5f) / kSamples - f.originY) / f.scaleY;
                    float d = s.distance(ux, uy);
                    if (d < 0) ++inFill;
                    // The stroke straddles the outline, so one sample can count for both fill and
                    // stroke.
                    if (halfStroke > 0 && std::fabs(d) < halfStroke) ++inStroke;
                    sumX += ux, sumY += uy;
                }
            if (!inFill && !inStroke) continue;
            const float n = kSamples * kSamples;
            float cx = sumX / n, cy = sumY / n;
            Rgba& dst = px_[size_t(y) * size_t(w_) + size_t(x)];
            // Fill goes down before stroke so the stroke covers it. With 8 of 16 samples inside
            // and opacity 0.5, the coverage passed is 0.25.
            if (inFill && s.fill.kind != Paint::Kind::None) over(dst, s.fill.at(cx, cy), float(inFill) / n * s.opacity);
            if (inStroke && s.stroke.kind != Paint::Kind::None)
                over(dst, s.stroke.at(cx, cy), float(inStroke) / n * s.opacity);
        }
}

void Raster::fillBox(int x0, int y0, int x1, int y1, const Rgba& c) {
    for (int y = std::max(0, y0); y < std::min(h_, y1); ++y)
        for (int x = std::max(0, x0); x < std::min(w_, x1); ++x) {
            Rgba& dst = px_[size_t(y) * size_t(w_) + size_t(x)];
            dst = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
        }
}

void Raster::blit(const Raster& from, int fx, int fy, int w, int h, int tx, int ty, bool flipRows) {
    for (int y = 0; y < h; ++y) {
        // With fy = 0 and h = 4, a flipped copy reads row 3 first and row 0 last.
        int sy = flipRows ? fy + h - 1 - y : fy + y;
        for (int x = 0; x < w; ++x) {
            if (sy < 0 || sy >= from.h_ || fx + x < 0 || fx + x >= from.w_) continue;
            if (ty + y < 0 || ty + y >= h_ || tx + x < 0 || tx + x >= w_) continue;
            px_[size_t(ty + y) * size_t(w_) + size_t(tx + x)] = from.px_[size_t(sy) * size_t(from.w_) + size_t(fx + x)];
        }
    }
}

void Raster::bleedEdges(int passes) {
    // Colour kept apart from alpha: bled pixels stay transparent.
    std::vector<Rgba> straight(px_.size());
    std::vector<bool> known(px_.size());
    for (size_t i = 0; i < px_.size(); ++i) {
        const Rgba& p = px_[i];
        known[i] = p.a > 0;
        straight[i] = known[i] ? Rgba{p.r / p.a, p.g / p.a, p.b / p.a, p.a} : Rgba{};
    }
    for (int pass = 0; pass < passes; ++pass) {
        // Each pass reads the old arrays and writes the copies, so colour spreads one pixel a pass
        // whatever the scan order.
        std::vector<bool> next = known;
        std::vector<Rgba> grown = straight;
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                size_t i = size_t(y) * size_t(w_) + size_t(x);
                if (known[i]) continue;
                float r = 0, g = 0, b = 0;
                int n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w_ || ny >= h_) continue;
                        size_t k = size_t(ny) * size_t(w_) + size_t(nx);
                        if (!known[k]) continue;
                        r += straight[k].r, g += straight[k].g, b += straight[k].b, ++n;
                    }
                if (!n) continue;
                grown[i] = {r / float(n), g / float(n), b / float(n), 0};
                next[i] = true;
            }
        known.swap(next);
        straight.swap(grown);
    }
    bleed_ = std::move(straight);
}

std::vector<uint8_t> Raster::bytes() const {
    std::vector<uint8_t> out(px_.size() * 4);
    for (size_t i = 0; i < px_.size(); ++i) {
        const Rgba& p = px_[i];
        // Undoes the premultiplication. Without a bleedEdges call bleed_ is empty, and uncovered
        // pixels come out as zeros.
        Rgba c = p.a > 0 ? Rgba{p.r / p.a, p.g / p.a, p.b / p.a, p.a} : (i < bleed_.size() ? bleed_[i] : Rgba{});
        out[i * 4 + 0] = toByte(c.r);
        out[i * 4 + 1] = toByte(c.g);
        out[i * 4 + 2] = toByte(c.b);
        out[i * 4 + 3] = toByte(p.a);
    }
    return out;
}

}  // namespace artgen
