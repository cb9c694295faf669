#pragma once
// A private world for tests of the match messages, effects and sound: a display of its own (textures need a GPU
// context), an asset root in a temporary directory holding short generated sounds, tracks and a few textures,
// a roster of named players, and a lobby to be in. Datagrams go through the client's real dispatcher.
#include "match/match_state.hpp"
#include "match/particle.hpp"
#include "protocol/wire.hpp"

#include <SFML/Graphics/Color.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rz::test {

constexpr const char* TestLobbyId = "lobby-7";

struct TestPlayer {
    std::string name;
    std::int32_t team = -1;
};

class MatchWorld {
public:
    MatchWorld();
    ~MatchWorld();

    // Empties particles, match state and timers; publishes these players (user name = name) and enters TestLobbyId.
    void reset(const std::vector<TestPlayer>& players);

    // The asset root ("<dir>/") and one full audio path under it.
    const std::string& root() const { return rootDirectory; }
    std::string audio(const std::string& relative) const;

    // Writes a texture PNG of the given size under the root's texture directory (before its first use).
    void writeTexture(const std::string& name, unsigned width, unsigned height) const;

private:
    std::string rootDirectory;
};

// A message from the server: the opcode, the lobby id, then what `body` writes.
wire::Writer serverMessage(wire::Opcode opcode, const std::string& lobbyId = TestLobbyId);
// Hands a whole datagram to the client's dispatcher, as the packet thread does.
void deliver(const wire::Writer& datagram);

std::vector<Particle> effectParticles();
// Whether the particle shows this asset-store texture.
bool shows(const Particle& particle, const std::string& textureName);

} // namespace rz::test
