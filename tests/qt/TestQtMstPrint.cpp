// A master printed end to end on the Qt backend: 印刷 of the master window to a PDF file that
// poppler's tools read back (page count, paper, the index and a category page's texts).
#include "estimate/GyouRecord.h"
#include "estimate/KivDoc.h"
#include "estimate/MstFile.h"
#include "master/MstView.h"
#include "platform/files/Files.h"
#include "platform/print/PrintView.h"
#include "platform/profile/Profile.h"
#include "platform/qt/QtBackend.h"
#include "platform/text/Cp932.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Keys.h"
#include "qt/QtTestApp.h"
#include "shell/KivApp.h"
#include "shell/MSplitFrame.h"
#include "support/QuietReferenceFiles.h"
#include "support/TempDir.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

using namespace kiv;
namespace fs = std::filesystem;

namespace {

// Runs `command` through the shell and returns everything it wrote to standard output, read in
// 4096-byte chunks until fread gives 0. If popen fails, the result is empty. Callers append 2>&1
// so that a tool's error text also lands in the result and shows in a failed expectation.
std::string run(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

TEST(QtMstPrint, MasterToPdfReadBackByPoppler) {
    test::qtApp();
    test::ScopedProfileHome home;
    test::TempDir exeDir, data;
    qt::QtBackend backend;
    // The process-wide settings changed here (user files folder, backup writer, print run
    // settings) are all put back at the end of the test so later tests start clean.
    ASSERT_TRUE(test::writeQuietReferenceFiles(exeDir.path()));
    kiv::files::setUserFilesDirectory(exeDir.path());
    // A do-nothing backup writer replaces the real one for this test; it is reset to nullptr at
    // the end.
    CKivDoc::s_BackupWriter = [](CKivDoc&) {};
    profile::Profile::user().writeString("Select_Section", "Select", "1");
    // Clears print settings left by an earlier test, so only the settings given below apply.
    print::resetRunSettings();
    // Three categories; category 2 of 30 rows takes two pages.
    std::vector<std::string> rows;
    // Builds 32 rows: one for category 1, rows 1 to 30 for category 2, and one for category 3.
    // Each is named like 配管2-30, so every row can be found in the PDF text.
    for (int bun = 1; bun <= 3; ++bun)
        for (int g = 1; g <= (bun == 2 ? 30 : 1); ++g) {
            std::string row = GyouRecord::blankRow();
            GyouRecord::writeKey(row, bun, g);
            GyouRecord::putText(row, GyouRecord::Hinmei, text::sj("配管") + std::to_string(bun) + "-" + std::to_string(g));
            // The same price goes on every row; page 1 must show it grouped as 1,234,567.
            GyouRecord::putNumber(row, GyouRecord::Tanka1, "1234567");
            rows.push_back(row);
        }
    const fs::path master = data / "m.MST";
    ASSERT_TRUE(files::writeFileAtomically(master, WriteMstFile(rows)));
    const fs::path pdf = data / "master.pdf";
    // The backend is set before the application exists and is cleared only after the application's
    // block has ended and deferred deletes have run.
    ui::setBackend(&backend);
    {
        // The application lives in this block, so it and its windows are destroyed before the PDF
        // is examined.
        CKivApp app;
        app.setArguments({"kiv", master.string()});
        ASSERT_TRUE(app.initInstance());
        test::settle();
        ui::MainFrame* main = app.mainFrame();
        ASSERT_NE(main, nullptr);
        ASSERT_EQ(main->mdiChildren().size(), 1u);
        // Pane (0, 1) of the split window holds the master grid view; the print command is sent to
        // that view.
        auto* frame = dynamic_cast<CMSplitFrame*>(main->mdiChildren()[0]);
        ASSERT_NE(frame, nullptr);
        auto* view = dynamic_cast<CMstView*>(frame->m_wndSplitter->pane(0, 1));
        ASSERT_NE(view, nullptr);
        print::PrintSettings s;
        s.target = print::PrintSettings::Target::File;
        s.file = pdf;
        // The settings are in place before the command, so direct printing writes to `pdf` without
        // asking.
        print::setRunSettings(s);
        // Direct printing: straight to the file chosen earlier in the run.
        view->onCommand(ui::cmd::FilePrintDirect);
        test::settle();
    }
    ASSERT_TRUE(fs::exists(pdf));
    const std::string info = run("pdfinfo '" + pdf.string() + "' 2>&1");
    // One index page, then 1 + 2 + 1 category pages.
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +5\n"))) << info;
    EXPECT_TRUE(std::regex_search(info, std::regex("Page size: +595(\\.\\d+)? x 84[12](\\.\\d+)? pts \\(A4\\)"))) << info;
    const std::string index = run("pdftotext -f 1 -l 1 -layout '" + pdf.string() + "' - 2>&1");
    for (const char* t : {"複合単価", "配管1-1", "配管2-1", "配管3-1", "1,234,567", "-1-"})
        EXPECT_NE(index.find(t), std::string::npos) << t << "\n" << index;
    // Pages run index 1, category 1 on 2, category 2 on 3-4, category 3 on 5. Page 4 holding rows
    // 29 and 30 but not 28 puts the break after row 28 of 30.
    const std::string page4 = run("pdftotext -f 4 -l 4 -layout '" + pdf.string() + "' - 2>&1");
    for (const char* t : {"配管2-29", "配管2-30", "-4-"})
        EXPECT_NE(page4.find(t), std::string::npos) << t << "\n" << page4;
    EXPECT_EQ(page4.find("配管2-28"), std::string::npos);
    test::settle();
    // Widgets scheduled for deletion are destroyed now, while the backend is still set.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ui::setBackend(nullptr);
    print::resetRunSettings();
    CKivDoc::s_BackupWriter = nullptr;
    kiv::files::setUserFilesDirectory({});
    // Leaves the run mode empty for the tests that follow.
    CKivDoc::SetRunMode("");
}

} // namespace
