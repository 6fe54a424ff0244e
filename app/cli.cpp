// The command-line parser of cli.h and the executables' option tables.
#include "app/cli.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <system_error>
#include <utility>

namespace isle::app {
namespace {

// Turns a command line into checked arguments in two stages. ParseCli compares each word with the
// program's option table and checks its form; CheckIsleArgs then holds the isle program's values
// to their ranges. Both return an exit status to stop with, or nullopt to go on. Values stay text
// in CliArgs, and its getters read them again with the same strict readers, which accept a number
// only if it fills the whole word. A reader may write to its output even when it returns false.
bool ReadInteger(const std::string& text, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtol(text.c_str(), &end, 10);
    return errno == 0 && *end == '\0';
}

bool ReadNumber(const std::string& text, double& out) {
    // Empty text needs its own test: strtod would stop at the terminator at once and pass for a 0.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtod sets errno when a value is out of range but never clears it, so an old error would
    // refuse a good number.
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return errno == 0 && *end == '\0' && out == out;  // NaN is no number of seconds or frames
}

// "-1" is a value; "-x" and "--x" are options.
bool LooksLikeOption(const std::string& word) {
    double ignored;
    // "-0.5" reads as a number and so can be a value, while "-5x" does not and is taken for an
    // option. A lone "-" is an ordinary word.
    return word.size() > 1 && word[0] == '-' && !ReadNumber(word, ignored);
}

// Matches whole names only: a shortened name or "--frames=5" is not found. The pointer leads into
// the program's table and is good only as long as that lives.
const CliOption* Find(const CliProgram& program, const std::string& name) {
    for (const auto& option : program.options)
        if (option.name == name) return &option;
    return nullptr;
}

}  // namespace

// Writes to stderr, so stdout carries only the help that was asked for. The 2 is the exit status,
// apart from the 0 that help returns.
int CliRefuse(const CliProgram& program, const std::string& why) {
    std::fprintf(stderr, "%s: %s\n%s: '%s --help' lists the options\n", program.name.c_str(), why.c_str(),
                 program.name.c_str(), program.name.c_str());
    return 2;
}

std::string CliArgs::Text(const std::string& name, std::string fallback) const {
    auto it = values.find(name);
    return it == values.end() ? fallback : it->second;
}

long CliArgs::Integer(const std::string& name, long fallback) const {
    long v = fallback;
    auto it = values.find(name);
    // The choice rests on the reader's result and not on v, because a failed read can change v:
    // "12x" leaves 12 in it. The fallback is returned both for a missing option and for a
    // malformed value.
    return it != values.end() && ReadInteger(it->second, v) ? v : fallback;
}

double CliArgs::Number(const std::string& name, double fallback) const {
    double v = fallback;
    auto it = values.find(name);
    return it != values.end() && ReadNumber(it->second, v) ? v : fallback;
}

std::string CliUsage(const CliProgram& program) {
    std::vector<std::pair<std::string, std::string>> rows;
    for (const auto& o : program.options) rows.emplace_back(o.name + (o.value.empty() ? "" : " " + o.value), o.help);
    // Added here because --help stands in no table; ParseCli answers it before looking one up.
    rows.emplace_back("--help", "this text");
    size_t width = 0;
    for (const auto& row : rows) width = std::max(width, row.first.size());
    std::string text = "usage: " + program.name + " [options]" + (program.operands.empty() ? "" : " " + program.operands) +
                       "\n" + program.summary + "\noptions:\n";
    // Pads each left column to the widest one plus two spaces. In isle-make-save the widest is
    // "--names-former-friend" with 21 characters, so "--level N" with 9 gets 14 spaces.
    for (const auto& [left, help] : rows) text += "  " + left + std::string(width - left.size() + 2, ' ') + help + "\n";
    return text;
}

// Fills out while it reads, so after a refusal out holds the words before the bad one; use it only
// when nullopt comes back. Words are taken from left to right and the first problem ends the
// parse.
std::optional<int> ParseCli(const CliProgram& program, int argc, const char* const* argv, CliArgs& out) {
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // Help wins only over what follows it: a bad word before it is refused first, and "--data
        // --help" is refused because --data lacks its value.
        if (word == "--help" || word == "-h") {
            std::fputs(CliUsage(program).c_str(), stdout);
            return 0;
        }
        if (!LooksLikeOption(word)) {
            out.operands.push_back(word);
            continue;
        }
        const CliOption* option = Find(program, word);
        // Names an option that exists in another build, so that the user is told which build has
        // it instead of reading that it is unknown.
        if (!option && std::find(program.elsewhere.begin(), program.elsewhere.end(), word) != program.elsewhere.end())
            return CliRefuse(program, word + " is an option of the developer build (" + program.elsewhereBuild + ")");
        if (!option) return CliRefuse(program, "unknown option '" + word + "'");
        if (option->kind == CliOption::FLAG) {
            out.flags.insert(word);
            continue;
        }
        // An option is never swallowed as a value: "--data --verbose" is refused instead of naming
        // a folder "--verbose". "--frames -5" passes here, since -5 is a number, and is refused
        // later by its range.
        if (i + 1 >= argc || LooksLikeOption(argv[i + 1]))
            return CliRefuse(program, word + " needs a value (" + option->value + ")");
        // Moves past the value too, or the loop would take it for an operand.
        const std::string value = argv[++i];
        long integer;
        double number;
        // The number read here is dropped; only the form is checked, and the text is what gets
        // stored.
        if (option->kind == CliOption::INTEGER && !ReadInteger(value, integer))
            return CliRefuse(program, word + " takes a whole number, not '" + value + "'");
        if (option->kind == CliOption::NUMBER && !ReadNumber(value, number))
            return CliRefuse(program, word + " takes a number, not '" + value + "'");
        // An option given twice keeps its last value.
        out.values[word] = value;
    }
    // Operands are counted after the loop, so a bad option is reported first. Having more than
    // maxOperands makes the index valid, and it picks the first surplus word.
    if (out.operands.size() > program.maxOperands)
        return CliRefuse(program, "unexpected argument '" + out.operands[program.maxOperands] + "'");
    if (out.operands.size() < program.minOperands) return CliRefuse(program, "needs " + program.operands);
    return std::nullopt;
}

