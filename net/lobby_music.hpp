#pragma once
// Leaving a lobby stops the music. The sound code lives above the lobby state, so it tells the lobby how.
namespace rz {

using MusicStopper = void (*)();

// Registered once at start-up, before the network threads start.
void setMusicStopper(MusicStopper stopper);
// Runs the registered stopper; does nothing while none is registered.
void stopLobbyMusic();

} // namespace rz
