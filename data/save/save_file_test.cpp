/*
 * Pins the envelope's bytes and shows how reading copes with damaged input. The envelope tests
 * work on strings in memory, while the SaveFileTest ones write through WriteEnvelope into a folder
 * of their own and compare the raw bytes from Bytes with what SaveFile::Read returns. The offsets
 * used below follow from the layout in the first envelope test: 17 header bytes, the record kind
 * at 17, four more bytes from 18, the length from 22, then the text and one end byte.
 */
#include "data/save/save_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "engine/files.h"

namespace isle::data {
namespace {

namespace fs = std::filesystem;

class SaveFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test name keep test processes that run side by side out of each
        // other's folder.
        dir = fs::temp_directory_path() / ("isle_save_file_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that ended before TearDown may have left under a reused process id.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::string Bytes(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    fs::path dir;
};

// Envelopes reach the disk only through the game's one writer.
bool WriteEnvelope(const fs::path& path, std::string_view text, std::string* error = nullptr) {
    return engine::WriteFileAtomic(path, SaveFile::EncodeEnvelope(text), error);
}

std::string Hex(std::string_view s) {
    static const char* d = "0123456789ABCDEF";
    std::string out;
    // Read as unsigned: where char is signed, a byte such as FF would be -1 and index outside the
    // digits.
    for (unsigned char c : s) {
        out += d[c >> 4];
        out += d[c & 15];
    }
    return out;
}

TEST(SaveFileNames, MatchTheStoredNames) {
    EXPECT_EQ(SaveFile::DATA_FILE, "data.dat");
    EXPECT_EQ(SaveFile::DATA_BACKUP_FILE, "data_backup.dat");
    EXPECT_EQ(SaveFile::FRIEND_DATA_FILE, "friend_data.dat");
    EXPECT_EQ(SaveFile::MapFileName(3), "MAP_3.dat");
    EXPECT_EQ(SaveFile::MapBackupFileName(10), "MAP_10_backup.dat");
    EXPECT_EQ(SaveFile::FriendMapFileName(0), "FRIEND_MAP_0.dat");
}

TEST(SaveFileEnvelope, ShortTextByteForByte) {
    EXPECT_EQ(Hex(SaveFile::EncodeEnvelope("ab")),
              "00" "01000000" "FFFFFFFF" "01000000" "00000000"  // header
              "06" "01000000" "02" "6162"                       // string record
              "0B");
}

TEST(SaveFileEnvelope, LengthFieldGrowsWithTheText) {
    struct Case { size_t n; std::string lengthHex; };
    // 127/128 and 16383/16384 sit on the two sides of a step in width. Seven bits of the length go
    // in each byte, lowest first, and a set high bit says that another byte follows: 300 is 2 *
    // 128 + 44, so AC (44 with the high bit) and then 02.
    for (const Case& c : {Case{0, "00"}, Case{127, "7F"}, Case{128, "8001"}, Case{300, "AC02"},
                          Case{16383, "FF7F"}, Case{16384, "808001"}}) {
        std::string env = SaveFile::EncodeEnvelope(std::string(c.n, 'x'));
        size_t k = c.lengthHex.size() / 2;
        EXPECT_EQ(Hex(env.substr(22, k)), c.lengthHex) << c.n;
        // 22 bytes in front of the length, k for the length, n of text and the end byte.
        EXPECT_EQ(env.size(), 23 + k + c.n) << c.n;
        auto back = SaveFile::DecodeEnvelope(env);
        ASSERT_TRUE(back.ok) << back.error;
        EXPECT_EQ(back.text->size(), c.n);
    }
}

TEST_F(SaveFileTest, ThreeHundredAsciiCharactersMakeA325ByteFile) {
    std::string text(300, 'q');
    ASSERT_TRUE(WriteEnvelope(dir / "data.dat", text));
    std::string bytes = Bytes(dir / "data.dat");
    EXPECT_EQ(bytes.size(), 325u);
    EXPECT_EQ(Hex(bytes.substr(22, 2)), "AC02");
    EXPECT_EQ(static_cast<unsigned char>(bytes.back()), 0x0B);
    auto r = SaveFile::Read(dir / "data.dat");
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(*r.text, text);
}

// Written in place, the 29-byte envelope would leave 496 bytes of the 525-byte one behind it. Read
// stops at the end byte and would not notice, so the raw bytes are compared as well.
TEST_F(SaveFileTest, ShorterTextOverLongerFileLeavesNoTail) {
    ASSERT_TRUE(WriteEnvelope(dir / "data.dat", std::string(500, 'L')));
    ASSERT_TRUE(WriteEnvelope(dir / "data.dat", "short"));
    EXPECT_EQ(Bytes(dir / "data.dat"), SaveFile::EncodeEnvelope("short"));
    EXPECT_EQ(*SaveFile::Read(dir / "data.dat").text, "short");
    for (const auto& f : fs::directory_iterator(dir)) EXPECT_FALSE(engine::IsTempFileName(f.path().filename().string()));
}

// The tail's length, 11, is passed because it ends in a zero byte that a plain literal would lose:
// nine characters, FF and 00.
TEST_F(SaveFileTest, ReaderIgnoresBytesAfterTheEndRecord) {
    // Files written in place by older builds carry the tail of a longer earlier save.
    std::string bytes = SaveFile::EncodeEnvelope("new") + std::string("old tail \xFF\x00", 11);
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // Read opens it.
    std::ofstream(dir / "old.dat", std::ios::binary) << bytes;
    auto r = SaveFile::Read(dir / "old.dat");
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(*r.text, "new");
}

TEST_F(SaveFileTest, CopyOverReplacesTheBackupWhole) {
    ASSERT_TRUE(WriteEnvelope(dir / "data.dat", "current"));
    ASSERT_TRUE(WriteEnvelope(dir / "data_backup.dat", std::string(400, 'o')));
    ASSERT_TRUE(engine::CopyFileAtomic(dir / "data.dat", dir / "data_backup.dat"));
    EXPECT_EQ(Bytes(dir / "data_backup.dat"), Bytes(dir / "data.dat"));
    std::string err;
    // A copy without a source has to fail with a message and must not leave an empty target
    // behind.
    EXPECT_FALSE(engine::CopyFileAtomic(dir / "missing.dat", dir / "x.dat", &err));
    EXPECT_FALSE(err.empty());
    EXPECT_FALSE(fs::exists(dir / "x.dat"));
}

TEST_F(SaveFileTest, AnAbsentFileIsAFailedRead) {
    auto r = SaveFile::Read(dir / "absent.dat");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("absent.dat"), std::string::npos);
}

TEST(SaveFileEnvelope, NullRecordReadsAsNoText) {
    std::string env = SaveFile::EncodeEnvelope("");
    // 17 bytes are the header alone; 0A then stands where the string record would begin, and 0B
    // ends the envelope.
    env.resize(17);
    env += "\x0A\x0B";
    auto r = SaveFile::DecodeEnvelope(env);
    EXPECT_TRUE(r.ok);
    EXPECT_FALSE(r.text.has_value());
}

TEST(SaveFileEnvelope, MalformedStructuresFailWithAMessage) {
    const std::string good = SaveFile::EncodeEnvelope("hello");
    // Overwrites as many bytes as `repl` has, so everything behind them keeps its offset.
    auto with = [&](size_t at, std::string_view repl) {
        std::string s = good;
        s.replace(at, repl.size(), repl);
        return s;
    };
    struct Case { const char* what; std::string bytes; };
    // Each entry breaks one rule. The 7F at 22 claims 127 bytes where five of text and the end
    // byte remain, and FF FF FF FF 7F carries 35 set bits. The UTF-8 cases have a sound structure,
    // so only the check of the text can refuse them.
    const Case cases[] = {
        {"empty", ""},
        {"wrong header kind", with(0, "\x01")},
        {"truncated header", good.substr(0, 10)},
        {"no record", good.substr(0, 17)},
        {"wrong record kind", with(17, "\x07")},
        {"truncated length", good.substr(0, 22)},
        {"length past the end", with(22, "\x7F")},
        {"length over 32 bits", good.substr(0, 22) + "\xFF\xFF\xFF\xFF\x7F"},
        {"missing end record", good.substr(0, good.size() - 1)},
        {"second record", with(good.size() - 1, "\x06")},
        {"invalid UTF-8", SaveFile::EncodeEnvelope("ok\xC3")},
        {"surrogate in UTF-8", SaveFile::EncodeEnvelope("\xED\xA0\x80")},
        {"overlong UTF-8", SaveFile::EncodeEnvelope("\xC0\xAF")},
        {"beyond U+10FFFF", SaveFile::EncodeEnvelope("\xF4\x90\x80\x80")},
    };
    for (const Case& c : cases) {
        auto r = SaveFile::DecodeEnvelope(c.bytes);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_FALSE(r.error.empty()) << c.what;
    }
}

TEST(SaveFileEnvelope, FourByteUtf8SurvivesTheRoundTrip) {
    const std::string name = "Ann\xF0\x9F\x8C\xB4\xE5\xB3\xB6";  // palm tree, a CJK sign
    auto r = SaveFile::DecodeEnvelope(SaveFile::EncodeEnvelope(name));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(*r.text, name);
}

// Truncated, bit-flipped and random envelopes: each is a clean failure or a text that is valid
// UTF-8 and lies inside the input.
TEST(SaveFileEnvelope, SurvivesDamagedInput) {
    // The fixed seed makes a failing round come back on the next run.
    std::mt19937 rng(20261227);
    const std::string good = SaveFile::EncodeEnvelope(std::string(200, 'a') + "\xF0\x9F\x8C\xB4" + "z");
    int accepted = 0;
    for (int i = 0; i < 6000; ++i) {
        std::string s;
        switch (i % 3) {
            // The + 1 lets the cut fall anywhere from nothing to the whole envelope.
            case 0: s = good.substr(0, rng() % (good.size() + 1)); break;
            case 1: {
                s = good;
                // One to four single-bit flips; two that hit the same bit cancel out.
                for (int f = 0, n = 1 + rng() % 4; f < n; ++f) s[rng() % s.size()] ^= char(1 << (rng() % 8));
                break;
            }
            default: {
                s.resize(rng() % 64);
                for (char& c : s) c = static_cast<char>(rng());
                // About half of the random inputs get the right first byte, so they reach the
                // checks behind the header kind.
                if (!s.empty() && rng() % 2) s[0] = 0;
            }
        }
        auto r = SaveFile::DecodeEnvelope(s);
        if (r.ok) {
            ++accepted;
            if (r.text) {
                EXPECT_TRUE(SaveFile::IsValidUtf8(*r.text));
                EXPECT_LE(r.text->size(), s.size());
            }
        } else {
            EXPECT_FALSE(r.error.empty());
        }
    }
    // Without this a decoder that refuses everything would pass.
    EXPECT_GT(accepted, 0);  // flips in the header ids still read
}

}  // namespace
}  // namespace isle::data
