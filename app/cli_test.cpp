// The executables' command lines: every option of a program's table is accepted and listed by --help,
// and anything else is named with exit status 2, in-process and by running each executable.
#include "app/cli.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <vector>

namespace isle::app {
namespace {
namespace fs = std::filesystem;

// A value of the option's kind.
std::string Sample(const CliOption& option) {
    // Only INTEGER and NUMBER need a particular form. "2.5" is deliberately not a whole number, so
    // an option wrongly treated as INTEGER would be refused. A FLAG would also fall to the
    // default, but the callers skip flags before asking for a sample.
    switch (option.kind) {
        case CliOption::INTEGER: return "7";
        case CliOption::NUMBER: return "2.5";
        default: return "x";
    }
}

// A status of -1 means there is no exit status to compare: the shell could not be started, or it
// did not end by exiting. No expected status in these tests is negative, so such a run fails its
// check.
struct Answer {
    int status = -1;
    std::string out;  // stdout and stderr
};

// Runs the command through the shell and waits for it. The appended redirection belongs to the
// last command of the line, so in "cd X && exe" it is the executable's stderr that joins its
// stdout in one text.
Answer Exec(const std::string& command) {
    Answer run;
    FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer;
    // Reads to the end of the output before pclose waits, so a program that prints more than the
    // pipe holds is not left blocked. Appending by count keeps a partly filled last block exact.
    for (size_t n; (n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0;) run.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// Pairs the table linked into this test with the built binary that should obey it, so a loop can
// compare the two.
struct Executable {
    CliProgram program;
    std::string path;
};

// The paths are macros that the build has to define. A program missing from this list is skipped
// by both tests that loop over it, so a new executable needs its row here.
std::vector<Executable> Executables() {
    return {{IsleProgram(), ISLE_EXE},
            {IsleBackendProgram(), ISLE_BACKEND_EXE},
            {IsleCloudProgram(), ISLE_CLOUD_EXE},
            {IsleMakeSaveProgram(), ISLE_MAKE_SAVE_EXE},
            {ToviSamplesProgram(), TOVI_SAMPLES_EXE}};
}

// Every option of the table, with a value where it takes one, is taken as given.
TEST(CommandLine, EachProgramAcceptsEveryOptionOfItsTable) {
    for (const auto& [program, path] : Executables()) {
        SCOPED_TRACE(program.name);
        // The first word stands for argv[0], the program's own name, which is not an option or an
        // operand.
        std::vector<std::string> words{program.name};
        for (const auto& option : program.options) {
            words.push_back(option.name);
            if (option.kind != CliOption::FLAG) words.push_back(Sample(option));
        }
        // Adds just as many operands as the table demands, after the options. With fewer, the
        // parser would refuse the line for its operand count and the options would go unproven.
        for (size_t i = 0; i < program.minOperands; ++i) words.push_back("folder");
        // The pointers are taken only once `words` is complete: a later push_back could move the
        // strings and leave the earlier pointers dangling.
        std::vector<const char*> argv;
        for (const auto& w : words) argv.push_back(w.c_str());
        CliArgs args;
        // No status means that the program should carry on, which is the parser's answer to a
        // command line it accepts.
        EXPECT_EQ(ParseCli(program, static_cast<int>(argv.size()), argv.data(), args), std::nullopt);
        for (const auto& option : program.options) {
            EXPECT_TRUE(args.Has(option.name)) << option.name;
            if (option.kind == CliOption::FLAG) continue;
            EXPECT_EQ(args.Text(option.name), Sample(option)) << option.name;
        }
    }
}

TEST(CommandLine, WrongWordsAreNamedWithStatusTwoAndAFlagIsNeverAnOperand) {
    const CliProgram isle = IsleProgram(), makeSave = IsleMakeSaveProgram();
    // Each case gives the words, the status expected from the parser and a fragment that stderr
    // must contain. The programs are held by reference, so the two tables above have to outlive
    // the cases. "1.5" and "nan" are there because a number reader that stops early or accepts
    // special values would let them through. "--seconds -1" passes here, as the parser checks the
    // form of a number and not its range.
    struct Case {
        const CliProgram& program;
        std::vector<const char*> argv;
        std::optional<int> exit;
        std::string said;  // on stderr
    } cases[] = {
        {isle, {"isle", "--frobnicate"}, 2, "isle: unknown option '--frobnicate'"},
        {isle, {"isle", "-x"}, 2, "unknown option '-x'"},
        {isle, {"isle", "--data"}, 2, "isle: --data needs a value (DIR)"},
        {isle, {"isle", "--data", "--window"}, 2, "--data needs a value"},
        {isle, {"isle", "--frames", "ten"}, 2, "--frames takes a whole number, not 'ten'"},
        {isle, {"isle", "--frames", "1.5"}, 2, "--frames takes a whole number"},
        {isle, {"isle", "--seconds", "nan"}, 2, "--seconds takes a number, not 'nan'"},
        {isle, {"isle", "stray"}, 2, "unexpected argument 'stray'"},
        {isle, {"isle", "--seconds", "-1", "--window"}, std::nullopt, ""},
        {isle, {"isle", "-h"}, 0, ""},
        {makeSave, {"isle-make-save"}, 2, "isle-make-save: needs DATA_DIR"},
        {makeSave, {"isle-make-save", "--island-1-open"}, 2, "needs DATA_DIR"},
        {makeSave, {"isle-make-save", "--island-1-opne", "dir"}, 2, "unknown option '--island-1-opne'"},
        {makeSave, {"isle-make-save", "a", "b"}, 2, "unexpected argument 'b'"},
        {makeSave, {"isle-make-save", "--help", "dir"}, 0, ""},
    };
    for (const auto& c : cases) {
        std::string line;
        for (const char* w : c.argv) line += std::string(w) + " ";
        SCOPED_TRACE(line);
        CliArgs args;
        ::testing::internal::CaptureStderr();
        ::testing::internal::CaptureStdout();
        // Both streams are captured around this one call and released straight after it, in every
        // round, because GoogleTest allows one capture of a stream at a time.
        const auto exit = ParseCli(c.program, static_cast<int>(c.argv.size()), c.argv.data(), args);
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(exit, c.exit);
        EXPECT_NE(err.find(c.said), std::string::npos) << err;
        // An accepted line has an empty optional, which equals neither 2 nor 0, so it skips both
        // this check and the next.
        if (c.exit == 2) {
            EXPECT_NE(err.find("--help' lists the options"), std::string::npos) << err;
        }
        // Help goes to stdout and is exactly the usage text, even when operands come with it or a
        // required one is absent.
        if (c.exit == 0) {
            EXPECT_EQ(out, CliUsage(c.program));
        }
    }
}

// Each executable, run: --help lists every option of its table, one line each; an unknown option and
// an option without its value are named with status 2; and nothing is written where it ran.
TEST(CommandLine, EveryExecutableExplainsItselfAndNamesWhatItRefuses) {
    // The process id keeps test runs going on at the same time out of each other's folder, and
    // clearing it first removes what an earlier process with the same id may have left.
    const fs::path cwd = fs::temp_directory_path() / ("isle-cli-" + std::to_string(::getpid()));
    fs::remove_all(cwd);
    fs::create_directories(cwd);
    for (const auto& [program, path] : Executables()) {
        SCOPED_TRACE(program.name);
        // The shell changes folder, not the test process, so the test's own working folder stays
        // as it was. The single quotes keep a path with spaces in one piece.
        const std::string in = "cd '" + cwd.string() + "' && '" + path + "'";
        const Answer help = Exec(in + " --help");
        EXPECT_EQ(help.status, 0) << help.out;
        // rfind with position 0 can match only at the very start, so this tests that the output
        // begins with the usage line.
        EXPECT_EQ(help.out.rfind("usage: " + program.name + " ", 0), 0u) << help.out;
        for (const auto& option : program.options) {
            // The line break before and the two spaces after pin the whole entry. For an option
            // "--port" with value "P" the text sought is "\n  --port P  ", which neither a longer
            // option name nor a mention inside another help line would satisfy.
            const std::string listed = "\n  " + option.name + (option.value.empty() ? "" : " " + option.value) + "  ";
            EXPECT_NE(help.out.find(listed), std::string::npos) << option.name << " is not listed:\n" << help.out;
            EXPECT_FALSE(option.help.empty()) << option.name;
        }
        EXPECT_NE(help.out.find("\n  --help  "), std::string::npos) << help.out;

        // No operand is given, so for a program that requires one the unknown option still has to
        // be what the message names.
        const Answer unknown = Exec(in + " --no-such-option");
        EXPECT_EQ(unknown.status, 2) << unknown.out;
        EXPECT_NE(unknown.out.find(program.name + ": unknown option '--no-such-option'"), std::string::npos)
            << unknown.out;

        for (const auto& option : program.options) {
            if (option.kind == CliOption::FLAG) continue;
            // The option is the last word, so nothing follows that could be its value.
            const Answer bare = Exec(in + " " + option.name);
            EXPECT_EQ(bare.status, 2) << bare.out;
            EXPECT_NE(bare.out.find(option.name + " needs a value (" + option.value + ")"), std::string::npos)
                << bare.out;
        }
        // The message after << is evaluated only when the check fails, so the iterator is
        // dereferenced only if the folder has an entry.
        EXPECT_TRUE(fs::is_empty(cwd)) << "written where it ran: " << fs::directory_iterator(cwd)->path();
    }
    fs::remove_all(cwd);
}

// What an executable cannot do it refuses at once: one line naming it, a non-zero status, and no
// file written (the data folder of a refused run is not even made).
TEST(CommandLine, EveryExecutableRefusesWhatItCannotDo) {
    const fs::path cwd = fs::temp_directory_path() / ("isle-refuse-" + std::to_string(::getpid()));
    fs::remove_all(cwd);
    fs::create_directories(cwd);
    {
        std::ofstream file(cwd / "a-file");  // a folder cannot be made under it, not even by root
    }
    // An absolute path to a folder that does not exist yet. If a refused run made it, "data" would
    // turn up beside "a-file" in the listing below.
    const std::string data = " --data '" + (cwd / "data").string() + "'";
    struct Case {
        std::string path;
        std::string words;
        int status;
        std::string said;
    };
    // Status 2 is for a command line refused for its words, 1 for a folder that cannot be made.
    // The last case names the file itself as the folder, and its expected text stops before the
    // system's reason, which is left open.
    std::vector<Case> cases = {
        {ISLE_EXE, "--seconds -1" + data, 2, "isle: --seconds takes 0 or more, not '-1'"},
        {ISLE_EXE, "--frames -5" + data, 2, "isle: --frames takes 0 or more, not '-5'"},
        {ISLE_EXE, "--fps 0" + data, 2, "isle: --fps takes a number above 0, not '0'"},
        {ISLE_EXE, "--fps -30" + data, 2, "isle: --fps takes a number above 0, not '-30'"},
        {ISLE_EXE, "--until-scene MAP_99" + data, 2, "isle: --until-scene: the game has no scene 'MAP_99'"},
        {ISLE_EXE, "--portrait" + data, 2, "isle: --portrait needs --window"},
        {ISLE_EXE, "--seconds 1 --data '" + (cwd / "a-file" / "data").string() + "'", 1,
         "isle: cannot make the folder " + (cwd / "a-file" / "data").string() + ": Not a directory"},
        {ISLE_MAKE_SAVE_EXE, "'" + (cwd / "a-file" / "save").string() + "'", 1,
         "isle-make-save: cannot make the folder " + (cwd / "a-file" / "save").string() + ": Not a directory"},
        {ISLE_MAKE_SAVE_EXE, "'" + (cwd / "a-file").string() + "'", 1,
         "isle-make-save: cannot make the folder " + (cwd / "a-file").string()},
    };
#ifndef ISLE_DEVELOPER_BUILD
    // The name is cut at the first space: "--server-time 08:00" gives "--server-time". Without a
    // space find returns npos and substr keeps the whole word, as for "--device-time".
    for (const char* option : {"--device-time", "--server-time 08:00", "--random-seed 1", "--tap-script x.tap"})
        cases.push_back({ISLE_EXE, option + data, 2,
                         "isle: " + std::string(option).substr(0, std::string(option).find(' ')) +
                             " is an option of the developer build (cmake --preset dev)"});
    const Answer help = Exec("'" + std::string(ISLE_EXE) + "' --help");
    for (const char* option : {"--device-time", "--server-time", "--random-seed", "--tap-script"})
        EXPECT_EQ(help.out.find(option), std::string::npos) << option << " is listed where it does not work";
#endif
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        // The words go to the shell unquoted so that it splits them into arguments; paths inside
        // them carry their own quotes.
        const Answer run = Exec("cd '" + cwd.string() + "' && '" + c.path + "' " + c.words);
        EXPECT_EQ(run.status, c.status) << run.out;
        EXPECT_EQ(run.out.rfind(c.said, 0), 0u) << run.out;
        // Counts line ends: a refused command line may add a second line pointing to --help, while
        // a folder failure gets a single line.
        const size_t lines = std::count(run.out.begin(), run.out.end(), '\n');
        EXPECT_LE(lines, c.status == 2 ? 2u : 1u) << "one line, and where the options are listed:\n" << run.out;
        // Comparing the complete listing also catches a file with an unexpected name, and notices
        // if "a-file" itself was removed.
        std::vector<std::string> left;
        for (const auto& entry : fs::directory_iterator(cwd)) left.push_back(entry.path().filename().string());
        EXPECT_EQ(left, std::vector<std::string>{"a-file"}) << "nothing written";
    }
    fs::remove_all(cwd);
}

// What a newcomer looks for first.
TEST(CommandLine, TheGameListsItsWindowAndScriptOptions) {
    std::vector<std::string> names;
    // The loop binds to a member of the returned temporary, which keeps the whole table alive
    // until the loop ends.
    for (const auto& option : IsleProgram().options) names.push_back(option.name);
    // Checks for presence alone, so options can be added or reordered without touching this test.
    std::vector<std::string> wanted{"--window", "--portrait", "--accept-privacy", "--data", "--seconds"};
#ifdef ISLE_DEVELOPER_BUILD
    wanted.push_back("--tap-script");
#endif
    for (const auto& name : wanted) EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
}

}  // namespace
}  // namespace isle::app
