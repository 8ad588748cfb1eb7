// The user's labour prices, settings, layouts and masters belong to the user, not to a copy of the
// program: with a fresh data folder the first start copies the starter files beside the program
// into it, labour prices registered there are read by the next start and by a second copy of the
// program (the build beside an install), a file the user has is never replaced by a starter, a
// file chosen through 設定 stays as chosen, and neither program folder is ever written. The
// program folders here refuse every write (an injected read-only file system), and their bytes
// are compared before and after, since the tests may run as root, whom permissions do not stop.
#include "ShellFixture.h"

#include "estimate/MasterPath.h"
#include "estimate/RoumuDialog.h"
#include "estimate/RoumuFile.h"
#include "export/ExportPath.h"
#include "grid/KivView.h"
#include "master/MstDoc.h"
#include "master/MstPrint.h"
#include "master/MstView.h"
#include "platform/print/PrintView.h"
#include "print/KivPrint.h"
#include "platform/text/Cp932.h"
#include "platform/text/Number.h"
#include "resources/CommandIds.h"

#include <cerrno>

using namespace kiv;
using namespace kiv::ui;
using kiv::test::folderContents;
using kiv::test::ShellTest;
using kiv::test::TempDir;
using kiv::text::sj;
namespace fs = std::filesystem;

namespace {

const fs::path kStarterSet = KIV_STARTER_SET;

const std::string kNoMaster =
    "マスターファイルが表示されていないため複合労務単価を変換できません。マスターファイルを呼び出してから登録処理してください。";
const std::string kRestart =
    "変更を有効にするにはマスターファイル、編集中ファイルを上書き保存してプログラムを再起動してください。";

// The labour-price line of a registration number, as the list holds it.
const RoumuRecord* priceLine(const RoumuList& list, const std::string& no) {
    for (const RoumuRecord& line : list.lines())
        if (text::trimBlanks(line.fields().No) == no)
            return &line;
    return nullptr;
}
std::string price1(const RoumuList& list, const std::string& no) {
    const RoumuRecord* line = priceLine(list, no);
    return line ? std::string(text::trimBlanks(line->fields().RoumuTanka1)) : "<no line " + no + ">";
}

class UserFilesAcrossInstalls : public ShellTest {
protected:
    test::ScopedDataHome dataHome;
    TempDir build, install;   // two copies of the program, each with the starter set beside it
    files::WriteFault buildReadOnly{EROFS, build.path().string()};
    files::WriteFault installReadOnly{EROFS, install.path().string()};
    std::map<std::string, std::string> shipped;

    void SetUp() override {
        ShellTest::SetUp();
        // The arrangement of a real run: no folder of the test's own, the user's data folder.
        files::setUserFilesDirectory({});
        for (const fs::path& program : {build.path(), install.path()}) {
            for (const auto& e : fs::directory_iterator(kStarterSet))
                fs::copy_file(e.path(), program / e.path().filename());
        }
        shipped = folderContents(build.path());
        ASSERT_EQ(folderContents(install.path()), shipped);
    }
    void TearDown() override {
        app.reset();
        files::setProgramDirectory({});
        ShellTest::TearDown();
    }

    fs::path mine() const { return dataHome.userFiles(); }

    // Ends the running program, if any, and starts the copy in `program` (mechanical mode); then
    // 新規作成. The new estimate, or null.
    CKivDoc* startWithNewEstimate(const TempDir& program) {
        app.reset();
        files::setProgramDirectory(program.path());
        EXPECT_EQ(start("2"), 0);
        hb().sendCommand(cmd::FileNew);
        EXPECT_EQ(documents().size(), 1u);
        return documents().empty() ? nullptr : dynamic_cast<CKivDoc*>(documents()[0]);
    }

    void expectProgramFoldersUntouched() {
        EXPECT_EQ(folderContents(build.path()), shipped);
        EXPECT_EQ(folderContents(install.path()), shipped);
    }
};

} // namespace

