#pragma once
// Web lookups answer at once and land later on the web worker: these wait for them to land, the way the
// frame loop sees them (the landed pictures made into textures).
#include "online/user.hpp"

#include <SFML/Graphics/Color.hpp>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

namespace sf {
class Texture;
}

namespace rz::test {

// True once the web worker has nothing queued or running (the landed avatars then made into textures on this
// thread, which stands in for the frame loop); false at the deadline.
bool waitForWebLookups(std::chrono::milliseconds timeout = std::chrono::seconds(20));

// As the packet thread does on its passes: applies the landed lookups to the roster until nothing is left
// loading (a landed profile queues its rank colour). False at the deadline.
bool settleRosterLookups(std::chrono::milliseconds timeout = std::chrono::seconds(20));

// Each asks, waits for the worker, and answers what the cache then holds.
std::shared_ptr<const User> landedUser(const std::string& name);
sf::Color landedRankColour(std::int32_t rank, const std::string& name);
const sf::Texture* landedAvatar(std::int32_t id);

} // namespace rz::test
