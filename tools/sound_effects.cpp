// The short sound effects of the match and the screens, synthesised from oscillators, noise and envelopes.
#include "asset_jobs.hpp"
#include "synth.hpp"

#include <cmath>

namespace gen {
namespace {

constexpr float kPeakDb = -3.f;

float t_of(size_t i)
{
    return static_cast<float>(i) / kSampleRate;
}

// A wooden click: a damped high partial pair over a tiny band-passed noise burst.
Samples tick()
{
    Samples s = silence(0.09f);
    Rng rng(11);
    StateVariableFilter bp;
    bp.set(2400, 0.6f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = t_of(i);
        bp.process(rng.range(-1, 1));
        s[i] = 0.6f * sine(1250 * t) * decayEnvelope(t, 0.001f, 0.018f)
            + 0.3f * sine(2650 * t) * decayEnvelope(t, 0.0005f, 0.008f)
            + 0.5f * bp.band * decayEnvelope(t, 0.0005f, 0.006f);
    }
    return s;
}

// The tiny tick of the match-start reel.
Samples click()
{
    Samples s = silence(0.03f);
    Rng rng(12);
    StateVariableFilter hp;
    hp.set(5000, 0.3f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = t_of(i);
        hp.process(rng.range(-1, 1));
        s[i] = 0.5f * hp.high * decayEnvelope(t, 0.0003f, 0.003f)
            + 0.5f * sine(3200 * t) * decayEnvelope(t, 0.0003f, 0.004f);
    }
    return s;
}

// Bell-ish tone with a couple of bright partials.
float chimeVoice(float hz, float t, float decay)
{
    return (sine(hz * t) + 0.45f * sine(2.0f * hz * t) * std::exp(-t * 6)
            + 0.25f * sine(3.01f * hz * t) * std::exp(-t * 10))
        * decayEnvelope(t, 0.003f, decay);
}

// Two bright notes rising a fifth.
Samples gemget()
{
    Samples s = silence(0.5f);
    const float first = midiToHz(88), second = midiToHz(95);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = t_of(i);
        s[i] = 0.5f * chimeVoice(first, t, 0.09f) + (t > 0.08f ? 0.6f * chimeVoice(second, t - 0.08f, 0.16f) : 0.f);
    }
    return s;
}

// The call back to the game from another window: two mellow notes a major third apart, descending, each left to
// ring. Softer and rounder than the gem chime so that hearing it often does not grate.
Samples alert()
{
    Samples s = silence(0.9f);
    const float first = midiToHz(81), second = midiToHz(77);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = t_of(i);
        const float late = t - 0.16f;
        s[i] = 0.55f * chimeVoice(first, t, 0.22f) + (late > 0.f ? 0.6f * chimeVoice(second, late, 0.3f) : 0.f);
    }
    return s;
}

// A soft three-note chime, slightly inharmonic.
Samples respawn()
{
    Samples s = silence(1.2f);
    const float notes[] = {midiToHz(76), midiToHz(83), midiToHz(88)};
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = t_of(i);
        float v = 0;
        for (int n = 0; n < 3; ++n) {
            const float start = n * 0.06f;
            if (t > start)
                v += chimeVoice(notes[n], t - start, 0.35f) * (0.6f - 0.1f * n);
        }
        s[i] = v * (1 - std::exp(-t * 400));
    }
    return s;
}

// A rising shimmer: a swept tone with a fast tremolo and sparkling upper partials.
Samples invuln()
{
    Samples s = silence(0.8f);
    float phase = 0, phase2 = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = t_of(i);
        const float hz = 500 * std::pow(4.f, t / 0.8f);
        phase += hz / kSampleRate;
        phase2 += hz * 1.503f / kSampleRate;
        const float tremolo = 0.6f + 0.4f * sine(18 * t);
        s[i] = (0.6f * triangle(phase) + 0.3f * sine(phase2) + 0.15f * sine(phase * 4)) * tremolo
            * gateEnvelope(t, 0.05f, 0.55f, 0.25f);
    }
    return s;
}

// A whoosh: noise through a band-pass that sweeps up and back down.
Samples boost()
{
    Samples s = silence(0.7f);
    Rng rng(21);
    StateVariableFilter bp;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = t_of(i);
        const float sweep = std::sin(kPi * std::min(1.f, t / 0.7f));
        bp.set(300 + 2600 * sweep * sweep, 0.55f);
        bp.process(rng.range(-1, 1));
        s[i] = bp.band * (0.2f + sweep);
    }
    return s;
}

