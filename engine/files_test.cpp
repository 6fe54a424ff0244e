// The one atomic writer: whole files under exclusive temporary names, and the clean-up of the
// names a killed writer leaves.
#include "engine/files.h"

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

namespace isle::engine {
namespace {

// Each test gets a new, empty folder of its own, so exact listings of it can be compared and tests
// cannot disturb one another.
struct FilesTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        // mkdtemp writes the chosen name over the trailing X's, so it needs a modifiable buffer
        // and not a literal.
        std::string pattern = (fs::temp_directory_path() / "isle_files_XXXXXX").string();
        dir = ::mkdtemp(pattern.data());
    }
    void TearDown() override { fs::remove_all(dir); }
    // Built on ListFiles, so the names are sorted and folders are left out; expected lists must be
    // sorted too.
    std::vector<std::string> Names(const fs::path& in) const {
        std::vector<std::string> out;
        for (const auto& f : ListFiles(in)) out.push_back(f.filename().string());
        return out;
    }
};

// A pid that no process holds: a child that has ended and been reaped.
pid_t DeadPid() {
    const pid_t child = ::fork();
    // _exit skips the exit handlers and buffered output that the child inherited from the test
    // process.
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    // Reaping matters: until waitpid collects it, an ended child still holds its pid, and kill
    // with signal 0 would find it.
    return child;
}

