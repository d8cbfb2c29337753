// Read first: every sound effect "sound/<name>.mp3" and the looping music
// "sound/bg.mp3", synthesised here (bells, plucks, soft noise) and encoded with
// LAME at 44.1 kHz mono.
//
// The music is 16 bars at 120 beats a minute, exactly 32 s. It is rendered on a
// circle: whatever rings past the end (bell tails, pad release) is added back onto
// the start, so the last sample flows into the first and the loop has no seam.
// The file carries the encoder's delay and padding in its info frame, so a player
// that honours it loops sample-exactly; both ends dip to silence over 25 ms, so
// one that does not hears a short hush at the bar line, never a click.
#include "Registry.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace artgen {

namespace {

constexpr int kRate = 44100;
using Buf = std::vector<float>;

double midi(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

void ensure(Buf& b, size_t n) {
    if (b.size() < n) b.resize(n, 0.f);
}

// Adds a sine tone with a fast attack and exponential decay.
void tone(Buf& b, double start, double dur, double freq, double amp, double decay, double attack = 0.004) {
    const size_t s0 = static_cast<size_t>(start * kRate), n = static_cast<size_t>(dur * kRate);
    ensure(b, s0 + n);
    for (size_t i = 0; i < n; ++i) {
        const double t = i / double(kRate);
        const double env = std::min(1.0, t / attack) * std::exp(-t * decay) * std::min(1.0, (dur - t) / 0.01);
        b[s0 + i] += static_cast<float>(amp * env * std::sin(2 * M_PI * freq * t));
    }
}

// A glassy bell: a frequency-modulated sine whose brightness fades.
void bell(Buf& b, double start, double freq, double amp, double dur = 1.6, double ratio = 3.5) {
    const size_t s0 = static_cast<size_t>(start * kRate), n = static_cast<size_t>(dur * kRate);
    ensure(b, s0 + n);
    for (size_t i = 0; i < n; ++i) {
        const double t = i / double(kRate);
        const double env = std::min(1.0, t / 0.002) * std::exp(-t * 3.2) * std::min(1.0, (dur - t) / 0.05);
        const double index = 1.3 * std::exp(-t * 5);
        const double v = std::sin(2 * M_PI * freq * t + index * std::sin(2 * M_PI * freq * ratio * t)) +
                         0.25 * std::sin(2 * M_PI * freq * 2.01 * t) * std::exp(-t * 6);
        b[s0 + i] += static_cast<float>(amp * env * v);
    }
}

// A plucked string (Karplus-Strong) with a fixed noise seed.
void pluck(Buf& b, double start, double freq, double amp, double dur = 0.6, unsigned seed = 1, double damp = 0.996) {
    const size_t s0 = static_cast<size_t>(start * kRate), n = static_cast<size_t>(dur * kRate);
    ensure(b, s0 + n);
    const size_t period = std::max<size_t>(2, static_cast<size_t>(kRate / freq));
    std::vector<double> ring(period);
    Rand rnd(seed);
    for (auto& v : ring) v = rnd.range(-1, 1);
    // Smooth the excitation so the attack is a soft pluck, not a broadband tick.
    for (int pass = 0; pass < 4; ++pass) {
        std::vector<double> sm(period);
        for (size_t k = 0; k < period; ++k)
            sm[k] = 0.25 * ring[(k + period - 1) % period] + 0.5 * ring[k] + 0.25 * ring[(k + 1) % period];
        ring.swap(sm);
    }
    double prev = 0;
    for (size_t i = 0; i < n; ++i) {
        const size_t k = i % period;
        const double out = ring[k];
        const double next = damp * 0.5 * (ring[k] + ring[(k + 1) % period]);
        ring[k] = next;
        prev = 0.7 * prev + 0.3 * out;  // soften the attack
        const double t = i / double(kRate);
        const double env = std::min(1.0, t / 0.003) * std::min(1.0, (dur - t) / 0.03);
        b[s0 + i] += static_cast<float>(amp * 1.6 * prev * env);
    }
}

// Band-limited noise: white noise through a resonant band-pass whose centre glides.
void noise(Buf& b, double start, double dur, double f0, double f1, double amp, double decay, unsigned seed = 3,
           double q = 2.0, double attack = 0.003) {
    const size_t s0 = static_cast<size_t>(start * kRate), n = static_cast<size_t>(dur * kRate);
    ensure(b, s0 + n);
    Rand rnd(seed);
    double low = 0, band = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = i / double(kRate);
        const double f = f0 + (f1 - f0) * (t / dur);
        const double k = 2 * std::sin(M_PI * std::min(f, kRate / 6.0) / kRate);
        const double x = rnd.range(-1, 1);
        low += k * band;
        const double high = x - low - band / q;
        band += k * high;
        const double env = std::min(1.0, t / attack) * std::exp(-t * decay) * std::min(1.0, (dur - t) / 0.01);
        b[s0 + i] += static_cast<float>(amp * env * band);
    }
}

// A tone whose pitch glides from f0 to f1.
void glide(Buf& b, double start, double dur, double f0, double f1, double amp, double decay, bool square = false) {
    const size_t s0 = static_cast<size_t>(start * kRate), n = static_cast<size_t>(dur * kRate);
    ensure(b, s0 + n);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = i / double(kRate);
        const double f = f0 * std::pow(f1 / f0, t / dur);
        phase += 2 * M_PI * f / kRate;
        double v = std::sin(phase);
        if (square) v = std::tanh(v * 3) * 0.6;
        const double env = std::min(1.0, t / 0.005) * std::exp(-t * decay) * std::min(1.0, (dur - t) / 0.015);
        b[s0 + i] += static_cast<float>(amp * env * v);
    }
}

