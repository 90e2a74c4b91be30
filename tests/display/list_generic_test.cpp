// The generic list: numbering from 1, reuse of removed numbers, stable zeroed elements, lookups.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <map>
#include <random>
#include <thread>
#include <vector>

#include "display/generic_list.h"

namespace {

// Checks a list that hands out element numbers starting at 1 and finds elements by number. Adding
// returns the number, lookup turns it into a pointer or null, and removal returns -1 on success
// and 0 for a number not in use. Removed numbers wait on a stack and are used up before the count
// grows. Fixed sequences pin down these rules, a random run compares them with a simple model, and
// a threaded run checks that no number has two holders at once.
struct Record {
    int64_t a;
    int32_t b;
    // The fields fill 8 + 4 + 20 = 32 bytes, so text[19] is the element's last byte and shows
    // whether zeroing reaches the end.
    char text[20];
};

class GenericList : public ::testing::Test {
  protected:
    void TearDown() override { list_free(list); }
    // Google Test builds a new fixture for each test, so every test starts with its own empty
    // list.
    generic_list* list = list_new(sizeof(Record), false);
    Record* get(int32_t n) { return list_element<Record>(list, n); }
};

TEST_F(GenericList, NumbersFromOneAndReusesTheMostRecentlyRemovedFirst) {
    for (int32_t want = 1; want <= 5; ++want) EXPECT_EQ(list_add(list), want);
    EXPECT_EQ(list_remove(list, 2), -1);
    // The free numbers are now 2 with 4 on top, hence the order 4, 2 and then 6.
    EXPECT_EQ(list_remove(list, 4), -1);
    EXPECT_EQ(list_add(list), 4) << "last removed comes back first";
    EXPECT_EQ(list_add(list), 2);
    EXPECT_EQ(list_add(list), 6) << "then count + 1";
    EXPECT_EQ(list_count(list), 6);
}

TEST_F(GenericList, LookupsOutsideTheNumbersInUseGiveNone) {
    list_add(list);
    list_add(list);
    // This leaves a hole at 1 while the count stays 2, so 3 is the first number past the count.
    list_remove(list, 1);
    struct Case {
        const char* name;
        int32_t number;
    };
    const Case cases[] = {{"zero", 0}, {"negative", -1}, {"past count", 3}, {"far past count", 1 << 30},
                          {"removed", 1}, {"most negative", INT32_MIN}};
    for (const Case& c : cases) EXPECT_EQ(list_get(list, c.number), nullptr) << c.name;
    EXPECT_NE(list_get(list, 2), nullptr);
}

TEST_F(GenericList, RemovingANumberNotInUseReturnsZeroAndIsNotReusedTwice) {
    list_add(list);
    EXPECT_EQ(list_remove(list, 1), -1);
    EXPECT_EQ(list_remove(list, 1), 0) << "second removal";
    EXPECT_EQ(list_remove(list, 7), 0);
    EXPECT_EQ(list_remove(list, 0), 0);
    EXPECT_EQ(list_add(list), 1);
    EXPECT_EQ(list_add(list), 2) << "the double removal must not hand out 1 again";
}

TEST_F(GenericList, ElementsStayPutAsTheListGrowsAndComeBackZeroed) {
    std::vector<Record*> addresses;
    for (int32_t n = 1; n <= 1000; ++n) {
        ASSERT_EQ(list_add(list), n);
        Record* r = get(n);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(r) % 8, 0u) << "element " << n << " aligned";
        r->a = n;
        // Fills the element with non-zero bytes, so that the zero checks after reuse prove it was
        // cleared.
        std::memset(r->text, 'x', sizeof r->text);
        addresses.push_back(r);
    }
    for (int32_t n = 1; n <= 1000; ++n) {
        ASSERT_EQ(get(n), addresses[n - 1]) << "element " << n << " moved";
        ASSERT_EQ(get(n)->a, n) << "element " << n << " overwritten";
    }
    list_remove(list, 500);
    ASSERT_EQ(list_add(list), 500);
    // A reused number gets its old address back, so the storage belongs to the number.
    EXPECT_EQ(get(500), addresses[499]);
    EXPECT_EQ(get(500)->a, 0);
    EXPECT_EQ(get(500)->text[19], 0);
}

