// The MessagePack form of a mail: nil, or an array of id, title, body, type, reward, link and createdAt.
// Reading takes arrays of any length (missing elements keep the defaults, extra ones are skipped); the
// other fields never travel in this form.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <msgpack.hpp>

#include "sdk/core/mail_box_item.h"

namespace isle::sdk {

struct MailBoxItemFormatter {
    static constexpr uint32_t FIELD_COUNT = 7;
    static void Serialize(msgpack::packer<msgpack::sbuffer>& pk, const std::optional<MailBoxItem>& item);
    // Throws DecodeError for an element of the wrong type or a value that is neither nil nor an array.
    static std::optional<MailBoxItem> Deserialize(const msgpack::object& o);

    // Whole bodies: one mail, or an array of mails (nil for none).
    static std::string Pack(const std::optional<MailBoxItem>& item);
    static std::string PackArray(const std::optional<std::vector<MailBoxItem>>& items);
    static std::optional<MailBoxItem> Unpack(const std::string& bytes);
    static std::optional<std::vector<MailBoxItem>> UnpackArray(const std::string& bytes);
};

}  // namespace isle::sdk
