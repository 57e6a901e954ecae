// The window an engine shows its page in, kept for it by the window
// system's side, so that an engine of a real backend needs nothing of the
// window system itself.
//
// A site owns the engine's inner window: a WS_CHILD | WS_VISIBLE child of
// the view, over the view's whole client area when made, whose keys all go
// to the page (DLGC_WANTALLKEYS) and whose input messages end there (the
// page takes the backend's event they came from). It reports to the
// engine's ViewEvents, synchronously, as its window is placed, focused and
// destroyed; destroying the site destroys the window if it is still there,
// and nothing is reported after that.
#pragma once

#include "platform/display/Presenter.h"
#include "platform/win/base/WinDef.h"

#include <functional>
#include <memory>
#include <optional>

namespace web {

// Where the page goes in its top-level window, in window coordinates: the
// inner window's whole rectangle, and the part of it left once the windows
// it lies in have cut it to their client areas.
struct ViewPlace {
    display::Rect view;
    display::Rect visible;
};

class ViewEvents {
public:
    virtual void ViewPlaced() = 0;   // moved, sized, shown or hidden
    virtual void ViewFocused() = 0;  // the window system's focus came to the window
    virtual void ViewGone() = 0;     // the window is being destroyed with the view (never
                                     // reported for the site's own end)

protected:
    ~ViewEvents() = default;
};

class ViewSite {
public:
    virtual ~ViewSite() = default;

    // Null once the window is gone.
    [[nodiscard]] virtual HWND Window() const = 0;
    // The presenter's ids of the window and of its top-level window; 0 once gone.
    [[nodiscard]] virtual display::WindowId WindowId() const = 0;
    [[nodiscard]] virtual display::WindowId TopLevelId() const = 0;
    // nullopt while the page is not to be shown (no window, or hidden).
    [[nodiscard]] virtual std::optional<ViewPlace> Placement() const = 0;
    // Moves the window to this rectangle of the view's client area.
    virtual void SetBounds(const RECT& rect) = 0;
    // The user clicked into the page: the window takes the window system's
    // focus, but only inside the active window, so that a backend's focus
    // report for a window merely getting the display's focus activates
    // nothing behind the window system's back.
    virtual void FocusFromPage() = 0;
    // What the window shows where no page has painted yet (the host
    // style's page colour); before this, whatever lies under it.
    virtual void SetBackground(COLORREF colour) = 0;
};

// Makes the site of an engine inside `view` reporting to `events` (which
// outlives it); null, and no window, when the window cannot be made.
using ViewSiteFactory = std::function<std::unique_ptr<ViewSite>(HWND view, ViewEvents& events)>;

}  // namespace web
