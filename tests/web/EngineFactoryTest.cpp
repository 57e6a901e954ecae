/*
 * Checks the factory slot behind web::CreateEngine: an empty slot yields a null engine, and an
 * installed factory receives the view and host unchanged.
 */
#include "platform/web/Engine.h"

#include <gtest/gtest.h>

namespace {

class NullHost : public web::EngineHost {
public:
    web::NavigationVerdict BeforeNavigate(const web::NavigationRequest&) override
    {
        return web::NavigationVerdict::Proceed;
    }
    void DocumentComplete(std::u16string_view) override {}
    HRESULT GetHostInfo(DOCHOSTUIINFO*) override { return S_OK; }
    HRESULT ShowContextMenu(DWORD, POINT) override { return S_FALSE; }
};

TEST(EngineFactory, NoFactoryMeansNoEngine)
{
    // The slot outlives a single test, so it is emptied here instead of being assumed empty.
    web::SetEngineFactory({});
    NullHost host;
    EXPECT_FALSE(web::HasEngineFactory());
    EXPECT_EQ(web::CreateEngine(nullptr, host), nullptr);
}

TEST(EngineFactory, InstalledFactoryGetsTheViewAndHost)
{
    NullHost host;
    HWND seenView = nullptr;
    web::EngineHost* seenHost = nullptr;
    // Not a real window; the value is only passed through and compared.
    const HWND view = reinterpret_cast<HWND>(0x1234);
    web::SetEngineFactory([&](HWND v, web::EngineHost& h) -> std::unique_ptr<web::Engine> {
        seenView = v;
        seenHost = &h;
        return nullptr;
    });
    EXPECT_TRUE(web::HasEngineFactory());
    EXPECT_EQ(web::CreateEngine(view, host), nullptr);
    EXPECT_EQ(seenView, view);
    EXPECT_EQ(seenHost, &host);

    // The lambda refers to this test's locals, so it must be uninstalled before they go out of
    // scope.
    web::SetEngineFactory({});
    seenView = nullptr;
    EXPECT_EQ(web::CreateEngine(view, host), nullptr);
    EXPECT_EQ(seenView, nullptr) << "an uninstalled factory is not called";
}

}  // namespace
