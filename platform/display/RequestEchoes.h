// Tells a desktop's echo of a request from the desktop's own doing.
//
// A presenter asks a window manager or compositor for geometry and states
// and later hears what the screen became, without knowing which report
// answers which request. The log keeps the requests not yet answered, in
// order: a report equal to one of them is the echo of the oldest such
// request and answers it and every older one (those the desktop has passed
// over), while newer requests still wait for theirs. A report equal to
// none is something the desktop did on its own, its change of a request,
// or a step on the way to a request (a move seen before the size that came
// with it): the caller decides once the reports at hand are in, and
// forgets what is outstanding when it takes the last one for the
// desktop's own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <optional>

namespace display {

template <typename T>
class RequestEchoes {
public:
    // A desktop that drops requests must not make the log grow without end:
    // past this many, the oldest are forgotten.
    static constexpr std::size_t kLimit = 16;

    void Requested(const T& value)
    {
        m_pending.push_back(value);
        if (m_pending.size() > kLimit)
            m_pending.pop_front();
    }

    // True: `reported` is the echo of a request.
    bool Answer(const T& reported)
    {
        const auto it = std::find(m_pending.begin(), m_pending.end(), reported);
        if (it == m_pending.end())
            return false;
        m_pending.erase(m_pending.begin(), it + 1);
        return true;
    }

    bool Outstanding() const { return !m_pending.empty(); }
    void Forget() { m_pending.clear(); }
    // The newest request not yet answered.
    std::optional<T> Newest() const { return m_pending.empty() ? std::nullopt : std::optional<T>(m_pending.back()); }

private:
    std::deque<T> m_pending;
};

}  // namespace display
