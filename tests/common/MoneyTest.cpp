/*
 * Money is a fixed-point amount kept as a signed 64-bit count of ten-thousandths: FromUnits(3) has
 * raw 30000, and ToFixed4 prints four decimals. Conversions from reals round ties to even. Sums,
 * negation, products and conversions that would leave the 64-bit range throw FtfError with one
 * shared message instead of wrapping.
 */
#include "common/Money.h"

#include <functional>
#include <iterator>
#include <limits>

#include <gtest/gtest.h>

#include "common/Error.h"

using namespace ftf;

TEST(Money, RealsRoundTiesToEven) {
    struct Case { long double in; std::int64_t raw; } cases[] = {
        {1.00005L, 10000},   {1.00015L, 10002}, {-1.00005L, -10000}, {-1.00015L, -10002},
        {0.00004L, 0},       {2.5L, 25000},     {123.45678L, 1234568},
    };
    for (const auto& c : cases) EXPECT_EQ(Money::FromReal(c.in).Raw(), c.raw) << (double)c.in;
}

TEST(Money, FixedFormatAndRange) {
    EXPECT_EQ(Money::FromRaw(-12345).ToFixed4(), "-1.2345");
    EXPECT_EQ(Money::FromRaw(INT64_MAX).ToFixed4(), "922337203685477.5807");
    EXPECT_EQ(Money::FromRaw(INT64_MIN).ToFixed4(), "-922337203685477.5808");
    // 1e16 units times 10000 is 1e20 raw, above INT64_MAX, which is about 9.22e18.
    EXPECT_THROW(Money::FromReal(1e16L), FtfError);
    EXPECT_TRUE(Money::InRange(922337203685477.0L));
}

TEST(Money, ArithmeticOutsideTheRangeIsTheMoneyRangeError) {
    const Money max = Money::FromRaw(INT64_MAX), min = Money::FromRaw(INT64_MIN), one = Money::FromRaw(1);
    // What stays inside the range is exact.
    EXPECT_EQ((max - one + one).Raw(), INT64_MAX);
    EXPECT_EQ((min + one - one).Raw(), INT64_MIN);
    EXPECT_EQ((-max).Raw(), -INT64_MAX);
    EXPECT_EQ((Money::FromUnits(3) * 2147483647).Raw(), 3LL * 2147483647 * 10000);
    EXPECT_EQ((Money::FromRaw(-7) * -3).Raw(), 21);
    Money sum = max - one;
    sum += one;
    EXPECT_EQ(sum, max);

    const std::function<Money()> outside[] = {
        [&] { return max + one; },
        [&] { return min - one; },
        [&] { return min + -one; },
        [&] { return -min; },
        [&] { return max * 2; },
        [&] { return min * -1; },
        [&] { return Money::FromUnits(5000000) * 2147483647; },  // a position's price × its quantity
        [&] { Money m = max; m += one; return m; },
        [&] { Money m = min; m -= one; return m; },
        [&] { return Money::FromRawReal(9223372036854775808.0L); },
        [&] { return Money::FromRawReal(std::numeric_limits<long double>::quiet_NaN()); },
        [&] { return Money::FromUnits(INT64_MAX / 1000); },
    };
    for (std::size_t i = 0; i < std::size(outside); ++i) {
        try {
            outside[i]();
            ADD_FAILURE() << "case " << i << " gave a value";
        } catch (const FtfError& e) {
            EXPECT_STREQ(e.what(), "Сумма вне допустимого диапазона денежных значений") << i;
        }
    }
    // -2^63 raw is exactly INT64_MIN and is accepted, whereas +2^63 above is one past INT64_MAX
    // and throws.
    EXPECT_EQ(Money::FromRawReal(-9223372036854775808.0L), min);
    // FromRawReal takes the raw count directly, so 2.5 raw rounds to 2, not 3.
    EXPECT_EQ(Money::FromRawReal(2.5L).Raw(), 2);  // ties to even
}
