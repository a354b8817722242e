#include "platform/random.h"

#include <QByteArray>

#include <chrono>
#include <random>

namespace korvane {

namespace {

std::uint64_t splitmix64(std::uint64_t& x) {
    std::uint64_t z = (x += 0x9E3779B97F4A7C15ULL);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

}  // namespace

Random::Random() { randomize(); }

std::uint64_t Random::hash_text(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::uint64_t h = 0xCBF29CE484222325ULL;
    for (char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 0x100000001B3ULL;
    }
    return h;
}

void Random::seed(std::uint64_t value) {
    std::uint64_t x = value;
    for (auto& word : s_) word = splitmix64(x);
}

void Random::randomize() {
    std::random_device device;
    const auto now = static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    seed(now ^ (static_cast<std::uint64_t>(device()) << 32) ^ device());
}

std::uint64_t Random::next_u64() {
    const std::uint64_t result = rotl(s_[1] * 5, 7) * 9;
    const std::uint64_t t = s_[1] << 17;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = rotl(s_[3], 45);
    return result;
}

double Random::real() {
    // The top 53 bits make every representable multiple of 2^-53 equally likely.
    return static_cast<double>(next_u64() >> 11) * 0x1.0p-53;
}

long long Random::integer(long long lo, long long hi) {
    if (hi <= lo) return lo;
    const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo) + 1;
    if (span == 0) return static_cast<long long>(next_u64());  // the whole 64-bit range
    // 2^64 mod span draws would make the low values likelier; those draws are redrawn.
    const std::uint64_t reject_below = (0 - span) % span;
    std::uint64_t draw;
    do { draw = next_u64(); } while (draw < reject_below);
    // Unsigned on purpose: the sum wraps modulo 2^64 into the range, whose ends may be far apart.
    return static_cast<long long>(static_cast<std::uint64_t>(lo) + draw % span);  // NOLINT(bugprone-misplaced-widening-cast)
}

}  // namespace korvane
