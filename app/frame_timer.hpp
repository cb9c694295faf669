#pragma once
// Frames per second from the last 40 frame durations.
#include <SFML/System/Clock.hpp>

#include <array>

namespace rz {

class FrameTimer {
public:
    static constexpr int ringSize = 40;

    // Restart the clock and record the elapsed seconds.
    void tick();
    void record(float seconds);

    float meanFrameSeconds() const { return mean; }
    // 0 until a frame has been recorded (and whenever the mean is not positive): never 1 / 0.
    float framesPerSecond() const { return fps; }

private:
    sf::Clock clock;
    std::array<float, ringSize> durations{};
    int writeIndex = 0;
    bool anyRecorded = false;
    float mean = 0.0f;
    float fps = 0.0f;
};

} // namespace rz
