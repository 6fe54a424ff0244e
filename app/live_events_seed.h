// The maker's servers as a returning player finds them while the live events run: the in-process
// back-end's database in the data folder holds a running energy ranking with other players' scores and
// two mails for every player (a gift and a note). Tests and `isle-make-save --live-events` write it.
#pragma once
#include <filesystem>
#include <string>

namespace isle::app {

constexpr const char* SEEDED_EVENT_ID = "energy_week_1";
constexpr const char* SEEDED_GIFT_MAIL = "mail_gift_1";
constexpr const char* SEEDED_NOTE_MAIL = "mail_note_1";
// The gift mail's rewards.
constexpr int SEEDED_GIFT_GEMS = 50;
constexpr int SEEDED_GIFT_COINS = 200;

// The content the back-end starts with, in its own format.
std::string LiveEventsSeed();
// False (with a log line) when the database cannot be opened or the seed is refused.
bool SeedLiveEvents(const std::filesystem::path& dataFolder, const std::string& seed = LiveEventsSeed());

}  // namespace isle::app
