// GDK key values to the virtual-key codes of window messages.
#pragma once

namespace display {

// The virtual-key code for a key given by the key value it produces with no
// modifier held (so Shift+1 and Ctrl+A arrive as '1' and 'A'); 0 for a key
// that has none.
[[nodiscard]] int VirtualKeyFromKeyval(unsigned keyval);

}  // namespace display
