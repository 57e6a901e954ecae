/*
 * Holds the attached observer and the live counts in globals that call sites reach through the gdi
 * accessors.
 */
#include "platform/win/base/GdiObserver.h"

namespace win {

namespace {
GdiObserver* g_observer = nullptr;
GdiLiveCounts g_counts;
}  // namespace

// If a key was recorded twice the first value wins, as Arg appends without looking for duplicates.
std::optional<std::int64_t> GdiCall::Field(std::string_view key) const
{
    for (const auto& [k, v] : fields)
        if (k == key)
            return v;
    return std::nullopt;
}

std::vector<GdiCall> GdiCallLog::Named(std::string_view name) const
{
    std::vector<GdiCall> out;
    for (const GdiCall& c : calls)
        if (c.name == name)
            out.push_back(c);
    return out;
}

ScopedGdiObserver::ScopedGdiObserver(GdiObserver& observer) : m_previous(g_observer) { g_observer = &observer; }

// Puts back the observer saved at construction, so nested guards must end in reverse order.
ScopedGdiObserver::~ScopedGdiObserver() { g_observer = m_previous; }

GdiLiveCounts GetGdiLiveCounts() { return g_counts; }

namespace gdi {
GdiObserver* CurrentObserver() { return g_observer; }
GdiLiveCounts& LiveCounts() { return g_counts; }
}  // namespace gdi

}  // namespace win
