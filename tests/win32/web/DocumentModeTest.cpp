/*
 * Checks the per-user registry values that choose the browser control's document mode and GPU
 * drawing for a program. The values are written under a made-up program name, read back directly
 * from the registry and removed again, so the test program's own settings are not touched.
 */
#include "platform/win32/web/DocumentMode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr const wchar_t* kProgram = L"varnek-document-mode-test.exe";

std::optional<DWORD> FeatureValue(const wchar_t* feature, const wchar_t* program)
{
    const std::wstring key = std::wstring(web::kFeatureControlKey) + feature;
    DWORD value = 0;
    DWORD size = sizeof(value);
    // A missing value and one that is not a DWORD both end as nullopt, because the type filter
    // makes the read fail.
    if (RegGetValueW(HKEY_CURRENT_USER, key.c_str(), program, RRF_RT_REG_DWORD, nullptr, &value, &size) !=
        ERROR_SUCCESS)
        return std::nullopt;
    return value;
}

void Forget(const wchar_t* program)
{
    // The results are ignored, since a value that is not there is already forgotten.
    for (const wchar_t* feature : {L"FEATURE_BROWSER_EMULATION", L"FEATURE_GPU_RENDERING"})
        RegDeleteKeyValueW(HKEY_CURRENT_USER, (std::wstring(web::kFeatureControlKey) + feature).c_str(), program);
}

TEST(DocumentMode, TheProgramsNameGetsTheNewestModeAndGpuDrawing)
{
    Forget(kProgram);
    // Makes sure that the values found below come from the call and not from an earlier run.
    ASSERT_FALSE(FeatureValue(L"FEATURE_BROWSER_EMULATION", kProgram));

    ASSERT_TRUE(web::RequestNewestDocumentMode(kProgram));
    EXPECT_EQ(FeatureValue(L"FEATURE_BROWSER_EMULATION", kProgram), 11001u);
    EXPECT_EQ(FeatureValue(L"FEATURE_GPU_RENDERING", kProgram), 1u);

    // A value left by an older version is brought up to date.
    const std::wstring key = std::wstring(web::kFeatureControlKey) + L"FEATURE_BROWSER_EMULATION";
    const DWORD legacy = 7000;
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, key.c_str(), kProgram, REG_DWORD, &legacy, sizeof(legacy)),
              ERROR_SUCCESS);
    ASSERT_TRUE(web::RequestNewestDocumentMode(kProgram));
    EXPECT_EQ(FeatureValue(L"FEATURE_BROWSER_EMULATION", kProgram), 11001u);
    Forget(kProgram);
}

TEST(DocumentMode, NoNameOrABrokenNameWritesNothing)
{
    EXPECT_FALSE(web::RequestNewestDocumentMode(L""));
    // The length of 11 keeps the zero inside the name. Registry calls taking a C string would stop
    // there and write for "varnek", which is the name looked up below.
    const std::wstring broken(L"varnek\0.exe", 11);
    EXPECT_FALSE(web::RequestNewestDocumentMode(broken));
    EXPECT_FALSE(FeatureValue(L"FEATURE_BROWSER_EMULATION", L"varnek"));
}

TEST(DocumentMode, TheExecutableIsNamedByItsFileNameAlone)
{
    const std::optional<std::wstring> name = web::ExecutableFileName();
    ASSERT_TRUE(name);
    // Tied to the name of the test executable, so renaming that breaks this check.
    EXPECT_EQ(*name, L"test_win32_web.exe");
}

}  // namespace
