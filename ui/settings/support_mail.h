// Mail to player support, carrying the device's identifiers so support can find the player. Every
// identifier is percent-encoded, so an id or model with "&", "?" or "#" cannot cut or extend the link.
#pragma once
#include <string>

namespace isle::ui {

struct SupportMail {
    static constexpr const char* NOT_LOGGED_IN = "Not_Logged_In_Device";

    // "Id :<device>\nFbid: <user>\nDevice: <model>\nVersion: <version>_<class>\n<closing>".
    static std::string DeviceReport(const std::string& closing);
    // mailto:<support>?subject=<subject, encoded>&body=<body, encoded>.
    static bool Open(const std::string& subject, const std::string& body);
    // The rating panels' contact mail: the identifiers ride in the subject.
    static bool OpenContact();
};

}  // namespace isle::ui
