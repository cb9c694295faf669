#pragma once
// The five lobby slots' card colours and ready-indicator colours: each a target and a current colour that the
// lobby screen fades toward the target a step per frame. The packet thread sets targets (JoinLobby, Roster)
// while the frame loop fades, so every access takes the one lock and readers get copies.
#include <array>
#include <cstddef>
#include <mutex>

namespace rz {

constexpr std::size_t LobbySlotCount = 5;

struct SlotRgb {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    bool operator==(const SlotRgb& other) const { return r == other.r && g == other.g && b == other.b; }
    bool operator!=(const SlotRgb& other) const { return !(*this == other); }
};

struct FadingColour {
    SlotRgb target;
    SlotRgb current;
};

constexpr SlotRgb SlotBlack{0.0f, 0.0f, 0.0f};
constexpr SlotRgb SlotJoiningGrey{140.0f, 140.0f, 140.0f};
constexpr SlotRgb ReadyIndicatorOn{255.0f, 200.0f, 0.0f};

// One fade step of one component: a twelfth of the way to the target, snapping once within 0.01.
float fadeComponent(float current, float target);
SlotRgb fadeColour(const SlotRgb& current, const SlotRgb& target);

struct SlotColourSet {
    std::array<FadingColour, LobbySlotCount> cards;
    std::array<FadingColour, LobbySlotCount> readyIndicators;
};

class SlotColours {
public:
    // Every card fades from black toward grey (a lobby was just joined); ready indicators are left alone.
    void startJoining();
    // Out-of-range slots are ignored.
    void setCardTarget(std::size_t slot, const SlotRgb& colour);
    void setReadyTarget(std::size_t slot, const SlotRgb& colour);
    // The card and the ready indicator of every slot from `firstUnused` on fade to black.
    void blackenFrom(std::size_t firstUnused);
    // Advances every current colour one step and answers the colours after it.
    SlotColourSet fade();
    SlotColourSet snapshot() const;
    void reset();

private:
    mutable std::mutex coloursMutex;
    SlotColourSet colours;
};

} // namespace rz
