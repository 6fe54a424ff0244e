// Seedable random source of a runtime, and the cryptographic byte source.
#pragma once
#include <cstdint>
#include <random>
#include <vector>

namespace isle::engine {

class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void Seed(uint64_t seed) { gen_.seed(seed); }
    // [minInclusive, maxExclusive); returns min when the range is empty.
    int Range(int minInclusive, int maxExclusive);
    // [min, max] inclusive, like the engines we imitate.
    float Range(float min, float max);
    float value();  // [0, 1]
    uint64_t Next() { return gen_(); }
    std::mt19937_64& generator() { return gen_; }

private:
    std::mt19937_64 gen_;
};

struct CryptoRandom {
    static std::vector<uint8_t> Bytes(size_t n);
    static bool Fill(uint8_t* out, size_t n);
};

}  // namespace isle::engine
