// The constants that are build settings.
#include "frame/constants.h"

namespace isle::frame {

// The header only declares these six; the ISLE_ macros are expanded here alone, so each must be
// defined for this file and yield something convertible to const char*.
const char* const Constants::SpecialID::FRIEND_ID = ISLE_DEFAULT_FRIEND_ID;
const char* const Constants::SpecialID::FORMER_FRIEND_ID = ISLE_FORMER_FRIEND_ID;
const char* const Constants::Link::PRIVACY_POLICY = ISLE_PRIVACY_POLICY_URL;
const char* const Constants::Link::TERM_SERVICE = ISLE_TERMS_OF_SERVICE_URL;
const char* const Constants::Link::SUPPORT_EMAIL = ISLE_SUPPORT_EMAIL;
const char* const Constants::Link::STORE_PAGE = ISLE_STORE_URL;

}  // namespace isle::frame