void normalise(Buf& b, double peak) {
    double m = 1e-9;
    for (float v : b) m = std::max(m, std::fabs(double(v)));
    for (float& v : b) v = static_cast<float>(v * peak / m);
}

// Gentle fades at both ends so no effect starts or stops on a jump.
void fadeEnds(Buf& b) {
    const size_t f = std::min<size_t>(b.size() / 4, kRate / 200);
    for (size_t i = 0; i < f; ++i) {
        b[i] *= static_cast<float>(i / double(f));
        b[b.size() - 1 - i] *= static_cast<float>(i / double(f));
    }
}

bool encodeMp3(const Buf& pcm, const std::string& path, int kbps) {
    lame_global_flags* gf = lame_init();
    if (!gf) return false;
    lame_set_in_samplerate(gf, kRate);
    lame_set_out_samplerate(gf, kRate);
    lame_set_num_channels(gf, 1);
    lame_set_mode(gf, MONO);
    lame_set_brate(gf, kbps);
    lame_set_quality(gf, 3);
    lame_set_bWriteVbrTag(gf, 1);  // the info frame with the delay and padding
    if (lame_init_params(gf) < 0) {
        lame_close(gf);
        return false;
    }
    std::vector<short> s(pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i)
        s[i] = static_cast<short>(std::lround(std::clamp(double(pcm[i]), -1.0, 1.0) * 32000));
    std::vector<unsigned char> out(s.size() * 5 / 4 + 7200 + 8192);
    int n = lame_encode_buffer(gf, s.data(), s.data(), static_cast<int>(s.size()), out.data(),
                               static_cast<int>(out.size()));
    if (n < 0) {
        lame_close(gf);
        return false;
    }
    int m = lame_encode_flush(gf, out.data() + n, static_cast<int>(out.size()) - n);
    if (m < 0) {
        lame_close(gf);
        return false;
    }
    out.resize(n + m);
    unsigned char tag[8192];
    const size_t tagSize = lame_get_lametag_frame(gf, tag, sizeof tag);
    lame_close(gf);
    if (tagSize > 0 && tagSize <= out.size()) std::copy(tag, tag + tagSize, out.begin());
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(out.data(), 1, out.size(), f) == out.size();
    return std::fclose(f) == 0 && ok;
}

// ---- the effects ------------------------------------------------------------------

using Recipe = std::function<void(Buf&)>;

struct Effect {
    const char* name;
    Recipe make;
};

const double C5 = 72, E5 = 76, G5 = 79, C6 = 84;

