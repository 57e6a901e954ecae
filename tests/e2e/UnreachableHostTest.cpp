// Operator hosts the start page cannot come from, whatever the reason: a
// port nothing listens on, and ports the engine refuses to contact at all.
// Each shows the engine's error page in the main window, not the host's
// empty background.
#include "tests/e2e/DemoPages.h"
#include "tests/e2e/LauncherTest.h"

#include <gtest/gtest.h>

namespace {

using namespace e2e;

// Each case starts the launcher against a host of its own.
class UnreachableHost : public LauncherTest {
protected:
    bool StartsLauncher() const override { return false; }
};

TEST_F(UnreachableHost, EachShowsTheErrorPage)
{
    struct Case {
        const char* what;
        const char* host;
    };
    const Case cases[] = {
        {"a port nothing listens on", "127.0.0.1:59999"},
        {"a port the engine blocks (tcpmux)", "127.0.0.1:1"},
        {"a port the engine blocks (discard)", "127.0.0.1:9"},
        {"a port the engine blocks (X11)", "127.0.0.1:6000"},
    };
    int shot = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(m_desktop.StartLauncher({std::string("VARNEK_WEB_HOST=") + c.host})) << m_desktop.Error();
        std::optional<WindowGeometry> main;
        ASSERT_TRUE(Eventually([&] { return (main = FindWindow(m_desktop, true)).has_value(); })) << "no main window";
        const std::string name = "0" + std::to_string(++shot) + "-error-page";
        std::string png;
        EXPECT_TRUE(Eventually([&] {
            png = m_desktop.Screenshot(name);
            return m_desktop.PixelAt(png, main->x + kPageX, main->y + kPageY) == kErrorPageGrey;
        })) << "no error page for "
            << c.host << "; last screenshot " << png;
        m_desktop.StopLauncher();
    }
}

}  // namespace
