/*
 * Feeds small style sheets to display::HostBackground and checks which background colour, if any,
 * it reads for the body. Only the red channel is compared, so the rows with a colour differ in
 * their red.
 */
#include "platform/gtk/HostBackground.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(HostBackground, TheBodysColourOfAHostStyleSheet)
{
    struct Case {
        const char* css;
        std::optional<int> red;  // 0-255, nullopt: no colour
        const char* what;
    };
    for (const Case& c : {
             Case{"BODY {background-color:#ffcccc}", 255, "the launcher's host style"},
             Case{"body { background: rgb(10, 20, 30) }", 10, "the shorthand with a colour alone"},
             Case{"p {background-color:#00ff00} BODY, td {background-color: #123456 !important;}", 0x12,
                  "among other rules and selectors"},
             Case{"BODY {background-color:#ffcccc} body {background-color:#000000}", 0, "the last one wins"},
             Case{"div {background-color:#ffcccc}", std::nullopt, "not the body's"},
             Case{"BODY {background: url(x.png) #ffcccc}", std::nullopt, "a shorthand with more than a colour"},
             Case{"BODY {color:red", std::nullopt, "an unclosed rule"},
             Case{"", std::nullopt, "no style sheet"},
         }) {
        const std::optional<GdkRGBA> colour = display::HostBackground(c.css);
        // Stops the test on a mismatch, because the colour check below reads the expected red and
        // needs it to be there.
        ASSERT_EQ(colour.has_value(), c.red.has_value()) << c.what;
        if (colour) {
            // GdkRGBA channels run from 0 to 1; rounding keeps 10/255 scaled back from missing 10
            // by a fraction.
            EXPECT_EQ(std::lround(colour->red * 255), *c.red) << c.what;
        }
    }
}

}  // namespace
