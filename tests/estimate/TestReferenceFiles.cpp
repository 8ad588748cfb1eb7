/*
 * Tests how the estimate finds, checks and loads its four reference files: labour prices,
 * settings, header and cover layout. Default names are looked up in the folder given to
 * ScopedUserFiles and matched without regard to case. A profile entry read through Profile::user()
 * wins over the default, and rememberReferenceFile writes such entries. probeFile tells a missing
 * file from one that cannot be read. loadReferenceRecords gathers all four records, adds one
 * message for each file that fails, keeps the others loaded and leaves every file on disk as it
 * was.
 */
#include <gtest/gtest.h>

#include <map>

#include "estimate/LayoutFile.h"
#include "estimate/ReferenceRecords.h"
#include "estimate/RoumuFile.h"
#include "estimate/SetteiFile.h"
#include "platform/files/Files.h"
#include "platform/profile/Profile.h"
#include "support/OtherUser.h"
#include "support/TempDir.h"

using kiv::profile::Profile;
using kiv::test::ScopedProfileHome;
using kiv::test::ScopedUserFiles;
using kiv::test::TempDir;
namespace fs = std::filesystem;

namespace {

// A failed ASSERT_TRUE here returns only from this helper, so the calling test keeps running after
// the failure is recorded.
void writeFile(const fs::path& p, std::string_view data) { ASSERT_TRUE(kiv::files::writeFileAtomically(p, data)); }

} // namespace

TEST(ReferenceFile, DefaultNamesInTheUsersFolderMatchWithoutCase) {
    ScopedProfileHome home;
    TempDir exe;
    ScopedUserFiles mine(exe.path());
    // The upper-case extension is found for the default name, and the path comes back spelled as
    // it is on disk.
    writeFile(exe / "電気設定.ETT", "x");
    // An empty file still counts as present.
    writeFile(exe / "労務単価.RAB", "");
    EXPECT_EQ(locateSetteiFile("1"), exe / "電気設定.ETT");
    EXPECT_EQ(locateReferenceFile(ReferenceFile::Roumu), exe / "労務単価.RAB");
    // Not there at all: the default name as given.
    EXPECT_EQ(locateSetteiFile("2"), exe / "機械設定.mtt");
    // The header file was never written, so its default name comes back unchanged.
    EXPECT_EQ(locateReferenceFile(ReferenceFile::Hedder), exe / "ヘッダー.hdr");
    // A run mode with no settings file gives an empty path, not a default name.
    EXPECT_EQ(locateSetteiFile("3"), fs::path());
}

TEST(ReferenceFile, ProfileEntryWinsAndIsMatchedWithoutCase) {
    ScopedProfileHome home;
    TempDir exe, other;
    ScopedUserFiles mine(exe.path());
    writeFile(exe / "表紙.frm", "default");
    writeFile(other / "Cover.FRM", "chosen");
    // Sections and entries match without regard to case too.
    Profile::user().writeString("hyousi_section", "HYOUSI_FORM", (other / "cover.frm").string());
    // The profile names cover.frm in lower case, and the on-disk Cover.FRM is returned. The
    // default 表紙.frm in the user's folder is passed over.
    EXPECT_EQ(locateReferenceFile(ReferenceFile::HyousiForm), other / "Cover.FRM");

    ASSERT_TRUE(rememberReferenceFile(ReferenceFile::MechanicalSettei, other / "m.mtt"));
    EXPECT_EQ(Profile::user().getString("MSettei_Section", "MSettei_File"), (other / "m.mtt").string());
    EXPECT_EQ(locateSetteiFile("2"), other / "m.mtt");
    // The mechanical entry does not reach mode "1". With no electrical file present, its default
    // name comes back as given.
    EXPECT_EQ(locateSetteiFile("1"), exe / "電気設定.ett");
}

