/*
 * Synthesises the clips sample by sample from oscillators, fixed-seed noise and small filters.
 * Each clip function fills a float buffer at whatever level its layers add up to, and GenerateAll
 * passes it through ToPcm, which scales it to a chosen peak. Looping clips are first made longer
 * than their loop, and the surplus is then blended or folded into the start. Filters, noise and
 * phases are local to a call, so clips do not affect each other, but within a clip the order of
 * the noise draws shapes the result.
 */
#include "tools/soundgen/SoundGen.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
using Buf = std::vector<float>;

int Samples(double seconds) {
    return static_cast<int>(std::lround(seconds * kRate));
}

// Fixed-seed noise so every run writes identical files.
struct Noise {
    // Must not start at zero: the shifts and xors would keep it there and Next would return -1 for
    // ever.
    uint32_t state;
    explicit Noise(uint32_t seed) : state(seed) {}
    // Dividing the 32-bit state by 2^31 gives 0 to 2, and taking off 1 centres it on zero.
    float Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
};

// Band-limited sawtooth from its harmonics below the Nyquist frequency.
float Saw(double phase, double hz, int maxHarmonics) {
    // phase is that of the fundamental; hz only limits the number of harmonics. The limit is 22050
    // * 0.45 = 9922.5 Hz, so a 2000 Hz tone stops at its fourth harmonic.
    double s = 0;
    for (int k = 1; k <= maxHarmonics && k * hz < kRate * 0.45; ++k)
        s += std::sin(phase * k) / k;
    return static_cast<float>(s * (2.0 / kPi));
}

// Rises from -1 at the start of a cycle to 1 at the middle and falls back. Needs a phase of zero
// or more, since fmod keeps the sign of its input.
float Triangle(double phase) {
    const double t = std::fmod(phase / kTwoPi, 1.0);
    return static_cast<float>(t < 0.5 ? 4 * t - 1 : 3 - 4 * t);
}

// Attack-sustain-release envelope over a note of `len` seconds.
float Env(double t, double len, double attack, double release) {
    if (t < 0 || t >= len) return 0;
    float e = 1;
    if (t < attack) e = static_cast<float>(t / attack);
    // Taking the smaller of the two ramps keeps the envelope continuous when a note is so short
    // that attack and release overlap.
    if (t > len - release) e = std::min(e, static_cast<float>((len - t) / release));
    return e;
}

// Low and High both advance the same y, so a filter should be called once per sample through one
// of them. A higher cutoff brings a nearer to 1: 2600 Hz gives about 0.52.
struct OnePole {
    float a, y = 0;
    explicit OnePole(double cutoffHz)
        : a(static_cast<float>(1 - std::exp(-kTwoPi * cutoffHz / kRate))) {}
    float Low(float x) { return y += a * (x - y); }
    float High(float x) { return x - Low(x); }
};

// Two-pole resonator used as a formant or a band-pass.
struct Resonator {
    double b1 = 0, b2 = 0, a0 = 0, y1 = 0, y2 = 0;
    // Changes the coefficients but not y1 and y2, so a sounding resonator can be retuned without
    // cutting off its ring. A positive bandwidth keeps r below 1, which makes the ring die away; a
    // wider one shortens it.
    void Tune(double hz, double bandwidth) {
        const double r = std::exp(-kPi * bandwidth / kRate);
        b1 = 2 * r * std::cos(kTwoPi * hz / kRate);
        b2 = -r * r;
        a0 = 1 - r;
    }
    float Run(float x) {
        const double y = a0 * x + b1 * y1 + b2 * y2;
        y2 = y1;
        y1 = y;
        return static_cast<float>(y);
    }
};

