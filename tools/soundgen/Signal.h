#pragma once
// A mono sound being built: float samples at a fixed rate, with the few
// building blocks the recipes need (noise, tones, filters, envelopes, a
// small reverb). Every random draw comes from the signal's own seeded
// generator, so a recipe gives the same samples on every run.
#include <cstdint>
#include <functional>
#include <vector>

class Signal {
public:
    static constexpr int kRate = 22050;

    Signal(float seconds, uint32_t seed);

    std::vector<float>& samples() { return data_; }
    const std::vector<float>& samples() const { return data_; }
    size_t size() const { return data_.size(); }
    float seconds() const { return float(data_.size()) / kRate; }

    // Uniform in [0, 1) and [-1, 1).
    float random();
    float noise() { return random() * 2.0f - 1.0f; }

    // Adds gen(t) × env(t) from `start` for `length` seconds.
    void add(float start, float length, const std::function<float(float)>& gen,
             const std::function<float(float)>& env);
    // A burst of white noise through a band (lowHz..highHz), decaying with `decay` seconds.
    void noiseBurst(float start, float length, float lowHz, float highHz, float gain, float decay, float attack = 0.001f);
    // A tone sliding exponentially from f0 to f1, decaying with `decay` seconds.
    void tone(float start, float length, float f0, float f1, float gain, float decay, float attack = 0.002f,
              int harmonics = 1);
    // A ringing resonance (a struck piece of metal) at `hz`.
    void ping(float start, float hz, float gain, float decay);

    void lowPass(float hz);
    void highPass(float hz);
    void bandPass(float hz, float q);
    // Schroeder reverb mixed in at `wet`.
    void reverb(float wet, float roomSeconds);
    // Makes the end flow into the start, for loops.
    void crossfadeLoop(float seconds);
    void normalize(float peak = 0.89f);
    void mix(const Signal& other, float gain, float at = 0);

private:
    std::vector<float> data_;
    uint32_t state_;
};

// Filters applied sample by sample inside recipes.
struct OnePole {
    float a = 0, y = 0;
    explicit OnePole(float hz);
    float low(float x) { return y += a * (x - y); }
};

struct BandPass {
    float b0, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    BandPass(float hz, float q);
    float operator()(float x);
};
