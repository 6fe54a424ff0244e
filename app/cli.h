// The executables' command lines: one table per program, from which the parser accepts options and
// `--help` lists them, so the two cannot drift apart.
#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace isle::app {

struct CliOption {
    enum Kind { FLAG, TEXT, INTEGER, NUMBER };
    std::string name{};  // "--port"
    Kind kind = FLAG;
    std::string value{};  // what the value is called in the usage ("P"); empty for a flag
    std::string help{};   // one line
};

struct CliProgram {
    std::string name{};      // "isle-backend"
    std::string operands{};  // what follows the options in the usage ("DATA_DIR"); empty for none
    size_t minOperands = 0, maxOperands = 0;
    std::string summary{};  // one line on what the program does
    std::vector<CliOption> options{};
    // Options another build of the program has (the developer build's, here absent): refused by name.
    std::vector<std::string> elsewhere{};
    std::string elsewhereBuild{};  // how that build is made, "cmake --preset dev"
};

struct CliArgs {
    std::set<std::string> flags;
    std::map<std::string, std::string> values;  // the last one given wins
    std::vector<std::string> operands;

    bool Has(const std::string& name) const { return flags.count(name) || values.count(name); }
    std::string Text(const std::string& name, std::string fallback = {}) const;
    // Only for options of their kind, already checked by the parser.
    long Integer(const std::string& name, long fallback) const;
    double Number(const std::string& name, double fallback) const;
};

// The usage, then one line per option.
std::string CliUsage(const CliProgram& program);

// Reads argv by the program's table. Returns the exit status when the program should end at once:
// 0 after printing the usage for --help (or -h), 2 after naming an unknown option, a missing or
// malformed value, or a wrong count of operands on stderr. A word starting with "-" is never taken for
// an operand or for an option's value.
std::optional<int> ParseCli(const CliProgram& program, int argc, const char* const* argv, CliArgs& out);

// Names what is wrong with the command line on stderr; the exit status for it, 2.
int CliRefuse(const CliProgram& program, const std::string& why);

// The game's values checked against each other and the content (`isScene` tells a scene's name):
// the exit status, 2, after naming the first that cannot be done.
std::optional<int> CheckIsleArgs(const CliArgs& args, const std::function<bool(const std::string&)>& isScene);

// Why the program cannot keep its files in `folder` (made when missing), or empty when it can. Tried
// by writing and removing a file there, so nothing stays behind either way.
std::string UnwritableFolder(const std::filesystem::path& folder);

// The executables' tables.
CliProgram IsleProgram();
CliProgram IsleBackendProgram();
CliProgram IsleCloudProgram();
CliProgram IsleMakeSaveProgram();
CliProgram ToviSamplesProgram();

}  // namespace isle::app
