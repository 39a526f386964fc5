// The player's files: temporary files made exclusively, stale ones removed, values of one bad key
// falling back alone, out-of-range values clamped, unreadable files never overwritten, a second
// instance on the directory never replacing the first one's progress.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "common/engine_fixture.h"
#include "hop/platform/data/atomic_file.h"
#include "hop/platform/runtime/player_prefs.h"
#include "hop/platform/runtime/save_status.h"
#include "hop/platform/services/local_leaderboard.h"

namespace hop::test {
namespace {
namespace fs = std::filesystem;

class Saves : public ::testing::Test {
  protected:
    void SetUp() override {
        Debug::SetQuiet(true);
        SaveStatus::Reset();
        dir = fs::temp_directory_path() / ("hop-saves-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override {
        PlayerPrefs::Open("");
        SaveStatus::Reset();
        fs::remove_all(dir);
    }
    std::string Read(const fs::path& p) {
        std::stringstream s;
        s << std::ifstream(p).rdbuf();
        return s.str();
    }
    fs::path dir;
};

TEST_F(Saves, TheTemporaryFileIsFreshAndALinkPlantedBesideTheTargetIsNeverFollowed) {
    const fs::path outside = dir / "outside.txt";
    std::ofstream(outside) << "keep";
    fs::create_directories(dir / "data");
    // Every name an old scheme could predict points outside the directory.
    for (const std::string& n :
         {".prefs.json.tmp-" + std::to_string(::getpid()),
          "prefs.json.tmp-" + std::to_string(::getpid()), std::string("prefs.json.tmp")})
        fs::create_symlink(outside, dir / "data" / n);
    std::string error;
    ASSERT_TRUE(WriteFileAtomic((dir / "data" / "prefs.json").string(), "{}\n", &error)) << error;
    EXPECT_EQ(Read(outside), "keep");
    EXPECT_EQ(Read(dir / "data" / "prefs.json"), "{}\n");

    // A directory that cannot take the file: false, with the OS error, and nothing left behind.
    EXPECT_FALSE(WriteFileAtomic((dir / "none" / "prefs.json").string(), "{}", &error));
    EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

// What is at the target decides the write: a regular file or nothing is replaced; a link is
// written through to the file it names (the link stays); a FIFO, a directory or a link to one is
// refused with a message and left as it was.
TEST_F(Saves, AWriteReplacesOnlyARegularFileAndGoesThroughALink) {
    enum class What {
        File,
        Fifo,
        Directory,
        LinkToFile,
        LinkToLink,
        DanglingLink,
        LinkToFifo,
        Loop
    };
    struct Case {
        const char* name;
        What what;
        bool written;
        const char* lands;  // the file that holds the text afterwards ("" when refused)
    };
    const Case cases[] = {
        {"file", What::File, true, "file"},        {"fifo", What::Fifo, false, ""},
        {"dir", What::Directory, false, ""},       {"link", What::LinkToFile, true, "real"},
        {"link2", What::LinkToLink, true, "real"}, {"dangling", What::DanglingLink, true, "made"},
        {"tofifo", What::LinkToFifo, false, ""},   {"loop", What::Loop, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        const fs::path at = dir / c.name;
        std::ofstream(dir / "real") << "old";
        ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
        switch (c.what) {
            case What::File:
                std::ofstream(at) << "old";
                break;
            case What::Fifo:
                ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0);
                break;
            case What::Directory:
                fs::create_directories(at);
                break;
            case What::LinkToFile:
                fs::create_symlink("real", at);
                break;
            case What::LinkToLink:
                fs::create_symlink("real", dir / "middle");
                fs::create_symlink(dir / "middle", at);
                break;
            case What::DanglingLink:
                fs::create_symlink("made", at);
                break;
            case What::LinkToFifo:
                fs::create_symlink("pipe", at);
                break;
            case What::Loop:
                fs::create_symlink(c.name, at);
                break;
        }
        const auto before = fs::symlink_status(at).type();
        std::string error;
        EXPECT_EQ(WriteFileAtomic(at.string(), "new", &error), c.written) << error;
        EXPECT_EQ(fs::symlink_status(at).type(), before) << "what is at the target stays";
        EXPECT_TRUE(fs::is_fifo(dir / "pipe"));
        if (c.written) {
            EXPECT_EQ(Read(dir / c.lands), "new");
        } else {
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(Read(dir / "real"), "old");
        }
    }
}

TEST_F(Saves, AFileWrittenUnderAUmaskThatHidesEverythingIsStillReadByItsOwner) {
    const mode_t old = ::umask(0777);
    std::string error;
    const bool written = WriteFileAtomic((dir / "prefs.json").string(), "{}\n", &error);
    ::umask(old);
    ASSERT_TRUE(written) << error;
    EXPECT_EQ(fs::status(dir / "prefs.json").permissions() & fs::perms::owner_all,
              fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Read(dir / "prefs.json"), "{}\n");
}

TEST_F(Saves, TemporaryFilesOfKilledRunsAreRemovedWhenTheDirectoryIsClaimed) {
    for (const char* n : {".prefs.json.tmp-AbC123", ".leaderboard.json.tmp-x9Y8z7"})
        std::ofstream(dir / n) << "{\"score\": 1";
    PlayerPrefs::Open(dir.string());
    PlayerPrefs::SetInt("score", 3);
    for (const auto& e : fs::directory_iterator(dir))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << e.path();
}

TEST_F(Saves, ABadValueFallsBackForItsKeyAloneAndIsKeptInTheFile) {
    std::ofstream(dir / "prefs.json")
        << R"({"score": 12, "note": "hi", "worldscore": 12.5, "world": 8, "big": 99999999999})";
    LogCapture log;
    PlayerPrefs::Open(dir.string());
    PlayerPrefs::SetRange("world", 0, 3);
    const struct {
        const char* key;
        bool has;
        int32_t value;
    } cases[] = {
        {"score", true, 12}, {"note", false, -1},      {"worldscore", false, -1},
        {"world", true, 3},  {"big", true, INT32_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlayerPrefs::HasKey(c.key), c.has) << c.key;
        EXPECT_EQ(PlayerPrefs::GetInt(c.key, -1), c.value) << c.key;
    }
    EXPECT_EQ(log.texts(LogLevel::Warning).size(), 4u);  // two kept, two clamped
    EXPECT_TRUE(fs::exists(dir / "prefs.json.bad-values"));
    const std::string original = Read(dir / "prefs.json.bad-values");

    PlayerPrefs::SetInt("score", 13);
    auto j = nlohmann::json::parse(Read(dir / "prefs.json"));
    EXPECT_EQ(j["note"], "hi") << "an unknown value is written back as it was";
    EXPECT_EQ(j["worldscore"], 12.5);
    EXPECT_EQ(j["score"], 13);
    EXPECT_EQ(j["world"], 3);

    PlayerPrefs::Open(dir.string());  // the bad values again: the first original stays aside
    EXPECT_EQ(Read(dir / "prefs.json.bad-values"), original);
}

TEST_F(Saves, AFileThatCannotBeReadIsNeverOverwritten) {
    const std::string fifo = (dir / "prefs.json").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    PlayerPrefs::Open(dir.string());  // returns at once: a FIFO is not read
    EXPECT_FALSE(PlayerPrefs::saving());
    PlayerPrefs::SetInt("score", 5);
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 5) << "kept in memory for this run";
    EXPECT_TRUE(fs::is_fifo(fifo)) << "the file is left as it was";
    EXPECT_TRUE(SaveStatus::failing());
    std::string notice;
    EXPECT_TRUE(SaveStatus::TakeNotice(notice));
    EXPECT_FALSE(SaveStatus::TakeNotice(notice)) << "the notice is shown once per run";
}

TEST_F(Saves, ASecondInstanceOnTheDirectoryNeverReplacesTheFirstOnesBest) {
    std::ofstream(dir / "prefs.json") << R"({"score": 12})";
    std::ofstream(dir / "leaderboard.json") << R"({"high": [{"player": "a", "score": 12}]})";
    // Another process holds the directory (a second open file description locks like one).
    const int other = ::open((dir / ".lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    {
        PlayerPrefs::Open(dir.string());
        EXPECT_EQ(PlayerPrefs::GetInt("score"), 12) << "it reads the progress";
        PlayerPrefs::SetInt("score", 7);
        LocalLeaderboard boards(dir.string());
        std::string error;
        EXPECT_FALSE(boards.Submit("high", "b", 7, error));
        EXPECT_NE(error.find("another hopball"), std::string::npos) << error;
    }
    EXPECT_EQ(Read(dir / "prefs.json"), R"({"score": 12})");
    EXPECT_EQ(Read(dir / "leaderboard.json"), R"({"high": [{"player": "a", "score": 12}]})");
    PlayerPrefs::Open("");
    ::close(other);
    PlayerPrefs::Open(dir.string());  // the lock is free again: this process saves
    PlayerPrefs::SetInt("score", 13);
    EXPECT_EQ(nlohmann::json::parse(Read(dir / "prefs.json"))["score"], 13);
}

// The owner of the directory goes away (a browser tab closes) while a second instance plays in
// memory: the second takes the directory over, reads the files again and keeps the better best.
TEST_F(Saves, AnInstanceTakingTheDirectoryOverKeepsTheHigherBestAndFollowsTheFileElse) {
    PlayerPrefs::KeepHighest("score");
    std::ofstream(dir / "prefs.json") << R"({"score": 4, "world": 1})";
    std::ofstream(dir / "leaderboard.json") << R"({"high": [{"player": "a", "score": 4}]})";
    const int other = ::open((dir / ".lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(other, 0);
    ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
    PlayerPrefs::Open(dir.string());
    LocalLeaderboard boards(dir.string());
    std::string error;
    EXPECT_FALSE(boards.Submit("high", "b", 6, error));
    PlayerPrefs::SetInt("score", 6);  // this instance's better run, in memory
    EXPECT_FALSE(PlayerPrefs::Reclaim()) << "the owner still holds the directory";
    // Meanwhile the owner saves a lower best, another world and another score list.
    std::ofstream(dir / "prefs.json") << R"({"score": 5, "world": 3})";
    std::ofstream(dir / "leaderboard.json") << R"({"high": [{"player": "a", "score": 5}]})";
    ::close(other);
    ASSERT_TRUE(PlayerPrefs::Reclaim());
    EXPECT_TRUE(PlayerPrefs::saving());
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 6) << "the higher best is kept";
    EXPECT_EQ(PlayerPrefs::GetInt("world"), 3) << "the rest follows the file";
    EXPECT_EQ(nlohmann::json::parse(Read(dir / "prefs.json"))["score"], 6);
    ASSERT_TRUE(boards.Submit("high", "b", 2, error)) << error;
    const auto& e = boards.Entries("high");
    ASSERT_EQ(e.size(), 2u) << "the list is read again before the new score goes in";
    EXPECT_EQ(e[0].score, 5);
}

// Before each write the stored best is read again: a higher one (written by another instance)
// is kept and taken into memory; only a deliberate deletion lowers it.
TEST_F(Saves, AWriteNeverLowersTheStoredBest) {
    PlayerPrefs::KeepHighest("score");
    PlayerPrefs::Open(dir.string());
    PlayerPrefs::SetInt("score", 3);
    std::ofstream(dir / "prefs.json") << R"({"score": 9})";
    PlayerPrefs::SetInt("world", 2);
    auto j = nlohmann::json::parse(Read(dir / "prefs.json"));
    EXPECT_EQ(j["score"], 9);
    EXPECT_EQ(j["world"], 2);
    EXPECT_EQ(PlayerPrefs::GetInt("score"), 9);
    PlayerPrefs::DeleteKey("score");
    EXPECT_FALSE(nlohmann::json::parse(Read(dir / "prefs.json")).contains("score"));
}

TEST_F(Saves, TheLeaderboardIsSortedOnLoadAndKeepsWhatItDoesNotKnow) {
    std::ofstream(dir / "leaderboard.json")
        << R"({"high": [{"player": "a", "score": 3}, {"player": "b", "score": 9},
                        {"player": "c", "score": -4}, {"player": 5}],
               "future": {"kind": "weekly"}})";
    LogCapture log;
    LocalLeaderboard boards(dir.string());
    const auto& e = boards.Entries("high");
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(e[0].score, 9);
    EXPECT_EQ(e[1].score, 3);
    EXPECT_EQ(e[2].score, 0) << "a negative score is clamped";
    EXPECT_TRUE(fs::exists(dir / "leaderboard.json.bad-values"));
    std::string error;
    // A user name that is not UTF-8 is written with the bad bytes replaced.
    ASSERT_TRUE(boards.Submit("high", "jos\xe9", 5, error)) << error;
    EXPECT_EQ(boards.Entries("high")[1].score, 5) << "inserted at its place";
    auto j = nlohmann::json::parse(Read(dir / "leaderboard.json"));
    EXPECT_EQ(j["future"]["kind"], "weekly");
    EXPECT_EQ(j["high"][1]["player"], "jos\xef\xbf\xbd");
}

}  // namespace
}  // namespace hop::test