// A quick two-step blip.
Samples get()
{
    Samples s = silence(0.14f);
    float phase = 0;
    OnePoleLowpass lp(4000);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = t_of(i);
        phase += (t < 0.05f ? 660.f : 990.f) / kSampleRate;
        s[i] = lp.process(square(phase)) * decayEnvelope(t, 0.002f, 0.06f);
    }
    return s;
}

// A burst of roaring noise over a low thump.
Samples flame()
{
    Samples s = silence(0.9f);
    Rng rng(31);
    StateVariableFilter lp;
    float phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = t_of(i);
        lp.set(2500 * std::exp(-t * 2.5f) + 300, 0.2f);
        lp.process(rng.range(-1, 1));
        phase += (45 + 90 * std::exp(-t * 18)) / kSampleRate;
        const float crackle = rng.uniform() < 0.004f ? rng.range(-0.8f, 0.8f) : 0.f;
        s[i] = 0.8f * lp.low * decayEnvelope(t, 0.01f, 0.25f) + 0.9f * sine(phase) * decayEnvelope(t, 0.002f, 0.12f)
            + crackle * decayEnvelope(t, 0.0f, 0.3f);
    }
    return s;
}

// A downward zap: a frequency-modulated saw falling fast.
Samples teleport()
{
    Samples s = silence(0.4f);
    float phase = 0;
    OnePoleLowpass lp(6000);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = t_of(i);
        const float hz = 80 + 2200 * std::exp(-t * 9);
        phase += hz * (1 + 0.3f * sine(t * 60)) / kSampleRate;
        s[i] = lp.process(0.7f * saw(phase) + 0.4f * square(phase * 0.5f)) * gateEnvelope(t, 0.003f, 0.25f, 0.14f);
    }
    return s;
}

// A hiss that swells and settles.
Samples steam()
{
    Samples s = silence(1.0f);
    Rng rng(41);
    StateVariableFilter hp;
    hp.set(3500, 0.2f);
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = t_of(i);
        hp.process(rng.range(-1, 1));
        s[i] = hp.high * gateEnvelope(t, 0.04f, 0.35f, 0.6f) * (0.85f + 0.15f * sine(7 * t));
    }
    return s;
}

// Glass breaking: several bright noise bursts with inharmonic pings.
Samples shatter()
{
    Samples s = silence(0.7f);
    Rng rng(51);
    StateVariableFilter hp;
    hp.set(4200, 0.5f);
    struct Burst {
        float start, decay, ping;
    };
    Burst bursts[7];
    for (int b = 0; b < 7; ++b)
        bursts[b] = {b == 0 ? 0.f : rng.range(0.01f, 0.22f), rng.range(0.02f, 0.08f), rng.range(2800.f, 7200.f)};
    for (size_t i = 0; i < s.size(); ++i) {
        const float t = t_of(i);
        hp.process(rng.range(-1, 1));
        float v = 0;
        for (const Burst& b : bursts) {
            if (t < b.start)
                continue;
            const float u = t - b.start;
            v += 0.5f * hp.high * decayEnvelope(u, 0.0005f, b.decay)
                + 0.25f * sine(b.ping * u) * decayEnvelope(u, 0.0005f, b.decay * 2);
        }
        s[i] = v;
    }
    return s;
}

void addSound(JobList& jobs, const std::string& relative, Samples (*make)())
{
    jobs.push_back({relative, [relative, make](const std::string& root) {
                        Samples s = make();
                        removeOffset(s);
                        fadeEnds(s, 0.001f, 0.01f);
                        normalise(s, kPeakDb);
                        return writeSoundFile(audioPath(root, relative), s, 1);
                    }});
}

} // namespace

void addSoundJobs(JobList& jobs)
{
    addSound(jobs, "sound/tick.wav", tick);
    addSound(jobs, "sound/click.wav", click);
    addSound(jobs, "sound/gemget.wav", gemget);
    addSound(jobs, "sound/respawn.wav", respawn);
    addSound(jobs, "sound/invuln.wav", invuln);
    addSound(jobs, "sound/boost.ogg", boost);
    addSound(jobs, "sound/get.wav", get);
    addSound(jobs, "sound/flame.wav", flame);
    addSound(jobs, "sound/teleport.wav", teleport);
    addSound(jobs, "sound/steam.wav", steam);
    addSound(jobs, "sound/shatter_02.wav", shatter);
    addSound(jobs, "sound/alert.wav", alert);
}

} // namespace gen
