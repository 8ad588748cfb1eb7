// The document windows on Qt: Ctrl+F6 and Ctrl+Tab (with Shift backwards) pressed in a view
// switch the active window for the program and for Qt alike, and the ｳｨﾝﾄﾞｳ menu of the menu
// bar lists the windows with the active one checked. The window made active, however it became
// so (keys, list, a new or opened document, a minimised or a kept window), has the keyboard in
// its grid, maximised or not, with the caret where it was. F6 and Shift+F6 move between the
// panes of a window and do nothing else.
#include "estimate/GyouRecord.h"
#include "estimate/KivDoc.h"
#include "estimate/KivFile.h"
#include "estimate/KivMessage.h"
#include "grid/GridViewBase.h"
#include "grid/KivView.h"
#include "master/MstFixture.h"
#include "platform/files/Files.h"
#include "platform/qt/QtBackend.h"
#include "platform/ui/Document.h"
#include "platform/ui/Frame.h"
#include "platform/ui/View.h"
#include "qt/QtAppFixture.h"
#include "qt/QtTestApp.h"
#include "shell/KivApp.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <map>
#include <memory>

using namespace kiv;
namespace fs = std::filesystem;

namespace {

using QtWindowSwitch = test::QtAppFixture<>;

// A key pressed and released in the widget, through the application as the user's keys go.
void pressIn(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    test::settle();
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : w, &release);
    test::settle();
}

TEST_F(QtWindowSwitch, KeysSwitchTheWindowsAndTheMenuListsThem) {
    CKivApp app;
    app.setArguments({"kiv", writeEstimate("A.KIV").string()});
    ASSERT_TRUE(app.initInstance());
    test::settle();
    std::vector<std::string> asked;
    SetKivAskHook([&](const std::string& q, KivAskDefault) {
        asked.push_back(q);
        return false;
    });
    app.openDocumentFile(writeEstimate("B&C.KIV"));
    const fs::path master = data / "M.MST";
    ASSERT_TRUE(files::writeFileAtomically(master, kivtest::mstBytes(kivtest::threeCategories())));
    app.OpenFile(master);
    test::settle();
    ui::MainFrame* main = app.mainFrame();
    const std::vector<ui::ChildFrame*> frames = main->mdiChildren();
    ASSERT_EQ(frames.size(), 3u);
    auto* window = qobject_cast<QMainWindow*>(qt::QtBackend::widgetOf(*main));
    ASSERT_NE(window, nullptr);
    auto* mdi = window->findChild<QMdiArea*>();
    ASSERT_NE(mdi, nullptr);
    auto* a = dynamic_cast<CKivDoc*>(frames[0]->document());
    ASSERT_NE(a, nullptr);
    const int rows = a->PoolGyouCount();

    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int expected;   // index of the window opened so
    } presses[] = {
        {Qt::Key_F6, Qt::ControlModifier, 0},
        {Qt::Key_Tab, Qt::ControlModifier, 1},
        {Qt::Key_Tab, Qt::ControlModifier, 2},
        {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier, 1},
        {Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier, 0},
        {Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier, 2},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(testing::Message() << "key " << p.key << " to window " << p.expected);
        ui::View* view = main->activeChild()->activeView();
        ASSERT_NE(view, nullptr);
        QWidget* target = qt::QtBackend::widgetOf(*view);
        ASSERT_NE(target, nullptr);
        pressIn(target, p.key, p.mods, p.key == Qt::Key_F6 ? QString() : QString("\t"));
        EXPECT_EQ(main->activeChild(), frames[static_cast<std::size_t>(p.expected)]);
        ASSERT_NE(mdi->activeSubWindow(), nullptr);
        EXPECT_EQ(mdi->activeSubWindow()->windowTitle().toStdString(), frames[static_cast<std::size_t>(p.expected)]->title());
        EXPECT_TRUE(asked.empty());   // no 項目削除 from an F6 release
        EXPECT_EQ(a->PoolGyouCount(), rows);   // no row sent from the master by its Tab
    }

    // The ｳｨﾝﾄﾞｳ menu, as it opens: its own four items, a separator, the three windows.
    QMenu* windowMenu = nullptr;
    for (QAction* top : window->menuBar()->actions())
        if (top->text() == QString::fromUtf8("ｳｨﾝﾄﾞｳ(&W)"))
            windowMenu = top->menu();
    ASSERT_NE(windowMenu, nullptr);
    emit windowMenu->aboutToShow();
    std::vector<std::string> texts;
    for (QAction* act : windowMenu->actions())
        texts.push_back((act->isChecked() ? "*" : "") + (act->isSeparator() ? std::string("-") : act->text().toStdString()));
    const std::vector<std::string> expected{"新しいｳｨﾝﾄﾞｳを開く(&N)", "重ねて表示(&C)", "並べて表示(&T)", "ｱｲｺﾝの整列(&A)", "-",
                                            "&1 A.KIV", "&2 B&&C.KIV", "*&3 M.MST"};
    EXPECT_EQ(texts, expected);
    // As the menu shows it: the number is the mnemonic, the "&" of the title a character.
    EXPECT_EQ(windowMenu->actions()[6]->iconText().toStdString(), "2 B&C.KIV");
    // Choosing an entry activates its window (the command runs once the menu has closed).
    windowMenu->actions()[5]->trigger();
    test::settle();
    EXPECT_EQ(main->activeChild(), frames[0]);
    EXPECT_EQ(mdi->activeSubWindow()->windowTitle().toStdString(), "A.KIV");

    SetKivAskHook({});
    while (!main->mdiChildren().empty()) {
        main->activeChild()->sendCommand(57602);
        test::settle();
    }
}

