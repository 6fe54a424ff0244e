// The short public account id that other players type to find someone: six base-36 characters made
// from the cloud user id alone, so every device of one player computes the same id without a server.
// Ids are not unique (32 bits of a digest cut to six digits); nothing here can tell two players apart.
#pragma once
#include <cstdint>
#include <string>

namespace isle::cloud {

class AccountIdGenerator {
public:
    static constexpr const char* BASE36_CHARS = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    static constexpr size_t ACCOUNT_ID_LENGTH = 6;

    // The id of `firebaseUid`; empty (logged) for an empty uid or when the digest fails.
    static std::string GenerateAccountId(const std::string& firebaseUid);
    // `value` in base 36, most significant digit first, cut to ACCOUNT_ID_LENGTH ("0" for 0).
    static std::string FromDigestValue(uint32_t value);
    // 4 to 8 characters, every one of BASE36_CHARS (upper case only).
    static bool IsValidAccountId(const std::string& accountId);
    // ABC123 reads ABC-123; ids shorter than 5 characters stay as they are.
    static std::string FormatAccountIdForDisplay(const std::string& accountId);
    // A typed or displayed id back in stored form: without "-" and spaces, a to z upper-cased.
    static std::string CleanAccountId(const std::string& input);
};

}  // namespace isle::cloud
