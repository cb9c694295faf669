#pragma once
// The numbers of a match, and of the bots that play it: every constant that tips the balance between the
// Fireball and the Gearlets is here, so that `rorezido-server --simulate N` can check a change in seconds.
// Times are in ticks of the fixed 60 Hz step, speeds in units per tick, distances in world units.
#include "protocol/wire.hpp"

#include <cstdint>

namespace rz::server::rules {

constexpr int TicksPerSecond = 60;
constexpr int ticksOf(double seconds)
{
    return static_cast<int>(seconds * TicksPerSecond);
}
constexpr std::int64_t ticksOfMs(std::int64_t milliseconds)
{
    return milliseconds * TicksPerSecond / 1000;
}

constexpr double GearletSpeed = 90.0 / TicksPerSecond;
constexpr double FireballSpeed = 94.0 / TicksPerSecond; // faster than a Gearlet, slower than a boosted one
constexpr double BoostFactor = 1.6;
constexpr double FlameBurstFactor = 1.35;
constexpr double SteamedFactor = 0.5;

constexpr int GearletRadius = 5;
constexpr int FireballRadius = 8;
constexpr double ItemReach = 6.0;  // added to a player's radius: how close counts as touching an item
constexpr double BaseReach = 10.0; // a carrier this close to its base docks

constexpr int StartingLives = 4;
constexpr int MaxLives = 5;

constexpr int GemCount = static_cast<int>(wire::GemSlotCount);
constexpr int FirstGemDelay = ticksOf(1.0);
constexpr int NextGemDelay = ticksOf(9.0);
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

// ---- Bots
constexpr int BotThinkTicks = 4;             // a bot looks again this often (about 15 times a second), like a player
constexpr double FleeRange = 80.0;           // a Gearlet keeps away from a Fireball this close
constexpr double FleeRangeRecovering = 30.0; // ... or this close while the Fireball stands still after a hit
constexpr int ProtectionMarginTicks = ticksOf(0.5); // protection about to run out does not count
constexpr double FleeLookahead = 40.0;              // how far ahead a fleeing Gearlet tries each way
constexpr double FleeHomeWeight = 0.5;              // a carrier fleeing still leans towards home
constexpr double FleeBlockedPenalty = 60.0;         // a way that runs into a wall is a trap
constexpr double PowerupDetourRange = 70.0;         // powerups this far along the way are picked up in passing
constexpr int PathLookaheadCells = 4;               // a Gearlet cuts the corners of its path this far ahead
constexpr double CarrierPreference = 0.6;           // the Fireball counts a gem carrier this much nearer
constexpr double FireballLeadTicks = 20.0;          // the Fireball aims where its prey will be, at most this far ahead
constexpr int StuckAfterTicks = ticksOf(0.4);       // a bot that made no way for this long turns aside
constexpr int DetourTicks = ticksOf(0.6);

} // namespace rz::server::rules