std::vector<Effect> effects() {
    return {
        {"btn_click",
         [](Buf& b) {
             tone(b, 0, 0.07, 1250, 0.8, 60);
             noise(b, 0, 0.03, 3000, 2000, 0.3, 120);
         }},
        {"select", [](Buf& b) { glide(b, 0, 0.12, 660, 990, 0.7, 18); }},
        {"swap_fail",
         [](Buf& b) {
             glide(b, 0, 0.22, 300, 180, 0.8, 10, true);
             glide(b, 0.1, 0.2, 260, 150, 0.5, 12, true);
         }},
        {"normal_eliminate",
         [](Buf& b) {
             bell(b, 0, midi(G5), 0.6, 0.45);
             tone(b, 0, 0.1, 1800, 0.25, 40);
             noise(b, 0, 0.08, 4000, 6000, 0.3, 40);
         }},
        {"4_mix",
         [](Buf& b) {
             for (int i = 0; i < 3; ++i) bell(b, i * 0.06, midi(C5 + i * 4), 0.5, 0.7);
         }},
        {"5_mix",
         [](Buf& b) {
             for (int i = 0; i < 5; ++i) bell(b, i * 0.05, midi(C5 + i * 3), 0.45, 0.8);
         }},
        {"line_crush",
         [](Buf& b) {
             noise(b, 0, 0.45, 600, 7000, 0.9, 5, 11, 1.5);
             glide(b, 0, 0.35, 1200, 300, 0.35, 8);
         }},
        {"color_eliminate",
         [](Buf& b) {
             for (int i = 0; i < 10; ++i) bell(b, i * 0.045, midi(C6 + (i * 5) % 12), 0.28, 0.6, 2.0);
             noise(b, 0, 0.6, 3000, 9000, 0.2, 4);
         }},
        {"drop", [](Buf& b) { glide(b, 0, 0.12, 420, 180, 0.8, 22); }},
        {"diaoluo_da",
         [](Buf& b) {
             Rand r(5);
             for (int i = 0; i < 12; ++i) {
                 const double t = i * 0.07 + r.range(0, 0.03);
                 tone(b, t, 0.25, r.range(2200, 3400), 0.35, 16);
                 tone(b, t, 0.25, r.range(4200, 5200), 0.2, 22);
             }
         }},
        {"add_gold",
         [](Buf& b) {
             tone(b, 0, 0.3, 2093, 0.5, 12);
             tone(b, 0.05, 0.3, 3136, 0.4, 14);
         }},
        {"use_gold",
         [](Buf& b) {
             for (int i = 0; i < 4; ++i) tone(b, i * 0.06, 0.25, 2400 + i * 300, 0.35, 14);
             bell(b, 0.25, midi(E5 + 12), 0.5, 0.8);
         }},
        {"collect",
         [](Buf& b) {
             pluck(b, 0, midi(E5 + 12), 0.7, 0.3, 7);
             tone(b, 0, 0.15, midi(E5 + 12) * 2, 0.15, 20);
         }},
        {"collect_complete",
         [](Buf& b) {
             bell(b, 0, midi(C5 + 12), 0.5, 0.9);
             bell(b, 0.12, midi(E5 + 12), 0.5, 0.9);
             bell(b, 0.24, midi(G5 + 12), 0.55, 1.2);
         }},
        {"ice_broken",
         [](Buf& b) {
             noise(b, 0, 0.35, 5000, 8000, 0.8, 10, 21, 4);
             Rand r(9);
             for (int i = 0; i < 6; ++i) tone(b, r.range(0, 0.12), 0.15, r.range(3000, 6000), 0.25, 30);
         }},
        {"infect",
         [](Buf& b) {
             glide(b, 0, 0.4, 220, 140, 0.6, 5, true);
             tone(b, 0, 0.4, 8, 0.0, 1);
             noise(b, 0, 0.3, 300, 200, 0.3, 8);
         }},
        {"recovery",
         [](Buf& b) {
             for (int i = 0; i < 5; ++i) bell(b, i * 0.07, midi(G5 + i * 2), 0.35, 0.6, 2.0);
         }},
        {"upgrade",
         [](Buf& b) {
             glide(b, 0, 0.3, 300, 900, 0.6, 4);
             pluck(b, 0.18, midi(G5), 0.4, 0.4, 4);
         }},
        {"upgrade2",
         [](Buf& b) {
             glide(b, 0, 0.28, 400, 1200, 0.55, 4);
             bell(b, 0.16, midi(C6), 0.35, 0.6);
         }},
        {"star_lighten",
         [](Buf& b) {
             bell(b, 0, midi(C6 + 7), 0.6, 1.0, 2.0);
             tone(b, 0, 0.5, midi(C6 + 19), 0.15, 6);
         }},
        {"pop_star",
         [](Buf& b) {
             glide(b, 0, 0.08, 500, 1400, 0.6, 20);
             bell(b, 0.05, midi(E5 + 12), 0.5, 0.8);
             noise(b, 0.05, 0.3, 5000, 9000, 0.2, 8);
         }},
        {"show_target",
         [](Buf& b) {
             noise(b, 0, 0.4, 400, 2500, 0.5, 4, 31, 1.2);
             bell(b, 0.25, midi(G5), 0.4, 0.8);
         }},
        {"target_complete",
         [](Buf& b) {
             const double n[] = {C5, E5, G5, C6};
             for (int i = 0; i < 4; ++i) bell(b, i * 0.1, midi(n[i]), 0.45, 1.0);
             pluck(b, 0.4, midi(C5 - 12), 0.4, 0.8, 9);
         }},
        {"win",
         [](Buf& b) {
             const double n[] = {C5, E5, G5, C6, G5, C6 + 4};
             const double at[] = {0, 0.15, 0.3, 0.45, 0.75, 0.9};
             for (int i = 0; i < 6; ++i) {
                 bell(b, at[i], midi(n[i]), 0.45, 1.2);
                 pluck(b, at[i], midi(n[i] - 12), 0.3, 0.5, 11 + i);
             }
             for (double t = 0; t < 1.6; t += 0.1)
                 noise(b, t, 0.08, 7000, 8000, 0.12, 30, 40 + static_cast<unsigned>(t * 10));
         }},
        {"lose",
         [](Buf& b) {
             const double n[] = {G5 - 12, E5 - 12 - 1, C5 - 12 - 2, C5 - 12 - 5};
             for (int i = 0; i < 4; ++i) glide(b, i * 0.28, 0.45, midi(n[i]), midi(n[i]) * 0.97, 0.45, 3);
         }},
        {"level_play",
         [](Buf& b) {
             bell(b, 0, midi(G5), 0.45, 0.8);
             bell(b, 0.1, midi(C6), 0.5, 1.0);
             noise(b, 0, 0.3, 6000, 9000, 0.12, 10);
         }},
        {"reward",
         [](Buf& b) {
             for (int i = 0; i < 8; ++i) bell(b, i * 0.06, midi(C6 + (i * 4) % 12), 0.3, 0.7, 2.0);
             noise(b, 0, 0.7, 6000, 9000, 0.15, 3);
         }},
        {"reward_time",
         [](Buf& b) {
             bell(b, 0, midi(E5 + 12), 0.5, 1.0);
             bell(b, 0.15, midi(C6 + 12), 0.45, 1.2);
         }},
        {"auto_tips",
         [](Buf& b) {
             tone(b, 0, 0.25, midi(C6), 0.35, 10);
             tone(b, 0.14, 0.3, midi(C6 + 4), 0.3, 9);
         }},
        {"use_bell",
         [](Buf& b) {
             bell(b, 0, midi(C6 + 2), 0.6, 1.4, 3.0);
             bell(b, 0.2, midi(C6 + 7), 0.45, 1.2, 3.0);
         }},
        {"use_car",
         [](Buf& b) {
             glide(b, 0, 1.2, 70, 160, 0.5, 0.8, true);
             noise(b, 0, 1.2, 200, 600, 0.3, 0.8, 51, 1.0);
             tone(b, 0.1, 0.2, 880, 0.3, 6);
             tone(b, 0.3, 0.2, 660, 0.3, 6);
         }},
        {"use_pocket",
         [](Buf& b) {
             noise(b, 0, 0.8, 800, 3000, 0.6, 2, 61, 3);
             glide(b, 0, 0.8, 200, 500, 0.3, 1.5, true);
         }},
        {"use_snowman",
         [](Buf& b) {
             noise(b, 0, 0.5, 3000, 800, 0.6, 5, 71, 1.2);
             for (int i = 0; i < 4; ++i) bell(b, 0.1 + i * 0.08, midi(G5 + i * 5), 0.3, 0.8);
         }},
        {"use_sock",
         [](Buf& b) {
             noise(b, 0, 0.22, 2000, 7000, 0.8, 10, 81, 2.5);
             tone(b, 0.12, 0.1, 400, 0.4, 30);
         }},
    };
}