// Note 69 is 440 Hz and 12 notes make an octave, so note 57 gives 220 Hz.
double MidiHz(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

std::vector<int16_t> ToPcm(const Buf& b, float peak) {
    // The tiny starting value avoids a division by zero for a silent buffer. Otherwise the loudest
    // sample lands on peak: 0.5 gives about 16384.
    float m = 1e-9f;
    for (float v : b)
        m = std::max(m, std::fabs(v));
    const float g = peak / m;
    std::vector<int16_t> out(b.size());
    for (size_t i = 0; i < b.size(); ++i)
        out[i] = static_cast<int16_t>(std::lround(std::clamp(b[i] * g, -1.0f, 1.0f) * 32767.0f));
    return out;
}

// Folds the samples past `len` back over the start (for loops whose notes ring on).
Buf WrapTail(Buf b, int len) {
    // Sample len is added to sample 0, len + 1 to sample 1, and so on. len must be positive and no
    // greater than the buffer's size.
    for (size_t i = static_cast<size_t>(len); i < b.size(); ++i)
        b[i % len] += b[i];
    b.resize(static_cast<size_t>(len));
    return b;
}

// Crossfades the samples past `len` into the start (for continuous textures).
Buf CrossfadeTail(Buf b, int len) {
    const int fade = static_cast<int>(b.size()) - len;
    for (int i = 0; i < fade; ++i) {
        // At i = 0 the weight is 0, so the loop opens with b[len], the sample that naturally
        // follows b[len - 1] at its end. The weight then climbs until the original start takes
        // over.
        const float w = static_cast<float>(i) / static_cast<float>(fade);
        b[i] = b[i] * w + b[len + i] * (1 - w);
    }
    b.resize(static_cast<size_t>(len));
    return b;
}

Buf Horn() {
    const double len = 1.4;
    Buf b(Samples(len));
    const double tones[] = {311.13, 369.99, 466.16};
    OnePole lp(2600);
    double phase[3] = {0, 0, 0};
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        const double wobble = 1 + 0.003 * std::sin(kTwoPi * 5.3 * t);
        float s = 0;
        for (int k = 0; k < 3; ++k) {
            // The phase is summed step by step because the pitch wavers by 0.3 %; multiplying the
            // changing frequency by t would make the swing grow with time.
            phase[k] += kTwoPi * tones[k] * wobble / kRate;
            s += Saw(phase[k], tones[k], 14);
        }
        b[i] = lp.Low(s) * Env(t, len, 0.04, 0.18);
    }
    return b;
}

Buf BrakeSqueal() {
    const double len = 1.6;
    Buf b(Samples(len));
    Noise n(7);
    OnePole hiss(5000);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        // The two sines keep the pitch within 2800 +/- 158 Hz, one drifting slowly and the other
        // trembling 23 times a second.
        const double hz = 2800 + 140 * std::sin(kTwoPi * 0.7 * t) + 18 * std::sin(kTwoPi * 23 * t);
        phase += kTwoPi * hz / kRate;
        const float tone = static_cast<float>(std::sin(phase) + 0.3 * std::sin(2 * phase));
        const float grind = hiss.High(n.Next()) * 0.25f;
        const float flutter = static_cast<float>(0.7 + 0.3 * std::sin(kTwoPi * 3.1 * t));
        b[i] = (tone * flutter + grind) * Env(t, len, 0.08, 0.3);
    }
    return b;
}