// Runs after ParseCli, which has already proved the numbers well formed, so the fallbacks of 0 are
// not reached for a given option. The scene names come in through a callback, which keeps the
// parser free of the game.
std::optional<int> CheckIsleArgs(const CliArgs& args, const std::function<bool(const std::string&)>& isScene) {
    const CliProgram program = IsleProgram();
    if (args.Has("--frames") && args.Integer("--frames", 0) < 0)
        return CliRefuse(program, "--frames takes 0 or more, not '" + args.Text("--frames") + "'");
    if (args.Has("--seconds") && args.Number("--seconds", 0) < 0)
        return CliRefuse(program, "--seconds takes 0 or more, not '" + args.Text("--seconds") + "'");
    // Zero is refused here, unlike for --frames and --seconds, because a frame lasts 1/F seconds.
    if (args.Has("--fps") && !(args.Number("--fps", 0) > 0))
        return CliRefuse(program, "--fps takes a number above 0, not '" + args.Text("--fps") + "'");
    if (args.Has("--portrait") && !args.Has("--window")) return CliRefuse(program, "--portrait needs --window");
    if (args.Has("--until-scene") && !isScene(args.Text("--until-scene")))
        return CliRefuse(program, "--until-scene: the game has no scene '" + args.Text("--until-scene") + "'");
    return std::nullopt;
}

// Returns the reason as text, or an empty string when the folder can be written to. It makes
// missing parent folders, and it uses the error_code calls so that a failure becomes a message and
// not an exception.
std::string UnwritableFolder(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return "cannot make the folder " + folder.string() + ": " + ec.message();
    if (!fs::is_directory(folder, ec)) return folder.string() + " is not a folder";
    // Writes a real file, since only a write shows whether the system lets this process do so.
    const fs::path probe = folder / ".isle-write-check";
    bool written = false;
    {
        std::ofstream out(probe, std::ios::binary | std::ios::trunc);
        // The flush pushes the byte out of the stream's buffer; without it a refused write could
        // go unseen until the file closes.
        written = out && (out << "x") && out.flush();
    }
    // The inner block has closed the file by now, which matters on systems that do not delete open
    // files. An error from the removal does not change the answer.
    fs::remove(probe, ec);
    if (!written) return "cannot write in the folder " + folder.string();
    return {};
}

