// The desktop's web browser, for the addresses a page wants in a window of
// their own.
//
// The user's BROWSER variable names it when set, as many programs on this
// desktop honour it: a colon-separated list of commands, tried in order
// until one starts, where "%s" stands for the address ("%%" for a percent
// sign) and the address is added as the last argument when no "%s" is
// given. A command is split into words as a shell would split them, but no
// shell ever runs: the words become the program's arguments as they are,
// the address always inside one of them, so no address can add an
// argument, a command or a redirection. Without BROWSER, or when none of
// its commands starts, GTK's URI launcher opens it (the desktop's default
// browser, or the portal's).
#pragma once

#include <string>
#include <string_view>
#include <vector>

typedef struct _GtkWindow GtkWindow;

namespace web {

// True iff `url` is an absolute http or https address with a host.
[[nodiscard]] bool IsWebAddress(std::string_view url);

// The command lines `browserVariable` names for `url`, in the order to try
// them; a command that does not split into words (an open quote) or has
// none is left out.
[[nodiscard]] std::vector<std::vector<std::string>> BrowserCommands(std::string_view browserVariable,
                                                                    std::string_view url);

// Opens `url`, a web address, in the desktop's browser; `parent` is the
// window asking (GTK's launcher places its dialogs over it). Failures are
// not reported: the address is not opened.
void OpenInDesktopBrowser(const std::string& url, GtkWindow* parent);

}  // namespace web