Buf Crash() {
    const double len = 1.8;
    Buf b(Samples(len));
    Noise n(1234);
    OnePole body(900), rattleLp(3000);
    const double partials[] = {523, 1187, 1650, 2311, 3020};
    const double hits[] = {0.0, 0.27, 0.61, 0.95};
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        float s = static_cast<float>(std::sin(kTwoPi * 58 * t) * std::exp(-t * 7)) * 1.2f;
        s += body.Low(n.Next()) * static_cast<float>(std::exp(-t * 3.5)) * 2.0f;
        // Later hits are weaker and higher: the fourth, at 0.95 s, has a quarter of the first
        // one's strength and partials 21 % higher. Each hit counts its own time u from its start.
        for (int h = 0; h < 4; ++h) {
            const double u = t - hits[h];
            if (u < 0) continue;
            const double amp = std::exp(-u * 4) / (1 + h);
            for (int p = 0; p < 5; ++p)
                s += static_cast<float>(0.25 * amp *
                                        std::sin(kTwoPi * partials[p] * (1 + 0.07 * h) * u));
        }
        // Debris: noise let through in short random bursts.
        const bool burst = std::fmod(t * 17.0 + std::sin(t * 31.0), 1.0) < 0.3;
        // n also feeds the body noise above, so a change to the burst test alters that layer too.
        if (burst) s += rattleLp.Low(n.Next()) * static_cast<float>(0.5 * std::exp(-t * 1.5));
        b[i] = s * Env(t, len, 0.002, 0.4);
    }
    return b;
}

// The pulses and hums fit the 2 s loop exactly (24 pulses, 96 and 192 cycles), so they already
// match in the tail and only the noise is really blended. Changed rates should keep whole counts
// per loop.
Buf EngineIdle() {
    const double loop = 2.0, fade = 0.15;
    Buf b(Samples(loop + fade));
    Noise n(99);
    OnePole rumble(180);
    const double firing = 12.0; // diesel pulses per second
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        // Seconds since the latest pulse, from 0 to 1/12; each pulse restarts its 55 Hz thump from
        // there.
        const double u = std::fmod(t * firing, 1.0) / firing;
        float s = static_cast<float>(std::sin(kTwoPi * 55 * u) * std::exp(-u * 45));
        s +=
            static_cast<float>(0.35 * std::sin(kTwoPi * 48 * t) + 0.15 * std::sin(kTwoPi * 96 * t));
        s += rumble.Low(n.Next()) * 1.5f;
        b[i] = s;
    }
    return CrossfadeTail(std::move(b), Samples(loop));
}

Buf EngineMoving() {
    const double loop = 2.0, fade = 0.15;
    Buf b(Samples(loop + fade));
    Noise n(4242);
    OnePole rumble(350), clackLp(2500);
    Resonator ping;
    ping.Tune(900, 120);
    const double clacks[] = {0.0, 0.13, 1.0, 1.13}; // two bogies over a rail joint, twice
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        // 180 Hz makes 360 whole cycles in the loop, so the hum lines up with itself in the
        // crossfade.
        phase += kTwoPi * 180 / kRate;
        float s = Saw(phase, 180, 8) * 0.3f + static_cast<float>(0.15 * std::sin(2 * phase));
        s += rumble.Low(n.Next()) * 1.2f;
        float k = 0;
        for (double c : clacks) {
            // Time since this clack, wrapped round the loop. Adding loop keeps it positive: t =
            // 0.05 and c = 1.13 give 0.92. In the tail past 2 s the clack at 0 sounds again,
            // matching the start.
            const double u = std::fmod(t - c + loop, loop);
            if (u < 0.09) k += static_cast<float>(std::exp(-u * 60));
        }
        s += ping.Run(clackLp.Low(n.Next()) * k) * 6.0f + clackLp.y * k * 0.4f;
        b[i] = s;
    }
    return CrossfadeTail(std::move(b), Samples(loop));
}