TEST(GenericListMaking, RejectsSizesThatAreNotPositive) {
    EXPECT_EQ(list_new(0, false), nullptr);
    EXPECT_EQ(list_new(-8, true), nullptr);
    // 0 can signal failure because valid numbers start at 1.
    EXPECT_EQ(list_add(nullptr), 0);
    EXPECT_EQ(list_get(nullptr, 1), nullptr);
    EXPECT_EQ(list_remove(nullptr, 1), 0);
}

TEST_F(GenericList, RandomOperationsMatchASimpleModel) {
    // The seed differs on each run, so every failure message prints it for repeating the run.
    const unsigned seed = std::random_device{}();
    std::mt19937 random(seed);
    std::map<int32_t, int64_t> live;  // number -> value written into the element
    std::vector<int32_t> free_stack;
    int32_t count = 0;
    for (int step = 0; step < 5000; ++step) {
        // The range 0 to count + 2 includes zero and two numbers past the end, so removals also
        // hit numbers not in use.
        const int32_t pick = static_cast<int32_t>(random() % (count + 3));
        // Two steps in three add, so the list grows while holes keep appearing.
        if (random() % 3 != 0) {
            const int32_t want = free_stack.empty() ? count + 1 : free_stack.back();
            if (free_stack.empty()) {
                ++count;
            } else {
                free_stack.pop_back();
            }
            ASSERT_EQ(list_add(list), want) << "seed " << seed << " step " << step;
            ASSERT_EQ(get(want)->a, 0) << "seed " << seed << " step " << step;
            get(want)->a = live[want] = random();
        } else {
            const bool in_use = live.count(pick) != 0;
            ASSERT_EQ(list_remove(list, pick), in_use ? -1 : 0) << "seed " << seed << " step " << step;
            if (in_use) {
                live.erase(pick);
                free_stack.push_back(pick);
            }
        }
        // Checks every number after each step, with one beyond either end, so a stray change to
        // another element shows up at once.
        for (int32_t n = 0; n <= count + 1; ++n) {
            const auto it = live.find(n);
            Record* r = get(n);
            ASSERT_EQ(r != nullptr, it != live.end()) << "seed " << seed << " step " << step << " n " << n;
            if (r) {
                ASSERT_EQ(r->a, it->second) << "seed " << seed << " step " << step << " n " << n;
            }
        }
    }
}

TEST(GenericListLocked, ConcurrentAddsAndRemovesHandOutEachNumberOnce) {
    generic_list* list = list_new(sizeof(int64_t), true);
    constexpr int kThreads = 4, kRounds = 2000;
    std::atomic<int> clashes{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // t is captured by value because the loop changes it while the threads run.
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                const int32_t n = list_add(list);
                auto* value = list_element<int64_t>(list, n);
                if (!value || *value != 0) ++clashes;
                // t + 1 is never 0, so even the first thread's mark differs from a fresh element.
                if (value) *value = t + 1;
                // Gives other threads a chance to overwrite the mark if they were handed the same
                // number.
                std::this_thread::yield();
                if (!value || *value != t + 1) ++clashes;
                // Even rounds remove their element, so each thread leaves 1000 of its 2000 and
                // 4000 remain in all.
                if (i % 2 == 0 && list_remove(list, n) != -1) ++clashes;
            }
        });
    }
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(clashes.load(), 0);
    int32_t in_use = 0;
    // The count includes removed numbers, so the elements in use have to be counted by lookup.
    for (int32_t n = 1; n <= list_count(list); ++n) in_use += list_get(list, n) != nullptr;
    EXPECT_EQ(in_use, kThreads * kRounds / 2);
    list_free(list);
}

}  // namespace
