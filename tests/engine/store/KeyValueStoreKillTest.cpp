// KeyValueStore (saved keys) against a writer killed at random points, and against files
// torn or filled with garbage.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/core/FileUtils.h"
#include "engine/core/Warning.h"
#include "engine/store/KeyValueStore.h"

using eng::KeyValueStore;

namespace {

KeyValueStore& store() { return KeyValueStore::getInstance(); }

std::string valueOf(uint32_t i) { return "value " + std::to_string(i) + std::string(i % 7, '*'); }

class KeyValueStoreKill : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/lunavelle-kill-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        store().setDirectory(dir);
    }
    void TearDown() override {
        store().reset();
        std::filesystem::remove_all(dir);
    }
    void writeFile(const std::string& bytes) {
        std::ofstream(store().getFilePath(), std::ios::binary | std::ios::trunc) << bytes;
    }

    std::string dir;
};

// A child process sets one more key after another and reports each set that returned on a
// pipe; it is killed at a random moment. Every reported set must be read back whole, and no
// set it had not begun.
TEST_F(KeyValueStoreKill, EveryWriteThatReturnedSurvivesAKill) {
    constexpr uint32_t kWrites = 300;
    std::mt19937 random(20261227);
    for (int round = 0; round < 12; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        int pipeEnds[2];
        ASSERT_EQ(::pipe(pipeEnds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            store().setDirectory(dir);
            for (uint32_t i = 1; i <= kWrites; ++i) {
                if (!store().setString("key" + std::to_string(i), valueOf(i))) ::_exit(3);
                if (::write(pipeEnds[1], &i, sizeof i) != sizeof i) ::_exit(4);
            }
            ::_exit(0);
        }
        ::close(pipeEnds[1]);

        // Let it get some way, then kill it in the middle of whatever it is doing.
        const uint32_t before = std::uniform_int_distribution<uint32_t>(0, 40)(random);
        const auto pause = std::uniform_int_distribution<int>(0, 3000)(random);
        uint32_t acked = 0, got = 0;
        while (acked < before && ::read(pipeEnds[0], &got, sizeof got) == sizeof got) acked = got;
        ::usleep(static_cast<useconds_t>(pause));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        while (::read(pipeEnds[0], &got, sizeof got) == sizeof got) acked = got;
        ::close(pipeEnds[0]);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer finished or failed (status " << status << ") before the kill";

        store().reload();
        for (uint32_t i = 1; i <= acked; ++i)
            ASSERT_EQ(store().getString("key" + std::to_string(i)), valueOf(i)) << "write " << i << " of " << acked;
        EXPECT_FALSE(store().hasKey("key" + std::to_string(acked + 2))) << "a write that had not begun";
        // What the killed writer left behind does not stop the next one.
        EXPECT_TRUE(store().setInt("after", 1));
        store().reload();
        EXPECT_EQ(store().getInt("after"), 1);
        EXPECT_EQ(store().hasKey("key1"), acked >= 1);
    }
}

TEST_F(KeyValueStoreKill, TornOrGarbageFilesReadAsEmpty) {
    store().setBool("sound", true);
    store().setInt("day", 27);
    store().setString("qzad_mac_ip", "abc-123");
    const std::string whole = eng::FileUtils::readFile(store().getFilePath()).value_or("");
    ASSERT_GT(whole.size(), 10u);

    // Every tear short of the closing brace. Each is warned about; that is tested beside the
    // store's other warnings, so here they are kept off the output.
    eng::WarningCatcher quiet;
    for (size_t cut = 0; cut + 2 < whole.size(); ++cut) {
        writeFile(whole.substr(0, cut));
        store().reload();
        ASSERT_FALSE(store().hasKey("sound") || store().hasKey("day") || store().hasKey("qzad_mac_ip"))
            << "torn at " << cut;
    }

    const std::string garbage[] = {
        std::string(200000, '['),                         // nesting deep enough to exhaust a stack
        std::string(200000, '{'),
        [] {
            std::string s;
            for (int i = 0; i < 100000; ++i) s += "{\"a\":";
            return s;
        }(),
        std::string("{\"day\": 1e999, \"n\": 99999999999999999999}"),
        std::string("{\"day\": 3,\0\"x\": 1}", 18),
        std::string("{\"day\": 3} {\"day\": 4}"),         // more after the end
        std::string("{\"day\": \"\xff\xfe\"}"),
        std::string("\x1f\x8b\x08\x00 binary", 12),
    };
    for (const std::string& bytes : garbage) {
        SCOPED_TRACE(bytes.substr(0, 24));
        writeFile(bytes);
        store().reload();
        EXPECT_EQ(store().getInt("day", -1), -1);
        EXPECT_TRUE(store().setInt("day", 5));
        store().reload();
        EXPECT_EQ(store().getInt("day"), 5);
    }
}

}  // namespace