// A spoken-style "BRAKE": a voiced glide through formant targets, a closure, then the "k" burst.
Buf BrakeAlert() {
    const double len = 0.72;
    Buf b(Samples(len));
    struct Key {
        double t, f1, f2, f3, amp;
    };
    // The last key lies beyond the 0.72 s clip, so the search below always finds a following key.
    // Times must rise strictly, since w divides by their difference.
    const Key keys[] = {
        {0.00, 200, 900, 2200, 0.0},  {0.03, 250, 1000, 2300, 1.0}, // b
        {0.08, 350, 1100, 1500, 0.8}, {0.15, 380, 1200, 1600, 0.9}, // r
        {0.24, 560, 1800, 2500, 1.0}, {0.40, 420, 2200, 2700, 0.9}, // ei
        {0.47, 350, 2300, 2800, 0.0}, {1.00, 350, 2300, 2800, 0.0},
    };
    Resonator f[3];
    Resonator kBurst;
    kBurst.Tune(2600, 900);
    Noise n(55);
    double phase = 0;
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        int k = 0;
        while (keys[k + 1].t < t)
            ++k;
        const Key &a = keys[k], &c = keys[k + 1];
        // Halfway between the keys at 0.08 and 0.15 s, w is 0.5 and f1 is 365 Hz.
        const double w = (t - a.t) / (c.t - a.t);
        auto lerp = [w](double x, double y) { return x + (y - x) * w; };
        // Retunes about every 3 ms, which spares the exp and cos calls on the other samples.
        // Sample 0 is included, so the filters are tuned before their first Run.
        if (i % 64 == 0) {
            f[0].Tune(lerp(a.f1, c.f1), 90);
            f[1].Tune(lerp(a.f2, c.f2), 110);
            f[2].Tune(lerp(a.f3, c.f3), 170);
        }
        const double f0 = 150 - 40 * t / len;
        phase += kTwoPi * f0 / kRate;
        const float src = Saw(phase, f0, 40) * static_cast<float>(lerp(a.amp, c.amp));
        float s = f[0].Run(src) * 1.0f + f[1].Run(src) * 0.6f + f[2].Run(src) * 0.3f;
        // The voice has been silent at its source since 0.47 s, which leaves a gap before this
        // burst.
        if (t > 0.55 && t < 0.64)
            s += kBurst.Run(n.Next()) * static_cast<float>(std::exp(-(t - 0.55) * 40)) * 0.8f;
        b[i] = s;
    }
    return b;
}

// Music: eight bars' worth of eighth notes is too long for a small file, so each loop is four
// bars at 160 beats per minute (6 s), with bass, chord pad, lead and, in game, drums.
struct Song {
    // The first note of each bar is also the root that the bass plays.
    int chords[4][3]; // MIDI notes per bar
    int lead[32];     // one per eighth note, 0 = rest
    bool drums;
};

Buf Music(const Song& song) {
    const double step = 60.0 / 160.0 / 2.0; // an eighth note
    const int len = Samples(step * 32);
    // A step is 0.1875 s, so 32 steps make 6 s. The extra second holds the notes that ring past
    // the end; the last lead step can reach about 6.41 s.
    Buf b(static_cast<size_t>(len + Samples(1.0)));
    Noise n(777);
    // Holds a note for dur and then fades it over a further 0.3 s. voice picks the sound: 0 lead,
    // 1 bass, anything else pad, which also gets a slower attack.
    auto addNote = [&](double start, double dur, double hz, float amp, int voice) {
        const int s0 = Samples(start), count = Samples(dur + 0.3);
        double phase = 0;
        for (int i = 0; i < count && s0 + i < static_cast<int>(b.size()); ++i) {
            const double t = double(i) / kRate;
            phase += kTwoPi * hz / kRate;
            float v;
            if (voice == 0)
                v = Triangle(phase) * static_cast<float>(std::exp(-t * 2.5)); // lead
            else if (voice == 1)
                v = Saw(phase, hz, 6) * static_cast<float>(std::exp(-t * 6)); // bass
            else
                v = static_cast<float>(std::sin(phase) + 0.3 * std::sin(2 * phase)); // pad
            b[s0 + i] += v * amp * Env(t, dur + 0.3, voice == 2 ? 0.2 : 0.005, 0.3);
        }
    };
    for (int bar = 0; bar < 4; ++bar) {
        const double t0 = bar * 8 * step;
        // Taking 0.3 s off makes the pad's fade finish exactly at the bar line.
        for (int k = 0; k < 3; ++k)
            addNote(t0, 8 * step - 0.3, MidiHz(song.chords[bar][k]), 0.12f, 2);
        // The bass alternates between an octave below the root and the root itself: 48, 60, 48, 60
        // for a root of 60.
        for (int e = 0; e < 8; ++e)
            addNote(t0 + e * step, step * 0.9, MidiHz(song.chords[bar][0] - 12 + (e % 2 ? 12 : 0)),
                    0.35f, 1);
    }
    for (int e = 0; e < 32; ++e)
        if (song.lead[e]) addNote(e * step, step * 1.6, MidiHz(song.lead[e]), 0.4f, 0);
    if (song.drums) {
        OnePole hatHp(6000), snareLp(4000);
        for (int e = 0; e < 32; ++e) {
            const int s0 = Samples(e * step);
            // This write has no bounds check: the last hit ends at about 6.01 s, inside the extra
            // second of b.
            for (int i = 0; i < Samples(0.2); ++i) {
                const double t = double(i) / kRate;
                float s = hatHp.High(n.Next()) * static_cast<float>(std::exp(-t * 60)) * 0.15f;
                if (e % 2 == 0) // kick on every beat
                    s += static_cast<float>(std::sin(kTwoPi * (50 + 60 * std::exp(-t * 30)) * t) *
                                            std::exp(-t * 12)) *
                         0.6f;
                if (e % 4 == 2) // snare on the off beats
                    s += snareLp.Low(n.Next()) * static_cast<float>(std::exp(-t * 18)) * 0.4f;
                b[s0 + i] += s;
            }
        }
    }
    return WrapTail(std::move(b), len);
}

