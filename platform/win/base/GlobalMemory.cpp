// Global memory blocks.
//
// Every live block is one entry of a table keyed by its handle. A fixed block's
// handle is the address of its bytes; a moveable block's handle is the address
// of its table entry, which never equals any block's bytes. A moveable block
// counts its locks; while it is unlocked its bytes may move on GlobalReAlloc
// (here they always do, so a stale pointer is caught early). A block keeps its
// allocated capacity apart from its size, so shrinking in place never moves.
#include "platform/win/base/AllocationFaults.h"
#include "platform/win/base/GdiObserver.h"
#include "platform/win/base/WinBase.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <unordered_map>

namespace {

struct Block {
    std::unique_ptr<std::byte[]> bytes;
    SIZE_T size = 0;
    SIZE_T capacity = 0;
    bool moveable = false;
    unsigned locks = 0;
};

// Blocks larger than this are refused outright rather than asked of the heap.
constexpr SIZE_T kMaxBlock = SIZE_T{1} << 31;

// Never destroyed, like the GDI table: a block freed by a static object's
// destructor at exit still finds the table.
std::unordered_map<HGLOBAL, std::unique_ptr<Block>>& Table()
{
    static auto& table = *new std::unordered_map<HGLOBAL, std::unique_ptr<Block>>;
    return table;
}

Block* Find(HGLOBAL h)
{
    if (!h)
        return nullptr;
    auto it = Table().find(h);
    return it == Table().end() ? nullptr : it->second.get();
}

std::unique_ptr<std::byte[]> NewBytes(SIZE_T n, bool zero)
{
    if (n > kMaxBlock || !win::gdi::AllocationAllowed(n))
        return nullptr;
    // One byte at least so that an empty block still has an address.
    std::unique_ptr<std::byte[]> p(new (std::nothrow) std::byte[n ? n : 1]);
    if (p && zero)
        std::memset(p.get(), 0, n ? n : 1);
    return p;
}

void Record(const char* name, UINT flags, SIZE_T size, HGLOBAL in, HGLOBAL out)
{
    if (!win::gdi::CurrentObserver())
        return;
    win::gdi::CallRecord r(name);
    if (in)
        r.Arg("hMem", win::gdi::HandleArg(in));
    r.Arg("flags", flags).Arg("size", static_cast<std::int64_t>(size)).Result(out);
}

// A lock or unlock, with the lock count it left (0 for no block).
template <class Result>
void RecordLock(const char* name, HGLOBAL hMem, const Block* b, Result result)
{
    if (win::gdi::CurrentObserver())
        win::gdi::CallRecord(name).Arg("hMem", win::gdi::HandleArg(hMem)).Arg("locks", b ? b->locks : 0).Result(result);
}

}  // namespace

HGLOBAL GlobalAlloc(UINT uFlags, SIZE_T dwBytes)
{
    HGLOBAL result = nullptr;
    if (auto bytes = NewBytes(dwBytes, (uFlags & GMEM_ZEROINIT) != 0)) {
        auto block = std::make_unique<Block>();
        block->moveable = (uFlags & GMEM_MOVEABLE) != 0;
        block->size = dwBytes;
        block->capacity = dwBytes;
        block->bytes = std::move(bytes);
        HGLOBAL h = block->moveable ? static_cast<HGLOBAL>(block.get()) : static_cast<HGLOBAL>(block->bytes.get());
        Table().emplace(h, std::move(block));
        ++win::gdi::LiveCounts().globalBlocks;
        result = h;
    }
    Record("GlobalAlloc", uFlags, dwBytes, nullptr, result);
    return result;
}

HGLOBAL GlobalReAlloc(HGLOBAL hMem, SIZE_T dwBytes, UINT uFlags)
{
    HGLOBAL result = nullptr;
    if (Block* b = Find(hMem)) {
        bool zero = (uFlags & GMEM_ZEROINIT) != 0;
        if (dwBytes <= b->capacity && !(b->moveable && b->locks == 0)) {
            // In place: a locked or fixed block keeps its address.
            if (zero && dwBytes > b->size)
                std::memset(b->bytes.get() + b->size, 0, dwBytes - b->size);
            b->size = dwBytes;
            result = hMem;
        } else {
            bool mayMove = (b->moveable && b->locks == 0) || (uFlags & GMEM_MOVEABLE);
            if (mayMove) {
                if (auto bytes = NewBytes(dwBytes, zero)) {
                    std::memcpy(bytes.get(), b->bytes.get(), std::min(b->size, dwBytes));
                    b->bytes = std::move(bytes);
                    b->size = dwBytes;
                    b->capacity = dwBytes;
                    if (b->moveable) {
                        result = hMem;
                    } else {
                        // A fixed block's handle is its address, so it moves with it.
                        auto node = Table().extract(hMem);
                        node.key() = b->bytes.get();
                        result = node.key();
                        Table().insert(std::move(node));
                    }
                }
            }
        }
    }
    Record("GlobalReAlloc", uFlags, dwBytes, hMem, result);
    return result;
}

LPVOID GlobalLock(HGLOBAL hMem)
{
    Block* b = Find(hMem);
    void* result = nullptr;
    if (b) {
        if (b->moveable && b->locks < GMEM_LOCKCOUNT)
            ++b->locks;
        result = b->bytes.get();
    }
    RecordLock("GlobalLock", hMem, b, result);
    return result;
}

BOOL GlobalUnlock(HGLOBAL hMem)
{
    Block* b = Find(hMem);
    BOOL result = FALSE;
    if (b && b->moveable && b->locks > 0) {
        --b->locks;
        result = b->locks > 0 ? TRUE : FALSE;
    }
    RecordLock("GlobalUnlock", hMem, b, result);
    return result;
}

SIZE_T GlobalSize(HGLOBAL hMem)
{
    Block* b = Find(hMem);
    return b ? b->size : 0;
}

UINT GlobalFlags(HGLOBAL hMem)
{
    Block* b = Find(hMem);
    if (!b)
        return GMEM_INVALID_HANDLE;
    return b->locks & GMEM_LOCKCOUNT;
}

HGLOBAL GlobalFree(HGLOBAL hMem)
{
    HGLOBAL result = hMem;
    if (Find(hMem)) {
        Table().erase(hMem);
        --win::gdi::LiveCounts().globalBlocks;
        result = nullptr;
    }
    if (win::gdi::CurrentObserver())
        win::gdi::CallRecord("GlobalFree").Arg("hMem", win::gdi::HandleArg(hMem)).Result(result);
    return result;
}
