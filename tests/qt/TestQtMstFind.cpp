// The master's find dialog on the real backend: opened by a right click on 品名, it offers only
// what the search does, and its キャンセル button closes it without harm, searched or not; the
// master goes on working afterwards.
#include "estimate/GyouRecord.h"
#include "estimate/MstFile.h"
#include "master/MstDoc.h"
#include "master/MstFind.h"
#include "master/MstView.h"
#include "platform/files/Files.h"
#include "platform/qt/QtBackend.h"
#include "platform/text/Cp932.h"
#include "platform/ui/CommonDialogs.h"
#include "platform/ui/Frame.h"
#include "platform/ui/Keys.h"
#include "qt/QtAppFixture.h"
#include "qt/QtTestApp.h"
#include "shell/KivApp.h"
#include "shell/MSplitFrame.h"

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace kiv;
namespace fs = std::filesystem;

namespace {

class QtMstFind : public test::QtAppFixture<> {
protected:
    // The application started on a master of two categories (配管 everywhere but "EM30" on
    // category 2, line 1); its grid, or null.
    CMstView* startWithMaster() {
        std::vector<std::string> rows;
        for (int bun = 1; bun <= 2; ++bun)
            for (int g = 1; g <= 2; ++g) {
                std::string row = GyouRecord::blankRow();
                GyouRecord::writeKey(row, bun, g);
                GyouRecord::putText(row, GyouRecord::Hinmei, bun == 2 && g == 1 ? "EM30" : text::sj("配管"));
                rows.push_back(row);
            }
        const fs::path master = data / "m.MST";
        EXPECT_TRUE(files::writeFileAtomically(master, WriteMstFile(rows)));
        app = std::make_unique<CKivApp>();
        app->setArguments({"kiv", master.string()});
        EXPECT_TRUE(app->initInstance());
        test::settle();
        main = app->mainFrame();
        if (!main || main->mdiChildren().size() != 1u)
            return nullptr;
        auto* frame = dynamic_cast<CMSplitFrame*>(main->mdiChildren()[0]);
        return frame ? dynamic_cast<CMstView*>(frame->m_wndSplitter->pane(0, 1)) : nullptr;
    }
    void TearDown() override {
        app.reset();
        test::QtAppFixture<>::TearDown();
    }
    std::unique_ptr<CKivApp> app;
    ui::MainFrame* main = nullptr;
};

// The push button of the dialog's widget whose caption (without its mnemonic mark) begins so.
QPushButton* buttonOf(QWidget* dialog, const QString& caption) {
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (QString(b->text()).remove('&').startsWith(caption))
            return b;
    return nullptr;
}

TEST_F(QtMstFind, CancelButtonClosesTheDialogAndTheMasterGoesOn) {
    CMstView* view = startWithMaster();
    ASSERT_NE(view, nullptr);
    MstDoc* doc = view->GetDocument();
    ASSERT_NE(doc, nullptr);

    // A right click on 品名 opens the dialog; its widget, shown.
    auto open = [&]() -> QWidget* {
        view->onRButtonDown(0, {});
        test::settle();
        ui::FindDialog* f = main->findDialog();
        if (!f)
            return nullptr;
        QWidget* w = qt::QtBackend::widgetOf(*f);
        return w && w->isVisible() ? w : nullptr;
    };
    auto cancel = [&](QWidget* dialog) {
        QPushButton* b = buttonOf(dialog, "キャンセル");
        ASSERT_NE(b, nullptr);
        QTest::mouseClick(b, Qt::LeftButton);
        test::settle();
        EXPECT_EQ(main->findDialog(), nullptr);
        EXPECT_EQ(g_pMstFindView, nullptr);
    };

    QWidget* dialog = open();
    ASSERT_NE(dialog, nullptr);
    // What the dialog shows is what the search reads: the text, 次を検索 and キャンセル; no case
    // or direction option that the search would ignore.
    QStringList shown;
    for (QWidget* w : dialog->findChildren<QWidget*>())
        if (w->parentWidget() == dialog && w->isVisibleTo(dialog))
            shown << w->metaObject()->className();
    shown.sort();
    EXPECT_EQ(shown, QStringList({"QLabel", "QLineEdit", "QPushButton", "QPushButton"}));
    cancel(dialog);

    // Opened again, a search, then キャンセル once more.
    dialog = open();
    ASSERT_NE(dialog, nullptr);
    auto* edit = dialog->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "EM30");
    QPushButton* next = buttonOf(dialog, "次を検索");
    ASSERT_NE(next, nullptr);
    QTest::mouseClick(next, Qt::LeftButton);
    test::settle();
    EXPECT_EQ(doc->m_CurKoumoku[0], 2);
    EXPECT_EQ(doc->m_CurGyou[0], 1);
    cancel(dialog);

    // The master goes on: the cursor moves down a row, and the dialog opens a third time.
    view->dispatchKeyDown(ui::VK_DOWN);
    test::settle();
    EXPECT_EQ(doc->m_CurKoumoku[0], 2);
    EXPECT_EQ(doc->m_CurGyou[0], 2);
    dialog = open();
    ASSERT_NE(dialog, nullptr);
    cancel(dialog);
}

// After the message that nothing was found the keyboard is back in 検索: Escape there closes it.
TEST_F(QtMstFind, NotFoundMessageGivesTheKeyboardBackToTheDialog) {
    CMstView* view = startWithMaster();
    ASSERT_NE(view, nullptr);
    view->onRButtonDown(0, {});
    test::settle();
    ASSERT_NE(main->findDialog(), nullptr);
    QWidget* dialog = qt::QtBackend::widgetOf(*main->findDialog());
    ASSERT_NE(dialog, nullptr);
    auto* edit = dialog->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    QTest::keyClicks(edit, "EM99");
    bool messageShown = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        messageShown = true;
        box->accept();
    });
    QPushButton* next = buttonOf(dialog, "次を検索");
    ASSERT_NE(next, nullptr);
    QTest::mouseClick(next, Qt::LeftButton);
    test::settle();
    EXPECT_TRUE(messageShown);
    EXPECT_EQ(QApplication::activeWindow(), dialog);
    QWidget* focus = QApplication::focusWidget();
    ASSERT_NE(focus, nullptr);
    EXPECT_EQ(focus->window(), dialog);
    QTest::keyClick(focus, Qt::Key_Escape);
    test::settle();
    EXPECT_EQ(main->findDialog(), nullptr);
}

} // namespace
