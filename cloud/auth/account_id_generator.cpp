// The short account id: SHA-256 of the user id, its first 32 bits in base 36, six digits kept.
#include "cloud/auth/account_id_generator.h"

#include <cstring>
#include <exception>

#include "engine/log.h"
#include "frame/utils.h"

namespace isle::cloud {
namespace {
constexpr const char* CLS = "AccountIdGenerator";
}

std::string AccountIdGenerator::FromDigestValue(uint32_t value) {
    // The loop below makes no digit for zero, which would leave the id empty.
    if (value == 0) return "0";
    std::string digits;
    // Remainders come lowest digit first, so each goes in at the front: 37 gives 1, then 1 again,
    // for 1 x 36 + 1.
    for (uint32_t v = value; v; v /= 36) digits.insert(digits.begin(), BASE36_CHARS[v % 36]);
    // Values from 36^6 = 2176782336 up have seven digits; the cut drops the last, so up to 36
    // neighbouring values share an id.
    if (digits.size() > ACCOUNT_ID_LENGTH) digits.resize(ACCOUNT_ID_LENGTH);
    return digits;
}

std::string AccountIdGenerator::GenerateAccountId(const std::string& firebaseUid) {
    if (firebaseUid.empty()) {
        engine::Log::Error(CLS, "Firebase UID is null or empty");
        return {};
    }
    try {
        const std::string hex = frame::Utils::GenerateSHA256NonceFromRawNonce(firebaseUid);
        // Thrown to reach the handler below, which logs it and returns an empty id like the other
        // failures.
        if (hex.size() < 8) throw std::runtime_error("the digest is too short");
        // Eight hex digits are exactly 32 bits, so the cast loses nothing.
        const uint32_t value = static_cast<uint32_t>(std::stoul(hex.substr(0, 8), nullptr, 16));
        std::string id = FromDigestValue(value);
        engine::Log::Info(CLS, "account id " + id + " for user " + firebaseUid.substr(0, 8));
        return id;
    } catch (const std::exception& e) {
        engine::Log::Error(CLS, std::string("Error generating AccountID: ") + e.what());
        return {};
    }
}

bool AccountIdGenerator::IsValidAccountId(const std::string& accountId) {
    if (accountId.size() < 4 || accountId.size() > 8) return false;
    // strchr also finds the terminating zero of its string, so a zero character inside the id is
    // refused first.
    for (char c : accountId)
        if (c == '\0' || !std::strchr(BASE36_CHARS, c)) return false;
    return true;
}

std::string AccountIdGenerator::FormatAccountIdForDisplay(const std::string& accountId) {
    if (accountId.size() < 5) return accountId;
    // An odd length puts the longer part second: five characters split as 2-3, six as 3-3.
    const size_t half = accountId.size() / 2;
    return accountId.substr(0, half) + "-" + accountId.substr(half);
}

// Undoes the display form, so "abc-def" becomes "ABCDEF". Other characters stay in, for
// IsValidAccountId to judge.
std::string AccountIdGenerator::CleanAccountId(const std::string& input) {
    std::string out;
    out.reserve(input.size());
    for (char c : input) {
        if (c == '-' || c == ' ') continue;
        out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return out;
}

}  // namespace isle::cloud
