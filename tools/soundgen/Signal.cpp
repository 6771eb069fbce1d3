/*
 * Builds a sound in one float buffer: the generators add into it, and the filters, reverb, loop
 * fade and scaling then rework it in place. Noise bursts and tones go through add, which clips
 * them to the buffer, and a ping is a short tone. Noise advances one shared generator state, so
 * the order of calls decides which samples come out. Added layers may pass ±1 until normalize
 * scales them.
 */
#include "Signal.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kTwoPi = 6.28318530718f;
}

// Xorshift never leaves a zero state; the + 1 makes seed 0 start from 1.
Signal::Signal(float seconds, uint32_t seed) : data_(size_t(std::max(0.0f, seconds) * kRate), 0.0f), state_(seed * 2654435761u + 1u) {}

float Signal::random() {
    // xorshift32: small, fast and the same everywhere.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The top 24 bits fit a float exactly, so the result can't round up to 1.
    return float(state_ >> 8) / float(1u << 24);
}

void Signal::add(float start, float length, const std::function<float(float)>& gen,
                 const std::function<float(float)>& env) {
    const size_t from = size_t(std::max(0.0f, start) * kRate);
    const size_t to = std::min(data_.size(), size_t(std::max(0.0f, start + length) * kRate));
    // gen runs once per sample in rising order, which lets generators keep a phase or filter state
    // between calls.
    for (size_t i = from; i < to; ++i) {
        const float t = float(i - from) / kRate;
        data_[i] += gen(t) * env(t);
    }
}

void Signal::noiseBurst(float start, float length, float lowHz, float highHz, float gain, float decay, float attack) {
    OnePole lp(highHz), hp(lowHz);
    add(start, length,
        [&](float) {
            const float x = lp.low(noise());
            return x - hp.low(x);
        },
        [&](float t) { return gain * std::min(1.0f, t / attack) * std::exp(-t / decay); });
}

void Signal::tone(float start, float length, float f0, float f1, float gain, float decay, float attack, int harmonics) {
    float phase = 0;
    // Makes the pitch reach f1 at `length`; both frequencies must be positive. From 440 to 220 Hz
    // over 1 s, k is about -0.693, giving about 311 Hz halfway.
    const float k = std::log(f1 / f0) / std::max(length, 1e-3f);
    add(start, length,
        [&](float t) {
            // Summing phase steps keeps the wave continuous while its frequency changes.
            phase += kTwoPi * f0 * std::exp(k * t) / kRate;
            float v = 0;
            for (int h = 1; h <= harmonics; ++h) v += std::sin(phase * float(h)) / float(h);
            return v;
        },
        [&](float t) { return gain * std::min(1.0f, t / attack) * std::exp(-t / decay); });
}

void Signal::ping(float start, float hz, float gain, float decay) {
    // After six decay times the envelope is down to about 0.25%, so the cut is hardly heard.
    tone(start, decay * 6.0f, hz, hz * 0.995f, gain, decay, 0.0005f);
}

OnePole::OnePole(float hz) : a(1.0f - std::exp(-kTwoPi * hz / Signal::kRate)) {}

BandPass::BandPass(float hz, float q) {
    const float w = kTwoPi * hz / Signal::kRate;
    const float alpha = std::sin(w) / (2.0f * q);
    const float a0 = 1.0f + alpha;
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2.0f * std::cos(w) / a0;
    a2 = (1.0f - alpha) / a0;
}

float BandPass::operator()(float x) {
    const float y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    // Shift the older sample first, or x2 would receive the new input.
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return y;
}

void Signal::lowPass(float hz) {
    OnePole f(hz);
    for (float& s : data_) s = f.low(s);
}

void Signal::highPass(float hz) {
    OnePole f(hz);
    for (float& s : data_) s -= f.low(s);
}

void Signal::bandPass(float hz, float q) {
    BandPass f(hz, q);
    for (float& s : data_) s = f(s);
}

void Signal::reverb(float wet, float roomSeconds) {
    // Four combs in parallel, two all-passes in series.
    const float combs[] = {0.0297f, 0.0371f, 0.0411f, 0.0437f};
    // Gain per pass for a 60 dB fall over roomSeconds, reckoned for the 0.0371 s comb: 1 s gives
    // about 0.774.
    const float feedback = std::pow(0.001f, 0.0371f / std::max(roomSeconds, 0.05f));
    std::vector<float> out(data_.size(), 0.0f);
    for (float c : combs) {
        std::vector<float> line(size_t(c * kRate), 0.0f);
        size_t at = 0;
        for (size_t i = 0; i < data_.size(); ++i) {
            const float y = line[at];
            line[at] = data_[i] + y * feedback;
            at = (at + 1) % line.size();
            out[i] += y * 0.25f;
        }
    }
    for (float d : {0.005f, 0.0017f}) {
        std::vector<float> line(size_t(d * kRate), 0.0f);
        size_t at = 0;
        for (float& s : out) {
            const float delayed = line[at];
            const float y = -0.7f * s + delayed;
            line[at] = s + 0.7f * y;
            at = (at + 1) % line.size();
            s = y;
        }
    }
    for (size_t i = 0; i < data_.size(); ++i) data_[i] = data_[i] * (1.0f - wet) + out[i] * wet;
}

void Signal::crossfadeLoop(float seconds) {
    const size_t n = std::min(data_.size() / 2, size_t(seconds * kRate));
    const size_t len = data_.size() - n;
    for (size_t i = 0; i < n; ++i) {
        const float fade = float(i) / float(n);
        // The new start begins as data_[len], the sample that followed the new last one, so the
        // wrap is seamless. A 3 s sound with a 0.5 s fade ends up 2.5 s long.
        data_[i] = data_[i] * fade + data_[len + i] * (1.0f - fade);
    }
    data_.resize(len);
}

void Signal::normalize(float peak) {
    float top = 0;
    for (float s : data_) top = std::max(top, std::fabs(s));
    // Silence has no peak to scale by and would divide by zero.
    if (top <= 0) return;
    for (float& s : data_) s *= peak / top;
}

void Signal::mix(const Signal& other, float gain, float at) {
    const size_t from = size_t(std::max(0.0f, at) * kRate);
    for (size_t i = 0; i < other.size() && from + i < data_.size(); ++i) data_[from + i] += other.data_[i] * gain;
}
