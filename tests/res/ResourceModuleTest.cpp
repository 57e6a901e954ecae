/*
 * Builds small .res images in memory with ResBuilder, loads them as modules and checks the Win32
 * resource calls against them, from lookup by number, text and language to string tables and
 * unloading. Images cut inside an entry or given inconsistent header fields must be refused with a
 * null module. LoadedModule and the LoadString fixture unload what they load, so their modules
 * last for one test. The closing test turns to the running executable, whose handle comes from
 * GetModuleHandleW rather than from bytes.
 */
#include "platform/win/base/ResourceModule.h"

#include "platform/win/base/WinBase.h"
#include "tests/res/ResBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using restest::ResBuilder;
using restest::stringBlock;

namespace {

constexpr WORD kEnglishUs = 0x0409;
constexpr WORD kChinesePrc = 0x0804;
constexpr WORD kGerman = 0x0407;

std::vector<BYTE> bytesOf(const char* text) { return std::vector<BYTE>(text, text + std::strlen(text)); }

// Owns a module made from .res bytes for one test.
class LoadedModule {
public:
    explicit LoadedModule(std::span<const BYTE> bytes) : m_module(win::LoadModuleFromResBytes(bytes)) {}
    ~LoadedModule()
    {
        if (m_module)
            win::UnloadModule(m_module);
    }
    HMODULE get() const { return m_module; }

private:
    HMODULE m_module;
};

// The data of a resource found in `module`, as text.
std::string contentOf(HMODULE module, HRSRC info)
{
    if (!info)
        return "<none>";
    const auto* data = static_cast<const char*>(LockResource(LoadResource(module, info)));
    return std::string(data, SizeofResource(module, info));
}

TEST(ResourceModule, LanguagePreferenceWhenLookingUpByNumber)
{
    struct Case {
        const char* what;
        std::vector<std::pair<WORD, const char*>> languages;  // in .res order
        const char* expected;
    };
    // The entries of a case share type 10 and name 5 and differ only in language. Neutral is
    // preferred, then the user's language, then file order; the third case holds only while the
    // user's language is US English.
    const Case cases[] = {
        {"a single language is found whatever it is", {{kChinesePrc, "zh"}}, "zh"},
        {"neutral beats the user's language", {{kEnglishUs, "en"}, {0x0000, "neutral"}}, "neutral"},
        {"the user's language beats an earlier other one", {{kChinesePrc, "zh"}, {kEnglishUs, "en"}}, "en"},
        {"otherwise the first in the file", {{kGerman, "de"}, {kChinesePrc, "zh"}}, "de"},
    };
    for (const Case& c : cases) {
        ResBuilder res;
        for (auto [language, text] : c.languages)
            res.entry(WORD{10}, WORD{5}, language, bytesOf(text));
        LoadedModule module(res.bytes());
        ASSERT_TRUE(module.get()) << c.what;
        HRSRC info = FindResourceW(module.get(), MAKEINTRESOURCEW(5), RT_RCDATA);
        EXPECT_EQ(contentOf(module.get(), info), c.expected) << c.what;
        // FindResourceExW takes the type before the name, the reverse of FindResourceW. Language 0
        // must yield the very same handle, not just equal data.
        EXPECT_EQ(FindResourceExW(module.get(), RT_RCDATA, MAKEINTRESOURCEW(5), 0), info) << c.what;
    }
}

TEST(ResourceModule, ExactLanguageLookUp)
{
    ResBuilder res;
    res.entry(WORD{2}, WORD{129}, kChinesePrc, bytesOf("zh")).entry(WORD{2}, WORD{129}, kEnglishUs, bytesOf("en"));
    LoadedModule module(res.bytes());
    ASSERT_TRUE(module.get());
    EXPECT_EQ(contentOf(module.get(), FindResourceExW(module.get(), RT_BITMAP, MAKEINTRESOURCEW(129), kChinesePrc)),
              "zh");
    EXPECT_EQ(contentOf(module.get(), FindResourceExW(module.get(), RT_BITMAP, MAKEINTRESOURCEW(129), kEnglishUs)),
              "en");
    // A language asked for by number gets no fallback, although two others exist under this type
    // and name.
    EXPECT_EQ(FindResourceExW(module.get(), RT_BITMAP, MAKEINTRESOURCEW(129), kGerman), nullptr);
}

TEST(ResourceModule, NamesAndTypesGivenAsText)
{
    ResBuilder res;
    res.entry(u"PNG", u"LOGO", kEnglishUs, bytesOf("logo"));
    res.entry(u"PNG", WORD{7}, kEnglishUs, bytesOf("seven"));
    res.entry(WORD{10}, u"LOGO", kEnglishUs, bytesOf("rcdata logo"));
    LoadedModule module(res.bytes());
    ASSERT_TRUE(module.get());
    HMODULE m = module.get();
    EXPECT_EQ(contentOf(m, FindResourceW(m, u"logo", u"png")), "logo");
    // "#7" stands for the number 7 and finds the entry stored under that ordinal; on the type side
    // "#10" is the same as RT_RCDATA.
    EXPECT_EQ(contentOf(m, FindResourceW(m, u"#7", u"PNG")), "seven");
    EXPECT_EQ(contentOf(m, FindResourceW(m, u"Logo", u"#10")), "rcdata logo");
    EXPECT_EQ(contentOf(m, FindResourceW(m, u"Logo", RT_RCDATA)), "rcdata logo");
    // In turn: a prefix of a stored name, a longer name, no digits, a digit followed by junk, a
    // number above the 16-bit limit of 65535, and an empty name.
    for (LPCWSTR bad : {u"LOG", u"LOGOS", u"#", u"#7x", u"#70000", u""})
        EXPECT_EQ(FindResourceW(m, bad, u"PNG"), nullptr) << std::u16string_view(bad).size();
}

TEST(ResourceModule, MissingResourcesAndBadHandlesFailCleanly)
{
    ResBuilder res;
    res.entry(WORD{10}, WORD{1}, kEnglishUs, bytesOf("one"));
    LoadedModule module(res.bytes());
    LoadedModule other(res.bytes());
    ASSERT_TRUE(module.get());
    HMODULE m = module.get();
    EXPECT_EQ(FindResourceW(m, MAKEINTRESOURCEW(2), RT_RCDATA), nullptr);
    EXPECT_EQ(FindResourceW(m, MAKEINTRESOURCEW(1), RT_BITMAP), nullptr);
    EXPECT_EQ(FindResourceW(m, nullptr, RT_RCDATA), nullptr);

    int notAModule = 0;
    EXPECT_EQ(FindResourceW(reinterpret_cast<HMODULE>(&notAModule), MAKEINTRESOURCEW(1), RT_RCDATA), nullptr);

    // A resource handle belongs to its own module only.
    HRSRC info = FindResourceW(m, MAKEINTRESOURCEW(1), RT_RCDATA);
    ASSERT_TRUE(info);
    // Both modules come from the same bytes, so only the owner of the handle differs.
    EXPECT_EQ(LoadResource(other.get(), info), nullptr);
    EXPECT_EQ(SizeofResource(other.get(), info), 0u);
    EXPECT_EQ(LockResource(nullptr), nullptr);

    // Held as a plain handle because the test unloads it itself. The stale handle must then fail
    // both a second unload and a lookup.
    HMODULE unloaded = win::LoadModuleFromResBytes(res.bytes());
    ASSERT_TRUE(unloaded);
    EXPECT_TRUE(win::UnloadModule(unloaded));
    EXPECT_FALSE(win::UnloadModule(unloaded));
    EXPECT_EQ(FindResourceW(unloaded, MAKEINTRESOURCEW(1), RT_RCDATA), nullptr);
    EXPECT_FALSE(win::UnloadModule(GetModuleHandleW(nullptr)));
}

TEST(ResourceModule, EveryTruncationInsideAnEntryIsRefused)
{
    ResBuilder res;
    res.entry(u"TEXT", u"ABC", kEnglishUs, bytesOf("hello"));
    res.entry(WORD{10}, WORD{3}, kEnglishUs, bytesOf("xyz!"));
    const auto& bytes = res.bytes();
    const auto& ends = res.boundaries();
    // Starts at 1 because zero bytes load as a module without resources.
    for (std::size_t length = 1; length < bytes.size(); ++length) {
        // Exactly `length` bytes, so any read past them is out of bounds.
        std::vector<BYTE> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        HMODULE module = win::LoadModuleFromResBytes(cut);
        // Ending between entries, or inside the padding after the last
        // entry kept, is still a whole file.
        bool whole = false;
        // The five bytes of "hello" are followed by three of padding, so a cut keeping five to
        // eight bytes from the start of that data still loads. "xyz!" needs no padding, so a cut
        // inside the last entry is refused.
        for (std::size_t i = 0; i < ends.size(); ++i)
            whole = whole || (length >= res.dataEnds()[i] && length <= ends[i]);
        EXPECT_EQ(module != nullptr, whole) << "length " << length;
        if (module)
            win::UnloadModule(module);
    }
}

TEST(ResourceModule, InconsistentEntriesAreRefused)
{
    struct Case {
        const char* what;
        std::size_t offset;  // into the second entry
        std::vector<BYTE> patch;
    };
    // The intact header takes 32 bytes: 16 is too small, 34 is large enough but no multiple of 4,
    // and 0xFFF0 lies beyond the file. A data size of 0xFFFFFFFF would wrap if added to an offset
    // in 32 bits. The type text has no terminator, and its 12 bytes cover type, name and the first
    // fixed field.
    const Case cases[] = {
        {"data size beyond the file", 0, {0xFF, 0xFF, 0xFF, 0x7F}},
        {"data size at the 32-bit limit", 0, {0xFF, 0xFF, 0xFF, 0xFF}},
        {"header smaller than its fixed fields", 4, {16, 0, 0, 0}},
        {"header size not a DWORD multiple", 4, {34, 0, 0, 0}},
        {"header size beyond the file", 4, {0xF0, 0xFF, 0, 0}},
        {"type text running into the fixed fields", 8, {'A', 0, 'B', 0, 'C', 0, 'D', 0, 'E', 0, 'F', 0}},
    };
    for (const Case& c : cases) {
        ResBuilder res;
        res.entry(WORD{10}, WORD{3}, kEnglishUs, bytesOf("data"));
        std::vector<BYTE> bytes = res.bytes();
        // Entry 0 is the builder's marker, so its boundary is where the entry under test begins.
        // Offsets count from there: data size at 0, header size at 4, type at 8.
        std::size_t second = res.boundaries()[0];
        std::copy(c.patch.begin(), c.patch.end(), bytes.begin() + static_cast<std::ptrdiff_t>(second + c.offset));
        EXPECT_EQ(win::LoadModuleFromResBytes(bytes), nullptr) << c.what;
    }
}

TEST(ResourceModule, EmptyFileIsAModuleWithoutResources)
{
    LoadedModule module(std::span<const BYTE>{});
    ASSERT_TRUE(module.get());
    EXPECT_EQ(FindResourceW(module.get(), MAKEINTRESOURCEW(1), RT_RCDATA), nullptr);
}

class LoadString : public ::testing::Test {
protected:
    LoadString()
    {
        // Block 7 holds strings 96 to 111; 101 is the fifth.
        std::vector<std::u16string> block7(16);
        // A string's block is id / 16 + 1 and its slot id % 16: for 101 that is block 7, slot 5,
        // counting from 0. Slots not set here stay empty strings.
        block7[101 % 16] = u"&About VARNEK...";
        block7[102 % 16] = u"x";
        ResBuilder res;
        res.entry(WORD{6}, WORD{7}, kEnglishUs, stringBlock(block7));
        // Block 8 claims a 100-unit string that the data does not hold.
        restest::TemplateBuilder shortBlock;
        shortBlock.word(100).word(u'a');
        res.entry(WORD{6}, WORD{8}, kEnglishUs, shortBlock.bytes());
        // The builder is gone once this constructor returns, so the tests rely on the module not
        // needing those bytes after loading.
        m_module = win::LoadModuleFromResBytes(res.bytes());
    }
    ~LoadString() override { win::UnloadModule(m_module); }

