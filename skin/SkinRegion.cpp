// The picture is copied into a 32-bit bottom-up working buffer, each row is
// cut into maximal runs of non-white pixels, and the runs (one-pixel-high
// rectangles, row by row from the top, left to right; each row's runs are
// cut from its masks of white pixels) are gathered in a
// region-data block of global memory. The block holds at most
// kMaxBatchRects rectangles: whenever it fills, its rectangles become a
// region (one ExtCreateRegion call) that is united into the result, and the
// block starts over. The block starts with room for kBatchGrowth rectangles
// and grows by kBatchGrowth whenever a rectangle does not fit; it never
// shrinks.
#include "skin/SkinRegion.h"

#include "skin/WhiteMasks.h"

#include <cstdint>
#include <vector>

namespace {

const DWORD kBatchGrowth = 100;
const DWORD kMaxBatchRects = 2000;

SIZE_T BlockBytes(DWORD nCapacity) { return sizeof(RGNDATAHEADER) + sizeof(RECT) * static_cast<SIZE_T>(nCapacity); }

// One batch of rectangles in its movable block, locked while it is filled,
// and the region made of the batches so far.
class CRectBatch {
public:
    // False when the first block cannot be allocated and locked.
    bool Create()
    {
        m_hBlock = GlobalAlloc(GMEM_MOVEABLE, BlockBytes(kBatchGrowth));
        if (!m_hBlock)
            return false;
        m_pData = static_cast<RGNDATA*>(GlobalLock(m_hBlock));
        if (!m_pData) {
            GlobalFree(m_hBlock);
            m_hBlock = nullptr;
            return false;
        }
        m_nCapacity = kBatchGrowth;
        m_pData->rdh.dwSize = sizeof(RGNDATAHEADER);
        m_pData->rdh.iType = RDH_RECTANGLES;
        m_pData->rdh.nRgnSize = 0;
        Restart();
        return true;
    }

    void Add(LONG x0, LONG y, LONG x1)
    {
        if (!m_pData)
            return;
        if (m_pData->rdh.nCount >= m_nCapacity && !Grow()) {
            // The block could not grow: what it holds becomes a region of
            // its own and the rectangle starts the next batch in the same
            // block, so the result stays exact.
            Flush();
            Restart();
            if (!m_pData)
                return;
        }
        RECT* pRects = Rects();
        RECT& rc = pRects[m_pData->rdh.nCount];
        rc.left = x0;
        rc.top = y;
        rc.right = x1;
        rc.bottom = y + 1;
        RECT& rcBound = m_pData->rdh.rcBound;
        if (x0 < rcBound.left)
            rcBound.left = x0;
        if (y < rcBound.top)
            rcBound.top = y;
        if (x1 > rcBound.right)
            rcBound.right = x1;
        if (y + 1 > rcBound.bottom)
            rcBound.bottom = y + 1;
        ++m_pData->rdh.nCount;
        if (m_pData->rdh.nCount == kMaxBatchRects) {
            Flush();
            Restart();
        }
    }

    // Makes the region of the batch, whatever it holds, and unites it into
    // the result; a batch whose region cannot be made is lost.
    void Flush()
    {
        if (!m_pData)
            return;
        HRGN hRgn = ExtCreateRegion(nullptr, static_cast<DWORD>(BlockBytes(m_nCapacity)), m_pData);
        if (!hRgn)
            return;
        if (!m_hRgnResult) {
            m_hRgnResult = hRgn;
            return;
        }
        CombineRgn(m_hRgnResult, m_hRgnResult, hRgn, RGN_OR);
        DeleteObject(hRgn);
    }

    // Frees the block and hands over the result; null when the block was
    // lost on the way (the result would miss rectangles).
    HRGN Finish()
    {
        if (m_hBlock) {
            if (m_pData)
                GlobalUnlock(m_hBlock);
            GlobalFree(m_hBlock);
            m_hBlock = nullptr;
        }
        if (m_bLost && m_hRgnResult) {
            DeleteObject(m_hRgnResult);
            m_hRgnResult = nullptr;
        }
        m_pData = nullptr;
        return m_hRgnResult;
    }

private:
    RECT* Rects() { return reinterpret_cast<RECT*>(reinterpret_cast<BYTE*>(m_pData) + sizeof(RGNDATAHEADER)); }

    void Restart()
    {
        if (!m_pData)
            return;
        m_pData->rdh.nCount = 0;
        m_pData->rdh.rcBound = {MAXLONG, MAXLONG, 0, 0};
    }

