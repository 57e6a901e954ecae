// The .res reader and the module registry behind FindResourceW and friends.
//
// A .res file is a run of entries, each starting on a DWORD boundary:
//   DWORD DataSize, DWORD HeaderSize, TYPE, NAME, (DWORD align),
//   DWORD DataVersion, WORD MemoryFlags, WORD LanguageId, DWORD Version,
//   DWORD Characteristics, then DataSize bytes of data (DWORD padded).
// TYPE and NAME are 0xFFFF plus an ordinal, or NUL-terminated UTF-16 text.
// The compiler opens every file with an empty entry (type 0, name 0) that
// marks the format and holds no resource.
#include "platform/win/base/ResourceModule.h"

#include "platform/win/base/ByteReader.h"
#include "platform/win/base/WinBase.h"

#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The bytes of the embedded .res, defined by the varnek_resources target.
// Weak, so that a binary without that target links and has no resources.
extern "C" {
extern const BYTE varnek_embedded_res_begin[] __attribute__((weak));
extern const BYTE varnek_embedded_res_end[] __attribute__((weak));
}

namespace win {
namespace {

constexpr WORD kOrdinalMarker = 0xFFFF;
constexpr std::size_t kMinimumHeaderSize = 32;  // sizes, two ordinals, the fixed tail
constexpr WORD kFallbackLanguages[] = {0x0000, 0x0400, 0x0800, 0x0409};

char16_t foldCase(char16_t c) { return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - u'a' + u'A') : c; }

// A type or name: an ordinal, or text kept in folded case so that
// comparisons ignore ASCII case.
struct ResourceId {
    bool isOrdinal = false;
    WORD ordinal = 0;
    std::u16string text;

    friend bool operator<(const ResourceId& a, const ResourceId& b)
    {
        if (a.isOrdinal != b.isOrdinal)
            return a.isOrdinal;  // ordinals sort before text
        return a.isOrdinal ? a.ordinal < b.ordinal : a.text < b.text;
    }

    static ResourceId fromOrdinal(WORD ordinal) { return {true, ordinal, {}}; }
    static ResourceId fromText(std::u16string text)
    {
        for (char16_t& c : text)
            c = foldCase(c);
        return {false, 0, std::move(text)};
    }
};

// The caller's LPCWSTR form: MAKEINTRESOURCEW, "#digits", or text.
std::optional<ResourceId> idFromArgument(LPCWSTR value)
{
    if (IS_INTRESOURCE(value))
        return ResourceId::fromOrdinal(static_cast<WORD>(reinterpret_cast<ULONG_PTR>(value)));
    std::u16string text(value);
    if (text.empty())
        return std::nullopt;
    if (text[0] == u'#') {
        if (text.size() == 1)
            return std::nullopt;
        unsigned number = 0;
        for (std::size_t i = 1; i < text.size(); ++i) {
            if (text[i] < u'0' || text[i] > u'9')
                return std::nullopt;
            number = number * 10 + (text[i] - u'0');
            if (number > 0xFFFF)
                return std::nullopt;
        }
        return ResourceId::fromOrdinal(static_cast<WORD>(number));
    }
    return ResourceId::fromText(std::move(text));
}

std::optional<ResourceId> readResourceId(ByteReader& reader)
{
    ByteReader probe = reader;
    auto first = probe.ReadWord();
    if (!first)
        return std::nullopt;
    if (*first == kOrdinalMarker) {
        auto ordinal = probe.ReadWord();
        if (!ordinal)
            return std::nullopt;
        reader = probe;
        return ResourceId::fromOrdinal(*ordinal);
    }
    auto text = reader.ReadString();
    if (!text || text->empty())
        return std::nullopt;
    return ResourceId::fromText(std::move(*text));
}

struct ResourceEntry {
    WORD language = 0;
    std::span<const BYTE> data;
};

}  // namespace

class ResourceModule {
public:
    // Indexes `bytes`, which must outlive the module unless `owned` holds
    // them. nullptr for a malformed file.
    static std::unique_ptr<ResourceModule> parse(std::span<const BYTE> bytes, std::vector<BYTE> owned = {})
    {
        auto module = std::unique_ptr<ResourceModule>(new ResourceModule);
        module->m_owned = std::move(owned);
        if (!module->m_owned.empty())
            bytes = module->m_owned;
        if (!module->index(bytes))
            return nullptr;
        return module;
    }

    static std::unique_ptr<ResourceModule> empty() { return std::unique_ptr<ResourceModule>(new ResourceModule); }

    const ResourceEntry* find(const ResourceId& type, const ResourceId& name, std::optional<WORD> language) const
    {
        auto it = m_index.find({type, name});
        if (it == m_index.end())
            return nullptr;
        const std::vector<std::size_t>& candidates = it->second;
        auto withLanguage = [&](WORD wanted) -> const ResourceEntry* {
            for (std::size_t i : candidates)
                if (m_entries[i].language == wanted)
                    return &m_entries[i];
            return nullptr;
        };
        if (language)
            return withLanguage(*language);
        for (WORD fallback : kFallbackLanguages)
            if (const ResourceEntry* entry = withLanguage(fallback))
                return entry;
        return &m_entries[candidates.front()];
    }

