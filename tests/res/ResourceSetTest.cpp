// The executable's resource set as a whole: which resources exist in which
// language, the About string, the version block and the manifest.
#include "platform/win/base/ByteReader.h"
#include "platform/win/base/WinBase.h"
#include "res/resource.h"
#include "tests/res/ResourceBytes.h"

#include <gtest/gtest.h>
#include <tinyxml2.h>

#include <map>
#include <optional>
#include <string>

using restest::readAt;
using restest::resourceBytes;

namespace {

constexpr WORD kEnglishUs = 0x0409;
constexpr WORD kChinesePrc = 0x0804;

TEST(ResourceSet, EachResourceIsInItsOneLanguage)
{
    struct Case {
        LPCWSTR type;
        WORD id;
        WORD language;
    };
    // Strings are stored in blocks of 16 and not one by one, so the string entry names the block:
    // an id of 101 lies in 101 / 16 + 1 = 7.
    const Case cases[] = {
        {RT_DIALOG, IDD_ABOUT, kEnglishUs},
        {RT_DIALOG, IDD_LAUNCHER, kEnglishUs},
        {RT_DIALOG, IDD_SERVERLIST, kChinesePrc},
        {RT_DIALOG, IDD_GAME, kEnglishUs},
        {RT_STRING, IDS_ABOUT_ITEM / 16 + 1, kEnglishUs},
        {RT_GROUP_ICON, IDI_APP, kChinesePrc},
        {RT_ICON, 1, kChinesePrc},
        {RT_ICON, 2, kChinesePrc},
        {RT_ICON, 3, kChinesePrc},
        {RT_BITMAP, IDB_SKIN_LAUNCHER, kChinesePrc},
        {RT_BITMAP, IDB_SKIN_SERVERLIST, kChinesePrc},
        {RT_BITMAP, IDB_BUTTON_CLOSE, kChinesePrc},
        {RT_BITMAP, IDB_BUTTON_MINIMIZE, kChinesePrc},
        {RT_VERSION, 1, kEnglishUs},
        {RT_MANIFEST, 1, kEnglishUs},
    };
    HMODULE self = GetModuleHandleW(nullptr);
    for (const Case& c : cases) {
        // No language is given, so this finds the resource in whichever language it has. The two
        // exact look-ups that follow then show that it is the expected one and that the other of
        // the two languages is absent.
        HRSRC any = FindResourceW(self, MAKEINTRESOURCEW(c.id), c.type);
        EXPECT_TRUE(any) << c.id;
        EXPECT_EQ(FindResourceExW(self, c.type, MAKEINTRESOURCEW(c.id), c.language), any) << c.id;
        WORD other = c.language == kEnglishUs ? kChinesePrc : kEnglishUs;
        EXPECT_EQ(FindResourceExW(self, c.type, MAKEINTRESOURCEW(c.id), other), nullptr) << c.id;
    }
}

TEST(ResourceSet, AboutItemIsTheOnlyString)
{
    WCHAR text[64];
    // A null module stands for the executable, so this and the call with the explicit handle must
    // agree.
    EXPECT_EQ(LoadStringW(nullptr, IDS_ABOUT_ITEM, text, 64), 16);
    EXPECT_EQ(std::u16string(text), u"&About VARNEK...");
    EXPECT_EQ(LoadStringW(GetModuleHandleW(nullptr), IDS_ABOUT_ITEM, text, 64), 16);

    // Block 7 covers ids (7 - 1) * 16 = 96 up to 111. Its other fifteen slots must be empty.
    for (UINT id = 96; id < 112; ++id)
        if (id != IDS_ABOUT_ITEM) {
            EXPECT_EQ(LoadStringW(nullptr, id, text, 64), 0) << id;
        }
    HMODULE self = GetModuleHandleW(nullptr);
    // The blocks are looked up directly, because LoadStringW returns 0 both for an empty slot and
    // for an absent block and could not tell them apart.
    for (WORD block = 1; block < 4096; ++block)
        if (block != 7) {
            ASSERT_EQ(FindResourceW(self, MAKEINTRESOURCEW(block), RT_STRING), nullptr) << block;
        }
}

// One node of a version block: wLength, wValueLength, wType, a key, the
// value (DWORD aligned) and the children (each DWORD aligned).
struct VersionNode {
    // The key and the children are owned copies, but the value only points into the parsed bytes,
    // so a node must not outlive them.
    std::u16string key;
    WORD type = 0;
    std::span<const BYTE> value;  // bytes; for text nodes (type 1) UTF-16 units
    std::vector<VersionNode> children;

