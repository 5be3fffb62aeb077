/*
 * Sets values through the shared key store and then makes it reload, so that what is read back
 * comes from the file and not from memory. Other tests cover defaults, damaged files, a folder
 * that cannot be made, the journal entries and the choice of the default folder. The store and the
 * journal outlive each test, so the fixture points the store at a fresh folder beforehand and puts
 * both back afterwards. A test that damages the file writes it directly and has to call reload()
 * before the store takes notice.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/FileUtils.h"
#include "engine/core/Journal.h"
#include "engine/core/Warning.h"
#include "engine/store/KeyValueStore.h"
#include "tests/support/Harness.h"

using eng::Journal;
using eng::KeyValueStore;

namespace {

// A store in a fresh temporary folder, put back to its default when the test ends.
class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the X's in place, so this has to be a writable array and not a pointer
        // to a literal.
        char pattern[] = "/tmp/lunavelle-store-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir = pattern;
        // A folder that does not exist yet: the store makes it.
        store().setDirectory(dir + "/data");
        // EverySetIsJournaled expects exactly three entries, so none from before may remain.
        Journal::getInstance().restart();
    }
    void TearDown() override {
        // rmdir takes only empty folders, so the file goes first, then data, then its parent. The
        // path is asked for before reset(), while the store still points at this folder.
        std::remove(store().getFilePath().c_str());
        ::rmdir((dir + "/data").c_str());
        ::rmdir(dir.c_str());
        store().reset();
        Journal::getInstance().clear();
    }
    static KeyValueStore& store() { return KeyValueStore::getInstance(); }
    // A file that cannot be read gives an empty string here.
    std::string fileText() const { return eng::FileUtils::readFile(store().getFilePath()).value_or(""); }

    test::Harness harness;
    std::string dir;
};

TEST_F(KeyValueStoreTest, ValuesSurviveDroppingTheMemoryState) {
    EXPECT_TRUE(store().setBool("sound", true));
    EXPECT_TRUE(store().setInt("day", -17));
    // Quotes, a line break and a character outside ASCII have to come through the file's escaping
    // unchanged.
    EXPECT_TRUE(store().setString("qzad_mac_ip", "id \"with\" quotes\nand \xe4\xb8\xad"));
    EXPECT_TRUE(store().setInt("day", 28));  // overwritten

    store().reload();
    EXPECT_TRUE(store().getBool("sound"));
    EXPECT_EQ(store().getInt("day"), 28);
    EXPECT_EQ(store().getString("qzad_mac_ip"), "id \"with\" quotes\nand \xe4\xb8\xad");
    EXPECT_EQ(store().getFilePath(), dir + "/data/keys.json");
}

TEST_F(KeyValueStoreTest, DefaultsForMissingKeysAndForOtherTypes) {
    EXPECT_FALSE(store().hasKey("x"));
    EXPECT_TRUE(store().getBool("x", true));
    EXPECT_EQ(store().getInt("x", 7), 7);
    EXPECT_EQ(store().getString("x", "d"), "d");
    EXPECT_EQ(store().getString("x"), "");

    // Values are not converted between types: the int 1 does not read as true or "1", and the
    // string "1" read as an int gives the default 5.
    store().setInt("n", 1);
    store().setString("s", "1");
    store().reload();
    EXPECT_TRUE(store().hasKey("n"));
    EXPECT_FALSE(store().getBool("n", false));
    EXPECT_EQ(store().getString("n", "d"), "d");
    EXPECT_EQ(store().getInt("s", 5), 5);
}

TEST_F(KeyValueStoreTest, BrokenFileReadsAsEmptyAndIsRewrittenWhole) {
    store().setBool("a", true);
    store().setString("b", "hello");
    std::string whole = fileText();
    ASSERT_FALSE(whole.empty());

    // Cut short, as a crash in the middle of a plain write would leave it; and plain junk.
    for (const std::string& broken : {whole.substr(0, whole.size() / 2), std::string("\x01\x02 junk"),
                                      std::string("[1, 2]"), std::string()}) {
        SCOPED_TRACE(broken);
        { std::ofstream(store().getFilePath(), std::ios::binary | std::ios::trunc) << broken; }
        // The stream above is a temporary, closed at the end of its statement, so the broken bytes
        // are in the file before reload() reads it. "[1, 2]" is valid JSON but holds no keys, and
        // is warned about like the junk.
        eng::WarningCatcher caught;
        store().reload();
        EXPECT_FALSE(store().hasKey("a"));
        if (!broken.empty()) EXPECT_EQ(caught.count(store().getFilePath()), 1u) << "a warning names the file";
        EXPECT_EQ(store().getString("b"), "");

        // The next set has to replace the damaged file with a complete one, and must not bring
        // back keys from before the damage.
        EXPECT_TRUE(store().setInt("c", 3));
        store().reload();
        EXPECT_EQ(store().getInt("c"), 3);
        EXPECT_FALSE(store().hasKey("a"));
        EXPECT_NE(fileText().find('}'), std::string::npos);
    }
}

TEST_F(KeyValueStoreTest, EverySetIsJournaled) {
    store().setBool("sound", false);
    store().setInt("day", 3);
    store().setString("name", "x");
    // Entries come in the order of the sets, with each value written as text.
    auto entries = Journal::getInstance().find("store");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].get("key"), "sound");
    EXPECT_EQ(entries[0].get("type"), "bool");
    EXPECT_EQ(entries[0].get("value"), "false");
    EXPECT_EQ(entries[1].get("type"), "int");
    EXPECT_EQ(entries[1].get("value"), "3");
    EXPECT_EQ(entries[2].get("type"), "string");
    EXPECT_EQ(entries[2].get("value"), "x");
}

TEST_F(KeyValueStoreTest, UnwritableFolderKeepsTheValueInMemory) {
    // A regular file where the folder should be.
    std::string blocker = dir + "/blocker";
    { std::ofstream(blocker) << "x"; }
    // No folder can be made below a regular file, whatever rights the test runs with.
    store().setDirectory(blocker + "/sub");
    eng::WarningCatcher caught;
    // The result tells whether the value was saved; the value itself is taken into memory either
    // way.
    EXPECT_FALSE(store().setInt("n", 4));
    EXPECT_EQ(caught.count(blocker + "/sub"), 1u) << "a warning names the folder";
    EXPECT_EQ(store().getInt("n"), 4);
    // Removed here because TearDown's rmdir needs the folder empty.
    std::remove(blocker.c_str());
}

TEST(KeyValueStoreDefault, FolderFollowsTheDataDirectory) {
    // The text is copied at once, since setenv may invalidate the pointer; later the pointer is
    // only compared with null.
    const char* old = std::getenv("XDG_DATA_HOME");
    std::string saved = old != nullptr ? old : "";
    ::setenv("XDG_DATA_HOME", "/some/data", 1);
    EXPECT_EQ(KeyValueStore::defaultDirectory(), "/some/data/lunavelle");
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(KeyValueStore::defaultDirectory(), std::string(std::getenv("HOME")) + "/.local/share/lunavelle");
    // A variable that was not set before stays unset.
    if (old != nullptr) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
}

}  // namespace