CliProgram IsleProgram() {
    // The developer options stand in two places: as rows in a developer build, and as bare names
    // in elsewhere in the others. A new one needs both, or the other builds call it unknown. The
    // named fields must keep the order of their declaration in CliProgram.
    return {
        .name = "isle",
        .operands = "",
        .minOperands = 0,
        .maxOperands = 0,
        .summary = "Runs the game, headless unless --window, until stopped (Ctrl-C) or a limit below.",
        .options = {
            {"--data", CliOption::TEXT, "DIR", "the player's data folder (default: isle-data)"},
            {"--backend", CliOption::TEXT, "URL", "use the back-end started apart at URL (http://HOST:PORT, as isle-backend prints it) instead of the in-process one"},
            {"--frames", CliOption::INTEGER, "N", "stop after N frames"},
            {"--seconds", CliOption::NUMBER, "S", "stop after S seconds"},
            {"--until-scene", CliOption::TEXT, "NAME", "stop once the scene NAME is the active one"},
            {"--fps", CliOption::NUMBER, "F", "frames per second (default: 60)"},
            {"--no-sleep", CliOption::FLAG, "", "run frames back to back, each 1/F s of game time"},
            {"--accept-privacy", CliOption::FLAG, "", "accept the privacy notice for the player (without it the game waits on the notice)"},
            {"--verbose", CliOption::FLAG, "", "print the info log lines too, not only warnings and errors"},
            {"--cloud", CliOption::TEXT, "URL", "use the isle-cloud started apart at URL (default: one of its own on the data folder)"},
            {"--cloud-account", CliOption::TEXT, "NAME", "the account the sign-in providers sign in (default: one of this device's)"},
            {"--window", CliOption::FLAG, "", "open a window (mouse for the finger, wheel or +/- to zoom, F3 frame time)"},
            {"--portrait", CliOption::FLAG, "", "with --window: the phone's upright shape, fitted inside the display"},
#ifdef ISLE_DEVELOPER_BUILD
            {"--device-time", CliOption::FLAG, "", "take the device's clock as the server time"},
            {"--server-time", CliOption::TEXT, "[YYYY-MM-DDT]HH:MM", "the in-process server's clock starts at HH:MM UTC, today or on the day named"},
            {"--tap-script", CliOption::TEXT, "FILE", "play the taps of FILE, then stop (exit status 1 if a line fails)"},
            {"--random-seed", CliOption::INTEGER, "N", "seed the game's random source with N (default: the device's clock)"},
#endif
        },
#ifndef ISLE_DEVELOPER_BUILD
        .elsewhere = {"--device-time", "--server-time", "--tap-script", "--random-seed"},
#endif
        .elsewhereBuild = "cmake --preset dev"};
}

// INTEGER makes ParseCli check only for a whole number. The limits and defaults written in the
// help texts are words for the reader, and changing one here changes no behaviour.
CliProgram IsleBackendProgram() {
    return {
        .name = "isle-backend",
        .operands = "",
        .minOperands = 0,
        .maxOperands = 0,
        .summary = "The substitute of the maker's servers over HTTP, until stopped (Ctrl-C).",
        .options = {
            {"--host", CliOption::TEXT, "H", "the address to listen on (default: 127.0.0.1)"},
            {"--port", CliOption::INTEGER, "P", "the port to listen on, 0 to 65535 (default: 0, any free one)"},
            {"--db", CliOption::TEXT, "FILE", "the SQLite database (default: in memory)"},
            {"--seed", CliOption::TEXT, "FILE", "content JSON to load into the database at start"},
            {"--media", CliOption::TEXT, "DIR", "the folder served under /media/"},
            {"--maintenance", CliOption::TEXT, "MESSAGE", "answer every client with maintenance and MESSAGE"},
            {"--head-timeout-ms", CliOption::INTEGER, "MS", "time for a whole request head from its first byte (default: 2000)"},
            {"--idle-timeout-ms", CliOption::INTEGER, "MS", "an open connection with no request closes after this (default: 2000)"},
            {"--body-min-rate", CliOption::INTEGER, "B", "bytes a second a body must keep up (default: 8192)"},
            {"--write-timeout-ms", CliOption::INTEGER, "MS", "time for a client to take an answer (default: 5000)"},
            {"--max-body-bytes", CliOption::INTEGER, "B", "a larger body, chunked or not, is answered 413 (default: 8388608)"},
            {"--max-connections", CliOption::INTEGER, "N", "open connections; the longest idle makes room (default: 1024)"},
            {"--max-requests-per-connection", CliOption::INTEGER, "N", "then the connection closes (default: 100)"},
            {"--workers", CliOption::INTEGER, "N", "threads that handle whole requests (default: 16)"},
        }};
}

