/*
 * Blanks one environment variable around a single EGL call and then puts its earlier state back,
 * doing nothing unless both software-rendering variables hold exactly the expected values.
 */
#include "platform/gtk/EglOutOfUi.h"

#include <EGL/egl.h>
#include <glib.h>

#include <optional>
#include <string>
#include <string_view>

namespace display {
namespace {

constexpr const char* kVendors = "__EGL_VENDOR_LIBRARY_FILENAMES";

bool Says(const char* variable, std::string_view value)
{
    const char* given = g_getenv(variable);
    return given && value == given;
}

}  // namespace

void KeepEglOutOfUiProcess()
{
    if (!Says("GDK_GL", "disable") || !Says("WEBKIT_DISABLE_DMABUF_RENDERER", "1"))
        return;
    const char* given = g_getenv(kVendors);
    // Copied because g_setenv may invalidate the string g_getenv returned; nullopt keeps an unset
    // variable apart from one set to nothing.
    const std::optional<std::string> saved = given ? std::optional<std::string>(given) : std::nullopt;
    g_setenv(kVendors, "", TRUE);
    // Loads the (empty) vendor list, which the library keeps from now on.
    (void)eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
    if (saved)
        g_setenv(kVendors, saved->c_str(), TRUE);
    else
        g_unsetenv(kVendors);
}

}  // namespace display
