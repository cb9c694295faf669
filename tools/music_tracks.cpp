// The six looping music tracks: five for a running match, one for the results screen.
// Each is a short loop (20-40 s) of bass, a chord layer and drums with its own tempo, key and feel.
#include "asset_jobs.hpp"
#include "music_engine.hpp"

#include <vector>

namespace gen {
namespace {

using Chord = std::vector<int>;

// The peak level given to interleaved for every track.
constexpr float kMusicPeakDb = -3.f;

// Dark minor groove: A minor, syncopated kick, low saw bass, dark pads and a sparse pluck line.
LoopMix blackDiamond()
{
    // 100 bpm gives 0.15 s steps and 2.4 s bars, so 12 bars make a 28.8 s loop.
    LoopMix mix(100.f, 12);
    Rng rng(101);
    const std::vector<Chord> chords = {{57, 60, 64}, {53, 57, 60}, {50, 53, 57}, {52, 56, 59}};
    for (int bar = 0; bar < mix.bars(); ++bar) {
        // Dividing by 1 changes the chord every bar, cycling through all four in four bars.
        const Chord& chord = chords[(bar / 1) % 4];
        const float barSeconds = mix.stepSeconds() * 16;
        // The pad is held for 95% of a bar and its 0.8 s release overlaps the next chord.
        pad(mix, mix.step(bar * 16), barSeconds * 0.95f, chord, 0.07f, 900.f);
        // The bass sits two octaves below the chord's lowest note, so 57 gives 33.
        const int root = chord[0] - 24;
        const int bassSteps[] = {0, 3, 6, 10, 12, 14};
        // Six notes per bar; the one on step 14 jumps up an octave.
        for (int k : bassSteps)
            bass(mix, mix.step(bar * 16 + k), mix.stepSeconds() * 1.6f, static_cast<float>(k == 14 ? root + 12 : root),
                 0.5f, Wave::Saw, 260.f, 900.f);
        if (bar % 2 == 1) {
            // On odd bars the chord is played an octave up, top to bottom and back to the middle,
            // on steps 2, 5, 8 and 11.
            const int melody[] = {chord[2] + 12, chord[1] + 12, chord[0] + 12, chord[1] + 12};
            for (int m = 0; m < 4; ++m)
                pluck(mix, mix.step(bar * 16 + 2 + m * 3), static_cast<float>(melody[m]), 0.22f, 0.3f, 0.3f,
                      700u + bar * 7u + m);
        }
    }
    // The kick falls on steps 0, 6 and 10 of each bar.
    everyBar(mix, "x.....x...x.....", [&](int s, float v) { kick(mix, mix.step(s), 0.9f * v); });
    everyBar(mix, "....x.......x...", [&](int s, float v) { snare(mix, mix.step(s), 0.5f * v, rng); });
    everyBar(mix, "x.o.x.o.x.o.x.oo", [&](int s, float v) { hat(mix, mix.step(s), 0.35f * v, false, rng); });
    // A three-step echo, 0.45 s here.
    mix.echo(mix.stepSeconds() * 3, 0.35f, 0.25f);
    return mix;
}

// Driving and mechanical: four-on-the-floor, a sixteenth-note square bass ostinato and metal clanks.
LoopMix gearsOfProgress()
{
    // 126 bpm gives steps of about 0.119 s; 16 bars make a loop of about 30.5 s.
    LoopMix mix(126.f, 16);
    Rng rng(202);
    const std::vector<Chord> chords = {{62, 65, 69}, {62, 65, 69}, {60, 64, 67}, {58, 62, 65}};
    // Semitone offsets from the bass root for each of the 16 steps.
    const int ostinato[16] = {0, 0, 12, 0, 0, 10, 0, 7, 0, 0, 12, 0, 3, 0, 5, 7};
    for (int bar = 0; bar < mix.bars(); ++bar) {
        // Each chord lasts two bars, so the four-chord cycle plays twice.
        const Chord& chord = chords[(bar / 2) % 4];
        const int root = chord[0] - 24;
        // Every step gets a bass note 0.7 steps long, leaving a gap before the next.
        for (int k = 0; k < 16; ++k)
            bass(mix, mix.step(bar * 16 + k), mix.stepSeconds() * 0.7f, static_cast<float>(root + ostinato[k]), 0.32f,
                 Wave::Square, 400.f, 1600.f);
        const int stabs[] = {2, 7, 10};
        for (int k : stabs)
            stab(mix, mix.step(bar * 16 + k), mix.stepSeconds() * 0.6f, chord, 0.06f);
    }
    everyBar(mix, "x...x...x...x...", [&](int s, float v) { kick(mix, mix.step(s), 0.85f * v); });
    everyBar(mix, "....x.......x...", [&](int s, float v) { clap(mix, mix.step(s), 0.45f * v, rng); });
    everyBar(mix, "oxoxoxoxoxoxoxox", [&](int s, float v) { hat(mix, mix.step(s), 0.3f * v, false, rng); });
    everyBar(mix, "..x.......x..x..",
             [&](int s, float v) { clank(mix, mix.step(s), 0.25f * v, s % 3 == 0 ? -0.5f : 0.5f); });
    mix.echo(mix.stepSeconds() * 3, 0.3f, 0.2f);
    return mix;
}

// Fast and urgent: E minor at a high tempo, eighth-note bass, open hats and a racing arpeggio.
LoopMix oneMinute()
{
    // 160 bpm gives 0.09375 s steps; 16 bars make a 24 s loop.
    LoopMix mix(160.f, 16);
    Rng rng(303);
    const std::vector<Chord> chords = {{64, 67, 71}, {60, 64, 67}, {62, 66, 69}, {59, 62, 66}};
    for (int bar = 0; bar < mix.bars(); ++bar) {
        const Chord& chord = chords[bar % 4];
        const int root = chord[0] - 24;
        // Eighth-note bass on the even steps. Steps 6 and 14 jump an octave.
        for (int k = 0; k < 16; k += 2)
            bass(mix, mix.step(bar * 16 + k), mix.stepSeconds() * 1.5f,
                 static_cast<float>(k % 8 == 6 ? root + 12 : root), 0.45f, Wave::Saw, 500.f, 1800.f);
        pad(mix, mix.step(bar * 16), mix.stepSeconds() * 15, chord, 0.045f, 1400.f);
        for (int k = 0; k < 16; ++k) {
            // Cycles through the chord tones, and steps 3–5 of each six-step group add another
            // octave. For example, k = 4 gives chord[1] + 24.
            const int note = chord[k % 3] + 12 + (k % 6 >= 3 ? 12 : 0);
            lead(mix, mix.step(bar * 16 + k), mix.stepSeconds() * 0.5f, static_cast<float>(note), 0.06f,
                 k % 2 ? 0.4f : -0.4f, Wave::Square, 2600.f);
        }
    }
    everyBar(mix, "x.....x.x.......", [&](int s, float v) { kick(mix, mix.step(s), 0.9f * v); });
    everyBar(mix, "....x.......x..o", [&](int s, float v) { snare(mix, mix.step(s), 0.55f * v, rng); });
    everyBar(mix, "..x...x...x...x.", [&](int s, float v) { hat(mix, mix.step(s), 0.3f * v, true, rng); });
    // A soft hat (v = 0.5) on every step, panned slightly left, against the open hats.
    everyBar(mix, "oooooooooooooooo", [&](int s, float v) { hat(mix, mix.step(s), 0.4f * v, false, rng, -0.2f); });
    mix.echo(mix.stepSeconds() * 2, 0.25f, 0.15f);
    return mix;
}

// Tense ostinato: C harmonic minor, a plucked sixteenth figure over low toms and sustained strings.
LoopMix swordfightIII()
{
    // 140 bpm gives steps of about 0.107 s; 16 bars make a loop of about 27.4 s.
    LoopMix mix(140.f, 16);
    Rng rng(404);
    const std::vector<Chord> chords = {{60, 63, 67}, {56, 60, 63}, {55, 59, 62}, {60, 63, 67}};
    const int figure[16] = {0, 7, 3, 7, 0, 7, 3, 8, 0, 7, 3, 7, 2, 7, 3, 11};
    for (int bar = 0; bar < mix.bars(); ++bar) {
        const Chord& chord = chords[(bar / 2) % 4];
        const int root = chord[0];
        for (int k = 0; k < 16; ++k)
            pluck(mix, mix.step(bar * 16 + k),
                  static_cast<float>(root + figure[k] % 12 - 12 + (figure[k] == 11 ? -12 : 0) + 12),
                  k % 4 == 0 ? 0.3f : 0.2f, k % 2 ? 0.35f : -0.35f, 0.55f, 900u + static_cast<uint32_t>(bar * 16 + k));
        // The chord is voiced an octave down with the root added back at its own pitch.
        pad(mix, mix.step(bar * 16), mix.stepSeconds() * 15.5f, {chord[0] - 12, chord[1] - 12, chord[2] - 12, chord[0]},
            0.05f, 1100.f);
        // Two long triangle notes per bar, on steps 0 and 8, each six steps long.
        bass(mix, mix.step(bar * 16), mix.stepSeconds() * 6, static_cast<float>(root - 24), 0.45f, Wave::Triangle,
             300.f, 600.f);
        bass(mix, mix.step(bar * 16 + 8), mix.stepSeconds() * 6, static_cast<float>(root - 24), 0.4f, Wave::Triangle,
             300.f, 600.f);
    }
    everyBar(mix, "x..x..x...x..x..",
             [&](int s, float v) { tom(mix, mix.step(s), s % 16 == 0 ? 70.f : 95.f, 0.6f * v, -0.2f); });
    everyBar(mix, "........x.......", [&](int s, float v) { snare(mix, mix.step(s), 0.45f * v, rng); });
    everyBar(mix, "..o...o...o...o.", [&](int s, float v) { hat(mix, mix.step(s), 0.3f * v, false, rng); });
    mix.echo(mix.stepSeconds() * 3, 0.3f, 0.2f);
    return mix;
}

// Slow pads: wide sustained chords, a soft pulse of bass, a shaker and sparse bells.
LoopMix ultraAmbience()
{
    // 72 bpm gives steps of about 0.208 s and 3.33 s bars; 8 bars make a loop of about 26.7 s.
    LoopMix mix(72.f, 8);
    Rng rng(505);
    const std::vector<Chord> chords = {{57, 64, 67, 71}, {53, 60, 64, 69}, {55, 62, 67, 71}, {52, 59, 64, 67}};
    const int bells[] = {76, 79, 83, 81, 74, 79, 72, 76};
    for (int bar = 0; bar < mix.bars(); ++bar) {
        const Chord& chord = chords[bar % 4];
        pad(mix, mix.step(bar * 16), mix.stepSeconds() * 16, chord, 0.08f, 1000.f);
        // envelopeHz is 0, so the bass filter stays at 200 Hz with no sweep.
        bass(mix, mix.step(bar * 16), mix.stepSeconds() * 14, static_cast<float>(chord[0] - 24), 0.35f, Wave::Sine,
             200.f, 0.f);
        // One bell per bar, taken from bells[bar], with pan alternating between sides.
        bell(mix, mix.step(bar * 16 + 6), static_cast<float>(bells[bar]), 0.12f, bar % 2 ? 0.5f : -0.5f);
        if (bar % 2 == 1)
            bell(mix, mix.step(bar * 16 + 12), static_cast<float>(bells[(bar + 3) % 8] + 5), 0.08f, 0.f);
    }
    everyBar(mix, "..o...o...o...o.", [&](int s, float v) { shaker(mix, mix.step(s), 0.3f * v, rng); });
    everyBar(mix, "x.......x.......", [&](int s, float v) { kick(mix, mix.step(s), 0.35f * v); });
    // A six-step echo of about 1.25 s with 0.5 feedback gives a long wash.
    mix.echo(mix.stepSeconds() * 6, 0.5f, 0.35f);
    return mix;
}

// Bright and triumphant: C major I-V-vi-IV with brass stabs, a singing lead and a full beat.
LoopMix thisIsLife()
{
    // 118 bpm gives steps of about 0.127 s; 16 bars make a loop of about 32.5 s.
    LoopMix mix(118.f, 16);
    Rng rng(606);
    const std::vector<Chord> chords = {{60, 64, 67}, {59, 62, 67}, {57, 60, 64}, {57, 60, 65}};
    // Bass roots for each chord index, kept separately because a chord's lowest note is not always
    // its root, for example 59 under root 43.
    const int roots[] = {48, 43, 45, 41};
    const int melody[16][4] = {{76, 79, 81, 79}, {79, 0, 74, 0},  {76, 72, 76, 77}, {77, 0, 72, 0},
                               {76, 79, 84, 83}, {83, 81, 79, 0}, {81, 79, 76, 72}, {74, 0, 0, 0}};
    for (int bar = 0; bar < mix.bars(); ++bar) {
        // The harmony repeats every four bars; c selects both the chord and the root.
        const int c = bar % 4;
        const Chord& chord = chords[c];
        stab(mix, mix.step(bar * 16), mix.stepSeconds() * 3, chord, 0.09f);
        stab(mix, mix.step(bar * 16 + 6), mix.stepSeconds() * 2, chord, 0.07f);
        stab(mix, mix.step(bar * 16 + 10), mix.stepSeconds() * 4, chord, 0.08f);
        pad(mix, mix.step(bar * 16), mix.stepSeconds() * 15, chord, 0.04f, 1800.f);
        const int bassSteps[] = {0, 3, 6, 8, 11, 14};
        for (int k : bassSteps)
            bass(mix, mix.step(bar * 16 + k), mix.stepSeconds() * 1.8f,
                 static_cast<float>(roots[c] - 12 + (k == 14 ? 12 : 0)), 0.45f, Wave::Saw, 500.f, 1400.f);
        // The lead enters only in bars 8–15, one note per beat from melody[bar % 8]; 0 entries are
        // rests.
        if (bar >= 8) {
            for (int m = 0; m < 4; ++m)
                if (melody[bar % 8][m])
                    lead(mix, mix.step(bar * 16 + m * 4), mix.stepSeconds() * 3.5f,
                         static_cast<float>(melody[bar % 8][m]), 0.09f, 0.1f, Wave::Saw, 3000.f);
        }
    }
    everyBar(mix, "x.......x.x.....", [&](int s, float v) { kick(mix, mix.step(s), 0.9f * v); });
    everyBar(mix, "....x.......x...", [&](int s, float v) { snare(mix, mix.step(s), 0.55f * v, rng); });
    everyBar(mix, "....x.......x...", [&](int s, float v) { clap(mix, mix.step(s), 0.3f * v, rng); });
    everyBar(mix, "x.x.x.x.x.x.x.xo", [&](int s, float v) { hat(mix, mix.step(s), 0.3f * v, false, rng); });
    mix.echo(mix.stepSeconds() * 3, 0.3f, 0.2f);
    return mix;
}

// Each job writes music/<name>.ogg below the root it is given.
void addTrack(JobList& jobs, const std::string& name, LoopMix (*compose)())
{
    const std::string relative = "music/" + name + ".ogg";
    // The lambda keeps its own copies of the path and the function, so the work runs only when the
    // job is run, after addTrack has returned.
    jobs.push_back({relative, [relative, compose](const std::string& root) {
                        const LoopMix mix = compose();
                        // Written with 2 channels, matching the interleaved stereo samples.
                        return writeSoundFile(audioPath(root, relative), mix.interleaved(kMusicPeakDb), 2);
                    }});
}

} // namespace

// Registers one job per track; the names given here become the file names.
void addMusicJobs(JobList& jobs)
{
    addTrack(jobs, "black_diamond", blackDiamond);
    addTrack(jobs, "gears_of_progress", gearsOfProgress);
    addTrack(jobs, "one_minute", oneMinute);
    addTrack(jobs, "swordfight_iii", swordfightIII);
    addTrack(jobs, "ultra_ambience", ultraAmbience);
    addTrack(jobs, "this_is_life", thisIsLife);
}

} // namespace gen
