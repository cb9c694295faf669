/*
 * Runs the settings screen: a Sound panel, a Display panel that also holds the chat settings, and
 * a Controls panel. All of them edit a draft copy of the player's settings, and each finished
 * change is saved through changePlayerSettings. Each frame walks the same panel functions twice.
 * updateSettingsScreen makes an update pass that reads the mouse and changes the draft, and
 * drawSettingsScreen then makes a draw pass that only draws. Both passes go through the same Pass
 * and Row code, so what is clicked and what is drawn share one layout. The screen's state is one
 * static struct, reset each time the Settings button opens it. Key binding and Escape arrive
 * through onSettingsKeyPressed and onSettingsEscapeReleased rather than through the passes.
 */
#include "app/settings_screen.hpp"

#include "app/applied_settings.hpp"
#include "app/chat_mutes.hpp"
#include "app/frame_state.hpp"
#include "app/mouse_state.hpp"
#include "app/screens.hpp"
#include "app/settings.hpp"
#include "app/widgets.hpp"
#include "match/match_group.hpp"
#include "match/sound.hpp"
#include "net/connection_state.hpp"
#include "net/key_names.hpp"
#include "resources/asset_store.hpp"
#include "resources/platform.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderWindow.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/Text.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <cmath>

namespace rz {

namespace {

// How long a message under the controls stays visible: three seconds.
constexpr std::int64_t MessageNanoseconds = 3'000'000'000;
// Both preset lists must stay in ascending order, because stepFrameLimit binary-searches them. 0
// means no limit.
const int FramePresets[] = {0, 30, 60, 120, 144, 240};
const int BackgroundPresets[] = {0, 5, 10, 15, 30, 60};
// Indexed like movementKeys and the Controls rows: up, left, down, right.
const char* const DirectionNames[] = {"Up", "Left", "Down", "Right"};
const sf::Color Amber(255, 200, 0);

// These ids are compared with activeSlider; NoSlider means no slider is being held.
enum Slider : int { NoSlider = -1, MasterSlider, MusicSlider, EffectsSlider, DeadZoneSlider, AlertsSlider };
// The muted players listed under the chat settings; more are summed up in one line.
constexpr int MutedRowsShown = 3;

struct SettingsScreenState {
    bool open = false;
    ClientState openedFrom = ClientState::MainMenu; // the screen the player came from
    PlayerSettings draft;                           // what the screen shows; saved on every finished change
    int activeSlider = NoSlider;                    // dragged with the left button held
    int bindingDirection = -1;                      // 0..3 while waiting for a key
    bool escapeConsumed = false;                    // the Escape that cancelled a binding must not also go back
    std::string message;
    std::int64_t messageUntil = 0;
};

SettingsScreenState& screen()
{
    static SettingsScreenState state;
    return state;
}

bool countdownRunning()
{
    const MatchAccess access;
    return access.state().lobbyFlag;
}

// The lobby screen offers the button only between matches; the screen closes once that no longer holds.
bool originStillShown(ClientState origin)
{
    // Any change of client state since the screen opened closes it.
    if (connection().clientState.load() != origin)
        return false;
    // Over the lobby, the screen also closes once the match view takes over or lobbyFlag is set.
    // Over any other screen, only the client state matters.
    return origin != ClientState::InLobby || (!matchShown() && !countdownRunning());
}

void showMessage(const std::string& text)
{
    screen().message = text;
    screen().messageUntil = monotonicNanoseconds() + MessageNanoseconds;
}

sf::Vector2f pointer()
{
    return {static_cast<float>(mouse().scaledX), static_cast<float>(mouse().scaledY)};
}

void drawPanel(sf::RenderTarget& target, const sf::FloatRect& area, const std::string& title, float sx, float sy)
{
    sf::RectangleShape body(sf::Vector2f(area.width, area.height));
    body.setPosition(area.left, area.top);
    body.setTexture(&getTexture("ui/gray_gradient_2"));
    target.draw(body);

    sf::VertexArray header(sf::Quads, 4);
    const sf::Color accent = frameState().accent.colour();
    header[0] = sf::Vertex({area.left, area.top}, accent);
    header[1] = sf::Vertex({area.left + area.width, area.top}, sf::Color::Black);
    header[2] = sf::Vertex({area.left + area.width, area.top + 50.0f * sy}, sf::Color::Black);
    header[3] = sf::Vertex({area.left, area.top + 50.0f * sy}, accent);
    target.draw(header);
    sf::Text heading(title, getFont("Arial"), static_cast<unsigned>(24.0f * sy));
    heading.setStyle(sf::Text::Bold | sf::Text::Italic);
    drawShadowedText(target, heading, {area.left + 36.0f * sx, area.top + 12.0f * sy}, {0.0f, 2.0f * sy});
    sf::RectangleShape bar(sf::Vector2f(area.width, 2.0f));
    bar.setPosition(area.left, area.top + 50.0f * sy);
    target.draw(bar);

    // Static: the frame is built once, with the first texture lookup, and reused on every later
    // call.
    static NineSliceFrame glass(&getTexture("ui/menu_box_glass_default"), 7, 7);
    drawFrame(glass, area.left, area.top, area.width, area.height);
}

// The panels are laid out once and walked twice a frame: the update pass acts on the pointer and changes the
// draft, then the draw pass only draws what that left.
struct Pass {
    sf::RenderTarget* target = nullptr; // null in the update pass
    bool drawing() const { return target != nullptr; }
};

void drawLabel(const Pass& pass, const std::string& text, float x, float y, float sy,
               sf::Color colour = sf::Color::White)
{
    // In the update pass, labels draw nothing. This lets one panel function serve both passes.
    if (!pass.drawing())
        return;
    sf::Text label(text, getFont("exo2"), static_cast<unsigned>(21.0f * sy));
    label.setFillColor(colour);
    drawShadowedText(*pass.target, label, {x, y}, {0.0f, 2.0f});
}

void drawRightLabel(const Pass& pass, const std::string& text, float right, float y, float sy)
{
    if (!pass.drawing())
        return;
    sf::Text label(text, getFont("exo2"), static_cast<unsigned>(21.0f * sy));
    const sf::FloatRect bounds = label.getLocalBounds();
    // Right-aligned: the text's right edge (bounds.left + bounds.width) lands on `right`.
    drawShadowedText(*pass.target, label, {right - (bounds.left + bounds.width), y}, {0.0f, 2.0f});
}

struct Row {
    float left, right, top; // the panel's inner margins and the row's top
    float sx, sy;
};

Row rowOf(const SettingsLayout& layout, int panel, int index)
{
    // The rows sit 80 scaled units below the panel top, one row height apart, and inset 36 scaled
    // units from each side. For example, with sy 1 and a row height of 80, row 2 of a panel at top
    // 100 starts at 100 + 80 + 160 = 340.
    const sf::FloatRect& area = layout.panels[static_cast<std::size_t>(panel)];
    return {area.left + 36.0f * layout.sx, area.left + area.width - 36.0f * layout.sx,
            area.top + 80.0f * layout.sy + layout.rowHeight * static_cast<float>(index), layout.sx, layout.sy};
}

// The track filled to `fraction` and the knob, amber while held or under the pointer.
void drawSlider(sf::RenderTarget& target, const Row& row, float fraction, bool lit)
{
    const float trackTop = row.top + 38.0f * row.sy;
    const float trackWidth = row.right - row.left;
    sf::RectangleShape track(sf::Vector2f(trackWidth, 6.0f * row.sy));
    track.setPosition(row.left, trackTop);
    track.setFillColor(sf::Color(20, 20, 20, 220));
    track.setOutlineColor(sf::Color(255, 255, 255, 90));
    track.setOutlineThickness(1.0f);
    target.draw(track);
    sf::RectangleShape filled(sf::Vector2f(trackWidth * fraction, 6.0f * row.sy));
    filled.setPosition(row.left, trackTop);
    filled.setFillColor(frameState().accent.colour());
    target.draw(filled);
    sf::RectangleShape knob(sf::Vector2f(12.0f * row.sx, 26.0f * row.sy));
    // The origin centres the knob horizontally on the end of the filled part and raises it 10
    // units above the track.
    knob.setOrigin(6.0f * row.sx, 10.0f * row.sy);
    knob.setPosition(row.left + trackWidth * fraction, trackTop);
    knob.setFillColor(lit ? Amber : sf::Color::White);
    knob.setOutlineColor(sf::Color::Black);
    knob.setOutlineThickness(1.0f);
    target.draw(knob);
}

// A labelled slider. The update pass moves `value` with the pointer and answers whether it changed this frame and
// whether the change is finished; the draw pass draws it where it stands.
struct SliderOutcome {
    bool moved = false;
    bool finished = false;
};
SliderOutcome slider(const Pass& pass, const Row& row, int id, const std::string& label, const std::string& valueText,
                     float& value, float low, float high)
{
    drawLabel(pass, label, row.left, row.top, row.sy);
    drawRightLabel(pass, valueText, row.right, row.top, row.sy);
    const float trackTop = row.top + 38.0f * row.sy;
    const float trackWidth = row.right - row.left;
    // The grip area is the track widened by 8 units on each side, from 14 scaled units above it,
    // so the knob can be caught at either end.
    const sf::FloatRect grip(row.left - 8.0f, trackTop - 14.0f * row.sy, trackWidth + 16.0f, 34.0f * row.sy);

    SliderOutcome outcome;
    SettingsScreenState& state = screen();
    const std::int32_t phase = mouse().buttons[sf::Mouse::Left];
    const bool over = grip.contains(pointer());
    if (pass.drawing()) {
        // The fill fraction maps the value onto the range; for example, a dead zone of 0.275 in
        // 0.05..0.5 fills half the track.
        drawSlider(*pass.target, row, (value - low) / (high - low), state.activeSlider == id || over);
        return outcome;
    }
    // A press over the grip claims the slider. It keeps the slider until the release, even when
    // the pointer leaves the track.
    if (phase == ButtonPressed && over)
        state.activeSlider = id;
    const bool dragging = state.activeSlider == id && (phase == ButtonPressed || phase == ButtonHeld);
    // A press and release within one frame (a quick click) arrives as a release alone.
    const bool releasing =
        phase == ButtonReleased && (state.activeSlider == id || (state.activeSlider == NoSlider && over));
    // The value follows the pointer while dragging and on the release frame as well, so the
    // release position becomes the final value.
    if (dragging || releasing) {
        const float next = sliderValueAt(row.left, trackWidth, pointer().x, low, high);
        // A drag that ends on the value it already had reports no move, but it still reports
        // finished.
        outcome.moved = next != value;
        value = next;
        outcome.finished = releasing;
        if (releasing)
            state.activeSlider = NoSlider;
    }

    return outcome;
}

// The click that lets the player hear a volume just set: through the mix, as loud as its channel now plays.
void playVolumeSample(int sliderId, const PlayerSettings& settings)
{
    // For the music slider, the click's level is the music volume relative to the effects volume,
    // capped at 100. For example, music 50 and effects 80 give 62.5. Effects 0 gives 0, so there
    // is no division by zero.
    float base = 100.0f;
    if (sliderId == MusicSlider)
        base = settings.effectsVolume > 0
            ? std::min(100.0f,
                       100.0f * static_cast<float>(settings.musicVolume) / static_cast<float>(settings.effectsVolume))
            : 0.0f;
    playSoundAt(audioPath("sound/click.wav"), base);
}

// Clicked in the update pass; drawn, and never clicked, in the draw pass.
bool smallButton(const Pass& pass, const std::string& label, float x, float y, float width, const Row& row,
                 bool lit = false)
{
    const sf::FloatRect area(x, y, width, 44.0f * row.sy);
    if (!pass.drawing())
        return buttonClicked(area);
    drawButton(label, area, lit ? ButtonLookLit : ButtonLookByHover);
    return false;
}

// A labelled "On"/"Off" button, lit while on; a click flips the setting and saves the draft.
void toggleRow(const Pass& pass, const Row& row, const std::string& label, PlayerSettings& draft,
               bool PlayerSettings::*setting)
{
    drawLabel(pass, label, row.left, row.top + 8.0f * row.sy, row.sy);
    const float width = 140.0f * row.sx;
    if (smallButton(pass, draft.*setting ? "On" : "Off", row.right - width, row.top, width, row, draft.*setting)) {
        draft.*setting = !(draft.*setting);
        // A toggle is saved at once; there is no drag to wait for.
        changePlayerSettings(draft);
    }
}

void soundPanel(const Pass& pass, const SettingsLayout& layout)
{
    SettingsScreenState& state = screen();
    PlayerSettings& draft = state.draft;
    struct VolumeRow {
        int id;
        const char* label;
        int PlayerSettings::*field;
    };
    // Member pointers let one loop drive all three volumes, on rows 0 to 2 of the Sound panel.
    const VolumeRow rows[] = {{MasterSlider, "Master volume", &PlayerSettings::masterVolume},
                              {MusicSlider, "Music", &PlayerSettings::musicVolume},
                              {EffectsSlider, "Effects", &PlayerSettings::effectsVolume}};
    for (int index = 0; index < 3; ++index) {
        const VolumeRow& entry = rows[index];
        // The slider works on a float copy. The int field takes the rounded value, so a pointer at
        // 47.6 % stores 48.
        float value = static_cast<float>(draft.*entry.field);
        const SliderOutcome outcome = slider(pass, rowOf(layout, 0, index), entry.id, entry.label,
                                             std::to_string(draft.*entry.field) + " %", value, 0.0f, 100.0f);
        if (outcome.moved)
            draft.*entry.field = static_cast<int>(std::lround(value));
        if (outcome.moved)
            applyPlayerSettings(draft, Settings::instance().window()); // heard at once while dragging
        if (outcome.finished) {
            changePlayerSettings(draft);
            // The sample plays after the save, at the level just saved.
            playVolumeSample(entry.id, draft);
        }
    }
    toggleRow(pass, rowOf(layout, 0, 3), "Mute in background", draft, &PlayerSettings::muteInBackground);

    float alerts = static_cast<float>(draft.alertsVolume);
    const SliderOutcome outcome = slider(pass, rowOf(layout, 0, 4), AlertsSlider, "Alerts",
                                         std::to_string(draft.alertsVolume) + " %", alerts, 0.0f, 100.0f);
    if (outcome.moved)
        draft.alertsVolume = static_cast<int>(std::lround(alerts));
    if (outcome.moved)
        applyPlayerSettings(draft, Settings::instance().window());
    if (outcome.finished) {
        changePlayerSettings(draft);
        playAlertSound(audioPath("sound/alert.wav")); // the chime itself, as loud as it will call
    }
    toggleRow(pass, rowOf(layout, 0, 5), "Alerts in background", draft, &PlayerSettings::alertsEnabled);
}

// The chat's settings under the display ones: timestamps, and the muted players with an "Unmute" each.
void chatPanel(const Pass& pass, const SettingsLayout& layout)
{
    PlayerSettings& draft = screen().draft;
    // The chat settings share the Display panel, starting at row 4, below mode, the two frame
    // limits and the window size.
    toggleRow(pass, rowOf(layout, 1, 4), "Chat timestamps", draft, &PlayerSettings::chatTimestamps);

    const Row heading = rowOf(layout, 1, 5);
    drawLabel(pass, draft.mutedAccounts.empty() ? "Muted players: none" : "Muted players", heading.left,
              heading.top + 8.0f * heading.sy, heading.sy);
    const int count = static_cast<int>(draft.mutedAccounts.size());
    // Only the first three muted accounts get rows, in the order they were muted.
    for (int index = 0; index < std::min(count, MutedRowsShown); ++index) {
        const Row row = rowOf(layout, 1, 6 + index);
        const std::int32_t id = draft.mutedAccounts[static_cast<std::size_t>(index)];
        drawLabel(pass, mutedAccountName(id), row.left, row.top + 8.0f * row.sy, row.sy);
        const float unmuteWidth = 160.0f * row.sx;
        if (smallButton(pass, "Unmute", row.right - unmuteWidth, row.top, unmuteWidth, row)) {
            // The loop stops after an erase: later indices have shifted, and count no longer
            // matches the list.
            draft.mutedAccounts.erase(draft.mutedAccounts.begin() + index);
            changePlayerSettings(draft);
            break;
        }
    }
    // For example, five muted accounts show three rows and then "and 2 more" on row 9.
    if (count > MutedRowsShown) {
        const Row more = rowOf(layout, 1, 6 + MutedRowsShown);
        drawLabel(pass, "and " + std::to_string(count - MutedRowsShown) + " more", more.left, more.top + 8.0f * more.sy,
                  more.sy);
    }
}

std::string frameLimitText(int limit)
{
    return limit == 0 ? "Off" : std::to_string(limit) + " fps";
}

// "<" value ">": answers the new value.
int stepper(const Pass& pass, const Row& row, const std::string& label, int value, bool background)
{
    drawLabel(pass, label, row.left, row.top + 8.0f * row.sy, row.sy);
    const float arrow = 48.0f * row.sx;
    const float valueWidth = 130.0f * row.sx;
    // From the right edge inwards: ">" at the far right, then the 130-unit value box, then "<"
    // starting at `left`.
    const float left = row.right - 2.0f * arrow - valueWidth;
    int next = value;
    if (smallButton(pass, "<", left, row.top, arrow, row))
        next = stepFrameLimit(value, -1, background);
    if (smallButton(pass, ">", row.right - arrow, row.top, arrow, row))
        next = stepFrameLimit(value, +1, background);
    if (!pass.drawing())
        return next;
    // The draw pass shows the current value, centred in the box between the arrows.
    sf::Text text(frameLimitText(value), getFont("exo2"), static_cast<unsigned>(21.0f * row.sy));
    const sf::FloatRect bounds = text.getLocalBounds();
    drawShadowedText(*pass.target, text,
                     {left + arrow + (valueWidth - bounds.width) / 2.0f - bounds.left, row.top + 8.0f * row.sy},
                     {0.0f, 2.0f});
    return next;
}

void displayPanel(const Pass& pass, const SettingsLayout& layout)
{
    PlayerSettings& draft = screen().draft;
    const Row mode = rowOf(layout, 1, 0);
    drawLabel(pass, "Mode", mode.left, mode.top + 8.0f * mode.sy, mode.sy);
    const float width = 220.0f * mode.sx;
    const bool windowed = draft.displayMode == DisplayMode::Windowed;
    if (smallButton(pass, windowed ? "Windowed" : "Borderless", mode.right - width, mode.top, width, mode)) {
        draft.displayMode = windowed ? DisplayMode::Borderless : DisplayMode::Windowed;
        changePlayerSettings(draft);
    }
    // Both steppers are read before the comparison, so a click on either one saves both fields in
    // a single write.
    const int limit = stepper(pass, rowOf(layout, 1, 1), "Frame limit", draft.frameLimit, false);
    const int background = stepper(pass, rowOf(layout, 1, 2), "In the background", draft.backgroundFrameLimit, true);
    if (limit != draft.frameLimit || background != draft.backgroundFrameLimit) {
        draft.frameLimit = limit;
        draft.backgroundFrameLimit = background;
        changePlayerSettings(draft);
    }
    // The window size is shown only in windowed mode. It cannot be edited here;
    // updateSettingsScreen copies it from the file every frame.
    if (windowed) {
        const Row size = rowOf(layout, 1, 3);
        drawLabel(pass, "Window size", size.left, size.top + 8.0f * size.sy, size.sy);
        drawRightLabel(pass, std::to_string(draft.windowSize.x) + " x " + std::to_string(draft.windowSize.y),
                       size.right, size.top + 8.0f * size.sy, size.sy);
    }
}

void controlsPanel(const Pass& pass, const SettingsLayout& layout)
{
    SettingsScreenState& state = screen();
    PlayerSettings& draft = state.draft;
    for (int direction = 0; direction < 4; ++direction) {
        const Row row = rowOf(layout, 2, direction);
        drawLabel(pass, DirectionNames[direction], row.left, row.top + 8.0f * row.sy, row.sy);
        const float width = 220.0f * row.sx;
        const bool waiting = state.bindingDirection == direction;
        const std::string shown =
            waiting ? "Press a key" : keyName(draft.movementKeys[static_cast<std::size_t>(direction)]);
        // Clicking the waiting button again cancels the wait. Clicking another direction moves the
        // wait to that direction.
        if (smallButton(pass, shown, row.right - width, row.top, width, row, waiting))
            state.bindingDirection = waiting ? -1 : direction;
    }
    float deadZone = draft.deadZone;
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", static_cast<double>(deadZone));
    const SliderOutcome outcome =
        slider(pass, rowOf(layout, 2, 4), DeadZoneSlider, "Stick dead zone", text, deadZone, 0.05f, 0.5f);
    if (outcome.moved)
        draft.deadZone = std::round(deadZone * 100.0f) / 100.0f;
    if (outcome.finished)
        changePlayerSettings(draft);

    const Row reset = rowOf(layout, 2, 5);
    if (smallButton(pass, "Reset to defaults", reset.left, reset.top + 8.0f * reset.sy, reset.right - reset.left,
                    reset)) {
        // The reset touches only the movement keys and the dead zone, not sound, display or chat.
        draft.movementKeys = DefaultMovementKeys;
        draft.deadZone = DefaultStickDeadZone;
        state.bindingDirection = -1;
        changePlayerSettings(draft);
    }
    if (!state.message.empty() && monotonicNanoseconds() < state.messageUntil) {
        const Row note = rowOf(layout, 2, 6);
        drawLabel(pass, state.message, note.left, note.top + 16.0f * note.sy, note.sy, Amber);
    }
}

} // namespace

SettingsLayout settingsLayout(float width, float height, float sx, float sy)
{
    SettingsLayout layout;
    layout.sx = sx;
    layout.sy = sy;
    // Worked example at 1920 x 1080 with sx = sy = 1: margin 50, top 80, buttons 75 high, bottom
    // margin 30, panel width floor(1720 / 3) = 573, panel height 1080 - 80 - 60 - 75 = 865. Panels
    // start at x 50, 673 and 1296, and Back sits at y 975.
    const float margin = std::floor(50.0f * sx);
    // The fixed 50 units leave room for the top bar, which is not scaled.
    const float top = std::floor(30.0f * sy) + 50.0f;
    const float buttonHeight = std::floor(75.0f * sy);
    const float bottomMargin = std::floor(30.0f * sy);
    const float panelWidth = std::floor((width - 4.0f * margin) / 3.0f);
    const float panelHeight = height - top - 2.0f * bottomMargin - buttonHeight;
    for (std::size_t panel = 0; panel < layout.panels.size(); ++panel)
        layout.panels[panel] = {margin + static_cast<float>(panel) * (panelWidth + margin), top, panelWidth,
                                panelHeight};
    layout.backButton = {margin, height - bottomMargin - buttonHeight, std::floor(300.0f * sx), buttonHeight};
    layout.rowHeight = 80.0f * sy;
    return layout;
}

sf::FloatRect settingsButtonArea(float width)
{
    // In the top bar, left of the ping: fixed units, like the bar itself.
    return {width - 380.0f, 6.0f, 200.0f, 38.0f};
}

float sliderValueAt(float trackLeft, float trackWidth, float mouseX, float low, float high)
{
    // A track of zero or negative width answers the low end, which avoids a division by zero.
    if (trackWidth <= 0.0f)
        return low;
    // For example, a track at 100 that is 400 wide, with the pointer at 300, gives fraction 0.5
    // and volume 50. A pointer outside the track clamps to an end.
    const float fraction = std::clamp((mouseX - trackLeft) / trackWidth, 0.0f, 1.0f);
    return low + fraction * (high - low);
}

int stepFrameLimit(int current, int direction, bool background)
{
    // Up goes to the first preset above the current value, and down to the last preset below it. A
    // value between presets snaps to a neighbour, so 75 steps up to 120 and down to 60. At either
    // end the value stays as it is.
    const int* begin = background ? std::begin(BackgroundPresets) : std::begin(FramePresets);
    const int* end = background ? std::end(BackgroundPresets) : std::end(FramePresets);
    if (direction > 0) {
        const int* next = std::upper_bound(begin, end, current);
        return next == end ? current : *next;
    }
    const int* next = std::lower_bound(begin, end, current);
    return next == begin ? current : *(next - 1);
}

void drawSettingsButton()
{
    drawButton("Settings", settingsButtonArea(Settings::instance().get("window.width").asFloat()));
}

void updateSettingsButton()
{
    if (!buttonClicked(settingsButtonArea(Settings::instance().get("window.width").asFloat())))
        return;
    SettingsScreenState& state = screen();
    // Opening resets the whole state, so no message, binding wait or held slider carries over from
    // an earlier visit. The draft starts from the saved settings.
    state = SettingsScreenState();
    state.open = true;
    state.openedFrom = connection().clientState.load();
    state.draft = playerSettingsFile().settings();
}

bool settingsScreenOpen()
{
    return screen().open;
}

void closeSettingsScreen()
{
    SettingsScreenState& state = screen();
    if (state.activeSlider != NoSlider)
        changePlayerSettings(state.draft); // a drag cut short still counts
    state.open = false;
    state.bindingDirection = -1;
    state.activeSlider = NoSlider;
}

namespace {
SettingsLayout currentLayout()
{
    Settings& settings = Settings::instance();
    const LayoutScale scale = layoutScale();
    return settingsLayout(settings.get("window.width").asFloat(), settings.get("window.height").asFloat(), scale.sx,
                          scale.sy);
}
}

void updateSettingsScreen()
{
    SettingsScreenState& state = screen();
    // This runs first, so in a frame where the origin is gone no click is acted on.
    if (!originStillShown(state.openedFrom)) {
        closeSettingsScreen();
        return;
    }
    frameState().caption = "Settings";
    // The window may have been resized since the last frame: the remembered size shows as it is now.
    state.draft.windowSize = playerSettingsFile().settings().windowSize;
    const SettingsLayout layout = currentLayout();
    // Back is checked before the panels, so the click that closes the screen never reaches them.
    // updateCurrentScreen then sees the screen closed and runs the state's screen.
    if (buttonClicked(layout.backButton)) {
        closeSettingsScreen();
        return;
    }
    // A default Pass has no target, which makes it the update pass.
    const Pass update;
    soundPanel(update, layout);
    displayPanel(update, layout);
    chatPanel(update, layout);
    controlsPanel(update, layout);
}

void drawSettingsScreen()
{
    const SettingsLayout layout = currentLayout();
    const LayoutScale scale = layoutScale();
    // Back is drawn even when there is no target; the panels need the target.
    drawButton("Back", layout.backButton);
    sf::RenderTarget* target = widgetTarget();
    if (!target)
        return;
    drawPanel(*target, layout.panels[0], "Sound", scale.sx, scale.sy);
    drawPanel(*target, layout.panels[1], "Display", scale.sx, scale.sy);
    drawPanel(*target, layout.panels[2], "Controls", scale.sx, scale.sy);
    const Pass draw{target};
    soundPanel(draw, layout);
    displayPanel(draw, layout);
    chatPanel(draw, layout);
    controlsPanel(draw, layout);
}

bool onSettingsEscapeReleased()
{
    SettingsScreenState& state = screen();
    // False while the screen is closed, so the Escape is left for other handlers.
    if (!state.open)
        return false;
    // The Escape that cancelled a binding is swallowed once. It still counts as handled, and the
    // screen stays open.
    if (state.escapeConsumed) {
        state.escapeConsumed = false;
        return true;
    }
    closeSettingsScreen();
    return true;
}

void onSettingsKeyPressed(int code)
{
    SettingsScreenState& state = screen();
    // Keys matter here only while a direction is waiting for one.
    if (!state.open || state.bindingDirection < 0)
        return;
    const auto key = static_cast<sf::Keyboard::Key>(code);
    if (key == sf::Keyboard::Escape) {
        state.bindingDirection = -1; // cancelled; the release that follows stays on this screen
        state.escapeConsumed = true;
        return;
    }
    const std::string name = keyName(key);
    // Keys without a name cannot be bound, and F12 is kept for screenshots. The wait goes on after
    // either message, so another key can be tried.
    if (name.empty() || key == sf::Keyboard::F12) {
        showMessage(name.empty() ? "That key cannot be bound" : "F12 takes screenshots");
        return;
    }
    const auto direction = static_cast<std::size_t>(state.bindingDirection);
    // A key already used by another direction is refused, so no two directions share a key.
    // Rebinding a direction to the key it already has is allowed.
    for (std::size_t other = 0; other < state.draft.movementKeys.size(); ++other)
        if (other != direction && state.draft.movementKeys[other] == key) {
            showMessage(name + " already steers " + DirectionNames[other]);
            return;
        }
    state.draft.movementKeys[direction] = key;
    state.bindingDirection = -1;
    state.message.clear();
    changePlayerSettings(state.draft);
}

} // namespace rz