    bool holds(const ResourceEntry* entry) const
    {
        if (m_entries.empty())
            return false;
        std::less<const ResourceEntry*> before;
        return !before(entry, m_entries.data()) && before(entry, m_entries.data() + m_entries.size());
    }

private:
    ResourceModule() = default;

    bool index(std::span<const BYTE> bytes)
    {
        std::size_t offset = 0;
        while (offset < bytes.size()) {
            ByteReader reader(bytes, offset);
            auto dataSize = reader.ReadDword();
            auto headerSize = reader.ReadDword();
            if (!dataSize || !headerSize)
                return false;
            if (*headerSize < kMinimumHeaderSize || *headerSize % 4 != 0 || *headerSize > bytes.size() - offset)
                return false;
            std::size_t dataOffset = offset + *headerSize;
            if (*dataSize > bytes.size() - dataOffset)
                return false;

            // The header is read within its declared size only.
            ByteReader header(bytes.first(dataOffset), offset + 8);
            auto type = readResourceId(header);
            if (!type)
                return false;
            auto name = readResourceId(header);
            if (!name || !header.Align(4))
                return false;
            auto dataVersion = header.ReadDword();
            auto memoryFlags = header.ReadWord();
            auto language = header.ReadWord();
            auto version = header.ReadDword();
            auto characteristics = header.ReadDword();
            if (!dataVersion || !memoryFlags || !language || !version || !characteristics)
                return false;

            bool formatMarker = type->isOrdinal && type->ordinal == 0 && name->isOrdinal && name->ordinal == 0;
            if (!formatMarker) {
                m_index[{*type, *name}].push_back(m_entries.size());
                m_entries.push_back({*language, bytes.subspan(dataOffset, *dataSize)});
            }
            // The last entry's padding may be missing.
            std::size_t next = dataOffset + *dataSize;
            offset = std::min(bytes.size(), (next + 3) / 4 * 4);
        }
        return true;
    }

    std::vector<BYTE> m_owned;
    std::vector<ResourceEntry> m_entries;
    std::map<std::pair<ResourceId, ResourceId>, std::vector<std::size_t>> m_index;
};

