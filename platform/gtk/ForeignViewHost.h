// What a browser engine needs of the presenter to show its views: GTK
// widgets laid over the presenter's top-level windows. An interface, so
// that the engine, loaded as a module of its own, calls the presenter of
// the executable through its table rather than by name.
#pragma once

#include "platform/display/Presenter.h"

#include <functional>
#include <optional>

// GTK's own declaration, so that this header stays free of the GTK headers.
typedef struct _GtkWidget GtkWidget;
typedef struct _GdkRGBA GdkRGBA;

namespace display {

// Where a foreign view belongs in its top-level window, in window
// coordinates: its whole rectangle, and the part of it that shows once the
// windows it lies in have cut it to their client areas.
struct ForeignPlace {
    Rect view;
    Rect visible;
};
// nullopt while the view is not to be shown.
using ForeignPlacement = std::function<std::optional<ForeignPlace>()>;

class ForeignViewHost {
public:
    // Lays `widget` over the top-level window `topLevel` on behalf of its
    // child window `child`: input the widget receives goes through the
    // sink's foreign-input filter for `child` first. The host holds a
    // reference until RemoveForeignView. False when `topLevel` is unknown.
    [[nodiscard]] virtual bool AddForeignView(WindowId topLevel, WindowId child, GtkWidget* widget,
                                              ForeignPlacement placement) = 0;
    virtual void RemoveForeignView(GtkWidget* widget) = 0;
    // Asks every foreign view for its placement again.
    virtual void PlaceForeignViews() = 0;
    // What shows where the view lies until it paints itself (a web view
    // before its first frame): nothing by default, which leaves the
    // window's own face.
    virtual void SetForeignBackground(GtkWidget* widget, const GdkRGBA& colour) = 0;

protected:
    ~ForeignViewHost() = default;
};

}  // namespace display
