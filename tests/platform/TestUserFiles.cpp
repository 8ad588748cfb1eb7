// Where the user's files live: the folder $XDG_DATA_HOME/Kiv (or ~/.local/share/Kiv), filled from
// the files beside the program when one is missing there, never over a file the user has, and the
// program's own folder never written.
#include <gtest/gtest.h>

#include <map>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/files/Files.h"
#include "support/OtherUser.h"
#include "support/TempDir.h"

using namespace kiv;
using kiv::test::folderContents;
using kiv::test::ScopedDataHome;
using kiv::test::ScopedFolderVariable;
using kiv::test::ScopedProgramDirectory;
using kiv::test::TempDir;
namespace fs = std::filesystem;

namespace {

void put(const fs::path& path, std::string_view bytes) { ASSERT_TRUE(files::writeFileAtomically(path, bytes)); }

class UserFilesTest : public ::testing::Test {
protected:
    UserFilesTest() {
        put(program / "労務単価.rab", "starter prices");
        put(program / "Eﾏｽﾀｰ.MST", "starter master");
        put(program / "表紙.frm", "starter cover");
    }
    ScopedDataHome data;
    TempDir program;
    ScopedProgramDirectory programDir{program.path()};
    fs::path mine() const { return data.userFiles(); }
};

} // namespace

TEST(UserFilesFolder, FollowsTheBaseDirectoryVariablesAndHome) {
    ScopedFolderVariable home("HOME");
    ScopedDataHome data;
    kiv::test::ScopedProfileHome profile;
    EXPECT_EQ(files::userFilesDirectory(), data.path() / "Kiv");
    EXPECT_EQ(files::untitledExportsDirectory(), home.path());
    // Unset, empty or relative: the default under the home folder, as for the profile.
    for (const char* value : {"", "relative/data"}) {
        ::setenv("XDG_DATA_HOME", value, 1);
        EXPECT_EQ(files::userFilesDirectory(), home.path() / ".local/share/Kiv") << value;
        ::setenv("XDG_CONFIG_HOME", value, 1);
        EXPECT_EQ(files::xdgBaseDirectory("XDG_CONFIG_HOME", ".config"), home.path() / ".config") << value;
        ::unsetenv("XDG_CONFIG_HOME");
    }
    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(files::userFilesDirectory(), home.path() / ".local/share/Kiv");
    // A test's own folder stands for both while it is set: the program's look-ups take its files
    // as they stand, copy no starter into it and make no data folder.
    TempDir own, program;
    put(program / "労務単価.rab", "starter prices");
    ScopedProgramDirectory programDir(program.path());
    kiv::test::ScopedUserFiles scoped(own.path());
    EXPECT_EQ(files::userFilesDirectory(), own.path());
    EXPECT_EQ(files::untitledExportsDirectory(), own.path());
    std::string error;
    EXPECT_EQ(files::userFile("労務単価.rab", &error), own.path() / "労務単価.rab");
    EXPECT_EQ(error, "");
    EXPECT_TRUE(folderContents(own.path()).empty());
    EXPECT_FALSE(fs::exists(home.path() / ".local"));
    put(own / "表紙.FRM", "the test's cover");
    EXPECT_EQ(files::readFile(files::userFile("表紙.frm")), "the test's cover");
}

TEST_F(UserFilesTest, AMissingFileIsCopiedOnceAndThenOnlyTheCopyIsUsed) {
    const auto before = folderContents(program.path());
    std::string error;
    const fs::path prices = files::userFile("労務単価.rab", &error);
    EXPECT_EQ(error, "");
    EXPECT_EQ(prices, mine() / "労務単価.rab");
    EXPECT_EQ(files::readFile(prices), "starter prices");
    // The user's copy is changed; the next look-up takes it as it is, from any program folder.
    put(prices, "my prices");
    EXPECT_EQ(files::userFile("労務単価.RAB"), prices);
    TempDir install;
    put(install / "労務単価.rab", "another starter");
    {
        ScopedProgramDirectory second(install.path());
        EXPECT_EQ(files::readFile(files::userFile("労務単価.rab")), "my prices");
    }
    // Only what was asked for is copied, under the starter's own name; nothing without a starter.
    EXPECT_EQ(files::userFile("eﾏｽﾀｰ.mst"), mine() / "Eﾏｽﾀｰ.MST");
    EXPECT_EQ(files::userFile("相手先.adr", &error), mine() / "相手先.adr");
    EXPECT_EQ(error, "");
    EXPECT_EQ(folderContents(mine()), (std::map<std::string, std::string>{
                                          {"Eﾏｽﾀｰ.MST", "starter master"}, {"労務単価.rab", "my prices"}}));
    EXPECT_EQ(folderContents(program.path()), before);
}

