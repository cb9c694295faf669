/*
 * Keeps the stopper in an atomic pointer; stopLobbyMusic loads it once and calls it only when set.
 */
#include "net/lobby_music.hpp"

#include <atomic>

namespace rz {

namespace {
std::atomic<MusicStopper> registeredStopper{nullptr};
}

void setMusicStopper(MusicStopper stopper)
{
    registeredStopper.store(stopper);
}

void stopLobbyMusic()
{
    if (MusicStopper stopper = registeredStopper.load())
        stopper();
}

} // namespace rz
