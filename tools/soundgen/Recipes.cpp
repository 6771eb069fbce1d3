/*
 * Synthesises the game's sounds from noise, tones and filters, and lists them by output path.
 * Recipes::all() pairs each path with a function, and nothing is rendered until that function is
 * called. A generator creates a Signal from a length and a seed, layers events on it at times in
 * seconds, adds echo or a loop where wanted, and ends with normalize(), so gains inside a recipe
 * matter relative to one another. Helpers that take a Signal& just add to it and leave the
 * finishing to their caller. Filters and phases live in local variables captured by reference,
 * which relies on add() running its callbacks before it returns.
 */
#include "Recipes.h"

#include <cmath>

namespace {

constexpr float kTwoPi = 6.28318530718f;

// ---- weapons -------------------------------------------------------------------

struct ShotShape {
    float crack;     // gain of the supersonic crack
    float blastHz;   // brightness of the muzzle blast
    float decay;     // seconds the blast takes to die away
    float thumpHz;   // body of the report
    float room;      // length of the echo off the town
};

// Layers a short bright crack, the blast and a low thump, all starting at the same time. One gain
// scales the three together, so burst() can vary loudness without changing the character. The
// blast gets a window of six decays, 0.72 s for a decay of 0.12, so that a slower one has time to
// fade. The thump's first pitch is 2.5 times its second: 137.5 and 55 Hz for the first sniper.
void gunshot(Signal& s, float at, const ShotShape& p, float gain = 1.0f) {
    s.noiseBurst(at, 0.03f, 2500, 10000, p.crack * gain, 0.004f, 0.0003f);
    s.noiseBurst(at, p.decay * 6, 80, p.blastHz, 0.9f * gain, p.decay, 0.0008f);
    s.tone(at, 0.4f, p.thumpHz * 2.5f, p.thumpHz, 0.8f * gain, 0.07f, 0.001f, 2);
}

// The length has to hold the blast and its echo: the tommy gun's blast needs 6 * 0.05 = 0.3 s of
// its 0.45. The echo is added before normalize() so that the final level takes it into account.
Signal shot(uint32_t seed, float length, const ShotShape& p) {
    Signal s(length, seed);
    gunshot(s, 0.0f, p);
    s.reverb(0.35f, p.room);
    s.normalize();
    return s;
}

// A metallic click: a tick of noise and the ring of the part that moved.
void click(Signal& s, float at, float hz, float gain) {
    s.noiseBurst(at, 0.02f, 1500, 9000, gain, 0.003f, 0.0002f);
    s.ping(at, hz, gain * 0.5f, 0.012f);
    // The second ring is no whole multiple of the first, which makes it sound like metal rather
    // than a musical note: 2400 Hz is joined by 4152 Hz.
    s.ping(at, hz * 1.73f, gain * 0.3f, 0.008f);
}

// Metal sliding on metal.
void slide(Signal& s, float at, float length, float hz, float gain) {
    BandPass band(hz, 2.5f);
    s.add(at, length, [&](float) { return band(s.noise()); },
          [&](float t) { return gain * std::sin(3.14159f * t / length); });
}

// Each slide ends just before the click that stops it: 0.10 + 0.16 = 0.26 ahead of the click at
// 0.27, and 0.46 + 0.12 = 0.58 ahead of the one at 0.60. Move them in pairs.
Signal boltCycle(uint32_t seed) {
    Signal s(0.95f, seed);
    click(s, 0.04f, 2400, 0.8f);        // bolt handle up
    slide(s, 0.10f, 0.16f, 3200, 0.35f);  // bolt back
    click(s, 0.27f, 3100, 0.7f);        // shell out
    s.ping(0.33f, 5200, 0.25f, 0.05f);  // the shell rings as it falls
    slide(s, 0.46f, 0.12f, 2800, 0.3f);   // bolt forward
    click(s, 0.60f, 1900, 1.0f);        // locked
    s.reverb(0.15f, 0.3f);
    s.normalize();
    return s;
}

// The cloth noise swells and fades once over the rustle, while the 41 rad/s term flutters it about
// 6.5 times a second between a fifth of the swell and all of it. The click lands 0.02 s before the
// rustle ends, so a rustle shorter than that would put it before time zero.
Signal draw(uint32_t seed, float rustle) {
    Signal s(0.2f + rustle, seed);
    OnePole soft(1200);
    s.add(0.0f, rustle, [&](float) { return soft.low(s.noise()); },
          [&](float t) { return 0.8f * std::sin(3.14159f * t / rustle) * (0.6f + 0.4f * std::sin(t * 41.0f)); });
    // The seed also picks the pitch: 14, 15 and 16 give 2700, 2100 and 2400 Hz.
    click(s, rustle - 0.02f, 2100 + 300 * float(seed % 3), 0.6f);
    s.normalize(0.7f);
    return s;
}

// Going in, the slide ends at 0.12 and the latch clicks at 0.13, then again more softly. Coming
// out runs the other way round, with the release click before the slide.
Signal magazine(uint32_t seed, bool in) {
    Signal s(0.5f, seed);
    if (in) {
        slide(s, 0.02f, 0.1f, 2500, 0.4f);
        click(s, 0.13f, 1700, 1.0f);
        click(s, 0.16f, 2600, 0.5f);
    } else {
        click(s, 0.03f, 2200, 0.8f);
        slide(s, 0.06f, 0.14f, 2900, 0.4f);
    }
    s.reverb(0.1f, 0.25f);
    s.normalize(0.8f);
    return s;
}

// Six shots 0.09 s apart make 0.54 s, and the extra 0.6 leaves room for the last report and its
// echo. Small random shifts in time and loudness keep the shots from sounding like copies: a draw
// of 0.5 delays one by 0.002 s and gives it a gain of 0.925.
Signal burst(uint32_t seed, int shots, float gap) {
    Signal s(gap * float(shots) + 0.6f, seed);
    const ShotShape p{0.4f, 3500, 0.05f, 70, 0.5f};
    for (int i = 0; i < shots; ++i) gunshot(s, gap * float(i) + 0.004f * s.random(), p, 0.85f + 0.15f * s.random());
    s.reverb(0.3f, 0.6f);
    s.normalize();
    return s;
}

// ---- impacts -------------------------------------------------------------------------

Signal flesh(uint32_t seed) {
    Signal s(0.35f, seed);
    // The variants differ in the thud's first pitch: seeds 41, 42 and 43 give 150, 110 and 130 Hz.
    s.tone(0.0f, 0.3f, 110.0f + 20.0f * float(seed % 3), 60, 1.0f, 0.05f);
    s.noiseBurst(0.0f, 0.2f, 60, 900, 0.9f, 0.03f);
    BandPass squish(420, 3);
    // By the end of its 0.12 s window the squish has fallen to exp(-3), about 5 percent, so
    // cutting it there is barely heard.
    s.add(0.01f, 0.12f, [&](float) { return squish(s.noise()); }, [](float t) { return 0.8f * std::exp(-t / 0.04f); });
    s.normalize(0.85f);
    return s;
}

// A sharp tick, a duller burst of plaster and six scattered grains make the plain hit. The
// ricochet adds a falling whine of 0.5 s, which is why its signal is longer.
Signal wallHit(uint32_t seed, bool ricochet) {
    Signal s(ricochet ? 0.6f : 0.35f, seed);
    s.noiseBurst(0.0f, 0.02f, 3000, 10000, 0.9f, 0.003f, 0.0002f);
    s.noiseBurst(0.002f, 0.25f, 700, 2500, 0.7f, 0.05f);
    for (int i = 0; i < 6; ++i) s.noiseBurst(0.03f + 0.25f * s.random(), 0.03f, 2000, 7000, 0.15f, 0.006f);  // grit
    if (ricochet) {
        float phase = 0;
        s.add(0.02f, 0.5f,
              [&](float t) {
                  const float hz = 3600.0f * std::exp(-t * 1.4f) * (1.0f + 0.01f * std::sin(t * 90.0f));
                  // The pitch changes all the time, so the phase is summed sample by sample;
                  // computing it from hz * t would bend the pitch wrongly. The whine falls from
                  // 3600 Hz to about 1790 Hz in half a second, close to an octave.
                  phase += kTwoPi * hz / Signal::kRate;
                  return std::sin(phase);
              },
              [](float t) { return 0.35f * std::min(1.0f, t / 0.01f) * std::exp(-t / 0.18f); });
    }
    s.reverb(0.2f, 0.4f);
    s.normalize(0.8f);
    return s;
}

// ---- explosions and cars --------------------------------------------------------------

Signal explosion(uint32_t seed) {
    Signal s(3.2f, seed);
    // Two low-pass filters in series cut the highs more steeply than one would.
    OnePole lp(3000), lp2(3000);
    s.add(0.0f, 3.0f,
          [&](float t) {
              // The cutoff starts at 3000 Hz and sinks towards 200, about 430 Hz after one second,
              // so the roar grows duller as it fades. Both filters get the new coefficient before
              // the sample passes through them.
              const float cutoff = 200.0f + 2800.0f * std::exp(-t * 2.5f);
              lp.a = lp2.a = 1.0f - std::exp(-kTwoPi * cutoff / Signal::kRate);
              return lp2.low(lp.low(s.noise()));
          },
          [](float t) { return 1.6f * std::min(1.0f, t / 0.006f) * std::exp(-t / 0.7f); });
    s.tone(0.0f, 2.5f, 70, 28, 0.9f, 0.6f, 0.004f, 3);
    for (int i = 0; i < 40; ++i) {  // debris crackle
        // Multiplying two draws crowds the debris towards the start. Two draws of 0.5 give 0.05 +
        // 0.4 = 0.45 s, and the gain there is 0.2 * (1 - 0.25) = 0.15, so later pieces are also
        // quieter.
        const float at = 0.05f + 1.6f * s.random() * s.random();
        s.noiseBurst(at, 0.02f, 1500, 6000, 0.2f * (1.0f - at / 1.8f), 0.004f);
    }
    s.reverb(0.4f, 1.6f);
    s.normalize();
    return s;
}

Signal crash(uint32_t seed) {
    Signal s(1.6f, seed);
    // Ring pitches of the body panels, unrelated to each other so that they clang instead of
    // forming a chord.
    const float panels[] = {410, 1130, 1870, 2950, 640};
    for (int hit = 0; hit < 7; ++hit) {
        // As with the debris, the product of two draws bunches the hits early, and a later hit is
        // weaker: two draws of 0.5 give 0.1375 s and a gain of 0.8625. Each hit then rings all
        // five panels, slightly retuned.
        const float at = 0.55f * s.random() * s.random();
        const float gain = 1.0f - at;
        s.noiseBurst(at, 0.1f, 150, 3000, 0.7f * gain, 0.02f);
        for (float hz : panels) s.ping(at, hz * (0.9f + 0.2f * s.random()), 0.25f * gain, 0.08f + 0.15f * s.random());
    }
    for (int i = 0; i < 14; ++i)  // broken glass
        s.ping(0.1f + 0.7f * s.random(), 4000 + 3500 * s.random(), 0.12f, 0.03f);
    s.reverb(0.3f, 0.8f);
    s.normalize();
    return s;
}

// Length and pitch both follow seed % 5, so the longest squeal is also the highest. Seed 74 gives
// 1.2 s at 2520 Hz, seed 75 gives 0.8 s at 1800 Hz.
Signal brakes(uint32_t seed) {
    const float length = 0.8f + 0.1f * float(seed % 5);
    Signal s(length, seed);
    const float base = 1800 + 180 * float(seed % 5);
    float phase = 0;
    s.add(0.0f, length,
          [&](float t) {
              // A slight waver rides on a slow fall of 8 percent of the base pitch per second. The
              // phase is summed because the pitch moves.
              const float hz = base * (1.0f + 0.02f * std::sin(t * 23.0f) - 0.08f * t);
              phase += kTwoPi * hz / Signal::kRate;
              return std::sin(phase) + 0.3f * std::sin(phase * 2.0f) + 0.2f * s.noise();
          },
          [&](float t) { return 0.6f * std::min(1.0f, t / 0.05f) * std::min(1.0f, (length - t) / 0.2f); });
    // The fades, 0.05 s in and 0.2 s out, are already in the gain curve, so only the level is left
    // to set.
    s.normalize(0.7f);
    return s;
}

// An engine idling or revving: one firing pulse per cylinder stroke. The
// length holds a whole number of cycles and of wobbles, so it loops cleanly.
Signal engine(uint32_t seed, float firingHz, float seconds) {
    // Rounding the cycles moves the length, not the pitch: 28.3 Hz for 2 s would be 56.6 cycles,
    // so 57 are made and the sound lasts 2.014 s. The product has to round to at least 1, or the
    // length becomes zero.
    const float cycles = std::round(firingHz * seconds);
    const float length = cycles / firingHz;
    Signal s(length, seed);
    BandPass body(firingHz * 3.0f, 2.0f);
    OnePole rumble(900);
    s.add(0.0f, length,
          [&](float t) {
              const float phase = std::fmod(t * firingHz, 1.0f);
              // Three whole wobbles fit the length, so the loudness at the end meets that at the
              // start.
              const float wobble = 1.0f + 0.15f * std::sin(kTwoPi * t / length * 3.0f);
              // Jumps to full at the start of each stroke and dies away before the next. The body
              // filter at three times the firing rate gives the pulses their tone.
              const float pulse = std::exp(-phase * 9.0f) * wobble;
              return rumble.low(pulse * 1.2f + 0.15f * s.noise()) + 0.6f * body(pulse);
          },
          [](float) { return 1.0f; });
    // The pulses never go below zero and so carry a constant offset, which this filter takes out
    // before the level is set.
    s.highPass(25);
    s.normalize(0.7f);
    return s;
}

// ---- ambiences --------------------------------------------------------------------------

void trafficBed(Signal& s, float level) {
    OnePole brown(180), hum(60);
    s.add(0.0f, s.seconds(), [&](float) { return brown.low(s.noise()) * 3.0f + 0.4f * hum.low(s.noise()); },
          [&](float) { return level; });
    // Cars passing in the distance: slow swells of road noise.
    for (int i = 0; i < 6; ++i) {
        const float at = s.seconds() * s.random();
        const float len = 2.0f + 2.0f * s.random();
        BandPass road(500 + 400 * s.random(), 1.2f);
        s.add(at, len, [&](float) { return road(s.noise()); },
              [&](float t) { return level * 1.5f * std::pow(std::sin(3.14159f * t / len), 2.0f); });
    }
}

Signal cityDay(uint32_t seed) {
    Signal s(14.0f, seed);
    trafficBed(s, 0.5f);
    for (int i = 0; i < 10; ++i) {  // birds
        // Starting within the first 13 s lets the three chirps, which take 0.33 s together, end
        // inside the 14-second signal.
        const float at = 13.0f * s.random();
        for (int n = 0; n < 3; ++n)
            s.tone(at + 0.12f * float(n), 0.09f, 3800 + 900 * s.random(), 5200, 0.08f, 0.04f, 0.01f);
    }
    for (int i = 0; i < 2; ++i) {  // a far-off horn
        const float at = 1.0f + 11.0f * s.random();
        // Two notes a major third apart, sounded together as on a two-tone car horn.
        s.tone(at, 0.45f, 392, 392, 0.05f, 0.5f, 0.02f, 5);
        s.tone(at, 0.45f, 494, 494, 0.04f, 0.5f, 0.02f, 5);
    }
    s.crossfadeLoop(1.0f);
    s.normalize(0.6f);
    return s;
}

Signal cityNight(uint32_t seed) {
    Signal s(14.0f, seed);
    trafficBed(s, 0.25f);
    // The pause between crickets is redrawn each time, 1.2 s for a draw of 0.5. Stopping at 13.5
    // leaves room for the four chirps, which are over 0.135 s after the group begins.
    for (float at = 0.0f; at < 13.5f; at += 0.9f + 0.6f * s.random())  // crickets
        for (int n = 0; n < 4; ++n) s.tone(at + 0.035f * float(n), 0.03f, 4500, 4450, 0.05f, 0.01f, 0.003f);
    s.crossfadeLoop(1.0f);
    s.normalize(0.5f);
    return s;
}

// A crowd: many voices, each a buzzing source through two moving vowel formants.
Signal crowd(uint32_t seed, float seconds, float pitchLow, float pitchHigh, int voices, bool scream) {
    Signal s(seconds, seed);
    for (int v = 0; v < voices; ++v) {
        const float pitch = pitchLow + (pitchHigh - pitchLow) * s.random();
        float phase = 0;
        BandPass f1(500, 4), f2(1500, 5);
        // Zero makes the first sample choose a vowel, so the formants set above are replaced
        // before they are used.
        float nextVowel = 0;
        const float start = scream ? 0.3f * s.random() : 0.0f;
        const float offset = 10.0f * s.random();
        s.add(start, seconds - start,
              [&](float t) {
                  if (t >= nextVowel) {
                      f1 = BandPass(300 + 600 * s.random(), 4);
                      f2 = BandPass(900 + 1600 * s.random(), 5);
                      // Each voice changes vowel at its own moments: a draw of 0.5 holds one for
                      // 0.22 s.
                      nextVowel = t + 0.12f + 0.2f * s.random();
                  }
                  const float vib = scream ? 1.0f + 0.04f * std::sin(t * 33.0f + offset) : 1.0f + 0.03f * std::sin(t * 3.0f + offset);
                  // This phase counts cycles, not radians, so there is no factor of two pi. Its
                  // fractional part runs from 0 to 1, and the next line stretches that to a
                  // sawtooth from -1 to 1.
                  phase += pitch * vib / Signal::kRate;
                  const float saw = 2.0f * (phase - std::floor(phase)) - 1.0f;
                  return f1(saw) + 0.7f * f2(saw);
              },
              [&](float t) {
                  // Speed and offset differ between voices, so they do not all fall silent at the
                  // same moment.
                  const float syllables = 0.5f + 0.5f * std::sin(t * (5.0f + float(v % 4)) + offset);
                  const float shape = scream ? std::min(1.0f, t / 0.15f) * std::exp(-t / (seconds * 0.6f)) : 1.0f;
                  return syllables * shape;
              });
    }
    if (!scream)
        for (int i = 0; i < 60; ++i) s.noiseBurst(seconds * s.random(), 0.03f, 800, 5000, 0.25f, 0.006f);  // claps
    s.reverb(0.3f, 1.0f);
    // The loop is made after the echo, so that the echo is part of the blend. A scream already
    // fades out and is left as it is.
    if (!scream) s.crossfadeLoop(0.8f);
    s.normalize(scream ? 0.85f : 0.6f);
    return s;
}

// ---- music ----------------------------------------------------------------------------------

float noteHz(int midi) { return 440.0f * std::pow(2.0f, float(midi - 69) / 12.0f); }

struct Song {
    float bpm;
    // Repeats from the start when there are more bars than chords. Neither the list nor a chord
    // may be empty: the bar index is taken modulo the list's size, and the bass reads the first
    // note.
    std::vector<std::vector<int>> chords;  // one per bar, MIDI notes, root first
    int bars;
    bool arpeggio;
};

// Writes one bar at a time in 4/4: pad, bass, drums and, if asked, an arpeggio. At 96 bpm a beat
// is 0.625 s and a bar 2.5 s, so 16 bars take 40 s, plus one second for the last echo.
Signal music(uint32_t seed, const Song& song) {
    const float beat = 60.0f / song.bpm;
    const float bar = beat * 4.0f;
    Signal s(bar * float(song.bars) + 1.0f, seed);
    for (int b = 0; b < song.bars; ++b) {
        const auto& chord = song.chords[size_t(b) % song.chords.size()];
        const float t0 = bar * float(b);
        for (int n : chord) {  // pad
            // Two copies tuned 0.3 percent either side beat slowly against each other; at 220 Hz
            // they differ by 1.32 Hz, which thickens the pad.
            for (float detune : {0.997f, 1.003f})
                s.tone(t0, bar, noteHz(n) * detune, noteHz(n) * detune, 0.05f, bar * 2.0f, 0.3f, 4);
        }
        for (int q = 0; q < 4; ++q) {  // walking bass
            // Root, fifth, root, fourth, an octave below the chord: a root of 57 plays 45, 52, 45,
            // 50.
            const int note = chord[0] - 12 + (q == 1 ? 7 : q == 3 ? 5 : 0);
            s.tone(t0 + beat * float(q), beat, noteHz(note), noteHz(note), 0.35f, 0.25f, 0.005f, 3);
        }
        for (int e = 0; e < 8; ++e) {  // drums
            // Eight eighth notes to the bar. The kick falls on beats one and three, the noise hit
            // on two and four, and the hat on each eighth.
            const float at = t0 + beat * 0.5f * float(e);
            if (e % 4 == 0) s.tone(at, 0.3f, 120, 45, 0.6f, 0.08f, 0.001f);
            if (e % 4 == 2) s.noiseBurst(at, 0.2f, 800, 6000, 0.35f, 0.05f);
            // Off-beat hats come 0.08 of a beat late, 0.05 s at 96 bpm, for a light swing.
            s.noiseBurst(at + (e % 2 ? beat * 0.08f : 0.0f), 0.05f, 6000, 10000, 0.12f, 0.012f);
        }
        if (song.arpeggio)
            for (int e = 0; e < 8; ++e) {
                // Climbs the chord an octave up and wraps: a chord of 50, 53, 57 gives 62, 65, 69,
                // 62 and so on.
                const int note = chord[size_t(e) % chord.size()] + 12;
                s.tone(t0 + beat * 0.5f * float(e), beat * 0.5f, noteHz(note), noteHz(note), 0.12f, 0.18f, 0.004f, 2);
            }
    }
    s.reverb(0.25f, 1.2f);
    s.normalize(0.7f);
    return s;
}

}  // namespace

