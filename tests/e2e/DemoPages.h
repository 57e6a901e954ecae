// Where things are in the launcher windows and the demo operator's pages, in
// window coordinates (the pages start at y = 130 in the main window, y = 113
// in the server list), and how the end-to-end cases tell the launcher's
// windows apart: the skinned ones are 800 x 510, the game window is not.
#pragma once

#include "tests/e2e/Desktop.h"

#include <optional>

namespace e2e {

inline constexpr int kStartButtonX = 628;
inline constexpr int kStartButtonY = 130 + 137;
inline constexpr int kFirstServerX = 120;
inline constexpr int kFirstServerY = 113 + 70;
inline constexpr int kSkinCloseX = 778;
inline constexpr int kSkinCloseY = 63;
inline constexpr int kMainMinimizeX = 725 + 14;
inline constexpr int kMainMinimizeY = 30 + 14;
// A spot of the main window's page that shows the host's background.
inline constexpr int kPageX = 8;
inline constexpr int kPageY = 300;
inline constexpr const char* kPageColor = "srgb(255,204,204)";
// The close button of a captioned window's caption, which the window system
// draws.
inline constexpr int kCaptionCloseFromRight = 15;
inline constexpr int kCaptionY = 15;

// The start page's login link, the login page's account field, and the
// Retry button of the engine's error page (page coordinates: add the
// page's top in its window).
inline constexpr int kLoginLinkX = 525;
inline constexpr int kLoginLinkY = 130 + 216;
inline constexpr int kLoginFieldX = 230;
inline constexpr int kLoginFieldY = 130 + 73;
// The start page's link to the page of features.
inline constexpr int kFeaturesLinkX = 573;
inline constexpr int kFeaturesLinkY = 130 + 282;
inline constexpr int kRetryX = 105;
inline constexpr int kRetryPageY = 187;
// The error page's background.
inline constexpr const char* kErrorPageGrey = "srgb(238,238,238)";

inline constexpr const char* kGameTarget = "/game/play.html?seqid=1&openid=demo&openkey=k1&platform=demo";

inline bool IsSkinned(const WindowGeometry& w) { return w.width == 800 && w.height == 510; }

// The first visible launcher window that is (or is not) skinned.
inline std::optional<WindowGeometry> FindWindow(const Desktop& desktop, bool skinned)
{
    for (const auto& w : desktop.VisibleWindows("Quorvane")) {
        if (IsSkinned(w) == skinned)
            return w;
    }
    return std::nullopt;
}

}  // namespace e2e
