// Read first: the level tool's own random generator. It is a small
// xorshift-multiply generator so that the tables come out the same on every
// machine and compiler (the standard library's distributions do not promise that).
#pragma once
#include <cstdint>

namespace levelgen {

class Rng {
public:
    explicit Rng(std::uint64_t seed) : state_(seed ? seed : 0x9E3779B97F4A7C15ull) {}

    // Seed for one level: every level draws from its own stream, so hand edits
    // to the tool's rules for one level do not reshuffle all the others.
    static Rng forLevel(std::uint64_t base, int level) {
        std::uint64_t z = base + 0x9E3779B97F4A7C15ull * static_cast<std::uint64_t>(level);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return Rng(z ^ (z >> 31));
    }

    std::uint64_t next() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545F4914F6CDD1Dull;
    }

    // A whole number in [0, n).
    int below(int n) { return n <= 0 ? 0 : static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    // A whole number in [lo, hi].
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // True with the given chance (0..1).
    bool chance(double p) { return (next() >> 11) * (1.0 / 9007199254740992.0) < p; }

private:
    std::uint64_t state_;
};

}  // namespace levelgen