    // Compares the key exactly, including case, and returns the first match or null. The pointer
    // leads into this node's children, so it is valid only while the node lives unchanged.
    const VersionNode* child(std::u16string_view name) const
    {
        for (const auto& c : children)
            if (c.key == name)
                return &c;
        return nullptr;
    }
    // Joins byte pairs low byte first and ignores an odd last byte, then drops trailing zeros: the
    // bytes 31 00 30 00 00 00 give "10". The terminator counted in the value length therefore does
    // not disturb comparisons.
    std::u16string text() const
    {
        std::u16string result;
        for (std::size_t i = 0; i + 1 < value.size(); i += 2)
            result.push_back(static_cast<char16_t>(value[i] | (value[i + 1] << 8)));
        while (!result.empty() && result.back() == 0)
            result.pop_back();
        return result;
    }
};

std::optional<VersionNode> parseVersionNode(std::span<const BYTE> all, std::size_t offset)
{
    win::ByteReader reader(all, offset);
    auto length = reader.ReadWord();
    auto valueLength = reader.ReadWord();
    auto type = reader.ReadWord();
    if (!length || !valueLength || !type || *length < 6 || *length > all.size() - offset)
        return std::nullopt;
    std::span<const BYTE> node = all.first(offset + *length);
    win::ByteReader inside(node, reader.Offset());
    auto key = inside.ReadString();
    if (!key || !inside.Align(4))
        return std::nullopt;
    VersionNode result;
    result.key = *key;
    result.type = *type;
    std::size_t valueBytes = *type == 1 ? std::size_t{*valueLength} * 2 : *valueLength;
    auto value = inside.ReadBytes(valueBytes);
    if (!value)
        return std::nullopt;
    result.value = *value;
    while (inside.Align(4) && inside.Remaining() > 0) {
        std::size_t at = inside.Offset();
        auto child = parseVersionNode(node, at);
        if (!child)
            return std::nullopt;
        result.children.push_back(std::move(*child));
        auto childLength = readAt<WORD>(node, at);
        if (!inside.ReadBytes(childLength))
            return std::nullopt;
    }
    return result;
}

TEST(ResourceSet, VersionBlock)
{
    auto bytes = resourceBytes(RT_VERSION, 1, kEnglishUs);
    ASSERT_FALSE(bytes.empty());
    auto root = parseVersionNode(bytes, 0);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->key, u"VS_VERSION_INFO");
    // Fatal because readAt gives zero beyond the end of its bytes. With a shorter value the fields
    // expected to be 0 would pass without being there.
    ASSERT_EQ(root->value.size(), 52u);

    const auto fixed = root->value;
    EXPECT_EQ(readAt<DWORD>(fixed, 0), 0xFEEF04BDu);   // signature
    EXPECT_EQ(readAt<DWORD>(fixed, 8), 0x00010000u);   // file version 1.0
    EXPECT_EQ(readAt<DWORD>(fixed, 12), 0x00000001u);  // .0.1
    EXPECT_EQ(readAt<DWORD>(fixed, 16), 0x00010000u);  // product version
    EXPECT_EQ(readAt<DWORD>(fixed, 20), 0x00000001u);
    EXPECT_EQ(readAt<DWORD>(fixed, 24), 0x3Fu);     // flags mask
    EXPECT_EQ(readAt<DWORD>(fixed, 28), 0u);        // flags
    EXPECT_EQ(readAt<DWORD>(fixed, 32), 0x40004u);  // VOS_NT_WINDOWS32
    EXPECT_EQ(readAt<DWORD>(fixed, 36), 1u);        // VFT_APP
    EXPECT_EQ(readAt<DWORD>(fixed, 40), 0u);        // subtype
    EXPECT_EQ(readAt<DWORD>(fixed, 44), 0u);        // no file date
    EXPECT_EQ(readAt<DWORD>(fixed, 48), 0u);

    const VersionNode* strings = root->child(u"StringFileInfo");
    ASSERT_TRUE(strings);
    ASSERT_EQ(strings->children.size(), 1u);
    const VersionNode& table = strings->children[0];
    // The key is the language 0409 followed by the code page 04B0, both in hexadecimal. The
    // Translation value checked at the end holds the same pair as two WORDs.
    EXPECT_EQ(table.key, u"040904B0");
    std::map<std::u16string, std::u16string> entries;
    for (const auto& entry : table.children)
        entries[entry.key] = entry.text();
    EXPECT_EQ(entries[u"FileDescription"], u"VARNEK");
    EXPECT_EQ(entries[u"FileVersion"], u"1.0.0.1");
    EXPECT_EQ(entries[u"InternalName"], u"VARNEK.exe");
    EXPECT_EQ(entries[u"OriginalFilename"], u"VARNEK.exe");
    EXPECT_EQ(entries[u"ProductVersion"], u"1.0.0.1");
    // Only presence is checked for these. Indexing the map adds an absent name with an empty text,
    // so a missing entry fails here.
    for (const char16_t* name : {u"CompanyName", u"LegalCopyright", u"ProductName"})
        EXPECT_FALSE(entries[name].empty());
    // Five entries compared by value and three checked for content make eight, so a further entry
    // in the table would show up here.
    EXPECT_EQ(entries.size(), 8u);

