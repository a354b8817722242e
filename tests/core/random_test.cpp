#include "platform/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

using korvane::Random;

// The draws of a seeded generator are part of the game's contract: the run of the day must be the
// same for every player. Any change to the hash, the seeding or the arithmetic shows here.
TEST(Random, PinnedDrawsOfOneSeed) {
    EXPECT_EQ(Random::hash_text(QString()), 0xCBF29CE484222325ULL);
    EXPECT_EQ(Random::hash_text(QStringLiteral("a")), 0xAF63DC4C8601EC8CULL);
    EXPECT_EQ(Random::hash_text(QStringLiteral("é")), Random::hash_text(QString::fromUtf8("\xC3\xA9")));

    Random rng;
    rng.seed_text(QStringLiteral("ostravel-jour-20000"));
    std::vector<long long> ints;
    for (int i = 0; i < 8; ++i) ints.push_back(rng.integer(0, 99));
    EXPECT_EQ(ints, (std::vector<long long> {27, 92, 1, 5, 38, 6, 20, 4}));
    EXPECT_DOUBLE_EQ(rng.real(), 0.7338977014635325);
}

TEST(Random, SameSeedSameSequenceOtherSeedOtherSequence) {
    Random a, b, c;
    a.seed_text(QStringLiteral("graine"));
    b.seed_text(QStringLiteral("graine"));
    c.seed_text(QStringLiteral("graine2"));
    int differ = 0;
    for (int i = 0; i < 100; ++i) {
        const auto x = a.next_u64();
        EXPECT_EQ(x, b.next_u64());
        differ += x != c.next_u64();
    }
    EXPECT_GT(differ, 95);
}

TEST(Random, IntegerStaysInTheClosedRangeAndHitsBothEnds) {
    Random rng;
    rng.seed(7);
    struct Case {
        long long lo, hi;
    };
    for (const Case& c : {Case {0, 0}, Case {1, 3}, Case {-5, 5}, Case {0, 1}, Case {10, 9}}) {
        bool saw_lo = false, saw_hi = false;
        for (int i = 0; i < 2000; ++i) {
            const long long v = rng.integer(c.lo, c.hi);
            if (c.hi < c.lo) {
                EXPECT_EQ(v, c.lo);
                continue;
            }
            ASSERT_GE(v, c.lo);
            ASSERT_LE(v, c.hi);
            saw_lo |= v == c.lo;
            saw_hi |= v == c.hi;
        }
        if (c.hi >= c.lo) { EXPECT_TRUE(saw_lo && saw_hi) << c.lo << ".." << c.hi; }
    }
}

TEST(Random, DrawsAreUniform) {
    // Chi-square over 6 faces, 60,000 draws: 5 degrees of freedom, 20.5 is the 0.1 % critical value.
    Random rng;
    rng.seed(12345);
    std::vector<int> faces(6, 0);
    for (int i = 0; i < 60000; ++i) ++faces[static_cast<std::size_t>(rng.integer(1, 6) - 1)];
    double chi2 = 0;
    for (int f : faces) chi2 += (f - 10000.0) * (f - 10000.0) / 10000.0;
    EXPECT_LT(chi2, 20.5);

    double sum = 0;
    for (int i = 0; i < 100000; ++i) {
        const double x = rng.real();
        ASSERT_GE(x, 0.0);
        ASSERT_LT(x, 1.0);
        sum += x;
    }
    EXPECT_NEAR(sum / 100000, 0.5, 0.01);
}

TEST(Random, ShuffleIsAPermutationAndEveryOrderOccurs) {
    Random rng;
    rng.seed(99);
    std::vector<int> counts(6, 0);  // the 3! orders of {0,1,2}
    for (int i = 0; i < 6000; ++i) {
        std::vector<int> v {0, 1, 2};
        rng.shuffle(v);
        std::vector<int> sorted = v;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, (std::vector<int> {0, 1, 2}));
        int rank = 0;
        std::vector<int> perm {0, 1, 2};
        while (perm != v) {
            std::next_permutation(perm.begin(), perm.end());
            ++rank;
        }
        ++counts[static_cast<std::size_t>(rank)];
    }
    for (int c : counts) EXPECT_NEAR(c, 1000, 150);
    std::vector<int> empty;
    rng.shuffle(empty);
    EXPECT_TRUE(empty.empty());
}
