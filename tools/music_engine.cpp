/*
 * Renders looping stereo music into two float buffers whose length is a whole number of bars at a
 * given tempo, then returns them as one interleaved, levelled stream. Each instrument function
 * synthesises a single note or hit sample by sample and passes it to LoopMix::add, which wraps the
 * index so any tail that runs past the end continues at the start. The usual order is to construct
 * the mix, place notes at positions from step(), optionally run echo() over the finished buffers,
 * and finally call interleaved().
 */
#include "music_engine.hpp"

#include <algorithm>
#include <cmath>

namespace gen {

// A sixteenth note is a quarter of a beat, so at 100 bpm stepSeconds_ is 60 / 100 / 4 = 0.15 s.
LoopMix::LoopMix(float bpm, int bars)
    : stepSeconds_(60.f / bpm / 4.f)
    , bars_(bars)
{
    // A bar is 16 steps, so 12 bars at 0.15 s give 28.8 s of samples per channel.
    const size_t samples = static_cast<size_t>(std::lround(stepSeconds_ * 16 * bars * kSampleRate));
    left_.assign(samples, 0.f);
    right_.assign(samples, 0.f);
}

size_t LoopMix::step(int sixteenth) const
{
    // Each step's position is rounded from the start of the loop on its own, so rounding error
    // never builds up across steps.
    return static_cast<size_t>(std::lround(sixteenth * stepSeconds_ * kSampleRate));
}

void LoopMix::add(size_t i, float v, float pan)
{
    // The modulo wraps writes past the end back to the start; this is what makes ringing tails
    // loop.
    i %= left_.size();
    // Constant-power pan: pan -1..1 maps to an angle of 0..π/2. At pan 0 the angle is π/4 and both
    // gains are 0.7071 × 1.4142 ≈ 1; at pan -1 the left gain is 1.4142 and the right gain is 0.
    const float angle = (std::clamp(pan, -1.f, 1.f) + 1.f) * kPi / 4.f;
    left_[i] += v * std::cos(angle) * 1.4142f;
    right_[i] += v * std::sin(angle) * 1.4142f;
}

void LoopMix::echo(float delaySeconds, float feedback, float wet)
{
    const size_t n = left_.size();
    // The delay in samples is at least 1 and is reduced modulo the loop length, so the read index
    // below stays in range.
    const size_t delay = std::max<size_t>(1, static_cast<size_t>(delaySeconds * kSampleRate)) % n;
    std::vector<float> bufL(n, 0.f), bufR(n, 0.f);
    // Each repeat passes through a 3500 Hz lowpass, so later echoes sound duller. The filters keep
    // their state across laps.
    OnePoleLowpass darkL(3500), darkR(3500);
    // Ping-pong: each channel's echo feeds the other side.
    for (int lap = 0; lap < 3; ++lap)
        for (size_t i = 0; i < n; ++i) {
            // Reads the sample one delay earlier. For the first samples this wraps to the end of
            // the loop.
            const size_t j = (i + n - delay) % n;
            // Early samples read wrapped values that the previous lap has not yet finished.
            // Running extra laps lets those values settle, so the echo has no seam at the loop
            // point.
            bufL[i] = darkL.process(right_[j] + feedback * bufR[j]);
            bufR[i] = darkR.process(left_[j] + feedback * bufL[j]);
        }
    // Echoes are mixed in only after all laps finish, so the dry signal read above is never fed
    // its own echo.
    for (size_t i = 0; i < n; ++i) {
        left_[i] += wet * bufL[i];
        right_[i] += wet * bufR[i];
    }
}

Samples LoopMix::interleaved(float peakDb) const
{
    // The loop repeats, so removing each channel's mean takes out any offset without a seam.
    double meanL = 0, meanR = 0;
    for (size_t i = 0; i < left_.size(); ++i) {
        meanL += left_[i];
        meanR += right_[i];
    }
    meanL /= static_cast<double>(left_.size());
    meanR /= static_cast<double>(right_.size());
    // Output holds left and right samples in pairs, with left at even indices.
    Samples out(left_.size() * 2);
    for (size_t i = 0; i < left_.size(); ++i) {
        // Gentle saturation keeps the drums from dominating the normalisation.
        out[2 * i] = std::tanh((left_[i] - static_cast<float>(meanL)) * 0.9f);
        out[2 * i + 1] = std::tanh((right_[i] - static_cast<float>(meanR)) * 0.9f);
    }
    normalise(out, peakDb);
    return out;
}

void kick(LoopMix& mix, size_t at, float gain)
{
    float phase = 0;
    // The kick sweeps from 155 Hz at onset down towards 45 Hz at a rate of e^-35t, accumulating
    // phase in cycles.
    const size_t n = static_cast<size_t>(0.35f * kSampleRate);
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        phase += (45.f + 110.f * std::exp(-t * 35.f)) / kSampleRate;
        // A short click for the beater, ramped in so that the onset does not jump.
        const float click = t < 0.004f ? std::sin(3.14159265f * t / 0.004f) * 0.4f : 0.f;
        mix.add(at + i, gain * (sine(phase) * decayEnvelope(t, 0.001f, 0.12f) + click), 0.f);
    }
}

