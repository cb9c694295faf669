/*
 * Implements the synthesiser declared in synth.hpp: oscillators take a phase in cycles and wrap it
 * with floor, envelopes turn seconds into gain, and the two filters keep state between per-sample
 * process calls, so one filter instance must serve one stream in order. StateVariableFilter needs
 * set before process to give anything but high equal to input. The buffer helpers reshape a
 * finished Samples vector, which the sound jobs run as removeOffset, fadeEnds, normalise, then
 * writeSoundFile to quantise to 16-bit and save through SFML.
 */
#include "synth.hpp"

#include <SFML/Audio/OutputSoundFile.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace gen {

float midiToHz(float note)
{
    // Note 69 gives 440 Hz and each 12 steps double it, so note 81 gives 880 Hz.
    return 440.f * std::pow(2.f, (note - 69.f) / 12.f);
}

float sine(float phase)
{
    return std::sin(kTau * phase);
}

float saw(float phase)
{
    // Floor wraps negative phases too: -0.25 becomes 0.75 and returns 0.5.
    return 2.f * (phase - std::floor(phase)) - 1.f;
}

float square(float phase, float duty)
{
    return (phase - std::floor(phase)) < duty ? 1.f : -1.f;
}

float triangle(float phase)
{
    const float p = phase - std::floor(phase);
    // Rises from -1 at p 0 to 1 at p 0.5 and falls back to -1 at p 1, so cycles join without a
    // step.
    return p < 0.5f ? 4.f * p - 1.f : 3.f - 4.f * p;
}

namespace {

// Polynomial correction around a discontinuity at phase 0 (t in [0, 1)).
float polyBlep(float t, float dt)
{
    // Just after the wrap t runs 0 to dt and the result -1 to 0; just before it the result runs 0
    // to 1, together smoothing a jump of size 2.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.f;
    }
    if (t > 1.f - dt) {
        t = (t - 1.f) / dt;
        return t * t + t + t + 1.f;
    }
    return 0.f;
}

} // namespace

float smoothSaw(float phase, float increment)
{
    const float t = phase - std::floor(phase);
    return 2.f * t - 1.f - polyBlep(t, increment);
}

float smoothSquare(float phase, float increment)
{
    const float t = phase - std::floor(phase);
    float v = t < 0.5f ? 1.f : -1.f;
    v += polyBlep(t, increment);
    // Phase shifted by half a cycle, so this second correction lands on the falling edge at t 0.5
    // and is subtracted because that edge goes down.
    const float half = t + 0.5f - std::floor(t + 0.5f);
    v -= polyBlep(half, increment);
    return v;
}

float decayEnvelope(float t, float attack, float decay)
{
    if (t < 0)
        return 0;
    if (t < attack)
        return t / attack;
    // One time constant after the attack the level is exp(-1), about 0.37.
    return std::exp(-(t - attack) / decay);
}

float gateEnvelope(float t, float attack, float gateLength, float releaseTime)
{
    if (t < 0)
        return 0;
    float level = attack > 0 ? std::min(1.f, t / attack) : 1.f;
    // With gateLength 0.55 and releaseTime 0.25 the level is 0.5 at t 0.675 and 0 from t 0.8.
    if (t > gateLength)
        level *= std::max(0.f, 1.f - (t - gateLength) / releaseTime);
    return level;
}

void StateVariableFilter::set(float cutoffHz, float resonance)
{
    // Keeps the tan argument below pi/2: the top limit is 19845 Hz, where g is large but finite.
    cutoffHz = std::clamp(cutoffHz, 20.f, kSampleRate * 0.45f);
    const float g = std::tan(kPi * cutoffHz / kSampleRate);
    // Resonance 0 gives damping 2 and 0.95 gives 0.1, so damping stays above zero.
    k_ = 2.f - 2.f * std::clamp(resonance, 0.f, 0.95f);
    a1_ = 1.f / (1.f + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
}

void StateVariableFilter::process(float input)
{
    // Both outputs use the old integrator states before they are advanced below.
    const float v3 = input - ic2_;
    const float v1 = a1_ * ic1_ + a2_ * v3;
    const float v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.f * v1 - ic1_;
    ic2_ = 2.f * v2 - ic2_;
    low = v2;
    band = v1;
    high = input - k_ * v1 - v2;
}

OnePoleLowpass::OnePoleLowpass(float cutoffHz)
    : a_(1.f - std::exp(-kTau * cutoffHz / kSampleRate))
{
}

float OnePoleLowpass::process(float input)
{
    y_ += a_ * (input - y_);
    return y_;
}

Samples silence(float seconds)
{
    return Samples(static_cast<size_t>(seconds * kSampleRate), 0.f);
}

void removeOffset(Samples& samples)
{
    if (samples.empty())
        return;
    // Summed in double to limit rounding over long buffers.
    double mean = 0;
    for (float s : samples)
        mean += s;
    mean /= static_cast<double>(samples.size());
    for (float& s : samples)
        s -= static_cast<float>(mean);
}

void normalise(Samples& samples, float peakDb)
{
    float peak = 0;
    for (float s : samples)
        peak = std::max(peak, std::fabs(s));
    if (peak <= 0)
        return;
    // For -3 dB the target is about 0.708, so a peak of 0.5 gets gain about 1.42.
    const float gain = std::pow(10.f, peakDb / 20.f) / peak;
    for (float& s : samples)
        s *= gain;
}

void fadeEnds(Samples& samples, float fadeIn, float fadeOut)
{
    // Clamped to the buffer length so short buffers never overrun; the two fades may overlap.
    const size_t in = std::min(samples.size(), static_cast<size_t>(fadeIn * kSampleRate));
    const size_t out = std::min(samples.size(), static_cast<size_t>(fadeOut * kSampleRate));
    for (size_t i = 0; i < in; ++i)
        samples[i] *= static_cast<float>(i) / in;
    for (size_t i = 0; i < out; ++i)
        samples[samples.size() - 1 - i] *= static_cast<float>(i) / out;
}

bool writeSoundFile(const std::string& path, const Samples& interleaved, unsigned channels)
{
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::vector<sf::Int16> pcm(interleaved.size());
    for (size_t i = 0; i < interleaved.size(); ++i)
        pcm[i] = static_cast<sf::Int16>(std::lround(std::clamp(interleaved[i], -1.f, 1.f) * 32767.f));
    sf::OutputSoundFile file;
    {
        // One file opens at a time: SFML registers its sound file writers on first use without a lock, and
        // the OGG writer takes its stream serial number from std::rand(), which seeding from the file name
        // here turns into the same bytes on every run.
        static std::mutex randLock;
        std::lock_guard<std::mutex> lock(randLock);
        // FNV-1a over the file name only, so the output root does not change the bytes.
        uint32_t seed = 2166136261u;
        for (char ch : std::filesystem::path(path).filename().string())
            seed = (seed ^ static_cast<unsigned char>(ch)) * 16777619u;
        std::srand(seed);
        if (!file.openFromFile(path, kSampleRate, channels))
            return false;
    }
    // Writing happens after the lock is released, so only opening is serialised.
    file.write(pcm.data(), pcm.size());
    return true;
}

} // namespace gen
