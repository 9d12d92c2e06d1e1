/*
 * Checks the two buttons that step the shown hour through the hour list. The list is filled by
 * hand with names, and a step looks up the shown name, moves one position and sets the Zulu hour
 * and time index to match.
 */
#include "SelectorFixture.h"

#include "mainwindow/TimeStep.h"

namespace kelvara::test {
namespace {

class TimeStepTest : public SelectorFixture {
protected:
  void SetUp() override {
    bar.TimeCombo.Items = QStringList{"1:00p", "4:00p", "7:00p"};
    sel.UtcOffset = -5;
    colors.Window.Visible = true;
  }
};

TEST_F(TimeStepTest, StepsWithinTheListAndStopsAtItsEnds) {
  struct Case {
    const char *shown;
    bool next;
    const char *after; // SeeTime afterwards
    bool redrawn;
  };
  // With three hours, a time not in the list stands at position 3: a step back lands on 7:00p at
  // position 2, and a step forward has nowhere to go.
  for (const Case &c : {Case{"4:00p", true, "7:00p", true}, Case{"4:00p", false, "1:00p", true},
                        Case{"7:00p", true, "7:00p", false}, Case{"1:00p", false, "1:00p", false},
                        // A time not in the list counts as one past its end.
                        Case{"Noon", false, "7:00p", true}, Case{"Noon", true, "Noon", false}}) {
    calls.clear();
    sel.SeeTime = c.shown;
    c.next ? NextTimeClick(ctx) : PrevTimeClick(ctx);
    EXPECT_EQ(sel.SeeTime, c.after) << c.shown << (c.next ? " next" : " prev");
    EXPECT_EQ(calls.contains("RedrawZizadez"), c.redrawn) << c.shown;
    EXPECT_FALSE(sel.SuppressCombos);
  }
  sel.SeeTime = "1:00p";
  NextTimeClick(ctx);
  EXPECT_EQ(sel.CurrentZuluHour, 21);
  EXPECT_EQ(sel.CurTimeIndex, 10);
}

// Here one past the end is position 0, so neither direction has an item to move to.
TEST_F(TimeStepTest, EmptyListChangesNothing) {
  bar.TimeCombo.Items.clear();
  sel.SeeTime = "4:00p";
  PrevTimeClick(ctx);
  NextTimeClick(ctx);
  EXPECT_EQ(sel.SeeTime, "4:00p");
  EXPECT_TRUE(calls.isEmpty());
}

} // namespace
} // namespace kelvara::test
