// The hint timer: every touch that begins on the board puts the next hint 5 s away,
// whatever the touch then does (select, drop the selection, swap).
#include <gtest/gtest.h>

#include "BoardFixtures.h"

using boardtest::baseRows;
using boardtest::setupOf;

namespace {

struct HintCase {
    const char* name;
    int row2, col2;  // the second tap, 4 s after a tap on (5, 5)
};

class BoardHintTimer : public ::testing::TestWithParam<HintCase> {
protected:
    BoardHarness h;
};

TEST_P(BoardHintTimer, TheNextHintComesFiveSecondsAfterTheLastTouch) {
    const HintCase c = GetParam();
    h.build(setupOf(baseRows()));
    h.skipOpening();
    ASSERT_TRUE(h.stepUntilStill());
    h.tap(5, 5);
    h.step(4 * 60);
    ASSERT_EQ(h.effectCount("auto_tips"), 0);
    h.tap(c.row2, c.col2);
    ASSERT_TRUE(h.stepUntilStill());
    // Five seconds after the first tap nothing shows: the second one restarted the timer.
    h.step(2 * 60);
    EXPECT_EQ(h.effectCount("auto_tips"), 0) << c.name;
    // Five seconds after the second tap the hint shows.
    h.step(3 * 60 + 10);
    EXPECT_EQ(h.effectCount("auto_tips"), 1) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Touches, BoardHintTimer,
                         ::testing::Values(HintCase{"deselect", 5, 5},   // a tap on the selected piece
                                           HintCase{"swap", 6, 5},       // a tap on a neighbour swaps
                                           HintCase{"reselect", 3, 3}),  // a tap elsewhere selects anew
                         [](const ::testing::TestParamInfo<HintCase>& info) { return std::string(info.param.name); });

}  // namespace