CliProgram IsleCloudProgram() {
    // The fields go by position here: name, operands, least and most operands, summary, options.
    // The rows from --head-timeout-ms to --workers repeat those of isle-backend word for word, so
    // a change to one table usually belongs in both.
    return {
        "isle-cloud", "", 0, 0, "The game's document database and sign-in service over HTTP, until stopped (Ctrl-C).",
        {
            {"--host", CliOption::TEXT, "H", "the address to listen on (default: 127.0.0.1)"},
            {"--port", CliOption::INTEGER, "P", "the port to listen on, 0 to 65535 (default: 0, any free one)"},
            {"--db", CliOption::TEXT, "FILE", "the SQLite database (default: in memory)"},
            {"--seed-folder", CliOption::TEXT, "DIR", "the default friend's documents, seeded when missing (default: the source tree's content/cloud)"},
            {"--friend-id", CliOption::TEXT, "ID", "the default friend's user id (default: the build's)"},
            {"--head-timeout-ms", CliOption::INTEGER, "MS", "time for a whole request head from its first byte (default: 2000)"},
            {"--idle-timeout-ms", CliOption::INTEGER, "MS", "an open connection with no request closes after this (default: 2000)"},
            {"--body-min-rate", CliOption::INTEGER, "B", "bytes a second a body must keep up (default: 8192)"},
            {"--write-timeout-ms", CliOption::INTEGER, "MS", "time for a client to take an answer (default: 5000)"},
            {"--max-body-bytes", CliOption::INTEGER, "B", "a larger body, chunked or not, is answered 413 (default: 8388608)"},
            {"--max-connections", CliOption::INTEGER, "N", "open connections; the longest idle makes room (default: 1024)"},
            {"--max-requests-per-connection", CliOption::INTEGER, "N", "then the connection closes (default: 100)"},
            {"--workers", CliOption::INTEGER, "N", "threads that handle whole requests (default: 16)"},
        }};
}

// The one program here that takes an operand, and exactly one: without it ParseCli answers "needs
// DATA_DIR", and a second is refused as unexpected. The flags are independent rows, and the parser
// accepts them in any combination.
CliProgram IsleMakeSaveProgram() {
    return {
        .name = "isle-make-save",
        .operands = "DATA_DIR",
        .minOperands = 1,
        .maxOperands = 1,
        .summary = "Writes a returning player's save into DATA_DIR.",
        .options = {
            {"--island-1-open", CliOption::FLAG, "", "island 1 open for travel in the save"},
            {"--preordered", CliOption::FLAG, "", "the device's store holds the game's pre-order"},
            {"--offers-open", CliOption::FLAG, "", "the sale collection and the starter pack open in the save"},
            {"--level", CliOption::NUMBER, "N", "the player's level in the save (default: the returning player's)"},
            {"--live-events", CliOption::FLAG, "", "a level-7 player, and the in-process back-end holds an energy ranking and two mails"},
            {"--card-collector", CliOption::FLAG, "", "five cards owned, the card event's start not yet seen"},
            {"--set-collector", CliOption::FLAG, "", "every card but the legendary ones owned, with duplicates and shards"},
            {"--fresh-backend", CliOption::FLAG, "", "no back-end database yet: the game's first start seeds the shipped live events"},
            {"--social-unlocked", CliOption::FLAG, "", "the whale met: the player can follow others and be followed"},
            {"--names-former-friend", CliOption::FLAG, "", "written before the default friend's id changed: its lists name the former id"},
            {"--whale-ready", CliOption::FLAG, "", "level 14, the third island's last quest done, social unlocked and one rescue net: the whale waits stranded"},
            {"--energy-bank-open", CliOption::FLAG, "", "the energy bank open in the save"},
            {"--daily-loop-open", CliOption::FLAG, "", "the daily reward and the event pass open in the save"},
            {"--pick-materials", CliOption::FLAG, "", "stone for the workshop and stone and wood for five picks in the bag"},
        }};
}

// "Required" is only help text: the table has no mark for it, so ParseCli accepts a command line
// without --backend.
CliProgram ToviSamplesProgram() {
    return {
        .name = "tovi-samples",
        .operands = "",
        .minOperands = 0,
        .maxOperands = 0,
        .summary = "The SDK's sample scenes, headless, against a back-end started apart.",
        .options = {
            {"--backend", CliOption::TEXT, "URL", "the back-end's root (required)"},
            {"--data", CliOption::TEXT, "DIR", "the samples' data folder (default: tovi-samples-data)"},
            {"--content", CliOption::TEXT, "DIR", "the samples' content folder (default: the source tree's)"},
            {"--scene", CliOption::TEXT, "NAME", "the first scene (default: the main sample)"},
            {"--script", CliOption::TEXT, "FILE", "play the taps and keys of FILE, then stop"},
            {"--seconds", CliOption::NUMBER, "S", "give up after S seconds (default: 60)"},
            {"--fps", CliOption::NUMBER, "F", "frames per second (default: 60)"},
        }};
}

}  // namespace isle::app
