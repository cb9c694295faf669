/*
 * Builds the OpenAL Soft config that sends sound to a WAV file and reads such a file back while it
 * may still be growing. readRecording walks the RIFF chunks up to the data chunk and takes every
 * byte after it as samples, without using the data chunk's declared size. soundOnsets then looks
 * through those samples for loud runs that follow quiet gaps.
 */
#include "tests/support/wave_recording.hpp"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace rz::test {

namespace {
std::uint32_t littleEndian32(const char* bytes)
{
    const auto* b = reinterpret_cast<const unsigned char*>(bytes);
    // b[3] is widened to 32 bits before the 24-bit shift so its top bit cannot land in an int's
    // sign bit.
    return b[0] | (b[1] << 8) | (b[2] << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}
}

std::string waveDriverConfig(const std::string& wavePath)
{
    return "[general]\nfrequency=44100\nchannels=mono\nsample-type=int16\n[wave]\nfile=" + wavePath + "\n";
}

Recording readRecording(const std::string& path)
{
    Recording recording;
    std::ifstream file(path, std::ios::binary);
    // A missing or unreadable file reads as empty and gives an empty Recording.
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0)
        return recording;
    std::size_t position = 12;
    unsigned channels = 0;
    unsigned bits = 0;
    // Each chunk starts with a 4-byte id and a little-endian 4-byte size, 8 bytes in all.
    while (position + 8 <= bytes.size()) {
        const std::string id = bytes.substr(position, 4);
        const std::uint32_t size = littleEndian32(bytes.data() + position + 4);
        const std::size_t body = position + 8;
        if (id == "fmt " && body + 16 <= bytes.size()) {
            // Within the fmt body, channels sit at offset 2, the sample rate at 4 and bits per
            // sample at 14.
            channels = static_cast<unsigned char>(bytes[body + 2]);
            recording.rate = littleEndian32(bytes.data() + body + 4);
            bits = static_cast<unsigned char>(bytes[body + 14]);
        } else if (id == "data") {
            // A data chunk that comes before a mono 16-bit fmt chunk gives an empty Recording.
            if (channels != 1 || bits != 16)
                return Recording();
            // Counts the bytes actually present, so 1001 bytes after the header give 500 samples;
            // an odd trailing byte is dropped.
            const std::size_t count = (bytes.size() - body) / 2;
            recording.samples.resize(count);
            std::memcpy(recording.samples.data(), bytes.data() + body, count * 2);
            return recording;
        }
        // Chunk bodies are padded to an even length, so an odd size skips one more byte.
        position = body + size + (size & 1);
    }
    return Recording();
}

std::vector<double> soundOnsets(const Recording& recording, int threshold, double gap)
{
    std::vector<double> onsets;
    if (recording.rate == 0)
        return onsets;
    const std::size_t gapSamples = static_cast<std::size_t>(gap * recording.rate);
    // Starting at a full gap makes a loud sample at index 0 an onset. Example: a 0.1 s gap at
    // 44100 Hz is 4410 samples, so a loud sample after 4410 quiet ones starts a new onset.
    std::size_t quietRun = gapSamples;
    for (std::size_t index = 0; index < recording.samples.size(); ++index) {
        if (std::abs(static_cast<int>(recording.samples[index])) > threshold) {
            if (quietRun >= gapSamples)
                onsets.push_back(static_cast<double>(index) / recording.rate);
            quietRun = 0;
        } else {
            ++quietRun;
        }
    }
    return onsets;
}

} // namespace rz::test
