#pragma once
// The numbers of a match. Times are in ticks of the fixed 60 Hz step, speeds in units per tick.
#include "protocol/wire.hpp"

#include <cstdint>

namespace rz::server::rules {

constexpr int TicksPerSecond = 60;
constexpr int ticksOf(double seconds) { return static_cast<int>(seconds * TicksPerSecond); }
constexpr std::int64_t ticksOfMs(std::int64_t milliseconds) { return milliseconds * TicksPerSecond / 1000; }

constexpr double GearletSpeed = 90.0 / TicksPerSecond;
constexpr double FireballSpeed = 94.0 / TicksPerSecond; // faster than a Gearlet, slower than a boosted one
constexpr double BoostFactor = 1.6;
constexpr double FlameBurstFactor = 1.35;
constexpr double SteamedFactor = 0.5;

constexpr int GearletRadius = 5;
constexpr int FireballRadius = 8;
constexpr double ItemReach = 6.0;  // added to a player's radius: how close counts as touching an item
constexpr double BaseReach = 10.0; // a carrier this close to its base docks

constexpr int StartingLives = 3;
constexpr int MaxLives = 5;

constexpr int GemCount = static_cast<int>(wire::GemSlotCount);
constexpr int FirstGemDelay = ticksOf(1.0);
constexpr int NextGemDelay = ticksOf(6.0);
constexpr int DockTicks = ticksOf(2.0);

constexpr int PowerupDelayMin = ticksOf(6.0);
constexpr int PowerupDelayMax = ticksOf(10.0);
constexpr int MaxPowerupsOnFloor = 2;
constexpr double SpawnClearance = 30.0; // items do not appear on top of a player

constexpr int InvulnerableTicks = ticksOf(5.0);
constexpr int StrongInvulnerableTicks = ticksOf(8.0); // the longer, magenta kind (key 0)
constexpr int BoostTicks = ticksOf(5.0);
constexpr int CloakTicks = ticksOf(6.0);
constexpr int ShieldTicks = ticksOf(6.0);
constexpr int SteamTicks = ticksOf(3.0);
constexpr int RespawnInvulnerableTicks = ticksOf(4.0); // a Gearlet sent home is not hit again at once
// After a hit the Fireball flickers in place for a moment: the other Gearlets get a head start.
constexpr int FireballRecoveryTicks = ticksOf(3.0);

constexpr int FlameBurstTicks = ticksOf(0.75);
constexpr int FlameBurstCooldown = ticksOf(10.0);
constexpr double FlameBurstRange = 60.0;
constexpr double CloakVisibleRange = 45.0; // a cloaked Gearlet is seen by the Fireball only this close

} // namespace rz::server::rules