TEST(ReferenceFile, ProbeTellsMissingFromUnreadable) {
    TempDir dir;
    writeFile(dir / "ok.rab", "");
    EXPECT_EQ(probeFile(dir / "ok.rab"), FileState::Readable);
    EXPECT_EQ(probeFile(dir / "none.rab"), FileState::Missing);
    // A missing parent folder still counts as Missing, not Unreadable.
    EXPECT_EQ(probeFile(dir / "nofolder" / "none.rab"), FileState::Missing);
    // A directory bearing the file's name exists but cannot be read as a file.
    fs::create_directory(dir / "folder.rab");
    EXPECT_EQ(probeFile(dir / "folder.rab"), FileState::Unreadable);
    // A file its user may not read: unreadable, never taken for missing, and left as it was.
    writeFile(dir / "locked.ett", std::string(1024, '1'));
    fs::permissions(dir / "locked.ett", fs::perms::none);
    // The folder is opened for others to traverse, so the other user reaches the file and is
    // refused by its own permissions instead of not finding it.
    fs::permissions(dir.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    // The three checks are packed into bits so that one value comes back from the lambda.
    const int seen = kiv::test::runAsOtherUser([&] {
        SetteiLoad load = readSetteiFile(dir / "locked.ett");
        return (probeFile(dir / "locked.ett") == FileState::Unreadable ? 1 : 0) |
               (load.state == FileState::Unreadable ? 2 : 0) | (load.record == SetteiRecord() ? 4 : 0);
    });
    EXPECT_EQ(seen, 1 | 2 | 4);
    // Read permission is given back so that this user can confirm the bytes were not touched.
    fs::permissions(dir / "locked.ett", fs::perms::owner_read);
    EXPECT_EQ(kiv::files::readFile(dir / "locked.ett"), std::string(1024, '1'));
}

TEST(ReferenceFile, Messages) {
    EXPECT_EQ(missingReferenceMessage(ReferenceFile::Roumu),
              "デフォルトで労務単価.rabファイルが存在しません設定しなおしてください。");
    EXPECT_EQ(missingReferenceMessage(ReferenceFile::MechanicalSettei),
              "デフォルトで機械設定.mttファイルが存在しません設定しなおしてください。");
    // The path is put directly before the message, with no separator.
    EXPECT_EQ(createFileQuestion("/d/a.ett"), "/d/a.ettファイルが存在しません。新しくファイルを作成しますか？");
    EXPECT_STREQ(kCannotCreateFileMessage, "ファイルが作成できません。");
}

TEST(ReferenceRecords, LoadsAllFourFromTheUsersFolder) {
    ScopedProfileHome home;
    TempDir exe;
    ScopedUserFiles mine(exe.path());
    RoumuList roumu;
    roumu.add(*RoumuRecord::build("1", "a", "100", "200"));
    ASSERT_TRUE(writeRoumuFile(exe / "労務単価.rab", roumu));
    SetteiRecord settei;
    settei.setCode(EnzanCode::Zatuzai, "0300");
    // The upper-case extension is matched for mode "2".
    ASSERT_TRUE(writeSetteiFile(exe / "機械設定.MTT", settei));
    writeFile(exe / "ヘッダー.hdr", HedderRecord::fromBytes("HEAD").bytes());
    writeFile(exe / "表紙.FRM", HyousiFormRecord::fromBytes("COVER").bytes());

    ReferenceRecords r = loadReferenceRecords("2");
    EXPECT_TRUE(r.messages.empty());
    EXPECT_TRUE(r.roumuRead && r.setteiRead && r.hedderRead && r.hyousiRead);
    EXPECT_EQ(r.roumu, roumu);
    EXPECT_EQ(r.setteiPath, exe / "機械設定.MTT");
    // The stored text "0300" parses to 300.
    EXPECT_EQ(ParseSettei(r.settei).code(EnzanCode::Zatuzai), 300);
    EXPECT_EQ(r.hedder.bytes().substr(0, 5), "HEAD ");
    EXPECT_EQ(r.hyousiForm.bytes().substr(0, 6), "COVER ");
}

TEST(ReferenceRecords, AMissingFileDoesNotStopTheOthers) {
    ScopedProfileHome home;
    TempDir exe;
    ScopedUserFiles mine(exe.path());
    SetteiRecord settei;
    settei.setCode(EnzanCode::Daikoumoku, "0010");
    ASSERT_TRUE(writeSetteiFile(exe / "電気設定.ett", settei));
    writeFile(exe / "表紙.frm", HyousiFormRecord::fromBytes("COVER").bytes());
    fs::create_directory(exe / "ヘッダー.hdr"); // there, but not a file that can be read

    ReferenceRecords r = loadReferenceRecords("1");
    // Messages come in file order: labour prices first, then the header. The settings and layout
    // files load without a message.
    EXPECT_EQ(r.messages, (std::vector<std::string>{
                              "デフォルトで労務単価.rabファイルが存在しません設定しなおしてください。",
                              (exe / "ヘッダー.hdr").string() + "ファイルを読み込めません。",
                          }));
    EXPECT_FALSE(r.roumuRead);
    EXPECT_TRUE(r.roumu.empty());
    EXPECT_TRUE(r.setteiRead);
    EXPECT_EQ(ParseSettei(r.settei).code(EnzanCode::Daikoumoku), 10);
    EXPECT_FALSE(r.hedderRead);
    // A header that fails to load leaves a default record, not partial bytes.
    EXPECT_EQ(r.hedder, HedderRecord());
    EXPECT_TRUE(r.hyousiRead);
}

TEST(ReferenceRecords, MissingSettingsFileLeavesEveryCodeUnused) {
    ScopedProfileHome home;
    TempDir exe;
    ScopedUserFiles mine(exe.path());
    ReferenceRecords r = loadReferenceRecords("2");
    ASSERT_FALSE(r.messages.empty());
    // Index 1 follows the labour-price message at index 0, since that file is missing too.
    EXPECT_EQ(r.messages[1], "デフォルトで機械設定.mttファイルが存在しません設定しなおしてください。");
    EXPECT_FALSE(r.setteiRead);
    SetteiValues v = ParseSettei(r.settei);
    // A code from a missing file matches nothing, not even 0.
    for (int k = 0; k < kEnzanCodeCount; ++k)
        EXPECT_FALSE(v.matches(static_cast<EnzanCode>(k), 0));
}

// A file cut inside its record (a settings file of 100 bytes, whose style digit lies beyond) is
// said by name before the estimate computes anything with it, its record is not used, and the
// file stays exactly as it is. An empty file is the blank record a chooser creates.
TEST(ReferenceRecords, AFileCutInsideItsRecordIsReportedByNameAndLeftAsItIs) {
    ScopedProfileHome home;
    TempDir exe;
    ScopedUserFiles mine(exe.path());
    SetteiRecord settei;
    settei.setCode(EnzanCode::Daikoumoku, "0010");
    settei.setSekisanYousiki(true);
    RoumuList roumu;
    roumu.add(*RoumuRecord::build("1", "a", "100", "200"));
    roumu.add(*RoumuRecord::build("2", "b", "300", "400"));
    const std::map<std::string, std::string> whole{
        {"労務単価.rab", roumuFileBytes(roumu)},
        {"電気設定.ett", std::string(settei.bytes())},
        {"ヘッダー.hdr", std::string(HedderRecord::fromBytes("HEAD").bytes())},
        {"表紙.frm", std::string(HyousiFormRecord::fromBytes("COVER").bytes())},
    };
    const struct {
        const char* name;
        std::size_t cutTo;
    } cases[] = {{"電気設定.ett", 100}, {"電気設定.ett", 1023}, {"労務単価.rab", 45 + 20}, {"労務単価.rab", 1},
                 {"ヘッダー.hdr", 255},  {"表紙.frm", 700}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.cutTo));
        // Every case rewrites all four files, so only the file under test is cut.
        for (const auto& [name, bytes] : whole)
            writeFile(exe / name, name == c.name ? bytes.substr(0, c.cutTo) : bytes);
        ReferenceRecords r = loadReferenceRecords("1");
        // Exactly one message comes back, and it names the cut file's full path.
        EXPECT_EQ(r.messages, std::vector<std::string>{(exe / c.name).string() +
                                                       "ファイルを読み込めません。ファイルが壊れているか、途中で切れています。"});
        const std::string name = c.name;
        EXPECT_EQ(r.roumuRead, name != "労務単価.rab");
        EXPECT_EQ(r.setteiRead, name != "電気設定.ett");
        EXPECT_EQ(r.hedderRead, name != "ヘッダー.hdr");
        EXPECT_EQ(r.hyousiRead, name != "表紙.frm");
        // Nothing of the cut record is used: a settings record is blank, codes and style alike.
        if (name == "電気設定.ett")
            EXPECT_EQ(r.settei, SetteiRecord());
        if (name == "労務単価.rab")
            EXPECT_TRUE(r.roumu.empty());
        // The cut file is neither repaired nor truncated further.
        EXPECT_EQ(kiv::files::readFile(exe / c.name), whole.at(c.name).substr(0, c.cutTo));
    }
    // Whole files, and an empty layout, read without a word.
    for (const auto& [name, bytes] : whole)
        writeFile(exe / name, bytes);
    writeFile(exe / "表紙.frm", "");
    ReferenceRecords r = loadReferenceRecords("1");
    EXPECT_TRUE(r.messages.empty());
    EXPECT_TRUE(r.roumuRead && r.setteiRead && r.hedderRead && r.hyousiRead);
    EXPECT_EQ(r.roumu, roumu);
    // The style set by setSekisanYousiki(true) parses as 1.
    EXPECT_EQ(ParseSettei(r.settei).SekisanYousiki, 1);
}
