// The scripted browser engine installed for one test: constructing it makes
// every later HTML view build its engine from this site; destroying it
// uninstalls the factory again. Declare it after the HeadlessWorld so that
// the windows (and their engines) go first.
#pragma once

#include "platform/scripted/ScriptedEngine.h"

namespace test {

class ScriptedWeb : public web::ScriptedSite {
public:
    ScriptedWeb();
    ~ScriptedWeb();

    // The only engine alive; fails the test (and returns null) otherwise.
    [[nodiscard]] web::ScriptedEngine* OnlyEngine() const;
};

}  // namespace test
