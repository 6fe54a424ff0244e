// The README tells a newcomer the truth: its layout names every folder that exists (and none that does
// not) and every executable, and its list of what is not built is the started game's own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <unistd.h>

#include "app/started_island.h"
#include "app/waiting_parts.h"

namespace isle::app {
namespace {
namespace fs = std::filesystem;

// ISLE_APP_SOURCE must carry no trailing slash: parent_path would strip only that slash, and
// README.md would be looked for one folder too deep.
const fs::path SOURCE = fs::path(ISLE_APP_SOURCE).parent_path();

// A file that cannot be opened reads as empty text, not as an error, so a missing README ends in
// the layout test's "no layout list".
std::string Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The "- " lines of the section under `heading`, up to the next heading.
std::vector<std::string> Bullets(const std::string& readme, const std::string& heading) {
    std::vector<std::string> out;
    // The newlines on both sides make the heading match a whole line, and + 1 steps over the
    // first. For an empty text npos + 1 wraps to 0, so substr stays in range.
    std::istringstream in(readme.substr(readme.find("\n" + heading + "\n") + 1));
    std::string line;
    std::getline(in, line);
    // rfind at 0 is a prefix test. A "### " line does not end the section, and the wrapped lines
    // of a bullet are dropped, so only its first line counts.
    while (std::getline(in, line) && line.rfind("## ", 0) != 0)
        if (line.rfind("- ", 0) == 0) out.push_back(line.substr(2));
    return out;
}

// What stands between backticks.
std::vector<std::string> Quoted(const std::string& line) {
    std::vector<std::string> out;
    for (size_t open = line.find('`'); open != std::string::npos; open = line.find('`', open)) {
        const size_t close = line.find('`', open + 1);
        if (close == std::string::npos) break;
        out.push_back(line.substr(open + 1, close - open - 1));
        // Going on past the closing backtick keeps it from opening the next pair, which would
        // return the text between two quotes.
        open = close + 1;
    }
    return out;
}

// Looks at the folder's own entries only: one whose sources all lie deeper counts as holding none.
bool HoldsCode(const fs::path& dir) {
    for (const auto& entry : fs::directory_iterator(dir)) {
        const auto ext = entry.path().extension();
        if (ext == ".cpp" || ext == ".h") return true;
    }
    return false;
}

TEST(Readme, TheLayoutNamesEveryFolderAndExecutableAndNothingElse) {
    const std::string readme = Read(SOURCE / "README.md");
    const auto layout = Bullets(readme, "## Layout");
    ASSERT_FALSE(layout.empty()) << "no layout list";
    std::set<fs::path> named;
    std::string appLine;
    for (const auto& line : layout) {
        const auto quoted = Quoted(line);
        if (quoted.empty() || quoted[0].back() != '/') {
            ADD_FAILURE() << "a layout line starts with its folder: " << line;
            continue;
        }
        // The slash goes because fs::path("app/") and fs::path("app") compare unequal, and the set
        // is searched later without it.
        const fs::path top = quoted[0].substr(0, quoted[0].size() - 1);
        if (top == "app") appLine = line;
        for (const auto& q : quoted) {
            if (q.back() != '/') continue;
            const std::string name = q.substr(0, q.size() - 1);
            // A sub-folder of the line's folder, or a folder of its own.
            fs::path dir = &q == &quoted[0] ? top : (fs::is_directory(SOURCE / top / name) ? top / name : fs::path(name));
            EXPECT_TRUE(fs::is_directory(SOURCE / dir)) << q << " is named but there is no such folder";
            // In a line that starts with ui/, a quoted hud/ goes in as ui/hud if that folder
            // exists, else as hud.
            named.insert(dir);
        }
    }
    // Folders a run leaves (the game's default data folder) are ignored by git and by the layout.
    std::set<std::string> ignored;
    std::istringstream gitignore(Read(SOURCE / ".gitignore"));
    // Takes only entries with a slash at both ends: /out/ adds out, while a file pattern or a bare
    // / adds nothing.
    for (std::string line; std::getline(gitignore, line);)
        if (line.size() > 2 && line.front() == '/' && line.back() == '/') ignored.insert(line.substr(1, line.size() - 2));
    for (const auto& entry : fs::directory_iterator(SOURCE)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_directory() || name[0] == '.' || name.rfind("build", 0) == 0 || ignored.count(name)) continue;
        EXPECT_TRUE(named.count(name)) << name << "/ is not in the layout";
        for (const auto& sub : fs::directory_iterator(entry.path())) {
            if (!sub.is_directory() || !HoldsCode(sub.path())) continue;
            EXPECT_TRUE(named.count(fs::path(name) / sub.path().filename()))
                << name << "/" << sub.path().filename().string() << "/ is not in the layout";
        }
    }
    const std::string cmake = Read(SOURCE / "app" / "CMakeLists.txt");
    const std::string call = "add_executable(";
    for (size_t at = cmake.find(call); at != std::string::npos; at = cmake.find(call, at + 1)) {
        const size_t from = at + call.size();
        // The name runs to the first space or closing bracket: add_executable(isle main.cpp) gives
        // isle.
        const std::string exe = cmake.substr(from, cmake.find_first_of(" )", from) - from);
        if (exe.size() > 6 && exe.substr(exe.size() - 6) == "_tests") continue;
        // With both backticks in the search, a longer name that merely contains this one does not
        // count.
        EXPECT_NE(appLine.find("`" + exe + "`"), std::string::npos) << exe << " is not in the layout's app line";
    }
}

TEST(Readme, WhatIsNotBuiltIsWhatTheStartedGameStillWaitsFor) {
    const auto listed = Bullets(Read(SOURCE / "README.md"), "## What it does not do yet");
    const fs::path data = fs::temp_directory_path() / ("isle-readme-" + std::to_string(::getpid()));
    fs::remove_all(data);
    {
        auto rt = StartToIsland(data);
        ASSERT_FALSE(IslandLoadedLine().empty());
        // Vectors compare element by element, so the README must keep the game's wording and order
        // too.
        EXPECT_EQ(listed, PartsNotBuilt()) << "the README's list, then the started game's";
    }
    std::error_code ec;
    fs::remove_all(data, ec);
}

}  // namespace
}  // namespace isle::app
