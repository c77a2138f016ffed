// The owner of a system handle releases each handle it owns exactly once,
// hands it on when moved, and never releases the value meaning "no handle".

#include "UniqueHandle.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

// Handles are small numbers here; -1 means none, as for descriptors.
std::vector<int> released;

void Release(int handle) {
    released.push_back(handle);
}

constexpr int NoHandle() {
    return -1;
}

using TOwner = os::TUnique<int, Release, NoHandle>;

class UniqueHandleTest : public testing::Test {
  protected:
    void SetUp() override { released.clear(); }
};

TEST_F(UniqueHandleTest, ReleasesItsHandleOnceWhenItEnds) {
    {
        const TOwner owner(7);
        EXPECT_TRUE(owner);
        EXPECT_EQ(owner.get(), 7);
    }
    EXPECT_EQ(released, std::vector<int>{7});
}

TEST_F(UniqueHandleTest, OwningNothingReleasesNothing) {
    {
        const TOwner none;
        EXPECT_FALSE(none);
        EXPECT_EQ(none.get(), -1);
        const TOwner invalid(-1);
        EXPECT_FALSE(invalid);
    }
    EXPECT_TRUE(released.empty());
}

TEST_F(UniqueHandleTest, MovingHandsTheHandleOnAndReleasesTheOneReplaced) {
    {
        TOwner first(3);
        TOwner second(std::move(first));
        EXPECT_FALSE(first); // NOLINT(bugprone-use-after-move): moved from on purpose
        EXPECT_EQ(second.get(), 3);

        TOwner third(5);
        third = std::move(second);
        EXPECT_EQ(released, std::vector<int>{5});
        EXPECT_EQ(third.get(), 3);
    }
    EXPECT_EQ(released, (std::vector<int>{5, 3}));
}

TEST_F(UniqueHandleTest, MovingIntoItselfKeepsTheHandle) {
    {
        TOwner owner(9);
        TOwner& same = owner;
        owner = std::move(same);
        EXPECT_TRUE(released.empty());
        EXPECT_EQ(owner.get(), 9);
    }
    EXPECT_EQ(released, std::vector<int>{9});
}

TEST_F(UniqueHandleTest, ResetReleasesTheOldHandleAndReleaseGivesItUp) {
    {
        TOwner owner(1);
        owner.reset(2);
        EXPECT_EQ(released, std::vector<int>{1});
        EXPECT_EQ(owner.release(), 2);
        EXPECT_FALSE(owner);
        owner.reset(4);
        owner.reset();
        EXPECT_EQ(released, (std::vector<int>{1, 4}));
    }
    EXPECT_EQ(released, (std::vector<int>{1, 4}));
}

} // namespace