TEST_F(UserFilesAcrossInstalls, PricesRegisteredOnceAreReadByTheNextStartAndByAnotherInstall) {
    ASSERT_FALSE(fs::exists(mine()));
    CKivDoc* started = startWithNewEstimate(build);
    ASSERT_NE(started, nullptr);
    CKivDoc& first = *started;
    // The first start copied what an estimate reads, and nothing asked or complained.
    EXPECT_TRUE(KivRecordedMessages().empty());
    EXPECT_TRUE(first.m_RoumuRead && first.m_SetteiRead && first.m_HedderRead && first.m_HyousiRead);
    EXPECT_EQ(first.m_RoumuPath, mine() / "労務単価.rab");
    EXPECT_EQ(first.m_SetteiPath, mine() / "機械設定.mtt");
    std::map<std::string, std::string> copied;
    for (const char* name : {"労務単価.rab", "機械設定.mtt", "ヘッダー.hdr", "表紙.frm"})
        copied[name] = shipped.at(name);
    EXPECT_EQ(folderContents(mine()), copied);
    EXPECT_EQ(price1(first.m_Roumu, "18"), "");

    // 設定 → 複合労務単価設定: 配管工 gets its price, and 登録.
    const RoumuRecord* line = priceLine(first.m_Roumu, "18");
    ASSERT_NE(line, nullptr);
    const auto pipeFitter = line - first.m_Roumu.lines().data();
    hb().expectDialog(
        [&](headless::DialogDriver& dr) {
            dr.select(CRoumuDialog::kList, static_cast<int>(pipeFitter));
            EXPECT_EQ(dr.text(CRoumuDialog::kSyokusyu), sj("配管工"));
            dr.type(CRoumuDialog::kRoumuTanka1, "23400").click(CRoumuDialog::kCorrect);
            dr.click(IDOK);
        },
        CRoumuDialog::kDialogId);
    hb().expectMessageBox(IDOK, kNoMaster);
    hb().expectMessageBox(IDOK, kRestart);
    hb().sendCommand(ID_ROUMU);
    EXPECT_EQ(price1(first.m_Roumu, "18"), "23400");
    EXPECT_EQ(price1(readRoumuFile(mine() / "労務単価.rab").list, "18"), "23400");

    // The next start of the same program reads them back.
    CKivDoc* next = startWithNewEstimate(build);
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(price1(next->m_Roumu, "18"), "23400");

    // So does the other copy of the program, and its master is the user's as well: the starter
    // beside it is copied in at the first ﾏｽﾀｰﾌｧｲﾙ呼出.
    CKivDoc* other = startWithNewEstimate(install);
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(other->m_RoumuPath, mine() / "労務単価.rab");
    EXPECT_EQ(price1(other->m_Roumu, "18"), "23400");
    hb().sendCommand(ID_MASTER_OPEN);
    ASSERT_EQ(documents().size(), 2u);
    auto* master = dynamic_cast<MstDoc*>(documents()[1]);
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(fs::path(master->GetPathName()), mine() / "Mﾏｽﾀｰ.MMS");
    EXPECT_EQ(price1(master->m_Roumu, "18"), "23400");
    EXPECT_EQ(files::readFile(mine() / "Mﾏｽﾀｰ.MMS"), shipped.at("Mﾏｽﾀｰ.MMS"));
    EXPECT_TRUE(KivRecordedMessages().empty());

    expectProgramFoldersUntouched();
}

TEST_F(UserFilesAcrossInstalls, TheUsersOwnFilesAreNeverReplacedByStarters) {
    RoumuList own;
    own.add(*RoumuRecord::build("18", sj("配管工"), "31000", ""));
    fs::create_directories(mine());
    ASSERT_TRUE(writeRoumuFile(mine() / "労務単価.RAB", own));
    ASSERT_TRUE(files::writeFileAtomically(mine() / "mﾏｽﾀｰ.mms", shipped.at("Mﾏｽﾀｰ.MMS")));
    auto before = folderContents(mine());

    CKivDoc* doc = startWithNewEstimate(install);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->m_RoumuPath, mine() / "労務単価.RAB");
    EXPECT_EQ(price1(doc->m_Roumu, "18"), "31000");
    EXPECT_EQ(MasterFilePath("2"), mine() / "mﾏｽﾀｰ.mms");
    // Only the files the user did not have came in.
    for (const char* name : {"機械設定.mtt", "ヘッダー.hdr", "表紙.frm"})
        before[name] = shipped.at(name);
    EXPECT_EQ(folderContents(mine()), before);
    expectProgramFoldersUntouched();
}

TEST_F(UserFilesAcrossInstalls, AFileChosenThroughTheSettingsMenuStaysAsChosen) {
    TempDir elsewhere;
    RoumuList chosen;
    chosen.add(*RoumuRecord::build("18", sj("配管工"), "27000", ""));
    ASSERT_TRUE(writeRoumuFile(elsewhere / "chosen.rab", chosen));
    profile().writeString("Roumu_Section", "Roumu_File", (elsewhere / "chosen.rab").string());

    CKivDoc* doc = startWithNewEstimate(build);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->m_RoumuPath, elsewhere / "chosen.rab");
    EXPECT_EQ(price1(doc->m_Roumu, "18"), "27000");
    // The default labour file was not needed, so none was copied.
    EXPECT_FALSE(fs::exists(mine() / "労務単価.rab"));
    EXPECT_EQ(profile().getString("Roumu_Section", "Roumu_File"), (elsewhere / "chosen.rab").string());
    expectProgramFoldersUntouched();
}

// A data folder that cannot be made (a file stands where it goes) is reported as such: the
// folder and the system's reason, not only the files that are then missing.
TEST_F(UserFilesAcrossInstalls, ADataFolderThatCannotBeMadeIsReportedAsSuch) {
    ASSERT_TRUE(files::writeFileAtomically(mine(), "not a folder"));
    hb().onUnexpectedPrompt = [](const std::string&) {};   // what is said is read below
    startWithNewEstimate(build);
    const std::vector<std::string> said = hb().messageTexts();
    std::string all;
    for (const std::string& m : said)
        all += m + "\n---\n";
    const bool reported = std::any_of(said.begin(), said.end(), [&](const std::string& m) {
        return m.find(mine().string() + "\n") != std::string::npos &&
               m.find("保存先のパスの途中がフォルダーではありません") != std::string::npos;
    });
    EXPECT_TRUE(reported) << all;
    EXPECT_EQ(files::readFile(mine()), "not a folder");
    expectProgramFoldersUntouched();
}