    HMODULE m_module = nullptr;
};

TEST_F(LoadString, CopiesAndTruncates)
{
    ASSERT_TRUE(m_module);
    struct Case {
        UINT id;
        int bufferUnits;
        int expected;
        std::u16string text;
    };
    // The result counts the units copied, without the terminator. The 16-unit text fits a buffer
    // of 17, is cut to 15 in one of 16, and leaves just the terminator in one of 1.
    const Case cases[] = {
        {101, 64, 16, u"&About VARNEK..."},
        {101, 17, 16, u"&About VARNEK..."},
        {101, 16, 15, u"&About VARNEK.."},  // the terminator takes the last unit
        {101, 1, 0, u""},
        {102, 2, 1, u"x"},
        {100, 64, 0, u""},  // empty slot of a present block
        {96, 64, 0, u""},
        {5, 64, 0, u""},    // no such block
        {128, 64, 0, u""},  // block 9 absent
        {129, 64, 0, u""},  // block 8 shorter than it claims
    };
    for (const Case& c : cases) {
        // Longer than the largest size passed, 64, so the unit just past the stated size can be
        // checked for its mark. A call that returns 0 must still write a terminator, or the marks
        // would show up in the text comparison.
        std::u16string buffer(80, u'#');
        int result = LoadStringW(m_module, c.id, buffer.data(), c.bufferUnits);
        EXPECT_EQ(result, c.expected) << "id " << c.id << " buffer " << c.bufferUnits;
        // The text up to the first NUL: c_str() cuts it there.
        // NOLINTNEXTLINE(readability-redundant-string-cstr)
        EXPECT_EQ(std::u16string(buffer.c_str()), c.text) << "id " << c.id << " buffer " << c.bufferUnits;
        EXPECT_EQ(buffer[static_cast<std::size_t>(c.bufferUnits)], u'#') << "wrote past the buffer";
    }
}

TEST_F(LoadString, ZeroBufferSizeHandsOutAPointer)
{
    ASSERT_TRUE(m_module);
    const WCHAR* text = nullptr;
    // With size 0 the buffer argument is the address of a pointer, which is set to the string
    // inside the module's data. That string is counted, not terminated, so the returned length is
    // needed to read it.
    int length = LoadStringW(m_module, 101, reinterpret_cast<LPWSTR>(&text), 0);
    ASSERT_EQ(length, 16);
    ASSERT_TRUE(text);
    EXPECT_EQ(std::u16string(text, static_cast<std::size_t>(length)), u"&About VARNEK...");

    // Id 100 is an empty slot and 300 falls in block 19, which is absent; neither may set the
    // pointer.
    const WCHAR* untouched = nullptr;
    EXPECT_EQ(LoadStringW(m_module, 100, reinterpret_cast<LPWSTR>(&untouched), 0), 0);
    EXPECT_EQ(LoadStringW(m_module, 300, reinterpret_cast<LPWSTR>(&untouched), 0), 0);
    EXPECT_EQ(untouched, nullptr);
    EXPECT_EQ(LoadStringW(m_module, 101, nullptr, 10), 0);
}

TEST(ModuleHandle, ExecutableModuleAndItsFileName)
{
    HMODULE self = GetModuleHandleW(nullptr);
    ASSERT_TRUE(self);
    WCHAR path[1024];
    DWORD length = GetModuleFileNameW(nullptr, path, 1024);
    ASSERT_GT(length, 0u);
    std::u16string full(path, length);
    EXPECT_EQ(GetModuleFileNameW(self, path, 1024), length);
    std::u16string base = full.substr(full.rfind(u'/') + 1);
    EXPECT_EQ(GetModuleHandleW(base.c_str()), self);
    EXPECT_EQ(GetModuleHandleW((base + u".EXE").c_str()), self);
    EXPECT_EQ(GetModuleHandleW(full.c_str()), self);
    EXPECT_EQ(GetModuleHandleW(u"kernel32.dll"), nullptr);

    // A size of 4 leaves room for three units and the terminator. The result equals the size
    // passed, which tells a caller the path was cut, and the fifth unit is there to catch an
    // overrun.
    WCHAR small[5] = {u'#', u'#', u'#', u'#', u'#'};
    EXPECT_EQ(GetModuleFileNameW(nullptr, small, 4), 4u);
    EXPECT_EQ(std::u16string(small), full.substr(0, 3));
    EXPECT_EQ(small[4], u'#');

    // A module made from bytes has no file behind it, so there is no name to return.
    ResBuilder res;
    LoadedModule fromBytes(res.bytes());
    EXPECT_EQ(GetModuleFileNameW(fromBytes.get(), path, 1024), 0u);
}

}  // namespace