TEST_F(UserFilesTest, AFileTheUserHasIsNeverReplacedNorShadowed) {
    fs::create_directories(mine());
    put(mine() / "eﾏｽﾀｰ.mst", "my master");   // other letter case
    fs::create_symlink(mine() / "elsewhere" / "表紙.frm", mine() / "表紙.frm");   // points nowhere yet
    EXPECT_EQ(files::userFile("Eﾏｽﾀｰ.MST"), mine() / "eﾏｽﾀｰ.mst");
    EXPECT_EQ(files::userFile("表紙.frm"), mine() / "表紙.frm");
    EXPECT_EQ(folderContents(mine()), (std::map<std::string, std::string>{
                                          {"eﾏｽﾀｰ.mst", "my master"},
                                          {"表紙.frm", "-> " + (mine() / "elsewhere" / "表紙.frm").string()}}));
    EXPECT_FALSE(fs::exists(mine() / "elsewhere"));
}

TEST_F(UserFilesTest, ANewFileIsNeverWrittenOverOneThatAppeared) {
    fs::create_directories(mine());
    put(mine() / "taken", "theirs");
    std::string error;
    EXPECT_FALSE(files::writeNewFile(mine() / "taken", "mine", &error));
    EXPECT_NE(error.find((mine() / "taken").string()), std::string::npos) << error;
    EXPECT_EQ(files::readFile(mine() / "taken"), "theirs");
    EXPECT_TRUE(files::writeNewFile(mine() / "new", "mine", &error)) << error;
    EXPECT_EQ(folderContents(mine()), (std::map<std::string, std::string>{{"new", "mine"}, {"taken", "theirs"}}));
}

// Two programs started at once on an empty data folder (one per estimate, as the file manager
// opens them): each copies the same starters, and neither may take the other's half-made copy
// away. Each program here is a child process going through userFile; both must end with the
// starter's bytes and nothing to say.
TEST_F(UserFilesTest, TwoProgramsStartingAtOnceBothReadTheFilesAndSayNothing) {
    const std::string starter(2u * 1024 * 1024, 'p');
    put(program / "労務単価.rab", starter);
    put(program / "電気設定.ett", starter);
    int clashes = 0;
    for (int round = 0; round < 24; ++round) {
        fs::remove_all(mine());
        int go[2];
        ASSERT_EQ(::pipe(go), 0);
        pid_t children[2];
        for (pid_t& child : children) {
            child = ::fork();
            ASSERT_GE(child, 0);
            if (child == 0) {
                ::close(go[1]);
                char c;
                (void)!::read(go[0], &c, 1);   // both start when the pipe closes
                int bad = 0;
                for (const char* name : {"労務単価.rab", "電気設定.ett"}) {
                    std::string error;
                    const fs::path path = files::userFile(name, &error);
                    bad |= !error.empty() || path != mine() / name || files::readFile(path) != starter;
                }
                ::_exit(bad);
            }
        }
        ::close(go[0]);
        ::close(go[1]);
        for (pid_t child : children) {
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            ASSERT_TRUE(WIFEXITED(status));
            clashes += WEXITSTATUS(status);
        }
        // Only the two files; no temporary is left behind.
        EXPECT_EQ(folderContents(mine()).size(), 2u);
    }
    EXPECT_EQ(clashes, 0);
}

