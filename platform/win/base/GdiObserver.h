// Watching GDI and memory calls from tests.
//
// An attached observer receives one record per observed call, in call order:
// the call's name, its arguments as named integer fields, an optional
// rectangle (a region's bounding rectangle, a blit's destination) and its
// result. With no observer attached nothing is built: each call site pays one
// null check. Live counts are kept always, so a test can prove that
// everything it made was released.
#pragma once

#include "platform/win/base/WinDef.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace win {

struct GdiCall {
    std::string name;
    std::vector<std::pair<std::string, std::int64_t>> fields;
    std::optional<RECT> rect;
    std::uintptr_t result = 0;

    // The value of a named field; nullopt when the call has no such field.
    [[nodiscard]] std::optional<std::int64_t> Field(std::string_view key) const;
};

class GdiObserver {
public:
    virtual ~GdiObserver() = default;
    virtual void OnCall(const GdiCall& call) = 0;
};

// Keeps every record; the usual observer of a test.
class GdiCallLog : public GdiObserver {
public:
    void OnCall(const GdiCall& call) override { calls.push_back(call); }
    // The records of the calls with this name, in order.
    [[nodiscard]] std::vector<GdiCall> Named(std::string_view name) const;
    std::vector<GdiCall> calls;
};

// Attaches an observer for the lifetime of the guard; guards nest, the
// innermost observer receiving the records.
class ScopedGdiObserver {
public:
    explicit ScopedGdiObserver(GdiObserver& observer);
    ~ScopedGdiObserver();
    ScopedGdiObserver(const ScopedGdiObserver&) = delete;
    ScopedGdiObserver& operator=(const ScopedGdiObserver&) = delete;

private:
    GdiObserver* m_previous;
};

// Objects and blocks alive now. Stock objects and the shared icons of
// LoadIconW are permanent and not counted.
struct GdiLiveCounts {
    int bitmaps = 0;
    int dcs = 0;
    int regions = 0;
    int brushes = 0;
    int fonts = 0;
    int icons = 0;
    int globalBlocks = 0;
    int taskBlocks = 0;

    [[nodiscard]] int Total() const
    {
        return bitmaps + dcs + regions + brushes + fonts + icons + globalBlocks + taskBlocks;
    }
    friend bool operator==(const GdiLiveCounts&, const GdiLiveCounts&) = default;
};

[[nodiscard]] GdiLiveCounts GetGdiLiveCounts();

namespace gdi {

// The attached observer, or null.
GdiObserver* CurrentObserver();

// Builds and delivers a record; call sites test CurrentObserver() first so
// that nothing is built without an observer.
class CallRecord {
public:
    explicit CallRecord(std::string name) { m_call.name = std::move(name); }
    CallRecord& Arg(std::string key, std::int64_t value)
    {
        m_call.fields.emplace_back(std::move(key), value);
        return *this;
    }
    CallRecord& Rect(const RECT& rect)
    {
        m_call.rect = rect;
        return *this;
    }
    template <class T>
    void Result(T value)
    {
        if constexpr (std::is_pointer_v<T>)
            m_call.result = reinterpret_cast<std::uintptr_t>(value);
        else
            m_call.result = static_cast<std::uintptr_t>(value);
        if (GdiObserver* o = CurrentObserver())
            o->OnCall(m_call);
    }

private:
    GdiCall m_call;
};

inline std::int64_t HandleArg(const void* h) { return static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(h)); }

// Counters behind GetGdiLiveCounts, moved by the allocating modules.
GdiLiveCounts& LiveCounts();

}  // namespace gdi
}  // namespace win