// Answers every message box that opens while it lives by pressing the button with the caption.
class BoxAnswer {
public:
    explicit BoxAnswer(const char* caption) {
        QObject::connect(&m_Timer, &QTimer::timeout, [this, text = QString::fromUtf8(caption)] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            for (QAbstractButton* b : box->buttons())
                if (b->text() == text) {
                    ++answered;
                    b->click();
                    return;
                }
        });
        m_Timer.start(0);
    }
    int answered = 0;

private:
    QTimer m_Timer;
};

// Estimates and a master opened by the application, and where the keyboard goes among their
// windows.
class QtWindowFocus : public test::QtAppFixture<> {
protected:
    std::unique_ptr<CKivApp> app;
    ui::MainFrame* main = nullptr;
    QMdiArea* mdi = nullptr;

    // The application with the estimates of the names opened in turn (the last one active).
    void start(std::initializer_list<const char*> names) {
        app = std::make_unique<CKivApp>();
        app->setArguments({"kiv", writeEstimate(*names.begin()).string()});
        ASSERT_TRUE(app->initInstance());
        test::settle();
        for (auto it = names.begin() + 1; it != names.end(); ++it)
            app->openDocumentFile(writeEstimate(*it));
        app->routeCommand(ui::cmd::WindowTileHorz);
        test::settle();
        main = app->mainFrame();
        auto* window = qobject_cast<QMainWindow*>(qt::QtBackend::widgetOf(*main));
        ASSERT_NE(window, nullptr);
        mdi = window->findChild<QMdiArea*>();
        ASSERT_NE(mdi, nullptr);
    }
    // Closes the windows (changes typed by the test are not kept) and ends the application.
    void finish() {
        if (!app)
            return;
        BoxAnswer no("いいえ(&N)");
        while (!main->mdiChildren().empty()) {
            main->mdiChildren().back()->sendCommand(ui::cmd::FileClose);
            test::settle();
        }
        main->destroyWindow();
        test::settle();
        app.reset();
    }
    void TearDown() override {
        finish();
        test::QtAppFixture<>::TearDown();
    }

    ui::ChildFrame* frameOf(const std::string& title) const {
        for (ui::ChildFrame* f : main->mdiChildren())
            if (f->title() == title)
                return f;
        return nullptr;
    }
    static QMdiSubWindow* subOf(ui::ChildFrame* f) {
        return qobject_cast<QMdiSubWindow*>(qt::QtBackend::widgetOf(*f));
    }
    // The grid pane of an estimate's or a master's window.
    static GridViewBase* gridOf(ui::ChildFrame* f) {
        for (ui::View* v : f->views())
            if (auto* g = dynamic_cast<GridViewBase*>(v))
                return g;
        return nullptr;
    }
    static CKivView* estimateGridOf(ui::ChildFrame* f) { return dynamic_cast<CKivView*>(gridOf(f)); }
    static QWidget* widgetOfGrid(ui::ChildFrame* f) { return qt::QtBackend::widgetOf(*gridOf(f)); }

    // Puts the grid's cursor on the first row's 品名, as a click on it would.
    static void toHinmei(CKivView& v) {
        CKivDoc* d = v.GetDocument();
        d->m_CurGyou[0] = 1;
        d->m_ScreenGyou[0] = 1;
        d->m_TopGyou[0] = 0;
        v.m_CurField[0] = GyouRecord::Hinmei;
        v.LoadGyou();
        v.CalcFieldPos();
        v.SetCaretToField();
    }
    static std::string hinmei(ui::ChildFrame* f) {
        const std::string_view field = GyouRecord::raw(estimateGridOf(f)->GetDocument()->WorkGyouAt(1), GyouRecord::Hinmei);
        return std::string(field.substr(0, field.find_last_not_of(' ') + 1));
    }

