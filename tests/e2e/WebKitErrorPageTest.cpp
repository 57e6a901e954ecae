// Which failed loads show the engine's error page in a WebKitGTK view.
#include "platform/webkit/WebKitErrorPage.h"

#include <gtest/gtest.h>

#include <webkit2/webkit2.h>

namespace {

TEST(WebKitErrorPage, EveryFailureShowsThePageButTheLoadsThatWereMeantToStop)
{
    // A code means something only within its domain, so each case gives both. `replaced` tells
    // whether another navigation took the place of this load.
    struct Case {
        const char* what;
        GQuark domain;
        int code;
        bool replaced;
        bool shows;
    };
    // Three loads stay silent: a cancel because of a replacement, an interruption by a policy
    // decision, and a response handed over as a download. `replaced` matters for the cancel alone:
    // the same cancelled code shows the page without it, and a refused connection shows the page
    // even with it.
    const Case cases[] = {
        {"a refused connection", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FAILED, false, true},
        {"a port the engine will not contact", WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_USE_RESTRICTED_PORT,
         false, true},
        {"an address the engine cannot show", WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_SHOW_URI, false, true},
        {"a type the engine cannot show", WEBKIT_POLICY_ERROR, WEBKIT_POLICY_ERROR_CANNOT_SHOW_MIME_TYPE, false, true},
        {"an unknown scheme", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_UNKNOWN_PROTOCOL, false, true},
        {"a TLS failure", G_TLS_ERROR, G_TLS_ERROR_BAD_CERTIFICATE, false, true},
        {"a cancel nobody in the launcher asked for", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, false,
         true},
        {"a load another navigation replaced", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED, true, false},
        {"a navigation the host cancelled", WEBKIT_POLICY_ERROR,
         WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE, false, false},
        {"a response that became a download", WEBKIT_PLUGIN_ERROR, WEBKIT_PLUGIN_ERROR_WILL_HANDLE_LOAD, false, false},
        {"a refused connection while another navigation began", WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_FAILED, true,
         true},
    };
    for (const Case& c : cases) {
        GError* error = g_error_new_literal(c.domain, c.code, "reason");
        // The message is the same "reason" in every case, so the outcomes can differ only by
        // domain, code and `replaced`.
        EXPECT_EQ(web::FailedForTheUser(error, c.replaced), c.shows) << c.what;
        g_error_free(error);
    }
    // A null error must be accepted and counts as a failure.
    EXPECT_TRUE(web::FailedForTheUser(nullptr, false)) << "a failure without a reason is a failure all the same";
}

TEST(WebKitErrorPage, AnEmptyPageInPlaceOfTheAddressStartedIsADroppedLoad)
{
    // `started` is the address the load began with, `committed` the one the view ended up on.
    struct Case {
        const char* started;
        const char* committed;
        bool dropped;
    };
    // A load counts as dropped when exactly "about:blank" is committed although some other,
    // non-empty address was started. Ending on a different real address, as from /a to /b, is not
    // a drop, and neither is "about:blank#x".
    const Case cases[] = {
        {"http://127.0.0.1:6000/server/client/", "about:blank", true},
        {"https://example.net/", "about:blank", true},
        {"http://127.0.0.1:8808/server/client/", "http://127.0.0.1:8808/server/client/", false},
        {"http://127.0.0.1:8808/a", "http://127.0.0.1:8808/b", false},
        {"about:blank", "about:blank", false},
        {"", "about:blank", false},
        {"http://127.0.0.1:8808/", "about:blank#x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(web::EngineDroppedLoad(c.started, c.committed), c.dropped) << c.started << " -> " << c.committed;
}

}  // namespace