// ---- the music ------------------------------------------------------------------------

Buf music() {
    const double beat = 0.5;  // 120 beats a minute
    const int bars = 16;
    const double loopLen = bars * 4 * beat;
    const size_t L = static_cast<size_t>(loopLen * kRate);
    Buf b(L + 4 * kRate, 0.f);
    // C, A minor, F, G: one chord a bar, four times.
    const int roots[4] = {48, 45, 41, 43};
    const int chords[4][3] = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    // The tune: scale steps per eighth note of a four-bar phrase (-1 rests), two variations.
    const int tuneA[32] = {76, -1, 79, 76, 72, -1, 74, 76, 72, -1, 76, 72, 69, -1, 71, 72,
                           69, -1, 72, 77, 76, -1, 74, 72, 71, -1, 74, 79, 79, -1, -1, -1};
    const int tuneB[32] = {79, 81, 79, 76, 72, -1, 76, 79, 81, -1, 79, 76, 72, -1, 69, 72,
                           77, 76, 74, 72, 69, -1, 72, 76, 74, -1, 71, 74, 72, -1, -1, -1};
    for (int bar = 0; bar < bars; ++bar) {
        const int c = bar % 4;
        const double t0 = bar * 4 * beat;
        // Soft pad: detuned sines with slow swell.
        for (int k = 0; k < 3; ++k) {
            const double f = midi(chords[c][k]);
            for (double det : {0.997, 1.003}) tone(b, t0, 4 * beat + 0.6, f * det, 0.035, 0.25, 0.5);
        }
        // Bass pluck on beats one and three.
        pluck(b, t0, midi(roots[c]), 0.32, 1.0, 100 + bar, 0.997);
        pluck(b, t0 + 2 * beat, midi(roots[c] + 7), 0.22, 0.9, 200 + bar, 0.997);
        // Pizzicato arpeggio in eighths (quieter in the first phrase so the loop breathes).
        for (int e = 0; e < 8; ++e) {
            const int note = chords[c][(e * 2 + (e / 4)) % 3] + (e % 4 == 3 ? 12 : 0);
            pluck(b, t0 + e * beat / 2, midi(note), bar < 4 ? 0.1 : 0.14, 0.35, 300 + bar * 8 + e, 0.99);
        }
        // Sleigh bells on the off-beats from the second phrase on.
        if (bar >= 4) {
            for (int q = 0; q < 4; ++q)
                noise(b, t0 + q * beat + beat / 2, 0.14, 6500, 7000, 0.045, 22, 400 + bar * 4 + q, 5, 0.012);
        }
        // The bell tune in phrases two to four.
        if (bar >= 4) {
            const int* tune = (bar / 4) % 2 ? tuneA : tuneB;
            for (int e = 0; e < 8; ++e) {
                const int n = tune[(bar % 4) * 8 + e];
                if (n > 0) bell(b, t0 + e * beat / 2, midi(n), 0.22, 1.4);
            }
        }
    }
    // Wrap what rings past the end onto the start: the loop is seamless.
    for (size_t i = L; i < b.size(); ++i) b[i - L] += b[i];
    b.resize(L);
    normalise(b, 0.8);
    // A 25 ms raised-cosine dip to silence on both sides of the join: players that
    // add the encoder's padding at the loop point then meet silence, not a step.
    const size_t dip = kRate / 40;
    for (size_t i = 0; i < dip; ++i) {
        const float g = static_cast<float>(0.5 - 0.5 * std::cos(M_PI * i / dip));
        b[i] *= g;
        b[L - 1 - i] *= g;
    }
    return b;
}

}  // namespace

void registerSounds(Registry& r) {
    r.file(FileDef{"sound/bg.mp3", "mp3", [](const std::string& path) { return encodeMp3(music(), path, 128); }, {}});
    for (const Effect& e : effects()) {
        const Recipe make = e.make;
        r.file(FileDef{std::string("sound/") + e.name + ".mp3",
                       "mp3",
                       [make](const std::string& path) {
                           Buf b;
                           make(b);
                           ensure(b, kRate / 20);
                           b.resize(b.size() + kRate / 20, 0.f);  // a short silent tail
                           normalise(b, 0.7);
                           fadeEnds(b);
                           return encodeMp3(b, path, 96);
                       },
                       {}});
    }
}

}  // namespace artgen