// The functions outlive this call, so the shapes and the loop counter are captured by value; a
// reference would dangle. Each recipe has its own seed, and some generators also derive pitch or
// length from it, so changing a seed can change more than the noise.
std::vector<Recipe> Recipes::all() {
    const ShotShape sniper{1.0f, 5000, 0.12f, 55, 1.4f};
    const ShotShape sniper2{0.9f, 4200, 0.14f, 50, 1.6f};
    const ShotShape revolver{0.7f, 6000, 0.06f, 90, 0.8f};
    const ShotShape revolver2{0.8f, 5200, 0.07f, 80, 0.9f};
    const ShotShape rifle{0.9f, 4500, 0.09f, 65, 1.1f};
    const ShotShape rifle2{0.8f, 4000, 0.1f, 60, 1.2f};
    const ShotShape tommy{0.5f, 4000, 0.05f, 75, 0.5f};

    std::vector<Recipe> r = {
        {"sound/Weapons/Hero_sniper/Hero_rif_1/Riffle_1_shoot_1", [=] { return shot(11, 1.6f, sniper); }},
        {"sound/Weapons/Hero_sniper/Hero_rif_1/Riffle_1_shoot_2", [=] { return shot(12, 1.7f, sniper2); }},
        {"sound/Weapons/Hero_sniper/Riffle_Reload_after_shoot", [] { return boltCycle(13); }},
        {"sound/Weapons/Hero_sniper/Riffle_Draw_1", [] { return draw(14, 0.22f); }},
        {"sound/Weapons/Hero_sniper/Riffle_Draw_2", [] { return draw(15, 0.28f); }},
        {"sound/Weapons/Hero_sniper/Riffle_Draw_3", [] { return draw(16, 0.18f); }},
        {"sound/Weapons/Hero_tommy/Tommy_Hero_shoot", [=] { return shot(17, 0.45f, tommy); }},
        {"sound/Weapons/Hero_tommy/Mag_in", [] { return magazine(18, true); }},
        {"sound/Weapons/Hero_tommy/Mag_out", [] { return magazine(19, false); }},
        {"sound/Enemy_pistol/Enemy_revolver_1", [=] { return shot(20, 1.0f, revolver); }},
        {"sound/Enemy_pistol/Enemy_revolver_2", [=] { return shot(21, 1.0f, revolver2); }},
        {"sound/Enemy_riffle/Enemy_rifle_1", [=] { return shot(22, 1.3f, rifle); }},
        {"sound/Enemy_riffle/Enemy_rifle_2", [=] { return shot(23, 1.3f, rifle2); }},
        {"sound/Weapons/Enemy_tommy/Enemy_tommy", [] { return burst(24, 6, 0.09f); }},
        {"sound/Explosions/Explosion", [] { return explosion(25); }},
        {"sound/Cars/Engines/car1/car_V8_slow", [] { return engine(26, 28.0f, 2.0f); }},
        {"sound/Cars/Engines/car1/car_V8_fast", [] { return engine(27, 64.0f, 2.0f); }},
        {"sound/ambilance/City_Ambience_day", [] { return cityDay(28); }},
        {"sound/ambilance/City_Ambience_night", [] { return cityNight(29); }},
        {"sound/ambilance/Senator_Crowd_Happy_no_City_Ambience", [] { return crowd(30, 10.0f, 110, 240, 22, false); }},
        {"sound/ambilance/Senator_Crowd_Scream_no_City_Ambience", [] { return crowd(31, 4.0f, 320, 650, 18, true); }},
        {"sound/Music/Music_1", [] { return music(32, {96, {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {52, 56, 59}}, 16, false}); }},
        {"sound/Music/Music_2", [] { return music(33, {116, {{50, 53, 57}, {46, 50, 53}, {53, 57, 60}, {45, 49, 52}}, 20, true}); }},
    };
    for (int i = 1; i <= 3; ++i)
        r.push_back({"sound/Impact_hero/bullet_impact_body_flesh_" + std::to_string(i), [i] { return flesh(40u + unsigned(i)); }});
    // Even numbers, 2 and 4, are the ricochets.
    for (int i = 1; i <= 4; ++i)
        r.push_back({"sound/Impact_walls/bullet_impact_" + std::to_string(i), [i] { return wallHit(50u + unsigned(i), i % 2 == 0); }});
    for (int i = 1; i <= 5; ++i) {
        r.push_back({"sound/Explosions/crash/crash_" + std::to_string(i), [i] { return crash(60u + unsigned(i)); }});
        r.push_back({"sound/Cars/Brakes/brakes_" + std::to_string(i), [i] { return brakes(70u + unsigned(i)); }});
    }
    return r;
}