TEST_F(UserFilesAcrossInstalls, AnUntitledDocumentsExportsAreProposedInTheHomeFolder) {
    test::ScopedFolderVariable home("HOME");
    files::setProgramDirectory(build.path());
    EXPECT_EQ(text::toUtf8(exporting::ProposeExportPath({}, "TXT", "内訳書")), (home.path() / "内訳書.TXT").string());
    EXPECT_EQ(text::toUtf8(exporting::ProposeExportPath({}, "XLSX", "集計表")), (home.path() / "集計表.XLSX").string());
}

// A data folder the user may not write (refused here where the program asks the system, as the
// tests may run as root): one message naming the folder and the reason, then the starter files
// beside the program are read where they stand, so a new estimate has every record and the
// master opens; nothing is written anywhere.
TEST_F(UserFilesAcrossInstalls, ADataFolderThatCannotBeWrittenIsToldOnceAndTheStartersAreReadInPlace) {
    fs::create_directories(mine());
    files::WriteFault refused{EACCES, mine().string()};
    app.reset();
    files::setProgramDirectory(install.path());
    ASSERT_EQ(start("2"), 0);
    hb().expectMessageBox(IDOK, mine().string());
    hb().sendCommand(cmd::FileNew);
    ASSERT_EQ(documents().size(), 1u);
    EXPECT_EQ(hb().pendingAnswers(), 0u);
    const std::vector<std::string> shown = hb().messageTexts();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find(mine().string() + "\n書き込みが許可されていません。"), std::string::npos) << shown[0];
    auto* doc = dynamic_cast<CKivDoc*>(documents()[0]);
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(doc->m_RoumuRead && doc->m_SetteiRead && doc->m_HedderRead && doc->m_HyousiRead);
    EXPECT_EQ(doc->m_SetteiPath, install / "機械設定.mtt");
    EXPECT_EQ(doc->m_SetteiValues.SekisanYousiki, 1);
    EXPECT_EQ(doc->m_Roumu.count(), 32u);

    // A second estimate and the master: read in place, without another word.
    hb().sendCommand(cmd::FileNew);
    hb().sendCommand(ID_MASTER_OPEN);
    ASSERT_EQ(documents().size(), 3u);
    auto* master = dynamic_cast<MstDoc*>(documents()[2]);
    ASSERT_NE(master, nullptr);
    EXPECT_EQ(fs::path(master->GetPathName()), install / "Mﾏｽﾀｰ.MMS");
    EXPECT_EQ(hb().messageTexts().size(), 1u);
    EXPECT_TRUE(folderContents(mine()).empty());
    expectProgramFoldersUntouched();
}

TEST_F(UserFilesAcrossInstalls, SaveAsOfANewEstimateProposesTheHomeFolderAsTheExportsDo) {
    test::ScopedFolderVariable home("HOME");
    CKivDoc* doc = startWithNewEstimate(build);
    ASSERT_NE(doc, nullptr);
    hb().expectFile(std::nullopt);
    hb().sendCommand(cmd::FileSaveAs);
    ASSERT_FALSE(hb().prompts().empty());
    EXPECT_EQ(hb().prompts().back().kind, "file");
    EXPECT_EQ(fs::path(hb().prompts().back().text), home.path() / (doc->title() + ".MES"));
}

// The master the program keeps in the user's data folder prints to a PDF proposed in the home
// folder, never inside the data folder; an estimate saved elsewhere proposes its PDF beside it.
TEST_F(UserFilesAcrossInstalls, APdfIsProposedWhereTheUserKeepsDocumentsNeverInTheDataFolder) {
    test::ScopedFolderVariable home("HOME");
    CKivDoc* doc = startWithNewEstimate(build);
    ASSERT_NE(doc, nullptr);
    hb().sendCommand(ID_MASTER_OPEN);
    ASSERT_EQ(documents().size(), 2u);
    auto* master = dynamic_cast<MstDoc*>(documents()[1]);
    ASSERT_NE(master, nullptr);
    ASSERT_EQ(fs::path(master->GetPathName()), mine() / "Mﾏｽﾀｰ.MMS");
    CMstView* grid = master->GetView();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(print::proposedPdfPath(grid->Print()), home.path() / "Mﾏｽﾀｰ.pdf");
    // Beside a document kept elsewhere.
    TempDir elsewhere;
    const fs::path saved = elsewhere.path() / "job.MES";
    hb().expectFile(saved);
    doc->frames().front()->activateFrame();
    hb().sendCommand(cmd::FileSaveAs);
    ASSERT_EQ(doc->GetPathName(), saved.string());
    auto* view = dynamic_cast<CKivView*>(doc->GetView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(print::proposedPdfPath(view->Print()), elsewhere.path() / "job.pdf");
    discardChanges();
}
