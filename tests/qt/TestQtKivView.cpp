// An estimate window on Qt's offscreen platform: the estimate grid painted by the Qt backend,
// rendered to a PNG under the build folder.
#include "estimate/GyouRecord.h"
#include "estimate/KivDoc.h"
#include "grid/KivView.h"
#include "platform/files/Files.h"
#include "platform/qt/QtBackend.h"
#include "platform/qt/QtDc.h"
#include "platform/text/Cp932.h"
#include "platform/ui/App.h"
#include "platform/ui/Frame.h"
#include "qt/QtEstimateApp.h"
#include "qt/QtTestApp.h"
#include "resources/MainFrameResources.h"
#include "support/QuietReferenceFiles.h"
#include "support/TempDir.h"
#include "support/UiTestViews.h"

#include <QApplication>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace kiv;
using namespace kiv::ui;
using kiv::text::sj;

namespace {

using kiv::test::EstimateApp;

// Builds one raw record of item 1 at line `gyou`, with name text and number fields given as text.
// Hokyuu is 1.0 in every row.
std::string row(int gyou, const std::string& name, const std::string& quantity, const std::string& price,
                const std::string& amount) {
    std::string r = GyouRecord::blankRow();
    GyouRecord::writeKey(r, 1, gyou);
    GyouRecord::putText(r, GyouRecord::Hinmei, name);
    GyouRecord::putNumber(r, GyouRecord::HiroidasiSuu1, quantity);
    GyouRecord::putNumber(r, GyouRecord::Tanka1, price);
    GyouRecord::putNumber(r, GyouRecord::Kingaku1, amount);
    GyouRecord::putNumber(r, GyouRecord::Hokyuu, "1.0");
    return r;
}

TEST(QtKivView, RendersAnEstimateWindow) {
    kiv::test::qtApp();
    kiv::test::ScopedProfileHome profile;
    kiv::test::TempDir exeDir;
    ASSERT_TRUE(kiv::test::writeQuietReferenceFiles(exeDir.path()));
    // Run mode, user files directory and backup writer are process-wide. They are reset after the
    // inner block, so later tests see the defaults again.
    CKivDoc::SetRunMode("1");
    kiv::files::setUserFilesDirectory(exeDir.path());
    // A writer that does nothing, so no backup is written while the test runs.
    CKivDoc::s_BackupWriter = [](CKivDoc&) {};
    {
        // The document is declared before the backend and the app in this block, so it is
        // destroyed after both of them.
        CKivDoc doc;
        const std::string rows[] = {
            row(1, sj("配管工事　鋼管"), "12345678", "1234.5", "-1234567"),
            row(2, "CABLE CV 2sq", "250", "999", "249750"),
            row(3, sj("継手ｶﾅ"), "3.5", "12000", "42000"),
        };
        doc.ClearGyou();
        // Pool slots are numbered from 0, while the rows' line keys run 1 to 3.
        for (int i = 0; i < 3; ++i)
            doc.SetPoolGyou(i, rows[i]);
        doc.SetPoolGyouCount(3);
        doc.RebuildGyouIndex();
        doc.LoadKoumokuGyou();

        qt::QtBackend backend;
        // The backend is installed before the app is built, so every window it creates is a Qt
        // widget. It is unset only after the frame is destroyed and deletions are flushed.
        setBackend(&backend);
        EstimateApp app(doc);
        ASSERT_TRUE(app.initInstance());
        app.mainFrame()->setGeometry(Rect::fromSize(0, 0, 1400, 700));
        ASSERT_NE(app.estimate->openDocumentFile({}), nullptr);
        // Tiling and then five rounds of event processing give layout and the first paint time to
        // finish before the surface is grabbed.
        app.mainFrame()->sendCommand(cmd::WindowTileHorz);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();

        auto* view = dynamic_cast<CKivView*>(app.activeView());
        ASSERT_NE(view, nullptr);
        QWidget* surface = qt::QtBackend::widgetOf(*view);
        ASSERT_NE(surface, nullptr);
        QImage img = surface->grab().toImage();
        const int cw = view->m_CharWidth, lh = view->m_LineHeight;
        ASSERT_EQ(cw, qt::qtMetricsOf(view->GridFont()).aveCharWidth);
        EXPECT_EQ(lh, qt::qtMetricsOf(view->GridFont()).height + 4);
        // The client height is divided by the line height, the two caption lines are taken off,
        // and the rest is halved because each record takes two screen lines. For example, a client
        // height of 600 with lh 20 gives 30 lines, less 2 is 28, halved is 14 rows.
        EXPECT_EQ(view->m_VisibleGyou, (view->clientRect().height() / lh - 2) / 2);

        // The caption lines on grey, the rows on white with ink in 品名, the grouped quantity
        // reaching into its separator cells, and the empty cells of the rows below the item.
        EXPECT_EQ(QColor(img.pixel(12 * cw, 3)), QColor(211, 211, 211));
        EXPECT_TRUE(kiv::test::inkIn(img, 11 * cw, 15 * cw, 0, lh));                   // 品名 caption
        EXPECT_TRUE(kiv::test::inkIn(img, 11 * cw, 25 * cw, 2 * lh, 3 * lh - 4));        // 配管工事　鋼管
        EXPECT_TRUE(kiv::test::inkIn(img, 42 * cw, 44 * cw, 2 * lh, 3 * lh - 4));        // "12," in the separator cells
        EXPECT_EQ(QColor(img.pixel(30 * cw, 2 * lh + 2)), QColor(255, 255, 255));
        EXPECT_FALSE(kiv::test::inkIn(img, 11 * cw + 1, 40 * cw, 8 * lh + 1, 9 * lh - 4));   // row 4: empty
        // The style pane's text is checked with run mode "1" set above.
        EXPECT_EQ(app.mainFrame()->statusBar().paneTextById(res::ID_INDICATOR_STYLE), "労務費を計上して積算");

        QWidget* window = qt::QtBackend::widgetOf(*app.mainFrame());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(kiv::test::savePicture(window, "qt-estimate-window.png"));

        // Destroying the frame, collecting and flushing deferred deletions all happen before the
        // backend is unset and before the app and backend leave scope.
        app.mainFrame()->destroyWindow();
        collectGarbage();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setBackend(nullptr);
    }
    CKivDoc::s_BackupWriter = nullptr;
    kiv::files::setUserFilesDirectory({});
    CKivDoc::SetRunMode("");
}

// Text committed by an input method and keys typed on the keyboard reach the grid as the CP932
// bytes it stores, a double-byte character as its lead byte and then its trail byte.
TEST(QtKivView, InputMethodTextAndKeysReachTheGridAsCp932Bytes) {
    kiv::test::qtApp();
    kiv::test::ScopedProfileHome profile;
    kiv::test::TempDir exeDir;
    ASSERT_TRUE(kiv::test::writeQuietReferenceFiles(exeDir.path()));
    CKivDoc::SetRunMode("1");
    kiv::files::setUserFilesDirectory(exeDir.path());
    CKivDoc::s_BackupWriter = [](CKivDoc&) {};
    {
        CKivDoc doc;
        doc.ClearGyou();
        doc.SetPoolGyou(0, row(1, "", "", "", ""));
        doc.SetPoolGyouCount(1);
        doc.RebuildGyouIndex();
        doc.LoadKoumokuGyou();

        qt::QtBackend backend;
        setBackend(&backend);
        EstimateApp app(doc);
        ASSERT_TRUE(app.initInstance());
        app.mainFrame()->setGeometry(Rect::fromSize(0, 0, 1400, 700));
        ASSERT_NE(app.estimate->openDocumentFile({}), nullptr);
        kiv::test::settle();
        auto* view = dynamic_cast<CKivView*>(app.activeView());
        ASSERT_NE(view, nullptr);
        QWidget* surface = qt::QtBackend::widgetOf(*view);
        ASSERT_NE(surface, nullptr);
        // Puts document row 1 on the top screen row at entry 0 and the cursor in `field`. It then
        // reloads the line and its field position so input lands in that field.
        auto placeCursor = [&](int field) {
            doc.m_CurGyou[0] = 1;
            doc.m_ScreenGyou[0] = 1;
            doc.m_TopGyou[0] = 0;
            view->m_CurField[0] = field;
            view->LoadGyou();
            view->CalcFieldPos();
            // The input-method rule of a click: conversion on in 品名 and 規格, off on numbers.
            view->setImeOpen(view->m_FieldPos.IsText == 1);
        };
        // Sends an input-method event that carries only committed text, as when a conversion is
        // finished.
        auto commit = [&](const char* utf8) {
            QInputMethodEvent e;
            e.setCommitString(QString::fromUtf8(utf8));
            QApplication::sendEvent(surface, &e);
        };
        // Each key is sent as a press followed by a release with the same text.
        auto key = [&](Qt::Key k, const QString& text) {
            QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
            QApplication::sendEvent(surface, &press);
            QKeyEvent release(QEvent::KeyRelease, k, Qt::NoModifier, text);
            QApplication::sendEvent(surface, &release);
        };
        // Reads the raw bytes of one field of working row 1.
        auto stored = [&](int field) { return std::string(GyouRecord::raw(doc.WorkGyouAt(1), field)); };

        placeCursor(GyouRecord::Hinmei);
        EXPECT_TRUE(surface->testAttribute(Qt::WA_InputMethodEnabled));   // text cell: conversion on
        commit("配管");
        EXPECT_EQ(stored(GyouRecord::Hinmei).substr(0, 4), sj("配管"));
        // 配管 is two double-byte characters, which is four CP932 bytes, so the caret stands at
        // offset 4.
        EXPECT_EQ(view->m_CaretOfs, 4);
        placeCursor(GyouRecord::Kikaku);
        // Letters map to Key_A plus their offset and digits to Key_0 plus theirs. Qt numbers both
        // runs of key codes consecutively.
        for (char c : std::string("VE16"))
            key(c >= 'A' ? static_cast<Qt::Key>(Qt::Key_A + (c - 'A')) : static_cast<Qt::Key>(Qt::Key_0 + (c - '0')),
                QString(QChar(c)));
        EXPECT_EQ(stored(GyouRecord::Kikaku).substr(0, 4), "VE16");
        placeCursor(GyouRecord::HiroidasiSuu1);
        EXPECT_FALSE(surface->testAttribute(Qt::WA_InputMethodEnabled));   // numbers: direct input
        key(Qt::Key_1, "1");
        key(Qt::Key_0, "0");
        key(Qt::Key_Return, "\r");
        // The whole raw field is compared: the two typed digits are stored right-aligned after six
        // spaces. Return then moves the cursor on to HiroidasiSuu2.
        EXPECT_EQ(stored(GyouRecord::HiroidasiSuu1), "      10");
        EXPECT_EQ(view->m_CurField[0], GyouRecord::HiroidasiSuu2);

        app.mainFrame()->destroyWindow();
        collectGarbage();
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        setBackend(nullptr);
    }
    CKivDoc::s_BackupWriter = nullptr;
    kiv::files::setUserFilesDirectory({});
    CKivDoc::SetRunMode("");
}

} // namespace
