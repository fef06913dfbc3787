// Key scripts: what the tokens put into the buffer, and where a malformed
// script is refused.
#include <gtest/gtest.h>

#include "platform/backends/headless/keyscript.h"

namespace {

// The script flattened: bytes as they are, pauses as [pMS], snaps as [sPATH],
// pointer events as [ACTION BUTTON X,Y] with the numbers of their enums.
std::string flatten(const kt::KeyScript& s) {
  std::string out;
  // Items are taken in script order. Bytes of neighbouring tokens run together, so the result
  // shows what is delivered and not how it is divided into items. The last branch takes what is
  // left, the pointer events.
  for (const kt::KeyItem& i : s.items) {
    if (i.kind == kt::KeyItem::Kind::Bytes) out += i.bytes;
    else if (i.kind == kt::KeyItem::Kind::Pause) out += "[p" + std::to_string(i.ms) + "]";
    else if (i.kind == kt::KeyItem::Kind::Snap) out += "[s" + i.path + "]";
    else
      out += "[" + std::to_string(static_cast<int>(i.pointer.action)) + " " +
             std::to_string(static_cast<int>(i.pointer.button)) + " " + std::to_string(i.pointer.x) + "," +
             std::to_string(i.pointer.y) + "]";
  }
  return out;
}

// The braces build a string of exactly two chars. A literal starting with \0 would be taken as
// empty. The cast is needed because codes above 127, such as 132, do not fit a signed char without
// narrowing.
std::string ext(int scan) { return std::string{'\0', static_cast<char>(scan)}; }

TEST(KeyScript, TokensGiveTheirBytes) {
  // Key names and modifiers ignore case, but a plain letter keeps its own: q and Q differ. Ctrl
  // with a letter gives its place in the alphabet, so Ctrl+Z is 26. Text in UTF-8 becomes one byte
  // per character. A *n suffix repeats a key or a quoted text, yet inside a snap path it stays
  // part of the name.
  const struct {
    std::string script, bytes;
  } cases[] = {
      {"Enter Esc Tab Backspace Space", "\r\x1b\t\b "},
      {"F1 f10 F11 F12", ext(59) + ext(68) + ext(133) + ext(134)},
      {"Ctrl+F4 Alt+F2 Shift+F1 ctrl+left CTRL+PGUP", ext(97) + ext(105) + ext(84) + ext(115) + ext(132)},
      {"Alt+X Alt+q Alt+1 Alt+0 Shift+Tab", ext(45) + ext(16) + ext(120) + ext(129) + ext(15)},
      {"Ctrl+A Ctrl+z", "\x01\x1a"},
      {"Ctrl+Z Ctrl+Y F6 @", std::string("\x1a\x19") + ext(64) + "@"},  // paint's undo, redo and save
      {"q Q ; ? * # \"", "qQ;?*#\""},
      {"\"ab c\" \"\xc3\xb3\xc3\xb1\"", std::string("ab c") + "\xa2\xa4"},
      {"\xc3\xa1", "\xa0"},
      {"#0 #162 #255", std::string("\0", 1) + "\xa2\xff"},
      {"Right*3 x*2 \"ab\"*2", ext(77) + ext(77) + ext(77) + "xxabab"},
      {"a pause:250 b Pause:0", "a[p250]b[p0]"},
      {"snap:out/a.png snap:x*2.png", "[sout/a.png][sx*2.png]"},
      {"ptr:down:10,20 ptr:move:639,479 PTR:UP:0,0", "[0 0 10,20][1 0 639,479][2 0 0,0]"},
      {"ptr2:down:5,6 a ptr2:up:5,6", "[0 1 5,6]a[2 1 5,6]"},
      // Beyond the screen a point is taken at its edge.
      {"ptr:move:640,480 ptr:move:-3,-1 ptr:move:99999,7", "[1 0 639,479][1 0 0,0][1 0 639,7]"},
      {"  \n\t", ""},
  };
  for (const auto& c : cases) {
    // A fresh script and error for each case keep items of one case out of the next.
    kt::KeyScript s;
    kt::KeyScriptError e;
    ASSERT_TRUE(kt::parseKeyScript(c.script, s, e)) << c.script << ": " << e.message();
    EXPECT_EQ(flatten(s), c.bytes) << c.script;
  }
}

TEST(KeyScript, MalformedScriptsNameTokenAndPosition) {
  // Position and token number both count from 1, and runs of blanks count in the position only. In
  // "Left Left x*2*" the third token starts at 5 + 5 + 1 = 11. An unterminated quote takes the
  // rest of the script as its token. A coordinate of 100000 is refused, although 99999 is accepted
  // and moved to the edge.
  const struct {
    std::string script, token;
    size_t position, number;
  } cases[] = {
      {"Enter Bogus", "Bogus", 7, 2},
      {"a  #256", "#256", 4, 2},
      {"#x", "#x", 1, 1},
      {"Right*0", "Right*0", 1, 1},
      {"Up pause:abc", "pause:abc", 4, 2},
      {"Ctrl+1", "Ctrl+1", 1, 1},
      {"Alt+Shift+X", "Alt+Shift+X", 1, 1},
      {"b \"unterminated text", "\"unterminated text", 3, 2},
      {"\xe2\x82\xac", "\xe2\x82\xac", 1, 1},  // the euro sign has no code page 437 byte
      {"snap:", "snap:", 1, 1},
      {"Left Left x*2*", "x*2*", 11, 3},
      {"ptr:down:1", "ptr:down:1", 1, 1},
      {"a ptr:press:1,2", "ptr:press:1,2", 3, 2},
      {"ptr:up:1,2,3", "ptr:up:1,2,3", 1, 1},
      {"ptr:move:x,1", "ptr:move:x,1", 1, 1},
      {"ptr:move:1,100000", "ptr:move:1,100000", 1, 1},
      {"ptr3:down:1,1", "ptr3:down:1,1", 1, 1},
  };
  for (const auto& c : cases) {
    kt::KeyScript s;
    kt::KeyScriptError e;
    // The error is looked at only after a refusal, so a script that is accepted by mistake ends
    // the test here.
    ASSERT_FALSE(kt::parseKeyScript(c.script, s, e)) << c.script;
    EXPECT_EQ(e.token, c.token) << c.script;
    EXPECT_EQ(e.position, c.position) << c.script;
    EXPECT_EQ(e.tokenNumber, c.number) << c.script;
    // The message is checked only for the token and its position, which leaves its wording free to
    // change.
    EXPECT_NE(e.message().find(c.token), std::string::npos);
    EXPECT_NE(e.message().find(std::to_string(c.position)), std::string::npos);
  }
}

}  // namespace
