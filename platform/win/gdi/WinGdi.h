// GDI's Win32-shaped surface: bitmaps, device contexts, regions, icons and
// text. Pixels are 8-bit blue, green, red (and a fourth byte at 32 bits).
#pragma once

#include "platform/win/base/WinDef.h"

#define BI_RGB 0L
#define DIB_RGB_COLORS 0
#define SRCCOPY 0x00CC0020
// A colour built from three bytes has a zero top byte, so this value cannot be mistaken for one.
#define CLR_INVALID 0xFFFFFFFF

// Region kinds (results of CombineRgn, GetRgnBox, SetWindowRgn).
#define ERROR 0
// An empty region is a success: its kind is nonzero, while ERROR tests as false.
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_ERROR ERROR
// Combine modes reuse the numbers of the region kinds (RGN_OR and SIMPLEREGION are both 2), so the
// compiler will not notice one passed for the other.
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5
#define RDH_RECTANGLES 1

// Object types (GetObjectType).
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
// Separate from OBJ_DC, so code that accepts either sort of context has to test for both values.
#define OBJ_MEMDC 10

// DrawText formats.
#define DT_TOP 0x00000000
// Top and left are zero and cannot be tested with a mask; they hold when the opposing flags are
// absent.
#define DT_LEFT 0x00000000
// Takes precedence over DT_RIGHT in DrawTextW when both are set.
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
// DT_VCENTER and DT_BOTTOM take effect only together with this flag, which also turns DT_WORDBREAK
// off.
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
#define DT_NOCLIP 0x00000100
// Makes DrawTextW write the measured size into the rectangle's right and bottom instead of
// drawing.
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_HIDEPREFIX 0x00100000

#define TRANSPARENT 1
// In this mode text first fills its logical box with the background colour, within the clip.
#define OPAQUE 2

// Stock objects.
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define DEFAULT_GUI_FONT 17

// System colours.
#define COLOR_WINDOW 5
#define COLOR_WINDOWTEXT 8
#define COLOR_BTNFACE 15
#define COLOR_BTNSHADOW 16
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22

#define LR_DEFAULTCOLOR 0x00000000
#define LR_DEFAULTSIZE 0x00000040
#define LR_SHARED 0x00008000

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    // The sign carries the row order: positive heights store the bottom row first, negative ones
    // the top row.
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
// The header is also a storage format, so its fields must keep their 32-bit and 16-bit widths:
// nine of four bytes and two of two make 40.
static_assert(sizeof(BITMAPINFOHEADER) == 40);

// Blue comes first in memory, the reverse of a COLORREF, whose lowest byte is red; copying one
// over the other would swap the two.
struct RGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    // Declared with one entry, but a colour table continues past the end of the struct, so sizeof
    // does not give the size of the whole block.
    RGBQUAD bmiColors[1];
};

struct RGNDATAHEADER {
    DWORD dwSize;
    DWORD iType;
    DWORD nCount;
    DWORD nRgnSize;
    RECT rcBound;
};
// Four 4-byte fields and a 16-byte RECT; the rectangle data starts right after them.
static_assert(sizeof(RGNDATAHEADER) == 32);

struct RGNDATA {
    RGNDATAHEADER rdh;
    // Start of the rectangles, which run beyond the declared array: three of them need 32 + 3 * 16
    // = 80 bytes. Padding makes sizeof(RGNDATA) larger than the header, so it is no measure of
    // where the data begins.
    char Buffer[1];
};
typedef RGNDATA* LPRGNDATA;

#define LF_FACESIZE 32
// As a font weight, zero is replaced by FW_NORMAL in CreateFontIndirectW.
#define FW_DONTCARE 0
#define FW_NORMAL 400
#define FW_BOLD 700
#define DEFAULT_CHARSET 1

struct LOGFONTW {
    LONG lfHeight;  // < 0: character height in pixels; > 0: cell height; 0: default
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    // Any nonzero value turns the style on.
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    // A name of exactly LF_FACESIZE units has no terminator, so readers must stop at the array's
    // end too.
    WCHAR lfFaceName[LF_FACESIZE];
};

struct XFORM {
    float eM11, eM12, eM21, eM22, eDx, eDy;
};

struct ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
};

// Bitmaps.
HBITMAP LoadBitmapW(HINSTANCE hInstance, LPCWSTR lpBitmapName);
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* pbmi, UINT usage, void** ppvBits, HANDLE hSection, DWORD offset);
HBITMAP CreateCompatibleBitmap(HDC hdc, int cx, int cy);
int GetObjectW(HANDLE h, int c, LPVOID pv);
DWORD GetObjectType(HGDIOBJ h);
BOOL DeleteObject(HGDIOBJ ho);
HGDIOBJ GetStockObject(int i);

// Device contexts.
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
BOOL BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
COLORREF GetPixel(HDC hdc, int x, int y);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
int FillRect(HDC hDC, const RECT* lprc, HBRUSH hbr);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH GetSysColorBrush(int nIndex);
DWORD GetSysColor(int nIndex);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF SetBkColor(HDC hdc, COLORREF color);
int SetBkMode(HDC hdc, int mode);
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int nSavedDC);
int SelectClipRgn(HDC hdc, HRGN hrgn);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT lppt);

// Text, with the dialog font ("MS Shell Dlg" 8 pt) unless another is selected.
HFONT CreateFontIndirectW(const LOGFONTW* lplf);
// A negative count means NUL-terminated text. The rectangle is written to only with DT_CALCRECT,
// and 0 is returned when an argument or the target is unusable.
int DrawTextW(HDC hdc, LPCWSTR lpchText, int cchText, LPRECT lprc, UINT format);
// The count has to be explicit here; a negative one returns FALSE.
BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR lpString, int c);
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR lpString, int c, LPSIZE psizl);

// Regions.
HRGN CreateRectRgn(int x1, int y1, int x2, int y2);
HRGN CreateRectRgnIndirect(const RECT* lprect);
HRGN ExtCreateRegion(const XFORM* lpx, DWORD nCount, const RGNDATA* lpData);
int CombineRgn(HRGN hrgnDst, HRGN hrgnSrc1, HRGN hrgnSrc2, int iMode);
DWORD GetRegionData(HRGN hrgn, DWORD nCount, LPRGNDATA lpRgnData);
int GetRgnBox(HRGN hrgn, LPRECT lprc);
BOOL PtInRegion(HRGN hrgn, int x, int y);
BOOL RectInRegion(HRGN hrgn, const RECT* lprect);
int OffsetRgn(HRGN hrgn, int x, int y);
BOOL EqualRgn(HRGN hrgn1, HRGN hrgn2);
BOOL SetRectRgn(HRGN hrgn, int left, int top, int right, int bottom);

// Icons (shared handles from LoadIconW need no release).
HICON LoadIconW(HINSTANCE hInstance, LPCWSTR lpIconName);
HANDLE LoadImageW(HINSTANCE hInst, LPCWSTR name, UINT type, int cx, int cy, UINT fuLoad);
HICON CreateIconFromResourceEx(LPBYTE presbits, DWORD dwResSize, BOOL fIcon, DWORD dwVer, int cxDesired, int cyDesired,
                               UINT Flags);
int LookupIconIdFromDirectoryEx(LPBYTE presbits, BOOL fIcon, int cxDesired, int cyDesired, UINT Flags);
BOOL DrawIcon(HDC hDC, int X, int Y, HICON hIcon);
BOOL DestroyIcon(HICON hIcon);
BOOL GetIconInfo(HICON hIcon, ICONINFO* piconinfo);
