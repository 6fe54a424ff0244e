// The mail's MessagePack form.
#include "sdk/core/mail_box_item_formatter.h"

#include "sdk/core/msgpack_fields.h"

namespace isle::sdk {

// Writes and reads mails as positional arrays, with nil standing for no mail. The packing calls
// wrap Serialize in a buffer of their own, and the unpacking calls parse one whole value before
// Deserialize looks at it. The order of the pack calls and the indices in Deserialize are one
// contract and must change together.
void MailBoxItemFormatter::Serialize(msgpack::packer<msgpack::sbuffer>& pk, const std::optional<MailBoxItem>& item) {
    if (!item) {
        pk.pack_nil();
        return;
    }
    // The header promises FIELD_COUNT elements; with a different number of pack calls below, a
    // reader would take the wrong values as part of this mail.
    pk.pack_array(FIELD_COUNT);
    pk.pack(item->id);
    pk.pack(item->title);
    pk.pack(item->body);
    pk.pack_int32(static_cast<int32_t>(item->type));
    pk.pack(item->reward);
    pk.pack(item->link);
    pk.pack_int64(item->createdAt);
}

std::optional<MailBoxItem> MailBoxItemFormatter::Deserialize(const msgpack::object& o) {
    if (o.type == msgpack::type::NIL) return std::nullopt;
    if (o.type != msgpack::type::ARRAY) throw DecodeError("a mail is not a MessagePack array");
    MailBoxItem item;
    const auto& a = o.via.array;
    // ReadField has no overload for the enum, so the type goes through an int32_t. Starting from
    // the default keeps Normal when the array has three elements or fewer.
    int32_t type = static_cast<int32_t>(item.type);
    if (a.size > 0) mp::ReadField(a.ptr[0], item.id, "id");
    if (a.size > 1) mp::ReadField(a.ptr[1], item.title, "title");
    if (a.size > 2) mp::ReadField(a.ptr[2], item.body, "body");
    if (a.size > 3) mp::ReadField(a.ptr[3], type, "type");
    if (a.size > 4) mp::ReadField(a.ptr[4], item.reward, "reward");
    if (a.size > 5) mp::ReadField(a.ptr[5], item.link, "link");
    if (a.size > 6) mp::ReadField(a.ptr[6], item.createdAt, "createdAt");
    // Numbers outside 1 to 4 are kept as they came, so a switch on type has to expect unnamed
    // values.
    item.type = static_cast<MailContentType>(type);
    return item;
}

std::string MailBoxItemFormatter::Pack(const std::optional<MailBoxItem>& item) {
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> pk(buffer);
    Serialize(pk, item);
    return std::string(buffer.data(), buffer.size());
}

std::string MailBoxItemFormatter::PackArray(const std::optional<std::vector<MailBoxItem>>& items) {
    msgpack::sbuffer buffer;
    msgpack::packer<msgpack::sbuffer> pk(buffer);
    if (!items) {
        pk.pack_nil();
    } else {
        // An empty list becomes an array of zero elements and so stays distinct from nil.
        pk.pack_array(static_cast<uint32_t>(items->size()));
        for (const auto& item : *items) Serialize(pk, item);
    }
    return std::string(buffer.data(), buffer.size());
}

std::optional<MailBoxItem> MailBoxItemFormatter::Unpack(const std::string& bytes) {
    auto handle = mp::UnpackOne(bytes);
    return Deserialize(handle.get());
}

std::optional<std::vector<MailBoxItem>> MailBoxItemFormatter::UnpackArray(const std::string& bytes) {
    auto handle = mp::UnpackOne(bytes);
    const msgpack::object& o = handle.get();
    if (o.type == msgpack::type::NIL) return std::nullopt;
    if (o.type != msgpack::type::ARRAY) throw DecodeError("the mail list is not a MessagePack array");
    std::vector<MailBoxItem> items;
    // UnpackOne has already capped the count at the body's length in bytes, which bounds this
    // reservation.
    items.reserve(o.via.array.size);
    for (uint32_t i = 0; i < o.via.array.size; ++i) {
        // A nil element has no mail to keep; the list keeps its place as a default mail.
        items.push_back(Deserialize(o.via.array.ptr[i]).value_or(MailBoxItem{}));
    }
    return items;
}

}  // namespace isle::sdk