TEST_F(FilesTest, ReplacesWholeAndLeavesOnlyTheTarget) {
    ASSERT_TRUE(WriteFileAtomic(dir / "data.dat", std::string(500, 'L')));
    // Much shorter than the 500 bytes before it, so any rest of the old content would show in the
    // comparison.
    ASSERT_TRUE(WriteFileAtomic(dir / "data.dat", "short"));
    EXPECT_EQ(*ReadFile(dir / "data.dat"), "short");
    EXPECT_EQ(Names(dir), std::vector<std::string>{"data.dat"});
    ASSERT_TRUE(CopyFileAtomic(dir / "data.dat", dir / "data_backup.dat"));
    EXPECT_EQ(*ReadFile(dir / "data_backup.dat"), "short");
    std::string error;
    EXPECT_FALSE(CopyFileAtomic(dir / "absent.dat", dir / "x.dat", &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(FileExists(dir / "x.dat"));
}

TEST_F(FilesTest, ASnapshotKeepsItsContentWhenTheSourceIsReplaced) {
    ASSERT_TRUE(WriteFileAtomic(dir / "data.dat", "first"));
    ASSERT_TRUE(WriteFileAtomic(dir / "data_backup.dat", "older"));
    ASSERT_TRUE(SnapshotFileAtomic(dir / "data.dat", dir / "data_backup.dat"));
    // The backup may be a second name of the same file at this point. It keeps "first" because the
    // write renames a new file over data.dat and leaves the old one unchanged.
    ASSERT_TRUE(WriteFileAtomic(dir / "data.dat", "second"));
    EXPECT_EQ(*ReadFile(dir / "data_backup.dat"), "first");
    EXPECT_EQ(*ReadFile(dir / "data.dat"), "second");
    // Through a link the content is copied, so the snapshot never follows the link later.
    std::ofstream(dir / "elsewhere") << "linked";
    fs::create_symlink(dir / "elsewhere", dir / "MAP_0.dat");
    ASSERT_TRUE(SnapshotFileAtomic(dir / "MAP_0.dat", dir / "MAP_0_backup.dat"));
    EXPECT_FALSE(fs::is_symlink(dir / "MAP_0_backup.dat"));
    // This changes the link's target in place, which would show in the snapshot if it were a link
    // or shared the file.
    std::ofstream(dir / "elsewhere") << "changed";
    EXPECT_EQ(*ReadFile(dir / "MAP_0_backup.dat"), "linked");
    for (const auto& name : Names(dir)) EXPECT_FALSE(IsTempFileName(name)) << name;
    std::string error;
    EXPECT_FALSE(SnapshotFileAtomic(dir / "absent.dat", dir / "x.dat", &error));
    EXPECT_FALSE(FileExists(dir / "x.dat"));
}

TEST_F(FilesTest, KeepExistingNeverReplaces) {
    ASSERT_EQ(WriteFileAtomic(dir / "page.jsonl", "first", Placement::KeepExisting), WriteResult::Written);
    EXPECT_EQ(WriteFileAtomic(dir / "page.jsonl", "second", Placement::KeepExisting), WriteResult::Exists);
    EXPECT_EQ(*ReadFile(dir / "page.jsonl"), "first");
    // The refused write must also have removed its temporary file.
    EXPECT_EQ(Names(dir), std::vector<std::string>{"page.jsonl"});
}

TEST_F(FilesTest, APlantedLinkAtTheTemporaryNameIsNeverWrittenThrough) {
    std::ofstream(dir / "victim") << "untouched";
    // The exact name WriteFileAtomic tries first: this process's pid and number 0. Finding it
    // taken, it must go on to "_1".
    const std::string tmp = "data.dat.tmp" + std::to_string(::getpid()) + "_0";
    fs::create_symlink(dir / "victim", dir / tmp);
    ASSERT_TRUE(WriteFileAtomic(dir / "data.dat", "saved"));
    EXPECT_EQ(*ReadFile(dir / "victim"), "untouched");
    EXPECT_EQ(*ReadFile(dir / "data.dat"), "saved");
    // The occupied name is left as it was, neither followed nor removed.
    EXPECT_TRUE(fs::is_symlink(dir / tmp));
}

TEST_F(FilesTest, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    ASSERT_TRUE(WriteFileAtomic(dir / "data.dat", "kept"));
    std::ofstream(dir / "blocker") << "a file where a folder should be";
    std::string error;
    // "blocker" is a plain file, so no folder can be made there and no temporary file can be
    // created under it.
    EXPECT_FALSE(WriteFileAtomic(dir / "blocker" / "data.dat", "lost", &error));
    EXPECT_NE(error.find("blocker"), std::string::npos);
    EXPECT_EQ(*ReadFile(dir / "data.dat"), "kept");
}

TEST_F(FilesTest, StaleTemporaryFilesOfEndedProcessesAreRemoved) {
    const std::string dead = std::to_string(DeadPid());
    const std::string self = std::to_string(::getpid());
    fs::create_directories(dir / "EventData");
    // The first three names belong to the ended process, one of them in a subfolder to show that
    // the walk goes down. The others must stay: one has this process's pid, and the rest fail the
    // parse through a missing number, a letter in the pid, an empty pid or no mark at all.
    for (const std::string& name : {"data.dat.tmp" + dead + "_0", "MAP_0.dat.tmp" + dead + "_17",
                                   "EventData/x.jsonl.tmp" + dead + "_2", "data.dat.tmp" + self + "_0",
                                   std::string("notes.tmp"), std::string("data.dat.tmp12x_0"),
                                   std::string("data.dat.tmp_0"), std::string("data.dat")})
        std::ofstream(dir / name) << "x";
    fs::create_symlink(dir / "data.dat", dir / ("MAP_1.dat.tmp" + dead + "_0"));
    // Three files and the link.
    EXPECT_EQ(RemoveStaleTempFiles(dir), 4);
    // Ours may still be in flight; names that only look alike are not ours.
    std::vector<std::string> kept = {"data.dat", "data.dat.tmp" + self + "_0", "data.dat.tmp12x_0", "data.dat.tmp_0",
                                     "notes.tmp"};
    // Where the name with our own pid falls among the others depends on its digits, so the order
    // cannot be written down in advance.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(Names(dir), kept);
    EXPECT_TRUE(Names(dir / "EventData").empty());
    EXPECT_EQ(*ReadFile(dir / "data.dat"), "x");  // the link went, not what it pointed at
}

TEST_F(FilesTest, ReadsWholeFilesOfEverySizeAndNoFolder) {
    // The sizes lie on both sides of the 4096-byte buffer that ReadWhole uses to check for the
    // end; 0 takes the path where that buffer is used from the first read.
    for (size_t size : {size_t(0), size_t(1), size_t(4095), size_t(4096), size_t(4097), size_t(300000)}) {
        std::string text(size, 'a');
        for (size_t i = 0; i < size; ++i) text[i] = char('a' + i % 26);
        ASSERT_TRUE(WriteFileAtomic(dir / "f.txt", text));
        auto read = ReadFile(dir / "f.txt");
        ASSERT_TRUE(read) << size;
        EXPECT_EQ(*read, text) << size;
    }
    EXPECT_FALSE(ReadFile(dir / "missing.txt"));
    // A folder can be opened for reading, but reading from it fails, and that must give none and
    // not an empty string.
    EXPECT_FALSE(ReadFile(dir));
}

// A folder or a pipe under the key's own name is passed over for the next name, and never blocks.
TEST_F(FilesTest, TextAssetsReadOnlyPlainFiles) {
    fs::create_directory(dir / "table");
    // Nothing ever opens this pipe for writing, so a blocking open in Get would hang the test.
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    ASSERT_TRUE(WriteFileAtomic(dir / "table.json", "{\"a\":1}"));
    ASSERT_TRUE(WriteFileAtomic(dir / "pipe.txt", "text"));
    TextAssets assets(dir);
    EXPECT_EQ(assets.Get("table"), std::optional<std::string>("{\"a\":1}"));
    EXPECT_EQ(assets.Get("pipe"), std::optional<std::string>("text"));
    EXPECT_FALSE(assets.Get("none"));
}

}  // namespace
}  // namespace isle::engine
