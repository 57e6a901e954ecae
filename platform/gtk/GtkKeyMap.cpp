/*
 * Translates a GDK key value in two stages: runs of consecutive values are mapped by their offset
 * from the first, and the rest are looked up one by one in a table. A value found in neither gives
 * 0, on which the presenter's key handler leaves the key to GTK. No modifier is undone here: an
 * exclamation mark has no entry, so the caller must pass the unshifted key's value.
 */
#include "platform/gtk/GtkKeyMap.h"

#include <gdk/gdkkeysyms.h>

#include <array>
#include <utility>

namespace display {
namespace {

// Virtual-key codes by name; this layer sits below the Win32 headers.
enum Vk : int {
    kBack = 0x08,
    kTab = 0x09,
    kReturn = 0x0D,
    kPause = 0x13,
    kEscape = 0x1B,
    kSpace = 0x20,
    kPrior = 0x21,
    kNext = 0x22,
    kEnd = 0x23,
    kHome = 0x24,
    kLeft = 0x25,
    kUp = 0x26,
    kRight = 0x27,
    kDown = 0x28,
    kInsert = 0x2D,
    kDelete = 0x2E,
    // First of ten consecutive codes; keypad 9 is 0x69, just below kMultiply.
    kNumpad0 = 0x60,
    kMultiply = 0x6A,
    kAdd = 0x6B,
    kSubtract = 0x6D,
    kDecimal = 0x6E,
    kDivide = 0x6F,
    kF1 = 0x70,
    kLShift = 0xA0,
    kRShift = 0xA1,
    kLControl = 0xA2,
    kRControl = 0xA3,
    kLMenu = 0xA4,
    kRMenu = 0xA5,
    kOem1 = 0xBA,
    kOemPlus = 0xBB,
    kOemComma = 0xBC,
    kOemMinus = 0xBD,
    kOemPeriod = 0xBE,
    kOem2 = 0xBF,
    kOem3 = 0xC0,
    kOem4 = 0xDB,
    kOem5 = 0xDC,
    kOem6 = 0xDD,
    kOem7 = 0xDE,
};

// The size must follow the entries: one too many does not compile, and one too few leaves a pair
// of zeros at the end. Several keys may share a code, as Return and the keypad's Enter do, but a
// key listed twice would only ever yield its first entry.
constexpr std::array<std::pair<unsigned, int>, 51> kNamedKeys{{
    {GDK_KEY_BackSpace, kBack},
    {GDK_KEY_Tab, kTab},
    {GDK_KEY_ISO_Left_Tab, kTab},
    {GDK_KEY_Return, kReturn},
    {GDK_KEY_KP_Enter, kReturn},
    {GDK_KEY_Pause, kPause},
    {GDK_KEY_Escape, kEscape},
    {GDK_KEY_space, kSpace},
    {GDK_KEY_Page_Up, kPrior},
    {GDK_KEY_Page_Down, kNext},
    {GDK_KEY_End, kEnd},
    {GDK_KEY_Home, kHome},
    {GDK_KEY_Left, kLeft},
    {GDK_KEY_Up, kUp},
    {GDK_KEY_Right, kRight},
    {GDK_KEY_Down, kDown},
    {GDK_KEY_Insert, kInsert},
    {GDK_KEY_Delete, kDelete},
    // The keypad with Num Lock off gives the navigation keys, as on the other system.
    {GDK_KEY_KP_Page_Up, kPrior},
    {GDK_KEY_KP_Page_Down, kNext},
    {GDK_KEY_KP_End, kEnd},
    {GDK_KEY_KP_Home, kHome},
    {GDK_KEY_KP_Left, kLeft},
    {GDK_KEY_KP_Up, kUp},
    {GDK_KEY_KP_Right, kRight},
    {GDK_KEY_KP_Down, kDown},
    {GDK_KEY_KP_Insert, kInsert},
    {GDK_KEY_KP_Delete, kDelete},
    {GDK_KEY_KP_Multiply, kMultiply},
    {GDK_KEY_KP_Add, kAdd},
    {GDK_KEY_KP_Subtract, kSubtract},
    {GDK_KEY_KP_Decimal, kDecimal},
    {GDK_KEY_KP_Divide, kDivide},
    {GDK_KEY_Shift_L, kLShift},
    {GDK_KEY_Shift_R, kRShift},
    {GDK_KEY_Control_L, kLControl},
    {GDK_KEY_Control_R, kRControl},
    {GDK_KEY_Alt_L, kLMenu},
    {GDK_KEY_Alt_R, kRMenu},
    {GDK_KEY_ISO_Level3_Shift, kRMenu},
    {GDK_KEY_semicolon, kOem1},
    {GDK_KEY_equal, kOemPlus},
    {GDK_KEY_comma, kOemComma},
    {GDK_KEY_minus, kOemMinus},
    {GDK_KEY_period, kOemPeriod},
    {GDK_KEY_slash, kOem2},
    {GDK_KEY_grave, kOem3},
    {GDK_KEY_bracketleft, kOem4},
    {GDK_KEY_backslash, kOem5},
    {GDK_KEY_bracketright, kOem6},
    {GDK_KEY_apostrophe, kOem7},
}};

}  // namespace

int VirtualKeyFromKeyval(unsigned keyval)
{
    // Both cases give the capital's code, so Caps Lock makes no difference: 'c' is 'A' + 2, which
    // is 'C'.
    if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z)
        return 'A' + static_cast<int>(keyval - GDK_KEY_a);
    if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z)
        return 'A' + static_cast<int>(keyval - GDK_KEY_A);
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9)
        return '0' + static_cast<int>(keyval - GDK_KEY_0);
    // Keypad digits keep codes apart from the top row: keypad 7 gives 0x67, while the other 7
    // gives '7' (0x37).
    if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9)
        return kNumpad0 + static_cast<int>(keyval - GDK_KEY_KP_0);
    // F5 gives 0x70 + 4 = 0x74, and F24 ends the run at 0x87.
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24)
        return kF1 + static_cast<int>(keyval - GDK_KEY_F1);
    for (const auto& [gdk, vk] : kNamedKeys) {
        if (gdk == keyval)
            return vk;
    }
    return 0;
}

}  // namespace display