    // Types lower-case letters where the keyboard goes; false when no widget has it.
    static bool type(const std::string& letters) {
        for (char c : letters) {
            QWidget* w = QApplication::focusWidget();
            if (!w)
                return false;
            const auto key = static_cast<Qt::Key>(Qt::Key_A + (std::toupper(static_cast<unsigned char>(c)) - 'A'));
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(QChar(c)));
            QApplication::sendEvent(w, &press);
            QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(QChar(c)));
            QApplication::sendEvent(QApplication::focusWidget() ? QApplication::focusWidget() : w, &release);
            test::settle();
        }
        return true;
    }
    // A window key pressed where the keyboard is.
    static void pressWindowKey(Qt::Key key, Qt::KeyboardModifiers mods) {
        QWidget* w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        pressIn(w, key, mods, key == Qt::Key_Tab || key == Qt::Key_Backtab ? QString("\t") : QString());
    }

    // The title bar's option of a document window, as its style lays the bar out.
    static QStyleOptionTitleBar titleBarOption(QMdiSubWindow* sub) {
        QStyleOptionTitleBar opt;
        opt.initFrom(sub);
        opt.subControls = QStyle::SC_All;
        opt.titleBarFlags = sub->windowFlags();
        opt.titleBarState = sub->windowState();
        opt.text = sub->windowTitle();
        const int height = sub->style()->pixelMetric(QStyle::PM_TitleBarHeight, &opt, sub);
        opt.rect = QRect(0, 0, sub->width(), height);
        return opt;
    }
    // A point of the title bar on the part (the bar itself, or one of its buttons).
    static QPoint titleBarPoint(QMdiSubWindow* sub, QStyle::SubControl part) {
        const QStyleOptionTitleBar opt = titleBarOption(sub);
        const int y = opt.rect.height() / 2;
        for (int x = opt.rect.width() - 1; x >= 0; --x)
            if (sub->style()->hitTestComplexControl(QStyle::CC_TitleBar, &opt, QPoint(x, y), sub) == part)
                return {x, y};
        return {-1, -1};
    }
    // A left click on the point of the widget, the pointer coming to it first, through its
    // window as the user's pointer goes.
    static void click(QWidget* w, QPoint p) {
        QWidget* top = w->window();
        const QPoint at = w->mapTo(top, p);
        QTest::mouseMove(top->windowHandle(), at);
        test::settle();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, at);
        test::settle();
    }

    // The window is the active one for the program and for Qt, and its grid has the keyboard.
    void expectKeysIn(ui::ChildFrame* f) {
        ASSERT_NE(gridOf(f), nullptr);
        EXPECT_EQ(main->activeChild(), f);
        EXPECT_EQ(mdi->activeSubWindow(), subOf(f));
        EXPECT_EQ(QApplication::focusWidget(), widgetOfGrid(f));
        EXPECT_EQ(ui::Window::focusWindow(), gridOf(f));
    }
};

// With the windows maximised, the window the keys or the window list make active has the keyboard:
// typed letters land in its grid and its row commands are there.
TEST_F(QtWindowFocus, TheWindowActivatedWhileMaximisedTakesTheKeys) {
    start({"A.KIV", "B.KIV"});
    ui::ChildFrame* a = frameOf("A.KIV");
    ui::ChildFrame* b = frameOf("B.KIV");
    ASSERT_TRUE(a && b);
    for (ui::ChildFrame* f : {a, b})
        toHinmei(*estimateGridOf(f));
    mdi->activeSubWindow()->showMaximized();
    test::settle();
    expectKeysIn(b);

    struct Step {
        const char* how;
        std::function<void()> go;
        ui::ChildFrame* to;
    } steps[] = {
        {"Ctrl+F6", [&] { pressWindowKey(Qt::Key_F6, Qt::ControlModifier); }, a},
        {"Ctrl+Tab", [&] { pressWindowKey(Qt::Key_Tab, Qt::ControlModifier); }, b},
        {"Ctrl+Shift+F6", [&] { pressWindowKey(Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier); }, a},
        {"Ctrl+Shift+Tab", [&] { pressWindowKey(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier); }, b},
        {"window list", [&] { app->routeCommand(ui::cmd::WindowChildFirst); test::settle(); }, a},
    };
    std::map<ui::ChildFrame*, std::string> typed;
    char letter = 'a';
    for (const Step& s : steps) {
        SCOPED_TRACE(s.how);
        s.go();
        EXPECT_TRUE(subOf(s.to)->isMaximized());
        expectKeysIn(s.to);
        EXPECT_TRUE(app->commandState(32786).enabled);   // 行挿入
        typed[s.to] += letter;
        ASSERT_TRUE(type(std::string(1, letter++)));
        EXPECT_EQ(hinmei(s.to), typed[s.to]);
    }
}

