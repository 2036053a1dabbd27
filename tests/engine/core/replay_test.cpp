// Replay files: what a good file holds, a table of broken ones with the line they fail on, the round
// trip through the recorder, and when events become due.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/Replay.h"

namespace fs = std::filesystem;
using hoist::InputEvent;

namespace {

TEST(ReplayParse, GoodFile) {
  // The text mixes what editors leave behind: a UTF-8 byte order mark, CRLF on the first line and
  // LF on the others, a comment, a blank line and padding around the last event. Two events share
  // time 2, which is allowed, because only a time earlier than the one before is refused.
  const char* text =
      "\xEF\xBB\xBFhoist-replay 1\r\n"
      "# a bug report\n"
      "seed 42\n"
      "dt 0.0125\n"
      "mode WheelSurf\n"
      "\n"
      "0.5 down 540 960\n"
      "0.5125 move 541.5 960\n"
      "0.5125 up 541.5 960\n"
      "1 down 10 20 1\n"
      "2 key F1\n"
      "2 key Keypad +\n"
      "2.5 text \"a b\xe5\xad\x97\"\n"
      "   9.5   quit   \n";
  hoist::ReplayFile f;
  std::string err;
  ASSERT_TRUE(hoist::ParseReplay(text, "bug.replay", f, err)) << err;
  EXPECT_EQ(f.seed, 42u);
  EXPECT_EQ(f.dt, 0.0125);
  EXPECT_EQ(f.mode, "WheelSurf");
  ASSERT_EQ(f.events.size(), 8u);
  EXPECT_EQ(f.events[0].event.type, InputEvent::Type::Down);
  EXPECT_EQ(f.events[0].time, 0.5);
  EXPECT_EQ(f.events[1].event.x, 541.5f);
  // The optional fourth value of a pointer line is the finger, so "1 down 10 20 1" is finger 1 at
  // (10, 20).
  EXPECT_EQ(f.events[3].event.fingerId, 1);
  // A key name runs to the end of its line, so the space inside it belongs to the name.
  EXPECT_EQ(f.events[5].event.key, "Keypad +");
  EXPECT_EQ(f.events[6].event.type, InputEvent::Type::Text);
  EXPECT_EQ(f.events[6].event.key, "a b\xe5\xad\x97");
  EXPECT_EQ(f.events[7].event.type, InputEvent::Type::Quit);

  hoist::ReplayFile bare;
  // The header alone, even without a line break after it, is a complete replay.
  ASSERT_TRUE(hoist::ParseReplay("hoist-replay 1", "x", bare, err)) << err;
  // Seed and dt stay unset when the file does not give them, so a caller can tell a missing seed
  // from a seed of 0.
  EXPECT_FALSE(bare.seed);
  EXPECT_FALSE(bare.dt);
  EXPECT_EQ(bare.mode, "");
  EXPECT_TRUE(bare.events.empty());
}

TEST(ReplayParse, BrokenFilesNameTheLine) {
  // line counts from 1 and is where the error must point; says is a fragment its message must
  // contain.
  struct Case {
    const char* text;
    int line;
    const char* says;
  };
  const Case cases[] = {
      {"", 1, "hoist-replay 1"},
      {"\n", 1, "hoist-replay 1"},
      {"# comment first\nhoist-replay 1\n", 1, "hoist-replay 1"},
      {"hoist-replay 2\n", 1, "unsupported version"},
      {"hoist-replay 1\nseed\n", 2, "seed"},
      {"hoist-replay 1\nseed -1\n", 2, "seed"},
      {"hoist-replay 1\nseed 4294967296\n", 2, "seed"},
      {"hoist-replay 1\nseed 12abc\n", 2, "seed"},
      {"hoist-replay 1\nseed 1\nseed 2\n", 3, "second seed"},
      {"hoist-replay 1\nseed 1 2\n", 2, "unexpected text"},
      {"hoist-replay 1\ndt 0\n", 2, "dt"},
      {"hoist-replay 1\ndt -0.01\n", 2, "dt"},
      {"hoist-replay 1\ndt nan\n", 2, "dt"},
      {"hoist-replay 1\ndt inf\n", 2, "dt"},
      {"hoist-replay 1\ndt 5\n", 2, "dt"},
      {"hoist-replay 1\ndt 1e-300\n", 2, "from 0.0001 to 1 second"},
      {"hoist-replay 1\ndt 0.00009\n", 2, "from 0.0001 to 1 second"},
      {"hoist-replay 1\n1e300 quit\n", 2, "more than three days"},
      {"hoist-replay 1\n1 quit\n259200.5 down 5 5\n", 3, "more than three days"},
      {"hoist-replay 1\n1 quit\nseed 3\n", 3, "before the first event"},
      {"hoist-replay 1\nhello\n", 2, "neither seed, dt nor an event time"},
      {"hoist-replay 1\nmode\n", 2, "mode \"\" is not a mode: AutoArrow, Arrow, Rhythm_0 or WheelSurf"},
      {"hoist-replay 1\nmode Wheel\n", 2, "mode \"Wheel\" is not a mode"},
      {"hoist-replay 1\nmode Arrow Arrow\n", 2, "unexpected text after the mode name"},
      {"hoist-replay 1\nmode Arrow\nmode Arrow\n", 3, "a second mode line"},
      {"hoist-replay 1\n1 quit\nmode Arrow\n", 3, "before the first event"},
      {"hoist-replay 1\n-1 quit\n", 2, "negative"},
      {"hoist-replay 1\nnan quit\n", 2, "event time"},
      {"hoist-replay 1\n1e999 quit\n", 2, "event time"},
      {"hoist-replay 1\n2 quit\n1 quit\n", 3, "earlier than the event before"},
      {"hoist-replay 1\n1\n", 2, "without an event"},
      {"hoist-replay 1\n1 jump\n", 2, "unknown event \"jump\""},
      {"hoist-replay 1\n1 down\n", 2, "needs X and Y"},
      {"hoist-replay 1\n1 down 5\n", 2, "needs X and Y"},
      {"hoist-replay 1\n1 down a b\n", 2, "not two numbers"},
      {"hoist-replay 1\n1 down 2000 5\n", 2, "outside the 1080x1920 screen"},
      {"hoist-replay 1\n1 up 5 -1\n", 2, "outside"},
      {"hoist-replay 1\n1 move 5 5 10\n", 2, "finger"},
      {"hoist-replay 1\n1 move 5 5 1 extra\n", 2, "unexpected text"},
      {"hoist-replay 1\n1 down 5 5 touch 1\n", 2, "unexpected text"},
      {"hoist-replay 1\n1 down 5 5 1 touch touch\n", 2, "unexpected text"},
      {"hoist-replay 1\n1 key\n", 2, "key needs a key name"},
      {"hoist-replay 1\n1 key \x01\n", 2, "printable"},
      {"hoist-replay 1\n1 key ThisKeyNameIsMuchTooLongToBeAnyKey\n", 2, "printable"},
      {"hoist-replay 1\n1 text abc\n", 2, "JSON string"},
      {"hoist-replay 1\n1 text \"abc\n", 2, "JSON string"},
      {"hoist-replay 1\n1 quit now\n", 2, "after quit"},
      {"hoist-replay 1\n1 quit\n\0garbage", 3, "NUL"},
  };
  for (const auto& c : cases) {
    std::string text(c.text, c.text + std::char_traits<char>::length(c.text));
    // The length taken above stops at the first NUL, which would cut this row down to a valid
    // file. It is rebuilt with its size given: 15 bytes of header, 7 of "1 quit" with its line
    // break, and 8 for the NUL and "garbage", 30 in all.
    if (std::string_view(c.says) == "NUL") text = std::string("hoist-replay 1\n1 quit\n\0garbage", 30);
    SCOPED_TRACE(testing::PrintToString(text));
    hoist::ReplayFile f;
    // A marker value. Rows such as "seed 1" followed by "seed 2" read a good seed before they
    // fail, and it must not show up in the output.
    f.seed = 77;
    std::string err;
    EXPECT_FALSE(hoist::ParseReplay(text, "bad.replay", f, err));
    // Finding the prefix at position 0 means the message starts with the file name and line, so
    // the line number cannot match by chance further on.
    EXPECT_EQ(err.rfind("bad.replay: line " + std::to_string(c.line) + ": ", 0), 0u) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_EQ(f.seed, 77u);  // a failed parse leaves the output alone
  }
  // The key name is far too long as well, but the length of the line has to be reported first.
  std::string longLine = "hoist-replay 1\n1 key " + std::string(5000, 'x') + "\n";
  hoist::ReplayFile f;
  std::string err;
  EXPECT_FALSE(hoist::ParseReplay(longLine, "long", f, err));
  EXPECT_NE(err.find("line 2: line longer"), std::string::npos) << err;
}

TEST(ReplayParse, RecorderWritesWhatTheParserReads) {
  fs::path file = fs::temp_directory_path() / ("hoist_rec_" + std::to_string(::getpid()) + ".replay");
  // Builds one input event; the defaults give a plain event of finger 0 with no key text and no
  // touch flag.
  auto ev = [](InputEvent::Type t, float x, float y, int finger = 0, std::string key = {}, bool touch = false) {
    InputEvent e;
    e.touch = touch;
    e.type = t;
    e.x = x;
    e.y = y;
    e.fingerId = finger;
    e.key = std::move(key);
    return e;
  };
  // Times and coordinates are compared exactly after the round trip, so the recorder has to write
  // enough digits to restore each number. Events that share a time, at 0.5 and at 1.0, must keep
  // their order. The corner 1080, 1920 counts as on the screen, and the text holds quotes, a
  // backslash and a leading space that need escaping to survive.
  const std::vector<hoist::ReplayEvent> events = {
      {0.0125, ev(InputEvent::Type::Down, 540, 960)},
      {0.1 + 0.2, ev(InputEvent::Type::Move, 540.25f, 0.1f)},  // 0.30000000000000004 survives
      {0.3125, ev(InputEvent::Type::Up, 1080, 1920, 2)},
      {0.5, ev(InputEvent::Type::Down, 100, 200, 0, {}, true)},  // a touch screen's first finger
      {0.5, ev(InputEvent::Type::Down, 300, 400, 3, {}, true)},
      {1.0, ev(InputEvent::Type::Key, 0, 0, 0, "Keypad -")},
      {1.0, ev(InputEvent::Type::Text, 0, 0, 0, " \"q\" \\ 字")},
      {2.0, ev(InputEvent::Type::Quit, 0, 0)},
  };
  hoist::ReplayRecorder rec;
  std::string err;
  // 4000000000 is above 2147483647, so a seed handled as a signed int would come back wrong.
  ASSERT_TRUE(rec.Open(file, 4000000000u, 1.0 / 60, "Rhythm_0", err)) << err;
  for (const auto& e : events) rec.Record(e.time, e.event);
  // The parser refuses positions outside 1080x1920, so an unclamped event would make the whole
  // recording unreadable. Here -50 becomes 0 and 3000 becomes 1920.
  rec.Record(2.5, ev(InputEvent::Type::Down, -50, 3000));  // dragged off the window: kept on the screen's edge
  // Closing comes before reading, so that nothing recorded is still waiting in a buffer.
  rec.Close();
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  // Removed before the checks, because a failing ASSERT leaves the test at once and would leave
  // the file behind.
  fs::remove(file);
  hoist::ReplayFile f;
  ASSERT_TRUE(hoist::ParseReplay(ss.str(), "rec", f, err)) << err << "\n" << ss.str();
  EXPECT_EQ(f.seed, 4000000000u);
  EXPECT_EQ(f.dt, 1.0 / 60);
  EXPECT_EQ(f.mode, "Rhythm_0");
  // The extra one is the event dragged off the window, which is kept and not dropped.
  ASSERT_EQ(f.events.size(), events.size() + 1);
  for (size_t i = 0; i < events.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(f.events[i].time, events[i].time);
    EXPECT_EQ(f.events[i].event.type, events[i].event.type);
    EXPECT_EQ(f.events[i].event.x, events[i].event.x);
    EXPECT_EQ(f.events[i].event.y, events[i].event.y);
    EXPECT_EQ(f.events[i].event.fingerId, events[i].event.fingerId);
    EXPECT_EQ(f.events[i].event.touch, events[i].event.touch);
    EXPECT_EQ(f.events[i].event.key, events[i].event.key);
  }
  EXPECT_EQ(f.events.back().event.x, 0.0f);
  EXPECT_EQ(f.events.back().event.y, 1920.0f);

  hoist::ReplayRecorder nowhere;
  // An Open that fails returns false and names the path in err, so the user can see which file was
  // meant.
  EXPECT_FALSE(nowhere.Open("/nonexistent-folder/x.replay", 1, 0.0125, "", err));
  EXPECT_NE(err.find("/nonexistent-folder/x.replay"), std::string::npos);
}

TEST(ReplayParse, EventsComeDueAtTheFirstFrameStartingAtOrAfterTheirTime) {
  hoist::ReplayFile f;
  std::string err;
  ASSERT_TRUE(hoist::ParseReplay("hoist-replay 1\n0 down 1 1\n0.0375 up 1 1\n0.04 key P\n", "t", f, err)) << err;
  hoist::ReplayPlayer p(f);
  std::vector<InputEvent> out;
  double start = 0;
  std::vector<size_t> perFrame;
  for (int frame = 0; frame < 5; ++frame) {
    // Emptied each time so that its size counts the events of this frame alone.
    out.clear();
    p.EventsDue(start, out);
    perFrame.push_back(out.size());
    start += 0.0125;  // frame starts as sums of frame times, as the engine adds them
  }
  // The frames start at 0, 0.0125, 0.025, 0.0375 and 0.05. The press at 0 falls in the first and
  // the release at 0.0375 in the fourth, while the key at 0.04 has to wait for the fifth, the
  // first start not before it. No event is delivered early or twice.
  EXPECT_EQ(perFrame, (std::vector<size_t>{1, 0, 0, 1, 1}));
  EXPECT_TRUE(p.finished());
}

}  // namespace