void snare(LoopMix& mix, size_t at, float gain, Rng& rng)
{
    StateVariableFilter bp;
    bp.set(3000, 0.3f);
    const size_t n = static_cast<size_t>(0.25f * kSampleRate);
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        bp.process(rng.range(-1, 1));
        // A 185 Hz tone decaying in 0.04 s gives the snare's pitch. The band-passed noise below
        // decays more slowly, at 0.07 s.
        const float body = sine(185.f * t) * decayEnvelope(t, 0.001f, 0.04f);
        mix.add(at + i, gain * (0.6f * body + 0.9f * bp.band * decayEnvelope(t, 0.001f, 0.07f)), -0.05f);
    }
}

void clap(LoopMix& mix, size_t at, float gain, Rng& rng)
{
    StateVariableFilter bp;
    bp.set(1600, 0.5f);
    const size_t n = static_cast<size_t>(0.2f * kSampleRate);
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        bp.process(rng.range(-1, 1));
        // During the first 30 ms, each 10 ms window plays 4 ms at full level and the rest at 0.3,
        // giving three bursts. For example, t = 0.015 has fmod 0.005, so the level is 0.3.
        const float flutter = t < 0.03f ? (std::fmod(t, 0.01f) < 0.004f ? 1.f : 0.3f) : 1.f;
        mix.add(at + i, gain * 1.2f * bp.band * flutter * decayEnvelope(t, 0.001f, 0.05f), 0.1f);
    }
}

void hat(LoopMix& mix, size_t at, float gain, bool open, Rng& rng, float pan)
{
    StateVariableFilter hp;
    hp.set(8000, 0.2f);
    // Each hit lasts six decay times: a closed hat runs 0.15 s and an open hat 0.72 s.
    const float decay = open ? 0.12f : 0.025f;
    const size_t n = static_cast<size_t>(decay * 6 * kSampleRate);
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        hp.process(rng.range(-1, 1));
        // Uses the filter's highpass output at 8 kHz, so only the bright part of the noise
        // remains.
        mix.add(at + i, gain * 0.5f * hp.high * decayEnvelope(t, 0.0005f, decay), pan);
    }
}

void tom(LoopMix& mix, size_t at, float hz, float gain, float pan)
{
    float phase = 0;
    const size_t n = static_cast<size_t>(0.5f * kSampleRate);
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        // Pitch starts at 1.6 × hz and settles to hz; a 70 Hz tom begins near 112 Hz.
        phase += hz * (1.f + 0.6f * std::exp(-t * 30.f)) / kSampleRate;
        mix.add(at + i, gain * sine(phase) * decayEnvelope(t, 0.001f, 0.14f), pan);
    }
}

