// A looped stereo mix and the instruments the music tracks play on it. Every write wraps around the
// loop length, so a note that rings past the end continues at the start and the track loops seamlessly.
#pragma once

#include "synth.hpp"

#include <string>
#include <vector>

namespace gen {

class LoopMix {
public:
    LoopMix(float bpm, int bars);
    size_t length() const { return left_.size(); }
    // Sample index of a sixteenth-note step from the start of the loop.
    size_t step(int sixteenth) const;
    float stepSeconds() const { return stepSeconds_; }
    int bars() const { return bars_; }
    // Adds v at sample index i (wrapped), panned from -1 (left) to 1 (right).
    void add(size_t i, float v, float pan = 0.f);
    // A feedback echo computed around the loop (two laps so that the wrapped tail settles).
    void echo(float delaySeconds, float feedback, float wet);
    // Interleaved stereo at the given peak level.
    Samples interleaved(float peakDb) const;

private:
    float stepSeconds_;
    int bars_;
    std::vector<float> left_, right_;
};

// Calls hit(step) for each 'x' (full) or 'o' (soft, velocity 0.5) of a 16-step pattern in every bar.
template <typename Hit>
void everyBar(const LoopMix& mix, const std::string& pattern, Hit hit)
{
    for (int bar = 0; bar < mix.bars(); ++bar)
        for (size_t k = 0; k < pattern.size(); ++k)
            if (pattern[k] == 'x' || pattern[k] == 'o')
                hit(bar * static_cast<int>(pattern.size()) + static_cast<int>(k), pattern[k] == 'x' ? 1.f : 0.5f);
}

void kick(LoopMix& mix, size_t at, float gain);
void snare(LoopMix& mix, size_t at, float gain, Rng& rng);
void clap(LoopMix& mix, size_t at, float gain, Rng& rng);
void hat(LoopMix& mix, size_t at, float gain, bool open, Rng& rng, float pan = 0.2f);
void tom(LoopMix& mix, size_t at, float hz, float gain, float pan);
void clank(LoopMix& mix, size_t at, float gain, float pan); // metallic hit of inharmonic partials
void shaker(LoopMix& mix, size_t at, float gain, Rng& rng);

enum class Wave { Saw, Square, Triangle, Sine };
void bass(LoopMix& mix, size_t at, float seconds, float midi, float gain, Wave wave, float cutoff, float envelopeHz);
void pad(LoopMix& mix, size_t at, float seconds, const std::vector<int>& notes, float gain, float cutoff);
void pluck(LoopMix& mix, size_t at, float midi, float gain, float pan, float brightness, uint32_t seed);
void lead(LoopMix& mix, size_t at, float seconds, float midi, float gain, float pan, Wave wave, float cutoff);
void bell(LoopMix& mix, size_t at, float midi, float gain, float pan);
void stab(LoopMix& mix, size_t at, float seconds, const std::vector<int>& notes, float gain);

} // namespace gen