// Needs no envelope: the decay is down to about 0.0001 by the end of the 0.03 s.
Buf Click() {
    Buf b(Samples(0.03));
    Noise n(3);
    for (size_t i = 0; i < b.size(); ++i) {
        const double t = double(i) / kRate;
        b[i] = static_cast<float>(std::sin(kTwoPi * 2000 * t) * std::exp(-t * 300)) +
               (t < 0.003 ? n.Next() * 0.5f : 0.0f);
    }
    return b;
}

} // namespace

// The peaks set how loud the clips are against each other. The last value only labels a clip as a
// loop, so it must be true just for clips whose tail was joined to the start.
std::vector<Sound> GenerateAll() {
    const Song menu = {{{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}},
                       {72, 0, 76, 0, 79, 0, 76, 74, 72, 0, 69, 0, 72, 0, 76, 0,
                        77, 0, 76, 0, 72, 0, 69, 0,  71, 0, 74, 0, 79, 0, 0,  0},
                       false};
    const Song game = {{{57, 60, 64}, {53, 57, 60}, {60, 64, 67}, {55, 59, 62}},
                       {69, 72, 76, 72, 69, 0, 76, 77, 77, 76, 72, 0,  69, 72, 77, 0,
                        76, 0,  72, 76, 79, 0, 76, 72, 74, 0,  71, 74, 79, 0,  74, 0},
                       true};
    std::vector<Sound> out;
    out.push_back({"horn", ToPcm(Horn(), 0.8f), false});
    out.push_back({"brake_squeal", ToPcm(BrakeSqueal(), 0.55f), false});
    out.push_back({"crash", ToPcm(Crash(), 0.9f), false});
    out.push_back({"engine_idle", ToPcm(EngineIdle(), 0.5f), true});
    out.push_back({"engine_moving", ToPcm(EngineMoving(), 0.5f), true});
    out.push_back({"BRAKE", ToPcm(BrakeAlert(), 0.8f), false});
    out.push_back({"menu_music", ToPcm(Music(menu), 0.6f), true});
    out.push_back({"ingame_music", ToPcm(Music(game), 0.6f), true});
    out.push_back({"click", ToPcm(Click(), 0.5f), false});
    return out;
}

} // namespace soundgen