void clank(LoopMix& mix, size_t at, float gain, float pan)
{
    const float partials[] = {540.f, 812.f, 1187.f, 1623.f, 2311.f};
    const size_t n = static_cast<size_t>(0.3f * kSampleRate);
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        float v = 0;
        for (int k = 0; k < 5; ++k)
            v += square(partials[k] * t) * (0.3f - 0.04f * k);
        mix.add(at + i, gain * 0.4f * v * decayEnvelope(t, 0.0005f, 0.03f), pan);
    }
}

void shaker(LoopMix& mix, size_t at, float gain, Rng& rng)
{
    StateVariableFilter bp;
    bp.set(6000, 0.4f);
    const size_t n = static_cast<size_t>(0.12f * kSampleRate);
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        bp.process(rng.range(-1, 1));
        // env squared rises from 0 to a peak of 1 at t = 0.06 and falls back to 0 at 0.12 s.
        const float env = std::sin(kPi * std::min(1.f, t / 0.12f));
        mix.add(at + i, gain * 0.5f * bp.band * env * env, 0.35f);
    }
}

namespace {

// Saw and square are given the per-sample increment so they can smooth their edges. Any other
// value falls back to sine.
float wave(Wave w, float phase, float increment)
{
    switch (w) {
    case Wave::Saw: return smoothSaw(phase, increment);
    case Wave::Square: return smoothSquare(phase, increment);
    case Wave::Triangle: return triangle(phase);
    default: return sine(phase);
    }
}

} // namespace

void bass(LoopMix& mix, size_t at, float seconds, float midi, float gain, Wave w, float cutoff, float envelopeHz)
{
    const float hz = midiToHz(midi);
    StateVariableFilter lp;
    // An extra 0.06 s after the note lets the 0.05 s release finish.
    const size_t n = static_cast<size_t>((seconds + 0.06f) * kSampleRate);
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        // The cutoff is reset every sample because it sweeps down: with cutoff 260 and envelopeHz
        // 900 it starts at 1160 Hz and is about 531 Hz after 0.1 s.
        lp.set(cutoff + envelopeHz * std::exp(-t * 12.f), 0.35f);
        const float p = hz * t;
        // Adds a sine one octave down, at half the phase, under the main wave.
        lp.process(0.7f * wave(w, p, hz / kSampleRate) + 0.5f * sine(p * 0.5f));
        mix.add(at + i, gain * lp.low * gateEnvelope(t, 0.004f, seconds, 0.05f), 0.f);
    }
}

void pad(LoopMix& mix, size_t at, float seconds, const std::vector<int>& notes, float gain, float cutoff)
{
    // The buffer includes the 0.8 s release. Each note gets its own filter and its own pass over
    // the buffer; an empty note list adds nothing.
    const size_t n = static_cast<size_t>((seconds + 0.8f) * kSampleRate);
    for (size_t k = 0; k < notes.size(); ++k) {
        const float hz = midiToHz(static_cast<float>(notes[k]));
        // Notes are spread evenly from -0.6 to 0.6, so three notes pan to -0.6, 0 and 0.6. A
        // single note stays centred, which also avoids dividing by zero.
        const float pan = notes.size() > 1 ? -0.6f + 1.2f * k / (notes.size() - 1) : 0.f;
        StateVariableFilter lp;
        lp.set(cutoff, 0.1f);
        for (size_t i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            const float dt = hz / kSampleRate;
            const float v =
                smoothSaw(hz * t, dt) + smoothSaw(hz * 1.006f * t + 0.3f, dt) + smoothSaw(hz * 0.994f * t + 0.7f, dt);
            lp.process(v / 3.f);
            mix.add(at + i, gain * lp.low * gateEnvelope(t, 0.35f, seconds, 0.8f), pan);
        }
    }
}

