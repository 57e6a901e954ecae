// The process entry of the launcher.
//
// The command line and the setting are read first, before anything needs a
// display: --help and --version answer and end the process, an argument the
// launcher does not take or a setting that is not a web host ends it with a
// message, and no window opens in any of these cases.
//
// The window system and the browser views reach the screen only through the
// backends installed here, explicitly, before anything creates a window: the
// GTK 3 presenter under the window system and the WebKitGTK engine under
// every browser view, its inner windows made by the framework's view site.
// The engine is a module of its own, loaded on another thread once GTK has
// started: views made before it is there hold their inner windows and wait
// for it, so the main window shows its skin while the engine's libraries
// are linked. A module that cannot be loaded is reported and leaves the
// windows without pages. The backend knows neither the window system nor
// the framework; this is where they meet. The command line goes to the
// window system (for GetCommandLineW and the restart registration); then
// the framework runs the application object.
// On Windows the system is the window system and the display; the entry
// installs the engine over the system's browser control, when the build has
// it, and runs the application object.
// A Linux build without the GTK backend has nothing to show its windows on
// and says so instead of running.
#include "app/CommandLine.h"
#include "app/WebHost.h"
#include "platform/afx/AfxGlobals.h"

#include <cstdio>

#if defined(_WIN32)
#ifdef VARNEK_BROWSER_CONTROL_ENGINE
#include "platform/web/Engine.h"
#include "platform/win32/web/BrowserControlEngine.h"
#endif
#elif defined(VARNEK_GTK_BACKEND)
#include "platform/afx/ViewSiteWindow.h"
#include "platform/gtk/EngineModule.h"
#include "platform/gtk/GtkPresenter.h"
#include "platform/gtk/GtkProgramName.h"
#include "platform/web/DeferredEngine.h"
#include "platform/win/base/StartupServices.h"
#include "platform/win/user/WindowSystem.h"
#endif

int main(int argc, char** argv)
{
    const CLaunchChoice choice = ReadCommandLine(argc, argv);
    switch (choice.request) {
    case LaunchRequest::Help:
        std::fputs(HelpText().c_str(), stdout);
        return 0;
    case LaunchRequest::Version:
        std::fputs(VersionText().c_str(), stdout);
        return 0;
    case LaunchRequest::Refused:
        std::fputs(RefusedArgumentText(choice.strArgument).c_str(), stderr);
        return kRefusedCommandLineStatus;
    case LaunchRequest::Run:
        break;
    }
    // Ends the process here when the setting is not a web host.
    WebHost();

#if defined(_WIN32)
#ifdef VARNEK_BROWSER_CONTROL_ENGINE
    web::SetEngineFactory(web::MakeBrowserControlEngineFactory());
#endif
    return AfxWinMain(argc, argv);
#elif defined(VARNEK_GTK_BACKEND)
    // Never destroyed: the close button leaves through exit(0), and the
    // window system may still report to its presenter while static objects
    // are being destroyed. The engine's views are made on the UI thread from
    // its main loop, by when the presenter is there.
    display::GtkPresenter* presenter = nullptr;
    const web::ViewSiteFactory makeSite = web::DeferEngines(&afx::MakeViewSite);
    const auto startEngine = [&presenter, &makeSite] {
        display::LoadEngineModule(display::EngineModulePath(), [&presenter, makeSite](display::EngineModuleEntry entry,
                                                                                      const std::string& error) {
            if (!entry)
                std::fprintf(stderr, "varnek: cannot load the web engine, the windows show no pages: %s\n",
                             error.c_str());
            web::EnginesArrived(entry ? entry(*presenter, makeSite) : web::EngineFactory());
        });
    };
    presenter = display::GtkPresenter::Create(startEngine).release();
    if (!presenter) {
        std::fprintf(stderr,
                     "varnek: cannot open a display; the launcher needs a graphical session "
                     "(without one, run it under a virtual X server: xvfb-run -a %s)\n",
                     argv[0]);
        return 1;
    }
    // The windows' class on X11 and application id on Wayland, which the
    // desktop entry's StartupWMClass names.
    display::SetGtkProgramName("varnek");
    win::SetCommandLine(argc, argv);
    win::InstallWindowSystem(*presenter);
    return AfxWinMain(argc, argv);
#else
    std::fprintf(stderr, "varnek: this build has no display backend (GTK 3 / WebKitGTK was not found or "
                         "VARNEK_WITH_GTK is off); the launcher cannot show its windows.\n");
    return 1;
#endif
}
