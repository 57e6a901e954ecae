// The fixed sizes of the window system's frames, captions and icons, in
// pixels. GetSystemMetrics reports these; the frame arithmetic of
// AdjustWindowRectEx, WM_NCCALCSIZE and hit testing uses them:
// - a WS_THICKFRAME window has a sizing frame of kSizingFrame on each side;
// - otherwise WS_DLGFRAME (part of WS_CAPTION) or WS_EX_DLGMODALFRAME gives
//   a fixed frame of kFixedFrame, a bare WS_BORDER a line of kBorder;
// - WS_CAPTION adds a caption band of kCaption at the top, inside the frame;
// - WS_EX_CLIENTEDGE adds kClientEdge, WS_EX_STATICEDGE kBorder, inside all.
// A borderless popup has none of these: its client area is its window.
#pragma once

namespace win::metrics {

inline constexpr int kBorder = 1;       // SM_CXBORDER, SM_CYBORDER
inline constexpr int kFixedFrame = 3;   // SM_CXDLGFRAME, SM_CYDLGFRAME
inline constexpr int kSizingFrame = 4;  // SM_CXFRAME, SM_CYFRAME
inline constexpr int kClientEdge = 2;
inline constexpr int kCaption = 23;          // SM_CYCAPTION
inline constexpr int kCaptionButton = 22;    // SM_CXSIZE, SM_CYSIZE
inline constexpr int kIcon = 32;             // SM_CXICON, SM_CYICON
inline constexpr int kSmallIcon = 16;        // SM_CXSMICON, SM_CYSMICON
inline constexpr int kMinimizedWidth = 160;  // SM_CXMINIMIZED
inline constexpr int kMinimizedHeight = 28;  // SM_CYMINIMIZED
inline constexpr int kMinimizedPosition = -32000;
inline constexpr int kMinTrackWidth = 112;         // SM_CXMIN
inline constexpr int kMinTrackHeight = 27;         // SM_CYMIN
inline constexpr int kDoubleClickSize = 4;         // SM_CXDOUBLECLK, SM_CYDOUBLECLK
inline constexpr unsigned kDoubleClickTime = 500;  // milliseconds
inline constexpr int kCursor = 32;
// The longest side of a top-level window's surface: far above any screen,
// yet at most 256 MiB of pixels, so that no size a template or a caller
// asks for can make the heap refuse a window's surface.
inline constexpr int kMaxSurfaceSide = 8192;

}  // namespace win::metrics
