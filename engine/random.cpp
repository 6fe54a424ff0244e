// Random sources.
#include "engine/random.h"

#include <openssl/rand.h>

namespace isle::engine {

// Draws numbers from the runtime's seeded generator, so equal seeds and call orders repeat, and
// takes cryptographic bytes from OpenSSL, which no seed here affects.
int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
    return d(gen_);
}

float Random::Range(float min, float max) {
    if (max <= min) return min;
    std::uniform_real_distribution<float> d(min, max);
    return d(gen_);
}

float Random::value() { return Range(0.0f, 1.0f); }

bool CryptoRandom::Fill(uint8_t* out, size_t n) { return RAND_bytes(out, static_cast<int>(n)) == 1; }

std::vector<uint8_t> CryptoRandom::Bytes(size_t n) {
    std::vector<uint8_t> out(n);
    // For a nonzero n, an empty result means the fill failed.
    if (n && !Fill(out.data(), n)) out.clear();
    return out;
}

}  // namespace isle::engine
