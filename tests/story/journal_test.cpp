// The journal: appending entries, laying out a page, and paging through the book.
#include <cstring>
#include <string>
#include <vector>

#include "platform/headless.h"
#include "shell/places.h"
#include "story/screens.h"
#include "support/clicks.h"

using namespace game;
using storytest::black;
using testsupport::textdrawn;

namespace {

// These tests append entries with updatejournal, lay pages out with write_journal into the shared
// bitmap story.entrys, and page through the book with open_journal under scripted input. The
// helper appends E0, E1 and so on after whatever data.Players.journalCount already counts, so the
// looping tests set that count to zero before each case. Script times starting with + count from
// the event before, and the input has to be in place before open_journal is called, since that
// call returns only when the book closes.
class JournalTest : public StoryScreenTest {
 protected:
  void write(int count) {
    for (int k = 0; k < count; ++k) updatejournal(("E" + std::to_string(k)).c_str());
  }
};

TEST_F(JournalTest, AppendingShowsTheMessageAndKeepsTheNewestThousand) {
  // A counter that is not zero beforehand makes the reset by updatejournal visible.
  world.scounter = 12;
  updatejournal("first");
  EXPECT_EQ(data.Players.journalCount, 1);
  EXPECT_STREQ(story.journal[0], "first");
  EXPECT_STREQ(world.screenmessage, "Your journal has been updated");
  EXPECT_EQ(world.scounter, 0);

  updatejournal(std::string(600, 'z').c_str());
  EXPECT_EQ(std::strlen(story.journal[1]), 499u);

  // The count is forced to its limit without filling the book. The append must then move every
  // entry down one slot, so slot 1 lands in slot 0 and the count stays put.
  data.Players.journalCount = JOURNAL;
  std::strcpy(story.journal[1], "second oldest");
  updatejournal("newest");
  EXPECT_EQ(data.Players.journalCount, JOURNAL);
  EXPECT_STREQ(story.journal[0], "second oldest");
  EXPECT_STREQ(story.journal[JOURNAL - 1], "newest");
}

TEST_F(JournalTest, PageOfAnEntry) {
  struct Case {
    // A page is named by its first entry, a multiple of four: entry 7 is on page 4 and 999 on page
    // 996. An entry of -1 gives page 0.
    int entry, page;
  } cases[] = {{0, 0}, {3, 0}, {4, 4}, {7, 4}, {999, 996}, {-1, 0}};
  for (const Case& c : cases) EXPECT_EQ(pageof(c.entry), c.page) << c.entry;
}

TEST_F(JournalTest, APageHoldsFourEntriesInTheirPlaces) {
  // Six entries leave only E4 and E5 for page 4. They fill the left column at x 35, and the right
  // column at x 325 stays in the mask colour.
  write(6);
  write_journal(4);
  ASSERT_NE(story.entrys, nullptr);
  EXPECT_EQ(story.entrys->w, 640);
  EXPECT_EQ(story.entrys->h, 600);
  EXPECT_TRUE(textdrawn(story.entrys, 35, 45, "E4", black()));
  EXPECT_TRUE(textdrawn(story.entrys, 35, 330, "E5", black()));
  EXPECT_EQ(getpixel(story.entrys, 330, 50), makecol(255, 0, 255));  // the third place is empty
  BITMAP* made = story.entrys;
  write_journal(0);
  EXPECT_EQ(story.entrys, made);  // one page bitmap for the whole run
  EXPECT_TRUE(textdrawn(story.entrys, 325, 45, "E2", black()));
  EXPECT_TRUE(textdrawn(story.entrys, 325, 330, "E3", black()));
}

TEST_F(JournalTest, LinesBreakAtTheFirstSpaceFromThe27thCharacter) {
  // With 26 letters in front, a following space is the 27th character and breaks the line, and is
  // itself dropped. After 25 letters the space comes too early, so that text stays whole.
  const std::string alphabet = "abcdefghijklmnopqrstuvwxyz";
  struct Case {
    std::string entry;
    std::vector<std::string> lines;
  } cases[] = {
      {std::string(60, 'w'), {std::string(60, 'w')}},
      {alphabet + " bcd", {alphabet, "bcd"}},
      {alphabet.substr(0, 25) + " bcd", {alphabet.substr(0, 25) + " bcd"}},
      {alphabet + "ABCD efg hij", {alphabet + "ABCD", "efg hij"}},
      {"100% sure, %s %d %n", {"100% sure, %s %d %n"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    data.Players.journalCount = 0;
    updatejournal(c.entry.c_str());
    write_journal(0);
    for (std::size_t i = 0; i < c.lines.size(); ++i)
      EXPECT_TRUE(textdrawn(story.entrys, 35, 45 + 10 * static_cast<int>(i), c.lines[i], black())) << i;
    // Lines are 10 pixels apart; no black below the last expected one proves that nothing more was
    // drawn.
    EXPECT_TRUE(testsupport::blank(story.entrys, 0, 45 + 10 * static_cast<int>(c.lines.size()), 639, 599,
                                   black()));
  }
}

TEST_F(JournalTest, PagingWithTheMouse) {
  const std::string prev = testsupport::click(places::journal_back, 20) + "\n",
                    next = testsupport::click(places::journal_next, 20) + "\n";
  struct Case {
    int entries, start;
    std::vector<std::string> clicks;
    const char* shown;  // first entry on the page when the book is closed
  } cases[] = {
      {5, 4, {}, "E4"},
      {5, 4, {prev}, "E0"},
      {5, 4, {prev, next}, "E4"},
      {5, 4, {next}, "E4"},  // nothing after page 4
      {4, 0, {next}, "E0"},  // 0 + 4 is not below 4
      {9, 0, {next, next}, "E8"},
      {5, 0, {prev}, "E0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.entries) + " entries from page " + std::to_string(c.start));
    data.Players.journalCount = 0;
    write(c.entries);
    std::string input;
    for (const std::string& click : c.clicks) input += "+50 " + click;
    testsupport::runscript("200 move 0 0\n" + input + "+50 " + testsupport::click(places::journal_close, 20) + "\n+100 end\n");
    open_journal(c.start);
    // The page lies at 200, 75 on the screen, so its first place at 35, 45 is seen at 235, 120.
    EXPECT_TRUE(textdrawn(headless::last_frame(), 235, 120, c.shown, black()));
  }
}

TEST_F(JournalTest, TheBookClosesOnlyOnItsCloseArea) {
  write(1);
  testsupport::runscript(
      "210 click 534 650 20\n+50 click 580 650 20\n+50 click 535 641 20\n+100 end\n");
  open_journal(0);
  // The third click comes at 210 + 50 + 50 = 310 ms, so an earlier close would mean that x 534 or
  // x 580 had counted as inside.
  EXPECT_GE(headless::now_ms(), 310);  // the first two clicks missed
  BITMAP* f = headless::last_frame();
  EXPECT_EQ(getpixel(f, 210, 90), makecol(200, 180, 130));  // the book
  EXPECT_EQ(getpixel(f, 100, 10), makecol(90, 60, 30));     // the backdrop
  EXPECT_EQ(getpixel(f, 535, 641), makecol(255, 255, 0));   // the pointer
}

TEST_F(JournalTest, AHeldJClosesTheBookAfterItsFirstRest) {
  write(1);
  testsupport::runscript("0 down J\n+500 up J\n+500 end\n");
  open_journal(0);
  // The key is still down until 500 ms, yet the book closes without presenting a single picture.
  EXPECT_EQ(headless::frames(), 0);
  EXPECT_LT(headless::now_ms(), 300);
}

}  // namespace
