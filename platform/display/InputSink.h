// What a presenter calls back into: the user's input and what the user did to
// a window through a window manager. The window system implements it; every
// call happens on the one thread of the process.
#pragma once

#include "platform/display/Presenter.h"

#include <cstdint>

namespace display {

enum class MouseButton { None, Left, Right, Middle };

struct InputEvent {
    enum class Kind { MouseMove, ButtonDown, ButtonUp, KeyDown, KeyUp };
    Kind kind = Kind::MouseMove;
    Point screen{};                          // mouse events: screen coordinates
    MouseButton button = MouseButton::None;  // ButtonDown/ButtonUp
    int virtualKey = 0;                      // KeyDown/KeyUp: a VK_ value (VK_LCONTROL, VK_F5, 'A'...)
    // Mouse events from a desktop that tells no screen positions (native
    // Wayland): the top-level window the event came to, the only one hit
    // testing looks at, since where the others are on the screen is not
    // known. 0: every window, by the point alone.
    WindowId topLevel = 0;
};

// What became of input a foreign view received directly.
enum class ForeignInput {
    NotConsumed,      // no filter took it: the event goes on into the view
    Consumed,         // a filter took it: the view must not see the event
    DeliveredToView,  // the walk dispatched it to the view's own window (the
                      // dialog manager delivers a dialog's keys that way): the
                      // event goes on into the view
};

class InputSink {
public:
    virtual ~InputSink() = default;

    // Input for the window system to route: hit testing, capture and focus
    // pick the window, and the result is queued as an input message. Key
    // and button state (GetAsyncKeyState) follow immediately.
    virtual void Input(const InputEvent& event) = 0;

    // Input that a foreign view inside the child window `target` (a web view)
    // received directly: the window system updates the input state, builds
    // the MSG it would have queued for `target` and runs the installed message
    // filter on it at once. NotConsumed also when no filter is installed or
    // `target` is not a window.
    [[nodiscard]] virtual ForeignInput FilterForeignInput(WindowId target, const InputEvent& event) = 0;

    // What the user did through the desktop: what a window manager or
    // compositor did on its own to a shown top-level window, and what it
    // made of a request (refused, placed, constrained), reported once the
    // presenter has told it from the echoes of the window system's own
    // requests. Each arrives as the user's own action would (WM_MOVING or
    // WM_SIZING inside WM_ENTERSIZEMOVE/WM_EXITSIZEMOVE, then
    // WM_WINDOWPOSCHANGING/CHANGED; WM_SYSCOMMAND SC_MINIMIZE, SC_MAXIMIZE,
    // SC_RESTORE), so the window's handlers may change or refuse it; the
    // window system's resulting state goes back to the presenter as usual
    // and the presenter asks the desktop for it where it differs.
    virtual void UserMovedWindow(WindowId id, Point topLeft) = 0;
    // A window without a sizing frame keeps its size (only the move
    // stands); a maximized one takes the rectangle as its maximized place.
    virtual void UserResizedWindow(WindowId id, const Rect& screenRect) = 0;
    virtual void UserMinimizedWindow(WindowId id) = 0;
    // Maximized only if the window has a maximize box.
    virtual void UserMaximizedWindow(WindowId id) = 0;
    // From minimized or maximized.
    virtual void UserRestoredWindow(WindowId id) = 0;
    virtual void UserClosedWindow(WindowId id) = 0;  // posts WM_SYSCOMMAND SC_CLOSE
    virtual void UserActivatedWindow(WindowId id) = 0;
    // The user picked an item of the window's system menu: WM_SYSCOMMAND `id`.
    virtual void ChooseSystemMenuItem(WindowId window, unsigned commandId) = 0;
    // An interactive move or size the presenter ran (MoveHandling::ByPresenter) is over.
    virtual void InteractiveMoveEnded(WindowId id) = 0;
    // The desktop's monitors changed (one added, removed, moved or sized):
    // every top-level window is sent WM_DISPLAYCHANGE.
    virtual void DisplayChanged() = 0;
};

}  // namespace display
