// Board set-up: the opening layout, its checks and the layout geometry.
#include <gtest/gtest.h>

#include "support/BoardHarness.h"

namespace {

BoardSpec plainBoard() {
    BoardSpec spec;
    spec.rows = {
        "* * * * * * * *", "* * * * * * * *", "* * * * * * * *", "* * * * * * * *",
        "* * * * * * * *", "* * * * * * * *", "* * * * * * * *", "* * * * * * * *",
    };
    return spec;
}

}  // namespace

TEST(BoardSetup, OpeningHasNoLine) {
    BoardHarness h;
    h.build(plainBoard());
    EXPECT_TRUE(h.isStill()) << h.text();
}

