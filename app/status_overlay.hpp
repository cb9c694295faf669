#pragma once
// The common overlay drawn after every screen: link status, the unstable-link notice and the frame rate; and the
// reconnect notice the main menu draws while the client is not identified.
#include <SFML/Graphics/Color.hpp>
#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <string>

namespace sf {
class RenderTarget;
}

namespace rz {

void drawStatusOverlay();
void drawReconnectNotice();

// The turning, colour-cycling ring of the reconnect notice, centred on `centre` (also the statistics screen's
// loading indicator).
void drawSpinner(sf::RenderTarget& target, sf::Vector2f centre);

// "Ping: " + the mean truncated + "ms", or "Disconnected" while not identified.
std::string pingText(bool identified, float pingMean);
// The frame rate rounded to a whole number, then " fps".
std::string frameRateText(float framesPerSecond);

// The spinner at `elapsedMilliseconds` since the program started (64-bit: no wrap in any real run).
struct SpinnerPhase {
    float sweep = 0.0f;  // -1 up to just below 1 every 2 seconds: the arc covers 360 degrees x sweep
    int colourIndex = 0; // team colour index 1..4: Blue, Red, Green, Yellow, one per second
};
SpinnerPhase spinnerPhase(std::int64_t elapsedMilliseconds);
sf::Color spinnerColour(const SpinnerPhase& phase);

} // namespace rz