    // Unlocks the block, resizes it to kBatchGrowth more rectangles keeping
    // its contents, and locks it again. On failure the block keeps its size.
    bool Grow()
    {
        GlobalUnlock(m_hBlock);
        m_pData = nullptr;
        DWORD nCapacity = m_nCapacity + kBatchGrowth;
        HGLOBAL hGrown = GlobalReAlloc(m_hBlock, BlockBytes(nCapacity), GMEM_MOVEABLE);
        if (hGrown) {
            m_hBlock = hGrown;
            m_nCapacity = nCapacity;
        }
        m_pData = static_cast<RGNDATA*>(GlobalLock(m_hBlock));
        if (!m_pData)
            m_bLost = true;
        return hGrown && m_pData;
    }

    HGLOBAL m_hBlock = nullptr;
    RGNDATA* m_pData = nullptr;
    DWORD m_nCapacity = 0;
    bool m_bLost = false;
    HRGN m_hRgnResult = nullptr;
};

// Cuts one row into its maximal runs of non-white pixels, left to right,
// word by word from the row's masks of white pixels.
template <class AddRun>
void ScanRow(const uint64_t* pMasks, LONG nWidth, AddRun addRun)
{
    bool bInRun = false;
    LONG x0 = 0;
    for (LONG xBlock = 0; xBlock < nWidth; xBlock += kWhiteMaskPixels) {
        const uint64_t white = pMasks[xBlock / kWhiteMaskPixels];
        // The pixels of the block, from the current one on, whose kind ends
        // the current state: white ends a run, non-white starts one.
        uint64_t pending = bInRun ? white : ~white;
        while (pending) {
            const LONG x = xBlock + __builtin_ctzll(pending);
            if (bInRun)
                addRun(x0, x);
            else
                x0 = x;
            bInRun = !bInRun;
            const int nNext = x - xBlock + 1;
            const uint64_t rest = nNext < kWhiteMaskPixels ? ~uint64_t{0} << nNext : 0;
            pending = (bInRun ? white : ~white) & rest;
        }
    }
    if (bInRun)
        addRun(x0, nWidth);
}

}  // namespace

HRGN BuildSkinRegion(HBITMAP picture)
{
    HDC hdcBuffer = CreateCompatibleDC(nullptr);
    if (!hdcBuffer)
        return nullptr;

    BITMAP bmPicture{};
    GetObjectW(picture, sizeof bmPicture, &bmPicture);
    const LONG nWidth = bmPicture.bmWidth;
    const LONG nHeight = bmPicture.bmHeight;

    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bmi.bmiHeader.biWidth = nWidth;
    bmi.bmiHeader.biHeight = nHeight;
    bmi.bmiHeader.biPlanes = 1;
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    void* pvBits = nullptr;
    HBITMAP hbmBuffer = CreateDIBSection(hdcBuffer, &bmi, DIB_RGB_COLORS, &pvBits, nullptr, 0);
    if (!hbmBuffer) {
        DeleteDC(hdcBuffer);
        return nullptr;
    }
    HGDIOBJ hOldBuffer = SelectObject(hdcBuffer, hbmBuffer);

    HDC hdcPicture = CreateCompatibleDC(hdcBuffer);
    if (!hdcPicture) {
        SelectObject(hdcBuffer, hOldBuffer);
        DeleteObject(hbmBuffer);
        DeleteDC(hdcBuffer);
        return nullptr;
    }

    BITMAP bmBuffer{};
    GetObjectW(hbmBuffer, sizeof bmBuffer, &bmBuffer);
    const LONG nRowDistance = (bmBuffer.bmWidthBytes + 3) / 4 * 4;
    BYTE* pBits = static_cast<BYTE*>(bmBuffer.bmBits);

    HGDIOBJ hOldPicture = SelectObject(hdcPicture, picture);
    BitBlt(hdcBuffer, 0, 0, nWidth, nHeight, hdcPicture, 0, 0, SRCCOPY);

    CRectBatch batch;
    if (batch.Create() && pBits && nHeight > 0) {
        // The buffer is bottom-up: the picture's top row is its last row.
        const WhiteMasksFn whiteMasks = FastestWhiteMasks();
        std::vector<uint64_t> masks(static_cast<SIZE_T>((nWidth + kWhiteMaskPixels - 1) / kWhiteMaskPixels));
        const BYTE* pRow = pBits + static_cast<SIZE_T>(nHeight - 1) * nRowDistance;
        for (LONG y = 0; y < nHeight; ++y, pRow -= nRowDistance) {
            whiteMasks(pRow, nWidth, masks.data());
            ScanRow(masks.data(), nWidth, [&batch, y](LONG x0, LONG x1) { batch.Add(x0, y, x1); });
        }
        batch.Flush();
    }
    HRGN hRgn = batch.Finish();

    SelectObject(hdcPicture, hOldPicture);
    DeleteDC(hdcPicture);
    SelectObject(hdcBuffer, hOldBuffer);
    DeleteObject(hbmBuffer);
    DeleteDC(hdcBuffer);
    return hRgn;
}
