/*
 * Checks the conversions between VARIANTs and plain C++ values: text, integers, byte arrays and
 * the engine's string type. Most tests build a value with a Variant factory or by filling a raw
 * VARIANT by hand, then read it back through TextOf, IntegerOf or BytesOf. The hand-filled ones
 * cover shapes the factories are not used for here, such as VT_BYREF chains, null pointers and odd
 * array bounds. Raw VARIANTs only point at locals or at data released separately, so what they
 * refer to must outlive the reads.
 */
#include "platform/win32/web/Variants.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using web::Variant;

TEST(Variants, TextIsReadByValueAndThroughReferencesCodeUnitForCodeUnit)
{
    // A terminator inside, a character outside the BMP (a surrogate pair).
    const std::wstring text(L"http://h/\x4E2D?a\0b\xD83D\xDE00", 16);
    Variant byValue = Variant::Text(text);
    // Copies the pointer, not the string, so byValue has to stay alive while bstrRef is read.
    BSTR bstr = V_BSTR(byValue.Get());
    VARIANT bstrRef;
    V_VT(&bstrRef) = VT_BYREF | VT_BSTR;
    V_BSTRREF(&bstrRef) = &bstr;
    VARIANT variantRef;
    V_VT(&variantRef) = VT_BYREF | VT_VARIANT;
    V_VARIANTREF(&variantRef) = byValue.Get();
    VARIANT refToRef;
    V_VT(&refToRef) = VT_BYREF | VT_VARIANT;
    V_VARIANTREF(&refToRef) = &variantRef;

    for (const VARIANT* value : {static_cast<const VARIANT*>(byValue.Get()), static_cast<const VARIANT*>(&bstrRef),
                                 static_cast<const VARIANT*>(&variantRef), static_cast<const VARIANT*>(&refToRef)})
        EXPECT_EQ(web::TextOf(value), text);
}

TEST(Variants, AnythingThatIsNoTextReadsAsEmpty)
{
    // A number is not formatted: 7 reads as empty text, not as "7".
    Variant integer = Variant::Integer(7);
    Variant empty;
    VARIANT nullBstr;
    V_VT(&nullBstr) = VT_BSTR;
    V_BSTR(&nullBstr) = nullptr;
    VARIANT nullRef;
    V_VT(&nullRef) = VT_BYREF | VT_BSTR;
    V_BSTRREF(&nullRef) = nullptr;
    // A reference to itself: followed only so far.
    VARIANT loop;
    V_VT(&loop) = VT_BYREF | VT_VARIANT;
    // Without a limit on the hops, reading this value would never end.
    V_VARIANTREF(&loop) = &loop;

    for (const VARIANT* value : {static_cast<const VARIANT*>(nullptr), static_cast<const VARIANT*>(integer.Get()),
                                 static_cast<const VARIANT*>(empty.Get()), static_cast<const VARIANT*>(&nullBstr),
                                 static_cast<const VARIANT*>(&nullRef), static_cast<const VARIANT*>(&loop)})
        EXPECT_TRUE(web::TextOf(value).empty());
}

TEST(Variants, IntegersByValueAndReference)
{
    Variant i4 = Variant::Integer(-5);
    // Needs more than 16 bits: cut to its low word it would read as 0.
    LONG stored = 0x40000;
    VARIANT i4Ref;
    V_VT(&i4Ref) = VT_BYREF | VT_I4;
    V_I4REF(&i4Ref) = &stored;
    VARIANT variantRef;
    V_VT(&variantRef) = VT_BYREF | VT_VARIANT;
    V_VARIANTREF(&variantRef) = &i4Ref;
    Variant text = Variant::Text(L"12");

    EXPECT_EQ(web::IntegerOf(i4.Get()), -5);
    EXPECT_EQ(web::IntegerOf(&i4Ref), 0x40000);
    EXPECT_EQ(web::IntegerOf(&variantRef), 0x40000);
    // Text is not parsed, so "12" gives 0, the same result as a null pointer.
    EXPECT_EQ(web::IntegerOf(text.Get()), 0);
    EXPECT_EQ(web::IntegerOf(nullptr), 0);
}

TEST(Variants, PostDataBytesRoundTripWithTheirBounds)
{
    // The 0 in the middle shows that the length comes from the array bounds, not from a
    // terminator.
    const std::vector<BYTE> bytes = {'a', 0, 0xFF, '=', 1};
    Variant made = Variant::Bytes(bytes);
    ASSERT_EQ(V_VT(made.Get()), VT_ARRAY | VT_UI1);
    EXPECT_EQ(web::BytesOf(made.Get()), bytes);

    // An array whose lower bound is not 0, through a reference as events
    // carry it.
    SAFEARRAYBOUND bound{3, 10};
    // Three elements from lower bound 10, so the valid indices are 10 to 12.
    SAFEARRAY* offset = SafeArrayCreate(VT_UI1, 1, &bound);
    ASSERT_NE(offset, nullptr);
    for (LONG i = 10; i < 13; ++i) {
        BYTE b = static_cast<BYTE>(i);
        ASSERT_EQ(SafeArrayPutElement(offset, &i, &b), S_OK);
    }
    VARIANT arrayRef;
    V_VT(&arrayRef) = VT_BYREF | VT_ARRAY | VT_UI1;
    V_ARRAYREF(&arrayRef) = &offset;
    VARIANT variantRef;
    V_VT(&variantRef) = VT_BYREF | VT_VARIANT;
    V_VARIANTREF(&variantRef) = &arrayRef;
    EXPECT_EQ(web::BytesOf(&variantRef), (std::vector<BYTE>{10, 11, 12}));
    // arrayRef only borrows the array and nothing clears it, so it is destroyed by hand after the
    // last read.
    SafeArrayDestroy(offset);

    // Two dimensions, or no bytes at all: no post data.
    SAFEARRAYBOUND square[2] = {{2, 0}, {2, 0}};
    SAFEARRAY* twoD = SafeArrayCreate(VT_UI1, 2, square);
    ASSERT_NE(twoD, nullptr);
    VARIANT twoDValue;
    V_VT(&twoDValue) = VT_ARRAY | VT_UI1;
    V_ARRAY(&twoDValue) = twoD;
    EXPECT_TRUE(web::BytesOf(&twoDValue).empty());
    SafeArrayDestroy(twoD);
    Variant none = Variant::Bytes({});
    // An empty vector yields VT_EMPTY rather than an array of length zero.
    EXPECT_EQ(V_VT(none.Get()), VT_EMPTY);
    EXPECT_TRUE(web::BytesOf(none.Get()).empty());
}

TEST(Variants, EngineTextKeepsEveryCodeUnit)
{
    const std::wstring text(L"a\0\xD800z", 4);
    const web::EngineText engine = web::ToEngineText(text);
    // Stops the test on a wrong length, before engine[2] is indexed.
    ASSERT_EQ(engine.size(), 4u);
    // An unpaired surrogate, which a validating UTF-16 conversion would reject or replace.
    EXPECT_EQ(static_cast<unsigned>(engine[2]), 0xD800u);
    EXPECT_EQ(web::FromEngineText(engine), text);
}

}  // namespace
