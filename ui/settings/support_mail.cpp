/*
 * Builds the mails to support and opens them as mailto links. DeviceReport gives plain text with
 * real line breaks, meant for the body of Open, which leaves the building of the link to
 * LinkOpener; OpenContact writes its whole link itself. Both texts name the player through
 * CloudUserId, so a missing login shows in either as the same placeholder.
 */
#include "ui/settings/support_mail.h"

#include "engine/link_opener.h"
#include "frame/constants.h"
#include "frame/ui_behaviours/version_text.h"
#include "ui/settings/settings_services.h"

namespace isle::ui {

namespace {
std::string ClassLevel() { return std::to_string(frame::VersionText::ClassLevel()); }
}  // namespace

std::string SettingsServices::CloudUserId() const {
    std::string id = UserId ? UserId() : std::string();
    // An unset getter and one that returns an empty id end alike, so callers never get an empty
    // string.
    return id.empty() ? SupportMail::NOT_LOGGED_IN : id;
}

std::optional<engine::Sprite> SettingsServices::SocialPhoto() const {
    if (auto photo = FacebookProfilePicture ? FacebookProfilePicture() : std::nullopt) return photo;
    return GoogleProfilePicture ? GoogleProfilePicture() : std::nullopt;
}

std::string SupportMail::DeviceReport(const std::string& closing) {
    const auto& device = engine::Runtime::Current().device();
    return "Id :" + device.deviceUniqueIdentifier + "\nFbid: " + SettingsServices::Get().CloudUserId() +
           "\nDevice: " + device.deviceModel + "\nVersion: " + device.appVersion + "_" + ClassLevel() + "\n" + closing;
}

bool SupportMail::Open(const std::string& subject, const std::string& body) {
    return engine::LinkOpener::Get().OpenMail(frame::Constants::Link::SUPPORT_EMAIL, subject, body);
}

bool SupportMail::OpenContact() {
    using engine::LinkOpener;
    const auto& device = engine::Runtime::Current().device();
    // The fixed words already hold %20, so only the identifiers are encoded: "id 1&2" becomes
    // id%201%262. Encoding the finished subject would turn each %20 into %2520.
    const std::string subject = "Lumbrook%20Feedback_" + LinkOpener::EncodeComponent(device.deviceUniqueIdentifier) +
                                "_fbid_" + LinkOpener::EncodeComponent(SettingsServices::Get().CloudUserId()) + "_" +
                                LinkOpener::EncodeComponent(device.deviceModel) + "_" +
                                LinkOpener::EncodeComponent(device.appVersion) + "_t" + ClassLevel();
    return LinkOpener::Get().OpenURL(std::string("mailto:") + frame::Constants::Link::SUPPORT_EMAIL +
                                     "?subject=" + subject + "&body=Your%20feedback%20here:");
}

}  // namespace isle::ui