// A document window opened after a maximised one was closed is shown as its frame buttons say
// (maximised and filling the area, or a plain window where the tiling put it) and has the
// keyboard: with another window left, and with none.
TEST_F(QtWindowFocus, ANewWindowAfterAMaximisedOneClosedHasTheKeys) {
    struct Case {
        const char* name;
        std::vector<const char*> closed;   // B is maximised, then these close in turn
    } cases[] = {{"one window left", {"B.KIV"}}, {"none left", {"B.KIV", "A.KIV"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start({"A.KIV", "B.KIV"});
        subOf(frameOf("B.KIV"))->showMaximized();
        test::settle();
        for (const char* name : c.closed) {
            frameOf(name)->sendCommand(ui::cmd::FileClose);
            test::settle();
            ASSERT_EQ(frameOf(name), nullptr);
        }

        app->routeCommand(ui::cmd::FileNew);
        test::settle();
        ui::ChildFrame* fresh = main->activeChild();
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(fresh->title().find(".KIV"), std::string::npos);   // the new, untitled one
        for (ui::ChildFrame* f : main->mdiChildren()) {
            QMdiSubWindow* sub = subOf(f);
            if (sub->isMaximized())
                EXPECT_EQ(sub->geometry(), mdi->viewport()->rect()) << f->title();
            else
                EXPECT_EQ(sub->width(), mdi->viewport()->width()) << f->title();
        }
        expectKeysIn(fresh);
        toHinmei(*estimateGridOf(fresh));
        ASSERT_TRUE(type("x"));
        EXPECT_EQ(hinmei(fresh), "x");
        finish();
    }
}

// Leaving a window in the middle of a text cell and coming back keeps the caret where it was:
// the next letter goes after the ones typed.
TEST_F(QtWindowFocus, TheCaretStaysWhereItWasAcrossASwitch) {
    start({"A.KIV", "B.KIV"});
    ui::ChildFrame* a = frameOf("A.KIV");
    ui::ChildFrame* b = frameOf("B.KIV");
    ASSERT_TRUE(a && b);
    struct Way {
        const char* how;
        std::function<void(ui::ChildFrame*)> to;
    } ways[] = {
        {"keys", [&](ui::ChildFrame*) { pressWindowKey(Qt::Key_F6, Qt::ControlModifier); }},
        {"title bar", [&](ui::ChildFrame* f) { click(subOf(f), titleBarPoint(subOf(f), QStyle::SC_TitleBarLabel)); }},
    };
    std::string expected;
    toHinmei(*estimateGridOf(b));
    for (const Way& w : ways) {
        SCOPED_TRACE(w.how);
        expectKeysIn(b);
        ASSERT_TRUE(type("ab"));
        expected += "ab";
        EXPECT_EQ(hinmei(b), expected);
        w.to(a);
        expectKeysIn(a);
        w.to(b);
        expectKeysIn(b);
        ASSERT_TRUE(type("c"));
        expected += "c";
        EXPECT_EQ(hinmei(b), expected);
    }
}

// Minimising the active window hands the activity to the next window still shown: the frame's
// title, menus and window list follow, and the keyboard goes to its grid.
TEST_F(QtWindowFocus, MinimisingTheActiveWindowActivatesTheNextShownOne) {
    start({"A.KIV"});
    const fs::path master = data / "M.MST";
    ASSERT_TRUE(files::writeFileAtomically(master, kivtest::mstBytes(kivtest::threeCategories())));
    app->OpenFile(master);
    test::settle();
    ui::ChildFrame* estimate = frameOf("A.KIV");
    ui::ChildFrame* mst = frameOf("M.MST");
    ASSERT_TRUE(estimate && mst);
    app->routeCommand(ui::cmd::WindowCascade);
    estimate->activateFrame();
    test::settle();
    expectKeysIn(estimate);

    subOf(estimate)->showMinimized();
    test::settle();
    expectKeysIn(mst);
    auto* window = qobject_cast<QMainWindow*>(qt::QtBackend::widgetOf(*main));
    EXPECT_TRUE(window->windowTitle().endsWith("M.MST"));
    EXPECT_EQ(main->currentMenu(), mst->docTemplate()->menu());
    // The window list still holds both, the master checked.
    EXPECT_FALSE(app->commandState(ui::cmd::WindowChildFirst).checked);
    EXPECT_TRUE(app->commandState(ui::cmd::WindowChildFirst + 1).checked);
}

// キャンセル in the save question of a window's close button keeps the window with the keyboard
// in its grid, the caret where it was and the row commands there.
TEST_F(QtWindowFocus, ACancelledCloseGivesTheKeysBack) {
    start({"A.KIV"});
    ui::ChildFrame* a = frameOf("A.KIV");
    ASSERT_NE(a, nullptr);
    toHinmei(*estimateGridOf(a));
    ASSERT_TRUE(type("ab"));
    QMdiSubWindow* sub = subOf(a);
    const QPoint close = titleBarPoint(sub, QStyle::SC_TitleBarCloseButton);
    ASSERT_GE(close.x(), 0);
    {
        BoxAnswer cancel("キャンセル");
        click(sub, close);
        EXPECT_EQ(cancel.answered, 1);
    }
    ASSERT_EQ(frameOf("A.KIV"), a);
    EXPECT_EQ(main->activeChild(), a);
    EXPECT_EQ(ui::Window::focusWindow(), gridOf(a));
    EXPECT_TRUE(app->commandState(32786).enabled);   // 行挿入
    // The window manager gives the main window back its activity once the question has gone.
    qt::QtBackend::widgetOf(*main)->activateWindow();
    test::settle();
    expectKeysIn(a);
    EXPECT_TRUE(app->commandState(32786).enabled);   // 行挿入
    ASSERT_TRUE(type("c"));
    EXPECT_EQ(hinmei(a), "abc");
}

// F6 and Shift+F6 pressed in the tree of an estimate, a master and a totals window: the frame
// moves the focus to the grid on the key-down, and the key-up that then reaches the grid starts
// nothing (項目削除 and 分類削除 ask before they delete, with OK as the default button).
TEST_F(QtWindowSwitch, F6FromTheTreeOnlyMovesToTheGrid) {
    CKivApp app;
    app.setArguments({"kiv", writeEstimate("A.KIV").string()});
    ASSERT_TRUE(app.initInstance());
    test::settle();
    std::vector<std::string> asked;
    SetKivAskHook([&](const std::string& q, KivAskDefault) {
        asked.push_back(q);
        return true;
    });
    const fs::path master = data / "M.MST";
    ASSERT_TRUE(files::writeFileAtomically(master, kivtest::mstBytes(kivtest::threeCategories())));
    app.OpenFile(master);
    app.mainFrame()->sendCommand(32814);   // 集計呼出: an empty totals window
    test::settle();
    ui::MainFrame* main = app.mainFrame();
    const std::vector<ui::ChildFrame*> frames = main->mdiChildren();
    ASSERT_EQ(frames.size(), 3u);

    for (ui::ChildFrame* frame : frames) {
        ui::Document* doc = frame->document();
        ASSERT_NE(doc, nullptr);
        ui::View* tree = nullptr;
        ui::View* grid = nullptr;
        for (ui::View* v : doc->views())
            (dynamic_cast<GridViewBase*>(v) ? grid : tree) = v;
        ASSERT_NE(tree, nullptr);
        ASSERT_NE(grid, nullptr);
        for (Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
            SCOPED_TRACE(testing::Message() << doc->title() << (mods ? " Shift+F6" : " F6"));
            frame->activateFrame();
            tree->setFocus();
            test::settle();
            ASSERT_EQ(ui::Window::focusWindow(), tree);
            QWidget* focused = QApplication::focusWidget();
            ASSERT_NE(focused, nullptr);
            // The release goes where the focus is once the press has been handled, as the user's does.
            pressIn(focused, Qt::Key_F6, mods);
            EXPECT_EQ(ui::Window::focusWindow(), grid);
            EXPECT_TRUE(asked.empty());
            EXPECT_FALSE(doc->isModified());
            EXPECT_EQ(main->mdiChildren().size(), 3u);
        }
        if (auto* estimate = dynamic_cast<CKivDoc*>(doc)) {
            EXPECT_EQ(estimate->m_KoumokuCount, 1);
            EXPECT_EQ(estimate->PoolGyouCount(), 1);
        }
    }

    SetKivAskHook({});
    while (!main->mdiChildren().empty()) {
        main->activeChild()->sendCommand(57602);
        test::settle();
    }
}

} // namespace