// A data folder that cannot take the copies: the first look-up of the run names the folder and
// the reason, once; every file is read where the starter stands, so an estimate keeps its figures;
// nothing is written, neither in the data folder nor beside the program.
TEST_F(UserFilesTest, ADataFolderThatCannotTakeTheCopiesIsToldOnceAndTheStartersAreReadInPlace) {
    // The data folder's place is taken by a file: no folder, no copy.
    put(data.path() / "Kiv", "a file");
    std::string error;
    EXPECT_EQ(files::userFile("労務単価.rab", &error), program / "労務単価.rab");
    EXPECT_NE(error.find((data.path() / "Kiv").string()), std::string::npos) << error;
    EXPECT_NE(error.find("保存先のパスの途中がフォルダーではありません。"), std::string::npos) << error;
    EXPECT_EQ(files::userFile("表紙.frm", &error), program / "表紙.frm");
    EXPECT_EQ(error, "");
    // No starter: the default name in the data folder, as always.
    EXPECT_EQ(files::userFile("相手先.adr", &error), data.path() / "Kiv" / "相手先.adr");
    EXPECT_EQ(files::readFile(data.path() / "Kiv"), "a file");
}

TEST_F(UserFilesTest, ACopyThatFailsHalfWayLeavesNothingBehind) {
    std::string error;
    {
        files::WriteFault full(ENOSPC, "Kiv");
        EXPECT_EQ(files::userFile("表紙.frm", &error), program / "表紙.frm");
        EXPECT_NE(error.find("ディスクの空き容量が不足しています。"), std::string::npos) << error;
    }
    EXPECT_TRUE(folderContents(mine()).empty());
    EXPECT_EQ(files::userFile("表紙.frm", &error), mine() / "表紙.frm");
    EXPECT_EQ(files::readFile(mine() / "表紙.frm"), "starter cover");
    EXPECT_EQ(error, "");
}

// The same as a user without rights: a data folder that exists but may not be written, and one
// whose parent may not be written, so it cannot be made.
TEST_F(UserFilesTest, ADataFolderTheUserMayNotWriteIsToldOnceWithItsReason) {
    const auto readOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                          fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
    fs::permissions(program.path(), readOnly);
    const auto before = folderContents(program.path());
    for (const bool folderExists : {true, false}) {
        SCOPED_TRACE(folderExists);
        fs::remove_all(mine());
        if (folderExists) {
            fs::permissions(data.path(), fs::perms::all);
            fs::create_directory(mine());
            fs::permissions(mine(), readOnly);
        } else {
            fs::permissions(data.path(), readOnly);
        }
        const int seen = kiv::test::runAsOtherUser([&] {
            std::string first, second;
            const fs::path prices = files::userFile("労務単価.rab", &first);
            const fs::path master = files::userFile("Eﾏｽﾀｰ.MST", &second);
            int r = prices == program / "労務単価.rab" && master == program / "Eﾏｽﾀｰ.MST" ? 1 : 0;
            r |= files::readFile(prices) == "starter prices" ? 2 : 0;
            r |= first.find(mine().string() + "\n書き込みが許可されていません。") != std::string::npos ? 4 : 0;
            r |= second.empty() ? 8 : 0;
            return r;
        });
        EXPECT_EQ(seen, 1 | 2 | 4 | 8);
        EXPECT_TRUE(!fs::exists(mine()) || folderContents(mine()).empty());
        fs::permissions(data.path(), fs::perms::owner_all);
    }
    EXPECT_EQ(folderContents(program.path()), before);
}

// The program installed where its user may not write (root owns it, mode 0555): the user's
// first start copies from it all the same and never needs to write there.
TEST_F(UserFilesTest, AProgramFolderTheUserCannotWriteStillFillsTheUsersFolder) {
    fs::permissions(program.path(), fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                        fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
    // The user's own data home (a fresh folder any user may write, as a home folder is the user's).
    fs::permissions(data.path(), fs::perms::all);
    const auto before = folderContents(program.path());
    const int seen = kiv::test::runAsOtherUser([&] {
        std::string error;
        const fs::path prices = files::userFile("労務単価.rab", &error);
        int r = (error.empty() ? 1 : 0) | (prices == mine() / "労務単価.rab" ? 2 : 0);
        r |= files::readFile(prices) == "starter prices" ? 4 : 0;
        r |= files::writeFileAtomically(prices, "my prices") ? 8 : 0;
        // Writing beside the program is refused to this user.
        r |= files::writeFileAtomically(program / "労務単価.rab", "x") ? 0 : 16;
        return r;
    });
    EXPECT_EQ(seen, 1 | 2 | 4 | 8 | 16);
    EXPECT_EQ(files::readFile(mine() / "労務単価.rab"), "my prices");
    EXPECT_EQ(folderContents(program.path()), before);
}
