#include "GdiTestSupport.h"
#include "platform/win/gdi/ScopedGdi.h"

#include <gtest/gtest.h>

namespace {

using win::gdi::ScopedDc;
using win::gdi::ScopedObject;
using win::gdi::ScopedSelection;

class ScopedGdiTest : public gditest::LeakCheck {};

// The holders declared in their documented order: the selections end
// first, so that the bitmaps, no longer selected, can be deleted, then the
// DC. The fixture's leak check fails if any is left.
TEST_F(ScopedGdiTest, SelectionsEndBeforeTheirObjectsAndTheDcAreDeleted)
{
    HDC dcHandle = nullptr;
    HBITMAP firstHandle = nullptr;
    HBITMAP secondHandle = nullptr;
    {
        const ScopedDc dc(CreateCompatibleDC(nullptr));
        ASSERT_TRUE(dc);
        dcHandle = dc.get();
        const HGDIOBJ original = GetCurrentObject(dc.get(), OBJ_BITMAP);
        const ScopedObject<HBITMAP> first(CreateCompatibleBitmap(dc.get(), 4, 4));
        const ScopedObject<HBITMAP> second(CreateCompatibleBitmap(dc.get(), 2, 2));
        ASSERT_TRUE(first && second);
        firstHandle = first.get();
        secondHandle = second.get();
        {
            const ScopedSelection selection(dc.get(), first.get());
            EXPECT_TRUE(selection);
            EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BITMAP), first.get());
            // Another object selected meanwhile does not keep the DC.
            SelectObject(dc.get(), second.get());
        }
        EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BITMAP), original) << "the DC's own bitmap is back";
    }
    EXPECT_EQ(GetObjectType(firstHandle), 0u);
    EXPECT_EQ(GetObjectType(secondHandle), 0u);
    EXPECT_EQ(GetObjectType(dcHandle), 0u);
}

TEST_F(ScopedGdiTest, AFailedSelectionPutsNothingBack)
{
    const ScopedDc dc(CreateCompatibleDC(nullptr));
    ASSERT_TRUE(dc);
    const ScopedObject<HBITMAP> kept(CreateCompatibleBitmap(dc.get(), 3, 3));
    HBITMAP gone = CreateCompatibleBitmap(dc.get(), 3, 3);
    DeleteObject(gone);
    const ScopedSelection outer(dc.get(), kept.get());
    ASSERT_TRUE(outer);
    {
        const ScopedSelection failed(dc.get(), gone);
        EXPECT_FALSE(failed);
    }
    EXPECT_EQ(GetCurrentObject(dc.get(), OBJ_BITMAP), kept.get()) << "the DC keeps what it held";
}

}  // namespace
