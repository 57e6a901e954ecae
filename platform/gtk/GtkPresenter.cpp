// The presenter as the owner of its windows and views: start-up on the
// display, teardown, look-ups and the wait for events. Each topic lives in
// a file of its own: GtkPresenterWindows.cpp (mirroring the window system's
// windows), GtkPresenterInput.cpp, GtkPresenterDesktop.cpp (monitors and
// what the window manager does), GtkPresenterMenus.cpp and
// GtkPresenterForeignViews.cpp.
#include "platform/gtk/GtkPresenterTopLevel.h"

#include "platform/gtk/EngineHeaps.h"
#include "platform/gtk/GtkWayland.h"
#include "platform/gtk/GtkX11.h"
#include "platform/gtk/EglOutOfUi.h"
#include "platform/gtk/SoftwareRendering.h"

namespace display {

std::unique_ptr<GtkPresenter> GtkPresenter::Create(const std::function<void()>& displayOpened)
{
    PrepareXlibThreads();
    PreferSoftwareRendering();
    KeepEglOutOfUiProcess();
    web::KeepEngineHeapsReturningLargeBlocks();
    ChooseDisplayBackends();
    if (!gtk_init_check(nullptr, nullptr))
        return nullptr;
    displayOpened();
    // The launcher is DPI-aware: its windows, skins, pages and geometry are
    // in pixels of the device, which neither a desktop scale (GDK_SCALE) nor
    // a text scale (GDK_DPI_SCALE) multiplies; text is laid out at 96 dots
    // per inch, as the window system draws its own.
    KeepDevicePixels();
    g_object_set(gtk_settings_get_default(), "gtk-xft-dpi", 96 * 1024, nullptr);
    // GTK multiplies that setting by GDK_DPI_SCALE on its way to the screen.
    gdk_screen_set_resolution(gdk_screen_get_default(), 96.0);
    std::unique_ptr<GtkPresenter> presenter(new GtkPresenter());
    g_signal_connect(gdk_screen_get_default(), "monitors-changed", G_CALLBACK(Signals::OnMonitorsChanged),
                     presenter.get());
    return presenter;
}

GtkPresenter::~GtkPresenter()
{
    g_signal_handlers_disconnect_by_data(gdk_screen_get_default(), this);
    if (m_menu)
        gtk_widget_destroy(m_menu);
    if (m_lastInput)
        gdk_event_free(m_lastInput);
    while (!m_foreign.empty())
        RemoveForeignView(m_foreign.begin()->first);
    while (!m_windows.empty())
        WindowDestroyed(m_windows.begin()->first);
}

GtkPresenter::TopLevel* GtkPresenter::Find(WindowId id)
{
    const auto it = m_windows.find(id);
    return it == m_windows.end() ? nullptr : it->second.get();
}

GtkPresenter::ForeignView* GtkPresenter::FindForeign(GtkWidget* widget)
{
    for (; widget; widget = gtk_widget_get_parent(widget)) {
        const auto it = m_foreign.find(widget);
        if (it != m_foreign.end())
            return it->second.get();
    }
    return nullptr;
}

std::uint32_t GtkPresenter::Now() const { return static_cast<std::uint32_t>(g_get_monotonic_time() / 1000); }

WaitResult GtkPresenter::WaitForEvents(std::optional<std::uint32_t> timeoutMs)
{
    guint timer = 0;
    if (timeoutMs) {
        timer = g_timeout_add(
            *timeoutMs,
            +[](gpointer p) -> gboolean {
                *static_cast<guint*>(p) = 0;
                return G_SOURCE_REMOVE;
            },
            &timer);
    }
    g_main_context_iteration(nullptr, TRUE);
    if (timer)
        g_source_remove(timer);
    return WaitResult::Events;
}

}  // namespace display
