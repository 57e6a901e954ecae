/*
 * Checks how a body background colour is read out of a host's style sheet text. One table pairs
 * each sheet with the colour expected, or with no value when the sheet gives the body none that
 * can be used, and a single loop compares them.
 */
#include "platform/web/HostBackground.h"

#include <gtest/gtest.h>

namespace {

TEST(HostBackground, TheBodysColourOfAHostStyleSheet)
{
    struct Case {
        const char* css;
        std::optional<COLORREF> colour;
        const char* what;
    };
    for (const Case& c : {
             // Expected colours go through RGB because a COLORREF keeps red in its lowest byte,
             // the reverse of the CSS order. Three digits are each doubled, so FC9 is ff, cc, 99.
             // The five digits of ffccc are no colour, so the earlier rule's colour stands.
             Case{"BODY {background-color:#ffcccc}", RGB(255, 204, 204), "the launcher's host style"},
             Case{"body { background: rgb(10, 20, 30) }", RGB(10, 20, 30), "the shorthand with a colour alone"},
             Case{"p {background-color:#00ff00} BODY, td {background-color: #123456 !important;}",
                  RGB(0x12, 0x34, 0x56), "among other rules and selectors"},
             Case{"BODY {background-color:#FC9}", RGB(0xff, 0xcc, 0x99), "three digits"},
             Case{"BODY {background-color:#ffcccc} body {background-color:#000000}", RGB(0, 0, 0), "the last one wins"},
             Case{"BODY {background-color:#ffcccc} body {background-color:#ffccc}", RGB(255, 204, 204),
                  "the last colour wins"},
             Case{"div {background-color:#ffcccc}", std::nullopt, "not the body's"},
             Case{"BODY {background: url(x.png) #ffcccc}", std::nullopt, "a shorthand with more than a colour"},
             Case{"BODY {background-color:rgb(1, 2)}", std::nullopt, "two channels"},
             Case{"BODY {background-color:rgb(1, 2, 300)}", std::nullopt, "a channel out of range"},
             Case{"BODY {background-color:#ggcccc}", std::nullopt, "not hexadecimal"},
             Case{"BODY {color:red", std::nullopt, "an unclosed rule"},
             Case{"", std::nullopt, "no style sheet"},
         }) {
        EXPECT_EQ(web::HostBackground(c.css), c.colour) << c.what;
    }
}

}  // namespace
