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
// argument, a command or a redirection.
//
// Each way is tried in turn until one works: BROWSER's commands, then the
// desktop's default handler of the address's scheme (as GTK would pick
// it), then xdg-open. A way fails when it cannot start, or when its
// process ends unsuccessfully soon after (a browser that refuses to run,
// as some do for root, exits at once with an error). When every way
// fails, a dialog over the asking window shows the address, ready to be
// copied.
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

// One way of opening an address.
struct BrowserWay {
    enum class Kind {
        // A program started with `command`, the address among its words.
        Command,
        // The desktop's default handler of the address's scheme.
        DesktopDefault,
    };
    Kind kind = Kind::Command;
    std::vector<std::string> command;

    bool operator==(const BrowserWay&) const = default;
};

// The ways to open `url`, in the order to try them; `browserVariable` is
// BROWSER's value, null when it is unset.
[[nodiscard]] std::vector<BrowserWay> BrowserWays(const char* browserVariable, std::string_view url);

// Opens `url`, a web address, in the desktop's browser; `parent` is the
// window asking, which the dialog of the last resort belongs to. Returns
// at once: the ways are tried while the loop runs.
void OpenInDesktopBrowser(const std::string& url, GtkWindow* parent);

}  // namespace web
