// A tiny synthesiser for the sound effects and music: oscillators, noise, filters, envelopes and file output.
#pragma once

#include "noise.hpp"

#include <string>
#include <vector>

namespace gen {

constexpr int kSampleRate = 44100;
constexpr float kPi = 3.14159265358979f;
constexpr float kTau = 2 * kPi;

float midiToHz(float note);

// Naive waveforms of a phase in cycles (any real number).
float sine(float phase);
float saw(float phase);
float square(float phase, float duty = 0.5f);
float triangle(float phase);
// Band-limited (polyBLEP) saw and square for a phase advancing by `increment` cycles per sample:
// the naive shapes alias badly on high notes.
float smoothSaw(float phase, float increment);
float smoothSquare(float phase, float increment);

// Exponential decay from 1 with the given time constant, after a short linear attack.
float decayEnvelope(float t, float attack, float decay);
// Attack, hold at 1 until `release` starts, then a linear fall to 0 over `releaseTime`.
float gateEnvelope(float t, float attack, float gateLength, float releaseTime);

// Trapezoidal state-variable filter (stable at any cutoff): one call per sample gives low, band and high.
class StateVariableFilter {
public:
    void set(float cutoffHz, float resonance); // resonance 0 (none) .. 0.95
    void process(float input);
    float low = 0, band = 0, high = 0;

private:
    float k_ = 2.f, a1_ = 1.f, a2_ = 0.f, a3_ = 0.f;
    float ic1_ = 0.f, ic2_ = 0.f;
};

class OnePoleLowpass {
public:
    explicit OnePoleLowpass(float cutoffHz = 1000.f);
    float process(float input);

private:
    float a_;
    float y_ = 0;
};

// Mono sample buffer at kSampleRate.
using Samples = std::vector<float>;

Samples silence(float seconds);
// Subtracts the mean so that the waveform is centred on zero.
void removeOffset(Samples& samples);
// Scales so that the loudest sample sits at `peakDb` dBFS and fades both ends over `fadeSeconds`.
void normalise(Samples& samples, float peakDb);
void fadeEnds(Samples& samples, float fadeInSeconds, float fadeOutSeconds);

// Writes 16-bit samples; the format (WAV or OGG) follows the file extension. `channels` interleaved.
bool writeSoundFile(const std::string& path, const Samples& interleaved, unsigned channels);

} // namespace gen
