/*
 * Maps window-library key values to stored names and X key symbols through one table searched from
 * the start; a second table accepts older spellings when reading names only. Names match after
 * trim and toLower on both sides. A key absent from the table has an empty name and symbol 0.
 */
#include "net/key_names.hpp"

#include "online/text.hpp"

#include <X11/keysym.h>

#include <array>

namespace rz {

namespace {

using Key = sf::Keyboard::Key;

// One row per supported key: its value, the name settings store, and the X symbol looked up to
// read it.
struct KeyEntry {
    Key key;
    const char* name;
    // An X keysym value; letters use the lowercase symbol.
    unsigned long symbol;
};

// In the order of the key values; letters and digits are read through their unshifted symbols.
// Left as laid out: rows of keys.
// clang-format off
const KeyEntry keyTable[] = {
    {Key::A, "A", XK_a}, {Key::B, "B", XK_b}, {Key::C, "C", XK_c}, {Key::D, "D", XK_d}, {Key::E, "E", XK_e},
    {Key::F, "F", XK_f}, {Key::G, "G", XK_g}, {Key::H, "H", XK_h}, {Key::I, "I", XK_i}, {Key::J, "J", XK_j},
    {Key::K, "K", XK_k}, {Key::L, "L", XK_l}, {Key::M, "M", XK_m}, {Key::N, "N", XK_n}, {Key::O, "O", XK_o},
    {Key::P, "P", XK_p}, {Key::Q, "Q", XK_q}, {Key::R, "R", XK_r}, {Key::S, "S", XK_s}, {Key::T, "T", XK_t},
    {Key::U, "U", XK_u}, {Key::V, "V", XK_v}, {Key::W, "W", XK_w}, {Key::X, "X", XK_x}, {Key::Y, "Y", XK_y},
    {Key::Z, "Z", XK_z},
    {Key::Num0, "Num0", XK_0}, {Key::Num1, "Num1", XK_1}, {Key::Num2, "Num2", XK_2}, {Key::Num3, "Num3", XK_3},
    {Key::Num4, "Num4", XK_4}, {Key::Num5, "Num5", XK_5}, {Key::Num6, "Num6", XK_6}, {Key::Num7, "Num7", XK_7},
    {Key::Num8, "Num8", XK_8}, {Key::Num9, "Num9", XK_9},
    {Key::Escape, "Escape", XK_Escape},
    {Key::LControl, "LControl", XK_Control_L}, {Key::LShift, "LShift", XK_Shift_L}, {Key::LAlt, "LAlt", XK_Alt_L},
    {Key::LSystem, "LSystem", XK_Super_L}, {Key::RControl, "RControl", XK_Control_R},
    {Key::RShift, "RShift", XK_Shift_R}, {Key::RAlt, "RAlt", XK_Alt_R}, {Key::RSystem, "RSystem", XK_Super_R},
    {Key::Menu, "Menu", XK_Menu},
    {Key::LBracket, "LBracket", XK_bracketleft}, {Key::RBracket, "RBracket", XK_bracketright},
    {Key::Semicolon, "Semicolon", XK_semicolon}, {Key::Comma, "Comma", XK_comma}, {Key::Period, "Period", XK_period},
    {Key::Quote, "Quote", XK_apostrophe}, {Key::Slash, "Slash", XK_slash}, {Key::Backslash, "Backslash", XK_backslash},
    {Key::Tilde, "Tilde", XK_grave}, {Key::Equal, "Equal", XK_equal}, {Key::Hyphen, "Hyphen", XK_minus},
    {Key::Space, "Space", XK_space}, {Key::Enter, "Enter", XK_Return}, {Key::Backspace, "Backspace", XK_BackSpace},
    {Key::Tab, "Tab", XK_Tab}, {Key::PageUp, "PageUp", XK_Prior}, {Key::PageDown, "PageDown", XK_Next},
    {Key::End, "End", XK_End}, {Key::Home, "Home", XK_Home}, {Key::Insert, "Insert", XK_Insert},
    {Key::Delete, "Delete", XK_Delete},
    {Key::Add, "Add", XK_KP_Add}, {Key::Subtract, "Subtract", XK_KP_Subtract},
    {Key::Multiply, "Multiply", XK_KP_Multiply}, {Key::Divide, "Divide", XK_KP_Divide},
    {Key::Left, "Left", XK_Left}, {Key::Right, "Right", XK_Right}, {Key::Up, "Up", XK_Up}, {Key::Down, "Down", XK_Down},
    {Key::Numpad0, "Numpad0", XK_KP_0}, {Key::Numpad1, "Numpad1", XK_KP_1}, {Key::Numpad2, "Numpad2", XK_KP_2},
    {Key::Numpad3, "Numpad3", XK_KP_3}, {Key::Numpad4, "Numpad4", XK_KP_4}, {Key::Numpad5, "Numpad5", XK_KP_5},
    {Key::Numpad6, "Numpad6", XK_KP_6}, {Key::Numpad7, "Numpad7", XK_KP_7}, {Key::Numpad8, "Numpad8", XK_KP_8},
    {Key::Numpad9, "Numpad9", XK_KP_9},
    {Key::F1, "F1", XK_F1}, {Key::F2, "F2", XK_F2}, {Key::F3, "F3", XK_F3}, {Key::F4, "F4", XK_F4},
    {Key::F5, "F5", XK_F5}, {Key::F6, "F6", XK_F6}, {Key::F7, "F7", XK_F7}, {Key::F8, "F8", XK_F8},
    {Key::F9, "F9", XK_F9}, {Key::F10, "F10", XK_F10}, {Key::F11, "F11", XK_F11}, {Key::F12, "F12", XK_F12},
    {Key::F13, "F13", XK_F13}, {Key::F14, "F14", XK_F14}, {Key::F15, "F15", XK_F15},
    {Key::Pause, "Pause", XK_Pause},
};
// clang-format on

struct OldSpelling {
    // Matched with the same trim and case folding as keyTable names.
    const char* name;
    Key key;
};
// Searched only after keyTable misses, and keyName never returns these spellings.
const OldSpelling oldSpellings[] = {
    {"Dash", Key::Hyphen},         {"BackSpace", Key::Backspace}, {"BackSlash", Key::Backslash},
    {"SemiColon", Key::Semicolon}, {"Return", Key::Enter},
};

// Returns the first row with this key; Unknown and any value outside the table give nullptr.
const KeyEntry* entryOf(Key key)
{
    for (const KeyEntry& entry : keyTable)
        if (entry.key == key)
            return &entry;
    return nullptr;
}

} // namespace

std::optional<sf::Keyboard::Key> keyFromName(const std::string& name)
{
    // Trimmed and lowercased once here; each table name is lowercased at every comparison, so "w"
    // and "W" both find Key::W.
    const std::string wanted = toLower(trim(name));
    for (const KeyEntry& entry : keyTable)
        if (toLower(entry.name) == wanted)
            return entry.key;
    // For "Return": no keyTable name lowercases to "return", so this loop finds it and gives
    // Key::Enter.
    for (const OldSpelling& old : oldSpellings)
        if (toLower(old.name) == wanted)
            return old.key;
    // Empty input, "Unknown" and names such as "F16" that no row has all end here.
    return std::nullopt;
}

std::string keyName(sf::Keyboard::Key key)
{
    const KeyEntry* entry = entryOf(key);
    // An absent row gives an empty string rather than constructing one from a null pointer.
    return entry ? entry->name : std::string();
}

unsigned long keySymbolOf(sf::Keyboard::Key key)
{
    const KeyEntry* entry = entryOf(key);
    // 0 is X's NoSymbol; the control thread turns it into key code 0, which it treats as never
    // held.
    return entry ? entry->symbol : 0;
}

} // namespace rz