namespace {

// Live modules; the executable's module is made on first use and never
// leaves. Everything runs on one thread, but the first use may come from a
// static constructor, hence the function-local statics.
struct ModuleRegistry {
    std::set<const ResourceModule*> live;
    std::vector<std::unique_ptr<ResourceModule>> loaded;
    ResourceModule* executable = nullptr;
};

ModuleRegistry& registry()
{
    static ModuleRegistry instance;
    static std::once_flag executableMade;
    std::call_once(executableMade, [] {
        static std::unique_ptr<ResourceModule> executable;
        const BYTE* begin = varnek_embedded_res_begin;
        const BYTE* end = varnek_embedded_res_end;
        if (begin && end && end > begin) {
            std::span<const BYTE> embedded(begin, static_cast<std::size_t>(end - begin));
            executable = ResourceModule::parse(embedded);
        }
        if (!executable)
            executable = ResourceModule::empty();
        instance.executable = executable.get();
        instance.live.insert(executable.get());
    });
    return instance;
}

HMODULE toHandle(const ResourceModule* module)
{
    return reinterpret_cast<HMODULE>(const_cast<ResourceModule*>(module));
}

// The module a handle names (nullptr: the executable), or nullptr when the
// handle is not a live module.
const ResourceModule* moduleFromHandle(HMODULE hModule)
{
    ModuleRegistry& modules = registry();
    if (!hModule)
        return modules.executable;
    const auto* module = reinterpret_cast<const ResourceModule*>(hModule);
    return modules.live.contains(module) ? module : nullptr;
}

const ResourceEntry* entryFromHandle(const ResourceModule* module, HRSRC hResInfo)
{
    const auto* entry = reinterpret_cast<const ResourceEntry*>(hResInfo);
    return (module && entry && module->holds(entry)) ? entry : nullptr;
}

HRSRC findResource(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, std::optional<WORD> language)
{
    const ResourceModule* module = moduleFromHandle(hModule);
    if (!module || !lpType || !lpName)
        return nullptr;
    auto type = idFromArgument(lpType);
    auto name = idFromArgument(lpName);
    if (!type || !name)
        return nullptr;
    return reinterpret_cast<HRSRC>(const_cast<ResourceEntry*>(module->find(*type, *name, language)));
}

std::u16string executablePath()
{
    std::string path(4096, '\0');
    ssize_t length = readlink("/proc/self/exe", path.data(), path.size());
    if (length <= 0)
        return {};
    path.resize(static_cast<std::size_t>(length));

    // UTF-8 to UTF-16; a malformed sequence becomes U+FFFD.
    std::u16string result;
    for (std::size_t i = 0; i < path.size();) {
        auto byte = static_cast<unsigned char>(path[i]);
        int extra = byte < 0x80 ? 0 : (byte >> 5) == 0x6 ? 1 : (byte >> 4) == 0xE ? 2 : (byte >> 3) == 0x1E ? 3 : -1;
        char32_t code = extra == 0 ? byte : extra == 1 ? byte & 0x1F : extra == 2 ? byte & 0x0F : byte & 0x07;
        bool valid = extra >= 0 && i + static_cast<std::size_t>(extra) < path.size();
        for (int k = 1; valid && k <= extra; ++k) {
            auto next = static_cast<unsigned char>(path[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            code = (code << 6) | (next & 0x3F);
        }
        static constexpr char32_t kMinimum[] = {0, 0x80, 0x800, 0x10000};
        if (valid && (code < kMinimum[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)))
            valid = false;
        if (!valid) {
            result.push_back(u'\xFFFD');
            ++i;
            continue;
        }
        if (code >= 0x10000) {
            code -= 0x10000;
            result.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
            result.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
        } else {
            result.push_back(static_cast<char16_t>(code));
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    return result;
}

bool sameTextIgnoringCase(std::u16string_view a, std::u16string_view b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char16_t x, char16_t y) { return foldCase(x) == foldCase(y); });
}

}  // namespace

HMODULE LoadModuleFromResBytes(std::span<const BYTE> bytes)
{
    auto module = ResourceModule::parse(bytes, std::vector<BYTE>(bytes.begin(), bytes.end()));
    if (!module)
        return nullptr;
    ModuleRegistry& modules = registry();
    modules.live.insert(module.get());
    modules.loaded.push_back(std::move(module));
    return toHandle(modules.loaded.back().get());
}

BOOL UnloadModule(HMODULE hModule)
{
    ModuleRegistry& modules = registry();
    auto it = std::find_if(modules.loaded.begin(), modules.loaded.end(),
                           [&](const auto& module) { return toHandle(module.get()) == hModule; });
    if (!hModule || it == modules.loaded.end())
        return FALSE;
    modules.live.erase(it->get());
    modules.loaded.erase(it);
    return TRUE;
}

}  // namespace win

using namespace win;

// Only the executable has a name: its file name, with or without the
// directory and with or without an ".exe" the caller may add.
HMODULE GetModuleHandleW(LPCWSTR lpModuleName)
{
    ModuleRegistry& modules = registry();
    if (!lpModuleName)
        return toHandle(modules.executable);
    std::u16string path = executablePath();
    std::u16string_view wanted(lpModuleName);
    std::u16string_view base(path);
    if (auto slash = base.rfind(u'/'); slash != std::u16string_view::npos)
        base.remove_prefix(slash + 1);
    auto matches = [&](std::u16string_view candidate) {
        return !candidate.empty() && (sameTextIgnoringCase(candidate, base) || sameTextIgnoringCase(candidate, path));
    };
    if (matches(wanted))
        return toHandle(modules.executable);
    if (wanted.size() > 4 && sameTextIgnoringCase(wanted.substr(wanted.size() - 4), u".exe") &&
        matches(wanted.substr(0, wanted.size() - 4)))
        return toHandle(modules.executable);
    return nullptr;
}

// Copies the executable's path; a module made from bytes has no file, so
// the result is 0. A short buffer gets the truncated path with its
// terminator, and the result is then nSize.
DWORD GetModuleFileNameW(HMODULE hModule, LPWSTR lpFilename, DWORD nSize)
{
    const ResourceModule* module = moduleFromHandle(hModule);
    if (!module || module != registry().executable || !lpFilename || nSize == 0)
        return 0;
    std::u16string path = executablePath();
    if (path.empty())
        return 0;
    if (path.size() >= nSize) {
        std::copy_n(path.begin(), nSize - 1, lpFilename);
        lpFilename[nSize - 1] = 0;
        return nSize;
    }
    std::copy(path.begin(), path.end(), lpFilename);
    lpFilename[path.size()] = 0;
    return static_cast<DWORD>(path.size());
}

HRSRC FindResourceW(HMODULE hModule, LPCWSTR lpName, LPCWSTR lpType)
{
    return findResource(hModule, lpType, lpName, std::nullopt);
}

HRSRC FindResourceExW(HMODULE hModule, LPCWSTR lpType, LPCWSTR lpName, WORD wLanguage)
{
    return findResource(hModule, lpType, lpName, wLanguage == 0 ? std::nullopt : std::optional<WORD>(wLanguage));
}

HGLOBAL LoadResource(HMODULE hModule, HRSRC hResInfo)
{
    const ResourceEntry* entry = entryFromHandle(moduleFromHandle(hModule), hResInfo);
    if (!entry)
        return nullptr;
    return const_cast<BYTE*>(entry->data.data());
}

LPVOID LockResource(HGLOBAL hResData) { return hResData; }

DWORD SizeofResource(HMODULE hModule, HRSRC hResInfo)
{
    const ResourceEntry* entry = entryFromHandle(moduleFromHandle(hModule), hResInfo);
    return entry ? static_cast<DWORD>(entry->data.size()) : 0;
}