    const VersionNode* vars = root->child(u"VarFileInfo");
    ASSERT_TRUE(vars);
    const VersionNode* translation = vars->child(u"Translation");
    ASSERT_TRUE(translation);
    ASSERT_EQ(translation->value.size(), 4u);
    EXPECT_EQ(readAt<WORD>(translation->value, 0), 0x0409);
    EXPECT_EQ(readAt<WORD>(translation->value, 2), 0x04B0);
}

// Gives a printable text when the element or the attribute is missing, so a gap in the manifest
// shows as a failed comparison and null never reaches EXPECT_STREQ.
const char* attribute(const tinyxml2::XMLElement* element, const char* name)
{
    const char* value = element ? element->Attribute(name) : nullptr;
    return value ? value : "<missing>";
}

TEST(ResourceSet, ManifestIsOneLineOfXml)
{
    auto bytes = resourceBytes(RT_MANIFEST, 1, kEnglishUs);
    ASSERT_FALSE(bytes.empty());
    // Built from the byte range because the resource has no terminator. The parser below is given
    // the size for the same reason.
    std::string text(bytes.begin(), bytes.end());
    EXPECT_EQ(text.find('\n'), std::string::npos);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    // Searching backwards from position 0 can match only at the very start, so this tests how the
    // text begins and not whether it contains the declaration.
    EXPECT_NE(text.rfind("<?xml", 0), 0u) << "no declaration";

    tinyxml2::XMLDocument document;
    ASSERT_EQ(document.Parse(text.data(), text.size()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* assembly = document.RootElement();
    ASSERT_TRUE(assembly);
    EXPECT_STREQ(assembly->Name(), "assembly");
    EXPECT_STREQ(attribute(assembly, "xmlns"), "urn:schemas-microsoft-com:asm.v1");
    EXPECT_STREQ(attribute(assembly, "manifestVersion"), "1.0");

    // The handle passes null along the chain, so a missing element at any step ends as a null
    // identity and does not crash.
    const tinyxml2::XMLElement* identity = tinyxml2::XMLConstHandle(assembly)
                                               .FirstChildElement("dependency")
                                               .FirstChildElement("dependentAssembly")
                                               .FirstChildElement("assemblyIdentity")
                                               .ToElement();
    ASSERT_TRUE(identity);
    EXPECT_STREQ(attribute(identity, "type"), "win32");
    EXPECT_STREQ(attribute(identity, "name"), "Microsoft.Windows.Common-Controls");
    EXPECT_STREQ(attribute(identity, "version"), "6.0.0.0");
    EXPECT_STREQ(attribute(identity, "processorArchitecture"), "x86");
    EXPECT_STREQ(attribute(identity, "publicKeyToken"), "6595b64144ccf1df");
    EXPECT_STREQ(attribute(identity, "language"), "*");

    // Not asserted: attribute() and the handle below both accept null, so a missing element is
    // reported by the comparisons.
    const tinyxml2::XMLElement* trust = assembly->FirstChildElement("trustInfo");
    EXPECT_STREQ(attribute(trust, "xmlns"), "urn:schemas-microsoft-com:asm.v3");
    const tinyxml2::XMLElement* level = tinyxml2::XMLConstHandle(trust)
                                            .FirstChildElement("security")
                                            .FirstChildElement("requestedPrivileges")
                                            .FirstChildElement("requestedExecutionLevel")
                                            .ToElement();
    EXPECT_STREQ(attribute(level, "level"), "asInvoker");
    EXPECT_STREQ(attribute(level, "uiAccess"), "false");

    const tinyxml2::XMLElement* application = assembly->FirstChildElement("application");
    EXPECT_STREQ(attribute(application, "xmlns"), "urn:schemas-microsoft-com:asm.v3");
    const tinyxml2::XMLElement* dpiAware = tinyxml2::XMLConstHandle(application)
                                               .FirstChildElement("windowsSettings")
                                               .FirstChildElement("dpiAware")
                                               .ToElement();
    // Fatal, unlike the checks on the elements before it, because GetText() is called on this
    // pointer directly.
    ASSERT_TRUE(dpiAware);
    EXPECT_STREQ(attribute(dpiAware, "xmlns"), "http://schemas.microsoft.com/SMI/2005/WindowsSettings");
    EXPECT_STREQ(dpiAware->GetText(), "true");
}

}  // namespace
