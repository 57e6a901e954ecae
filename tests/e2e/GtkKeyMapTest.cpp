/*
 * Checks display::VirtualKeyFromKeyval row by row against a table pairing GDK keyvals with Windows
 * virtual-key codes, where 0 means that the key has none.
 */
#include "platform/gtk/GtkKeyMap.h"

#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

namespace {

TEST(GtkKeyMap, KeysMapToTheirVirtualKeyCodes)
{
    // The keypad's 1 key has two codes, 0x61 and 0x23, because its keyval already tells whether
    // Num Lock is on. Modifiers get the code of their side, 0xA2 or 0xA3 for Ctrl, not the common
    // 0x11.
    const struct {
        unsigned keyval;
        int virtualKey;
        const char* what;
    } cases[] = {
        {GDK_KEY_a, 'A', "letters by their capital, whatever the case"},
        {GDK_KEY_N, 'N', "capital letter"},
        {GDK_KEY_5, '5', "digit row"},
        {GDK_KEY_F1, 0x70, "F1"},
        {GDK_KEY_F4, 0x73, "F4, one of the Ctrl keys kept from pages"},
        {GDK_KEY_F5, 0x74, "F5, the game window's reload"},
        {GDK_KEY_F12, 0x7B, "F12"},
        {GDK_KEY_KP_1, 0x61, "keypad 1 with Num Lock"},
        {GDK_KEY_KP_6, 0x66, "keypad 6 with Num Lock"},
        {GDK_KEY_KP_End, 0x23, "keypad 1 without Num Lock is End"},
        {GDK_KEY_KP_Decimal, 0x6E, "keypad decimal point"},
        {GDK_KEY_KP_Divide, 0x6F, "keypad divide"},
        {GDK_KEY_Return, 0x0D, "Enter"},
        {GDK_KEY_KP_Enter, 0x0D, "keypad Enter is Enter too"},
        {GDK_KEY_Escape, 0x1B, "Esc"},
        {GDK_KEY_ISO_Left_Tab, 0x09, "Shift+Tab is Tab"},
        {GDK_KEY_Left, 0x25, "Left, for Alt+Left"},
        {GDK_KEY_Right, 0x27, "Right, for Alt+Right"},
        {GDK_KEY_Control_L, 0xA2, "left Ctrl"},
        {GDK_KEY_Control_R, 0xA3, "right Ctrl"},
        {GDK_KEY_Alt_L, 0xA4, "left Alt"},
        {GDK_KEY_ISO_Level3_Shift, 0xA5, "AltGr is the right Alt"},
        {GDK_KEY_bracketright, 0xDD, "punctuation by its key"},
        {GDK_KEY_dead_acute, 0, "a dead key has no code"},
    };
    for (const auto& c : cases) {
        // Names the row in a failure, while EXPECT lets the remaining rows run.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(display::VirtualKeyFromKeyval(c.keyval), c.virtualKey);
    }
}

}  // namespace
