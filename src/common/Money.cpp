#include "common/Money.h"

#include <cmath>
#include <cstdio>

#include "common/Error.h"

namespace ftf {

long double RoundTiesEven(long double value) {
    long double fl = std::floor(value);
    long double diff = value - fl;
    if (diff > 0.5L) return fl + 1;
    if (diff < 0.5L) return fl;
    return std::fmod(fl, 2.0L) == 0 ? fl : fl + 1;
}

void ThrowMoneyRange() { throw FtfError(kMsgMoneyRange); }

namespace {
// A real count rounded to a whole one, or nothing when it is no 64-bit count.
bool RoundedCount(long double raw, std::int64_t& out) {
    if (!std::isfinite(raw)) return false;
    const long double r = RoundTiesEven(raw);
    // -2^63 and 2^63 are exact in long double; the test is false for anything else too large.
    if (!(r >= -9223372036854775808.0L && r < 9223372036854775808.0L)) return false;
    out = static_cast<std::int64_t>(r);
    return true;
}
}  // namespace

bool Money::InRange(long double value) {
    std::int64_t unused = 0;
    return RoundedCount(value * kScale, unused);
}

Money Money::FromReal(long double value) { return FromRawReal(value * kScale); }

Money Money::FromRawReal(long double raw) {
    std::int64_t r = 0;
    if (!RoundedCount(raw, r)) ThrowMoneyRange();
    return FromRaw(r);
}

std::string Money::ToFixed4() const {
    std::uint64_t mag = raw_ < 0 ? 0 - static_cast<std::uint64_t>(raw_) : static_cast<std::uint64_t>(raw_);
    char buf[40];
    std::snprintf(buf, sizeof buf, "%s%llu.%04llu", raw_ < 0 ? "-" : "",
                  static_cast<unsigned long long>(mag / kScale),
                  static_cast<unsigned long long>(mag % kScale));
    return buf;
}

}  // namespace ftf
