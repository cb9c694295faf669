// controllerButton reads the frame loop's copy of the controller, and only in the modes that use one.
#include "net/input_mode.hpp"

#include <gtest/gtest.h>

namespace rz {
namespace {

// The snapshot and input mode are process-wide. TearDown puts back an empty snapshot and the
// default mode so later tests do not inherit a held button.
class ControllerButton : public ::testing::Test {
protected:
    void TearDown() override
    {
        storeControllerSnapshot(ControllerSnapshot{});
        inputMode().store(KeyboardThenController);
    }
};

TEST_F(ControllerButton, CountsOnlyInModesOneTwoAndFourWithAConnectedController)
{
    ControllerSnapshot held;
    held.connected = true;
    // Bits 7 and 31 are set. Button 32 lies past a 32-bit mask and must read as up.
    held.buttonsDown = (1u << 7) | (1u << 31);
    ControllerSnapshot unplugged = held;
    unplugged.connected = false;

    const struct {
        std::int32_t mode;
        // controller refers to held or unplugged, which both outlive the table, so the references
        // stay valid.
        const ControllerSnapshot& controller;
        unsigned button;
        bool down;
    } cases[] = {
        {KeyboardThenController, held, 7, true},
        {KeyboardOnly, held, 7, true},
        {ControllerOnly, held, 7, true},
        {KeyboardThenController, held, 31, true},
        {KeyboardThenController, held, 6, false},
        {KeyboardThenController, held, 32, false},
        {KeyboardThenController, unplugged, 7, false},
        {0, held, 7, false},
        {3, held, 7, false},
        {5, held, 7, false},
    };
    for (const auto& c : cases) {
        inputMode().store(c.mode);
        storeControllerSnapshot(c.controller);
        // Each row stores its mode and snapshot before the read. Modes 0, 3 and 5 read no button
        // even with one held, and an unplugged controller reads none in any mode.
        EXPECT_EQ(controllerButton(c.button), c.down) << "mode " << c.mode << " button " << c.button;
    }
}

TEST_F(ControllerButton, WithoutAControllerTheCaptureReadsNothing)
{
    ControllerSnapshot stale;
    stale.connected = true;
    stale.buttonsDown = ~0u;
    stale.axisX = 100.0f;
    storeControllerSnapshot(stale);
    // controllerIndex selects the device that captureController reads.
    controllerIndex().store(0);
    // The capture overwrites the stored snapshot. With no device, a stale snapshot showing
    // connected with every button down and an X axis of 100 must come back disconnected and all
    // zero.
    captureController(); // no joystick device on the test machine
    const ControllerSnapshot captured = controllerSnapshot();
    EXPECT_FALSE(captured.connected);
    EXPECT_EQ(captured.buttonsDown, 0u);
    EXPECT_EQ(captured.axisX, 0.0f);
    EXPECT_FALSE(controllerButton(7));
}

} // namespace
} // namespace rz
