// The .res index and every resource reader over what it indexes.
//
// Input: .res bytes. The index must accept exactly the well-formed files
// (checked against an independent walk of the entry format), and then find
// every entry the walk saw, by ordinal, by "#number" and by language, with
// its exact data. Each entry then goes to the reader of its type: dialog
// templates to the parser, bitmaps to LoadBitmapW, icon groups to
// LoadImageW at the three sizes of the set, icon images to
// CreateIconFromResourceEx, string blocks to LoadStringW in both its forms;
// version blocks and manifests are only indexed by the platform, so their
// bytes are just read through. Whatever a reader makes is released, and the
// GDI live counts end where they began.
#include "tests/fuzz/FuzzInput.h"

#include "platform/win/Windows.h"
#include "platform/win/base/ByteReader.h"
#include "platform/win/base/GdiObserver.h"
#include "platform/win/base/ResourceModule.h"
#include "platform/win/user/DialogTemplate.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace fuzz {
namespace {

struct WalkedId {
    bool ordinal = false;
    WORD value = 0;
};

struct WalkedEntry {
    WalkedId type;
    WalkedId name;
    WORD language = 0;
    std::size_t dataOffset = 0;
    std::size_t dataSize = 0;
};

std::optional<WalkedId> WalkId(win::ByteReader& header)
{
    auto first = header.ReadWord();
    if (!first)
        return std::nullopt;
    if (*first == 0xFFFF) {
        auto ordinal = header.ReadWord();
        if (!ordinal)
            return std::nullopt;
        return WalkedId{true, *ordinal};
    }
    // Text: non-empty and terminated inside the header.
    if (*first == 0)
        return std::nullopt;
    for (;;) {
        auto unit = header.ReadWord();
        if (!unit)
            return std::nullopt;
        if (*unit == 0)
            return WalkedId{};
    }
}

// The entries of a well-formed .res; nullopt for any malformed entry:
//   DWORD DataSize, DWORD HeaderSize (>= 32, a multiple of 4, inside the
//   file), TYPE, NAME, DWORD alignment, DataVersion, MemoryFlags,
//   LanguageId, Version, Characteristics, all inside the header; the data
//   inside the file; the next entry on the next DWORD boundary.
std::optional<std::vector<WalkedEntry>> Walk(Input bytes)
{
    std::vector<WalkedEntry> entries;
    std::size_t offset = 0;
    while (offset < bytes.size()) {
        win::ByteReader reader(bytes, offset);
        auto dataSize = reader.ReadDword();
        auto headerSize = reader.ReadDword();
        if (!dataSize || !headerSize || *headerSize < 32 || *headerSize % 4 || *headerSize > bytes.size() - offset ||
            *dataSize > bytes.size() - offset - *headerSize)
            return std::nullopt;
        win::ByteReader header(bytes.first(offset + *headerSize), offset + 8);
        auto type = WalkId(header);
        auto name = type ? WalkId(header) : std::nullopt;
        if (!name || !header.Align(4))
            return std::nullopt;
        auto fixed = header.ReadBytes(16);
        if (!fixed)
            return std::nullopt;
        WalkedEntry entry{*type, *name, static_cast<WORD>((*fixed)[6] | ((*fixed)[7] << 8)), offset + *headerSize,
                          *dataSize};
        if (!(type->ordinal && type->value == 0 && name->ordinal && name->value == 0))
            entries.push_back(entry);
        offset = std::min(bytes.size(), (entry.dataOffset + entry.dataSize + 3) / 4 * 4);
    }
    return entries;
}

std::u16string Numbered(WORD value)
{
    std::u16string text = u"#";
    for (char c : std::to_string(value))
        text.push_back(static_cast<char16_t>(c));
    return text;
}

// `data` is the entry's bytes; `found` is what a look-up by type and name
// alone finds, which the name-based readers read.
void ReadEntry(HMODULE module, const WalkedEntry& entry, std::span<const BYTE> data, HRSRC found)
{
    LPCWSTR name = MAKEINTRESOURCEW(entry.name.value);
    switch (entry.type.value) {
    case 2:  // RT_BITMAP
        if (HBITMAP bitmap = LoadBitmapW(module, name))
            FUZZ_CHECK(DeleteObject(bitmap) == TRUE);
        break;
    case 3:  // RT_ICON
        if (HICON icon = CreateIconFromResourceEx(const_cast<BYTE*>(data.data()), static_cast<DWORD>(data.size()), TRUE,
                                                  0x00030000, 0, 0, 0))
            FUZZ_CHECK(DestroyIcon(icon) == TRUE);
        break;
    case 5:  // RT_DIALOG
        (void)win::ParseDialogTemplate(data);
        break;
    case 6: {  // RT_STRING: block n holds strings 16 (n - 1) to 16 n - 1
        if (entry.name.value == 0)
            break;
        const auto* block = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
        const std::span<const BYTE> blockBytes(block, SizeofResource(module, found));
        WCHAR buffer[64];
        for (UINT k = 0; k < 16; ++k) {
            const UINT id = (entry.name.value - 1u) * 16u + k;
            const int copied = LoadStringW(module, id, buffer, 64);
            FUZZ_CHECK(copied >= 0 && copied < 64 && buffer[copied] == 0);
            const WCHAR* direct = nullptr;
            const int length = LoadStringW(module, id, reinterpret_cast<LPWSTR>(&direct), 0);
            FUZZ_CHECK(length >= copied);
            if (length > 0) {
                FUZZ_CHECK(reinterpret_cast<const BYTE*>(direct) >= blockBytes.data());
                FUZZ_CHECK(reinterpret_cast<const BYTE*>(direct + length) <= blockBytes.data() + blockBytes.size());
                FUZZ_CHECK(std::u16string_view(direct, static_cast<std::size_t>(copied)) ==
                           std::u16string_view(buffer, static_cast<std::size_t>(copied)));
            }
        }
        break;
    }
    case 14:  // RT_GROUP_ICON, and the RT_ICON images it names
        for (int size : {16, 32, 48})
            if (HANDLE icon = LoadImageW(module, name, IMAGE_ICON, size, size, 0))
                FUZZ_CHECK(DestroyIcon(static_cast<HICON>(icon)) == TRUE);
        break;
    default: {  // RT_VERSION, RT_MANIFEST and the rest: read through
        unsigned sum = 0;
        for (BYTE b : data)
            sum += b;
        (void)sum;
        break;
    }
    }
}

class ResFuzz {
public:
    void Run(Input input)
    {
        const win::GdiLiveCounts before = win::GetGdiLiveCounts();
        HMODULE module = win::LoadModuleFromResBytes(input);
        const auto walked = Walk(input);
        FUZZ_CHECK((module != nullptr) == walked.has_value());
        if (!module)
            return;
        for (const WalkedEntry& entry : *walked) {
            // Ordinal 0 cannot be asked for: MAKEINTRESOURCEW(0) is null.
            if (!entry.type.ordinal || !entry.name.ordinal || entry.type.value == 0 || entry.name.value == 0)
                continue;
            LPCWSTR type = MAKEINTRESOURCEW(entry.type.value);
            // Language 0 asks for the fallback order, which takes language 0 first.
            HRSRC info = FindResourceExW(module, type, MAKEINTRESOURCEW(entry.name.value), entry.language);
            FUZZ_CHECK(info != nullptr);
            // The first entry of that type, name and language is the one found.
            const WalkedEntry* first = &entry;
            for (const WalkedEntry& other : *walked)
                if (other.type.ordinal && other.name.ordinal && other.type.value == entry.type.value &&
                    other.name.value == entry.name.value && other.language == entry.language) {
                    first = &other;
                    break;
                }
            FUZZ_CHECK(SizeofResource(module, info) == first->dataSize);
            const auto* bytes = static_cast<const BYTE*>(LockResource(LoadResource(module, info)));
            FUZZ_CHECK(bytes != nullptr);
            FUZZ_CHECK(std::equal(bytes, bytes + first->dataSize, input.data() + first->dataOffset));
            const std::u16string numbered = Numbered(entry.name.value);
            FUZZ_CHECK(FindResourceExW(module, type, numbered.c_str(), entry.language) == info);
            HRSRC fallback = FindResourceW(module, MAKEINTRESOURCEW(entry.name.value), type);
            FUZZ_CHECK(fallback != nullptr);
            ReadEntry(module, entry, std::span<const BYTE>(bytes, first->dataSize), fallback);
        }
        FUZZ_CHECK(win::UnloadModule(module) == TRUE);
        FUZZ_CHECK(FindResourceW(module, MAKEINTRESOURCEW(1), RT_BITMAP) == nullptr);
        FUZZ_CHECK(win::GetGdiLiveCounts() == before);
    }
};

}  // namespace
}  // namespace fuzz

VARNEK_FUZZ_TARGET(res, fuzz::ResFuzz)