void pluck(LoopMix& mix, size_t at, float midi, float gain, float pan, float brightness, uint32_t seed)
{
    // Karplus-Strong: a noise-filled delay line averaged on every pass.
    const float hz = midiToHz(midi);
    // The delay line holds one period of the note. The minimum of 2 keeps the averaging meaningful
    // at very high pitches.
    const size_t period = std::max<size_t>(2, static_cast<size_t>(kSampleRate / hz));
    std::vector<float> line(period);
    // Seeding from the caller means the same seed always gives the same pluck.
    Rng rng(seed);
    for (float& v : line)
        v = rng.range(-1, 1);
    const size_t n = static_cast<size_t>(1.2f * kSampleRate);
    float previous = 0;
    // brightness 0..1 maps the tone cutoff from 1500 to 7500 Hz.
    OnePoleLowpass tone(1500 + 6000 * brightness);
    for (size_t i = 0; i < n; ++i) {
        const size_t k = i % period;
        const float current = line[k];
        // Averaging adjacent samples softens each pass, and 0.996 drains energy, so the note both
        // darkens and decays.
        line[k] = 0.996f * 0.5f * (current + previous);
        previous = current;
        mix.add(at + i, gain * tone.process(current), pan);
    }
}

void lead(LoopMix& mix, size_t at, float seconds, float midi, float gain, float pan, Wave w, float cutoff)
{
    const float hz = midiToHz(midi);
    StateVariableFilter lp;
    lp.set(cutoff, 0.3f);
    float phase = 0;
    const size_t n = static_cast<size_t>((seconds + 0.15f) * kSampleRate);
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        // A 5.5 Hz vibrato of ±0.4% fades in over the first third of a second.
        const float vibrato = 1.f + 0.004f * sine(5.5f * t) * std::min(1.f, t * 3.f);
        // Phase is accumulated rather than computed as hz × t because the frequency changes every
        // sample.
        phase += hz * vibrato / kSampleRate;
        const float dt = hz * vibrato / kSampleRate;
        // A second copy at 1.004 times the phase is mixed in slightly detuned.
        lp.process(0.6f * wave(w, phase, dt) + 0.4f * wave(w, phase * 1.004f, dt));
        mix.add(at + i, gain * lp.low * gateEnvelope(t, 0.01f, seconds, 0.12f), pan);
    }
}

void bell(LoopMix& mix, size_t at, float midi, float gain, float pan)
{
    const float hz = midiToHz(midi);
    const size_t n = static_cast<size_t>(2.0f * kSampleRate);
    for (size_t i = 0; i < n; ++i) {
        const float t = static_cast<float>(i) / kSampleRate;
        // FM at a 3.5:1 ratio. The index of 1.8 decays at e^-3t, so the inharmonic brightness
        // fades and a purer tone remains.
        const float modulator = 1.8f * std::exp(-t * 3.f) * sine(hz * 3.5f * t);
        // std::sin takes radians here, so the carrier is scaled by kTau, while sine is given
        // cycles.
        mix.add(at + i, gain * std::sin(kTau * hz * t + modulator) * decayEnvelope(t, 0.002f, 0.6f), pan);
    }
}

void stab(LoopMix& mix, size_t at, float seconds, const std::vector<int>& notes, float gain)
{
    const size_t n = static_cast<size_t>((seconds + 0.2f) * kSampleRate);
    for (size_t k = 0; k < notes.size(); ++k) {
        const float hz = midiToHz(static_cast<float>(notes[k]));
        // Notes are spread from -0.5 to 0.5; a single note is centred.
        const float pan = notes.size() > 1 ? -0.5f + 1.f * k / (notes.size() - 1) : 0.f;
        StateVariableFilter lp;
        for (size_t i = 0; i < n; ++i) {
            const float t = static_cast<float>(i) / kSampleRate;
            // Each note's filter sweeps from 4200 Hz at onset down towards 700 Hz.
            lp.set(700 + 3500 * std::exp(-t * 8.f), 0.25f);
            const float dt = hz / kSampleRate;
            lp.process(0.5f * (smoothSaw(hz * t, dt) + smoothSaw(hz * 1.005f * t + 0.5f, dt)));
            mix.add(at + i, gain * lp.low * gateEnvelope(t, 0.008f, seconds, 0.18f), pan);
        }
    }
}

} // namespace gen
