// The launcher windows' message maps hold their entries in the order the
// windows are specified with: the first entry that matches wins, so a
// missing, extra or reordered entry changes what a message does.
#include "app/AboutDlg.h"
#include "app/VARNEKApp.h"
#include "app/VARNEKDlg.h"
#include "app/VARNEKGameDlg.h"
#include "app/VARNEKServicesDlg.h"
#include "platform/afx/MessageMap.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A message, or a command id as WM_COMMAND with its id.
struct Key {
    UINT nMessage;
    // Zero for everything but WM_COMMAND, so a control id appears only where it takes part in the
    // match.
    UINT nID;
    // Comparing the vectors below needs this; both the message and the id must agree.
    friend bool operator==(const Key&, const Key&) = default;
};

// Deriving from the window class gives access to GetThisMessageMap, which the message map macros
// declare protected. Own is static, so no window is created.
template <class TDlg>
struct MapOf : TDlg {
    static std::vector<Key> Own()
    {
        std::vector<Key> keys;
        // Only the class's own table is listed, without the entries of its base classes, and in
        // table order.
        for (const AFX_MSGMAP_ENTRY& entry : afx::OwnEntries(*TDlg::GetThisMessageMap()))
            keys.push_back({entry.nMessage, entry.nMessage == WM_COMMAND ? entry.nID : 0u});
        return keys;
    }
};

// GoogleTest finds this by argument type and uses it to print a mismatch. WM_COMMAND with IDOK
// comes out as 0x111/1, WM_CLOSE as 0x10/0. The stream is set back to decimal before the id.
void PrintTo(const Key& key, std::ostream* os)
{
    *os << "0x" << std::hex << key.nMessage << "/" << std::dec << key.nID;
}

TEST(MessageMaps, EntriesInTableOrder)
{
    // Vector equality checks length and position together, so swapping the IDOK and IDCANCEL rows
    // fails just as leaving one out does. A deliberate change to a window's map has to be repeated
    // here at the same position.
    EXPECT_EQ(MapOf<CVARNEKDlg>::Own(), (std::vector<Key>{{WM_SYSCOMMAND, 0},
                                                          {WM_PAINT, 0},
                                                          {WM_QUERYDRAGICON, 0},
                                                          {WM_LBUTTONDOWN, 0},
                                                          {WM_COMMAND, IDOK},
                                                          {WM_COMMAND, IDCANCEL},
                                                          {WM_LBUTTONDBLCLK, 0},
                                                          {WM_ACTIVATE, 0},
                                                          {WM_SIZE, 0},
                                                          {WM_ACTIVATEAPP, 0},
                                                          {WM_CLOSE, 0},
                                                          {WM_ENABLE, 0},
                                                          {WM_SETFOCUS, 0},
                                                          {WM_SHOWWINDOW, 0},
                                                          {WM_TIMER, 0}}));
    // The list shares its first three entries with the main window, but WM_CLOSE comes before
    // WM_LBUTTONDOWN here, and WM_REOPENGAME stands directly after the two commands.
    EXPECT_EQ(MapOf<CVARNEKServicesDlg>::Own(), (std::vector<Key>{{WM_SYSCOMMAND, 0},
                                                                  {WM_PAINT, 0},
                                                                  {WM_QUERYDRAGICON, 0},
                                                                  {WM_CLOSE, 0},
                                                                  {WM_LBUTTONDOWN, 0},
                                                                  {WM_COMMAND, IDOK},
                                                                  {WM_COMMAND, IDCANCEL},
                                                                  {WM_REOPENGAME, 0},
                                                                  {WM_ACTIVATE, 0},
                                                                  {WM_ACTIVATEAPP, 0},
                                                                  {WM_PARENTNOTIFY, 0}}));
    // No WM_COMMAND row: a command such as IDOK finds no match in this table, and the lookup goes
    // on to the base class's map.
    EXPECT_EQ(MapOf<CVARNEKGameDlg>::Own(), (std::vector<Key>{{WM_SYSCOMMAND, 0},
                                                              {WM_SIZING, 0},
                                                              {WM_SIZE, 0},
                                                              {WM_CLOSE, 0},
                                                              {WM_ACTIVATE, 0},
                                                              {WM_HTMLFULLSCREEN, 0}}));
    EXPECT_TRUE(MapOf<CAboutDlg>::Own().empty());
    EXPECT_EQ(MapOf<CVARNEKApp>::Own(), (std::vector<Key>{{WM_COMMAND, ID_HELP}}));
    // The number is WM_USER + 100 (1024 + 100), inside the range for private window messages. The
    // list's table above names the constant only, so a changed value would pass there and is
    // caught here.
    EXPECT_EQ(WM_REOPENGAME, 1124);
}

}  // namespace
