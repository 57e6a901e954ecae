# The GTK 3 presenter and the WebKitGTK engine: the real backends, linked
# only by the launcher executable and the end-to-end tests. Included from
# each of them; defines platform_gtk once.
include_guard(GLOBAL)

pkg_check_modules(GTK3 IMPORTED_TARGET gtk+-3.0)
pkg_check_modules(WEBKITGTK IMPORTED_TARGET webkit2gtk-4.1)
pkg_check_modules(X11 IMPORTED_TARGET x11)

if(VARNEK_WITH_GTK AND GTK3_FOUND AND WEBKITGTK_FOUND AND X11_FOUND)
  file(GLOB gtk_backend_sources CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/platform/display/Gtk*.cpp
    ${PROJECT_SOURCE_DIR}/platform/web/WebKit*.cpp)
  add_library(platform_gtk STATIC ${gtk_backend_sources})
  target_include_directories(platform_gtk PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(platform_gtk PUBLIC platform_display platform_web platform_win
    PkgConfig::GTK3 PkgConfig::WEBKITGTK PkgConfig::X11)
endif()
