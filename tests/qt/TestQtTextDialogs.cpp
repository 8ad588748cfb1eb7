// The text exports' dialogs (160 and 178) on the Qt backend (offscreen), rendered to PNGs under
// the build folder so their layout can be looked at.
#include "estimate/KivDoc.h"
#include "export/DaikaTextDialog.h"
#include "export/TextDialog.h"
#include "platform/files/Files.h"
#include "platform/qt/QtBackend.h"
#include "qt/QtTestApp.h"
#include "support/TempDir.h"

#include <QApplication>
#include <QCheckBox>
#include <QFont>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace kiv;
using namespace kiv::ui;

namespace {

class QtTextDialogs : public ::testing::Test {
protected:
    // Sets a fixed 12-pixel IPAGothic font so the saved pictures do not depend on the machine's
    // default font. The old font is kept and put back in TearDown.
    void SetUp() override {
        kiv::test::qtApp();
        m_OldFont = QApplication::font();
        QFont f("IPAGothic");
        f.setPixelSize(12);
        QApplication::setFont(f);
        setBackend(&backend);
        // The user files folder is the temporary folder, so the breakdown dialog's proposed path
        // lies inside it (checked below as 内訳書.TXT there).
        kiv::files::setUserFilesDirectory(exe.path());
    }
    // Undoes SetUp in reverse order; garbage and deferred deletes are flushed while the backend is
    // still set.
    void TearDown() override {
        kiv::files::setUserFilesDirectory({});
        collectGarbage();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setBackend(nullptr);
        QApplication::setFont(m_OldFont);
    }

    // The profile home is declared first, so it is built before and destroyed after the other
    // members.
    kiv::test::ScopedProfileHome profile;
    kiv::test::TempDir exe;
    qt::QtBackend backend;
    QFont m_OldFont;
};

TEST_F(QtTextDialogs, BreakdownTextDialogShowsItsOptionsAndProposal) {
    CTextDialog d;
    // The dialog is created modeless and shown, so the test can look at it without a modal loop
    // blocking the thread.
    ASSERT_TRUE(d.createModeless());
    d.show(true);
    // Lets layout and painting finish before the window is captured.
    kiv::test::settle();
    QWidget* w = qt::QtBackend::widgetOf(d);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(kiv::test::savePicture(w, "text-dialog.png"));
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("内訳書テキストファイル出力"));
    auto edits = w->findChildren<QLineEdit*>();
    ASSERT_EQ(edits.size(), 1);
    // With no document named, the proposal is 内訳書.TXT in the user files folder.
    EXPECT_EQ(edits[0]->text().toStdString(), (exe / "内訳書.TXT").string());
    // Four check boxes are expected here, against one in the composite dialog.
    EXPECT_EQ(w->findChildren<QCheckBox*>().size(), 4);
    EXPECT_EQ(w->findChildren<QPushButton*>().size(), 2);   // OK and ｷｬﾝｾﾙ: no browse button
    EXPECT_TRUE(kiv::test::captionsWithoutInk(w).empty());
    // The window is destroyed here so TearDown's garbage collection finds nothing of it still
    // shown.
    d.destroyWindow();
}

// Unlike the breakdown dialog, this one leaves its path field empty while no file name is known.
TEST_F(QtTextDialogs, CompositeTextDialogProposesNothingWhenUntitled) {
    CDaikaTextDialog d;
    ASSERT_TRUE(d.createModeless());
    d.show(true);
    kiv::test::settle();
    QWidget* w = qt::QtBackend::widgetOf(d);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(kiv::test::savePicture(w, "daika-text-dialog.png"));
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8("単価表テキストファイル出力"));
    auto edits = w->findChildren<QLineEdit*>();
    ASSERT_EQ(edits.size(), 1);
    EXPECT_TRUE(edits[0]->text().isEmpty());
    // Only one check box, against four in the breakdown dialog.
    EXPECT_EQ(w->findChildren<QCheckBox*>().size(), 1);
    EXPECT_EQ(w->findChildren<QPushButton*>().size(), 2);
    EXPECT_TRUE(kiv::test::captionsWithoutInk(w).empty());
    d.destroyWindow();
}

} // namespace
