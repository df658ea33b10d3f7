// The queue between the composers and the encoder. Waiting sides run on threads of their own; a side that
// must stay blocked is given a moment to run ahead wrongly, so a fault shows as a wrong result, and a
// slow machine can only miss a fault, never fail a correct queue. Calls that must not block are waited
// for at most ten seconds, so a fault ends the test instead of hanging it.
#include "production/OrderedFrameQueue.h"
#include "tests/support/CaseNames.h"

#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <string>

namespace lumiset::test {
namespace {

using namespace std::chrono_literals;
using Queue = OrderedFrameQueue<std::string>;

constexpr auto kMoment = 100ms;
constexpr auto kPatience = 10s;

// Cancels the queue when the test ends, early or not, so that no side is left waiting for ever (a
// future's end waits for its thread).
struct CancelAtEnd {
    Queue& queue;
    ~CancelAtEnd() { queue.cancel(); }
};

template <typename T> bool IsWaiting(std::future<T>& result) {
    return result.wait_for(kMoment) == std::future_status::timeout;
}

template <typename T> bool Finishes(std::future<T>& result) {
    return result.wait_for(kPatience) == std::future_status::ready;
}

TEST(OrderedFrameQueue, AFramePutLateStillComesOutFirst) {
    Queue queue(4);
    auto taken = std::async(std::launch::async, [&] { return queue.take(); });
    const CancelAtEnd release{queue};
    ASSERT_TRUE(queue.put(2, "two"));
    ASSERT_TRUE(queue.put(1, "one"));
    EXPECT_TRUE(IsWaiting(taken)) << "taken before frame 0 came";
    ASSERT_TRUE(queue.put(0, "zero"));
    ASSERT_TRUE(Finishes(taken));
    EXPECT_EQ(taken.get(), "zero");
    EXPECT_EQ(queue.take(), "one");
    EXPECT_EQ(queue.take(), "two");
}

class Capacity : public ::testing::TestWithParam<int> {};

// Frames up to `capacity` ahead of the one to be taken next are held at once; the next one waits for a
// take, and goes in once there is room.
TEST_P(Capacity, IsExactAndAPutBeyondItWaitsForATake) {
    const int capacity = GetParam();
    Queue queue(capacity);
    auto filled = std::async(std::launch::async, [&] {
        for (int n = 0; n < capacity; ++n)
            if (!queue.put(n, std::to_string(n)))
                return false;
        return true;
    });
    const CancelAtEnd releaseFill{queue};
    ASSERT_TRUE(Finishes(filled)) << "the queue held fewer than " << capacity << " frames";
    EXPECT_TRUE(filled.get());

    auto beyond = std::async(std::launch::async, [&] { return queue.put(capacity, "beyond"); });
    const CancelAtEnd releaseBeyond{queue};
    EXPECT_TRUE(IsWaiting(beyond)) << "the queue held " << capacity + 1 << " frames";
    EXPECT_EQ(queue.take(), "0");
    ASSERT_TRUE(Finishes(beyond));
    EXPECT_TRUE(beyond.get());
    for (int n = 1; n < capacity; ++n)
        EXPECT_EQ(queue.take(), std::to_string(n));
    EXPECT_EQ(queue.take(), "beyond");
}

INSTANTIATE_TEST_SUITE_P(Sizes, Capacity, ::testing::Values(1, 2, 26), Numbered("room_for"));

// A stop or a failure cancels the queue: a composer waiting for room and the encoder waiting for a frame
// are both released, and nothing more goes in or comes out.
TEST(OrderedFrameQueue, CancelReleasesABlockedPutAndABlockedTake) {
    Queue full(1);
    ASSERT_TRUE(full.put(0, "zero"));
    auto put = std::async(std::launch::async, [&] { return full.put(1, "one"); });
    const CancelAtEnd releasePut{full};
    Queue empty(2);
    auto take = std::async(std::launch::async, [&] { return empty.take(); });
    const CancelAtEnd releaseTake{empty};
    EXPECT_TRUE(IsWaiting(put));
    EXPECT_TRUE(IsWaiting(take));

    full.cancel();
    empty.cancel();
    ASSERT_TRUE(Finishes(put));
    ASSERT_TRUE(Finishes(take));
    EXPECT_FALSE(put.get());
    EXPECT_EQ(take.get(), std::nullopt);
    EXPECT_EQ(full.take(), std::nullopt) << "a held frame came out after the cancel";
    EXPECT_FALSE(empty.put(0, "late"));
}

} // namespace
} // namespace lumiset::test
