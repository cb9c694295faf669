#pragma once
// Reading back what OpenAL Soft's wave driver records (ALSOFT_DRIVERS=wave and a [wave] file in the file that
// ALSOFT_CONF names): mono 16-bit samples, read while the file still grows.
#include <cstdint>
#include <string>
#include <vector>

namespace rz::test {

// The alsoft.conf text that records mono 16-bit at 44.1 kHz into `wavePath`.
std::string waveDriverConfig(const std::string& wavePath);

struct Recording {
    unsigned rate = 0;
    std::vector<std::int16_t> samples;
    double seconds() const { return rate ? static_cast<double>(samples.size()) / rate : 0.0; }
};

// Everything recorded so far (the header's sizes are only final once the device closes); empty when the file
// is not a mono 16-bit WAV yet.
Recording readRecording(const std::string& path);

// Start times, in seconds, of the sounds in a recording: runs above `threshold` after at least `gap` seconds
// below it.
std::vector<double> soundOnsets(const Recording& recording, int threshold, double gap);

} // namespace rz::test
