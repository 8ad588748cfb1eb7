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
#include "platform/text/Number.h"
#include "platform/ui/Document.h"
#include "platform/ui/Frame.h"
#include "platform/ui/View.h"
#include "qt/QtAppFixture.h"
#include "qt/QtTestApp.h"
#include "resources/CommandIds.h"
#include "shell/KivApp.h"

#include <QAction>
#include <QApplication>
#include <QEventLoop>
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

    // The application with the estimates of the names opened in turn (the last one active), the
    // first one holding `rows` when given.
    void start(std::initializer_list<const char*> names, std::vector<std::string> rows = {}) {
        app = std::make_unique<CKivApp>();
        app->setArguments({"kiv", writeEstimate(*names.begin(), std::move(rows)).string()});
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
    // window as the user's pointer goes. It comes from another point: a pointer that already
    // rests there (left so by an earlier test, whose window lay where this one lies) moves
    // nowhere, and a title bar that saw no pointer arrive takes the click on no button.
    static void click(QWidget* w, QPoint p) {
        QWidget* top = w->window();
        const QPoint at = w->mapTo(top, p);
        QTest::mouseMove(top->windowHandle(), at + QPoint(at.x() > 0 ? -1 : 1, 0));
        test::settle();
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

// A document window opened after a maximised one was closed is maximised, as the windows were,
// and has the keyboard: with another window left, and with none.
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
        // A new window follows the maximised state of the windows.
        EXPECT_TRUE(subOf(fresh)->isMaximized());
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


// The minimised windows' title bars: along the bottom of the document area, each over every
// other window and none over another.
void expectIconsAlongTheBottom(QMdiArea* mdi) {
    const QRect area = mdi->viewport()->rect();
    std::vector<QMdiSubWindow*> icons;
    for (QMdiSubWindow* s : mdi->subWindowList())
        if (s->isMinimized())
            icons.push_back(s);
    const QList<QMdiSubWindow*> stacked = mdi->subWindowList(QMdiArea::StackingOrder);
    for (QMdiSubWindow* icon : icons) {
        SCOPED_TRACE(icon->windowTitle().toStdString());
        EXPECT_TRUE(icon->isVisible());
        EXPECT_LE(icon->geometry().bottom(), area.bottom());
        EXPECT_GE(icon->geometry().bottom(), area.bottom() - 2 * icon->height());
        for (QMdiSubWindow* other : mdi->subWindowList()) {
            if (other == icon || !other->isVisible())
                continue;
            if (other->isMinimized())
                EXPECT_FALSE(other->geometry().intersects(icon->geometry())) << other->windowTitle().toStdString();
            else if (other->geometry().intersects(icon->geometry()))
                EXPECT_GT(stacked.indexOf(icon), stacked.indexOf(other)) << other->windowTitle().toStdString();
        }
    }
}

// A minimised document window comes back every way a user would bring it back: a click on its
// title bar, a double click, its restore button, the window list, Ctrl+F6 and Ctrl+Tab. While
// minimised it lies along the bottom, over the other window, which is active with the keys;
// back, it is shown, active and takes typed text, and the two are tiled without overlapping.
TEST_F(QtWindowFocus, AMinimisedWindowComesBackEveryWay) {
    start({"A.KIV", "B.KIV"});
    ui::ChildFrame* a = frameOf("A.KIV");
    ui::ChildFrame* b = frameOf("B.KIV");
    ASSERT_TRUE(a && b);
    toHinmei(*estimateGridOf(a));
    struct Way {
        const char* how;
        std::function<void()> back;
    } ways[] = {
        {"a click on its title bar",
         [&] {
             click(subOf(a), titleBarPoint(subOf(a), QStyle::SC_TitleBarLabel));
             // It comes back once no second click has made it a double click.
             QTest::qWait(QApplication::doubleClickInterval() + 100);
             test::settle();
         }},
        {"a double click on its title bar",
         [&] {
             QWidget* top = subOf(a)->window();
             const QPoint at = subOf(a)->mapTo(top, titleBarPoint(subOf(a), QStyle::SC_TitleBarLabel));
             QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, at);
             test::settle();
         }},
        {"its restore button", [&] { click(subOf(a), titleBarPoint(subOf(a), QStyle::SC_TitleBarNormalButton)); }},
        {"the window list", [&] { app->routeCommand(ui::cmd::WindowChildFirst); test::settle(); }},
        {"Ctrl+F6", [&] { pressWindowKey(Qt::Key_F6, Qt::ControlModifier); }},
        {"Ctrl+Tab", [&] { pressWindowKey(Qt::Key_Tab, Qt::ControlModifier); }},
    };
    std::string typed;
    for (const Way& w : ways) {
        SCOPED_TRACE(w.how);
        a->activateFrame();
        test::settle();
        const QPoint minimise = titleBarPoint(subOf(a), QStyle::SC_TitleBarMinButton);
        ASSERT_GE(minimise.x(), 0);
        click(subOf(a), minimise);
        ASSERT_TRUE(subOf(a)->isMinimized());
        expectKeysIn(b);
        expectIconsAlongTheBottom(mdi);

        w.back();
        EXPECT_FALSE(subOf(a)->isMinimized());
        EXPECT_FALSE(subOf(a)->isMaximized());
        expectKeysIn(a);
        EXPECT_TRUE(app->commandState(32786).enabled);   // 行挿入
        EXPECT_FALSE(subOf(a)->geometry().intersects(subOf(b)->geometry()));
        typed += 'a';
        ASSERT_TRUE(type("a"));
        EXPECT_EQ(hinmei(a), typed);
    }
}

// A minimised window, brought back after the other window of its estimate inserted an item
// before the one it shows, edits the rows it showed (its item renumbered), though it was not
// drawn while minimised.
TEST_F(QtWindowFocus, AMinimisedWindowBroughtBackAfterAnItemInsertEditsItsOwnRows) {
    std::string row = GyouRecord::blankRow();
    GyouRecord::writeKey(row, 1, 1);
    ASSERT_TRUE(GyouRecord::putText(row, GyouRecord::Hinmei, "A1"));
    start({"A.KIV"}, {row});
    ui::ChildFrame* one = frameOf("A.KIV");
    ASSERT_NE(one, nullptr);
    toHinmei(*estimateGridOf(one));
    app->routeCommand(ui::cmd::WindowNew);
    test::settle();
    ui::ChildFrame* two = main->activeChild();
    ASSERT_NE(two, one);
    toHinmei(*estimateGridOf(two));
    const QPoint minimise = titleBarPoint(subOf(two), QStyle::SC_TitleBarMinButton);
    ASSERT_GE(minimise.x(), 0);
    click(subOf(two), minimise);
    ASSERT_TRUE(subOf(two)->isMinimized());
    expectKeysIn(one);
    // 項目挿入 on item 1 in the other window: the rows two shows are item 2 now.
    SetKivAskHook([](const std::string&, KivAskDefault) { return true; });
    app->routeCommand(ID_KOUMOKU_INSERT);
    test::settle();
    SetKivAskHook({});
    CKivDoc* d = estimateGridOf(one)->GetDocument();
    ASSERT_EQ(d->KoumokuCount(), 2);

    pressWindowKey(Qt::Key_F6, Qt::ControlModifier);
    ASSERT_FALSE(subOf(two)->isMinimized());
    expectKeysIn(two);
    ASSERT_TRUE(type("z"));
    app->routeCommand(ui::cmd::FileSave);
    test::settle();
    std::map<std::pair<int, int>, std::string> names;
    for (const std::string& r : ReadKivFile(files::readFile(data / "A.KIV").value_or("")).rows)
        names[{GyouRecord::toInt(r, GyouRecord::KoumokuNo), GyouRecord::toInt(r, GyouRecord::GyouNo)}] =
            std::string(text::trimBlanks(GyouRecord::raw(r, GyouRecord::Hinmei)));
    EXPECT_EQ(names[std::make_pair(2, 1)], "zA1");
    EXPECT_EQ(names[std::make_pair(1, 1)], "");
}

// ｱｲｺﾝの整列 lines the minimised windows up along the bottom; 並べて表示 and 重ねて表示 arrange
// only the windows that are not minimised, above them, and leave the minimised ones so.
TEST_F(QtWindowFocus, ArrangingLeavesTheMinimisedWindowsAlongTheBottom) {
    start({"A.KIV", "B.KIV", "C.KIV"});
    ui::ChildFrame* a = frameOf("A.KIV");
    ui::ChildFrame* b = frameOf("B.KIV");
    ui::ChildFrame* c = frameOf("C.KIV");
    ASSERT_TRUE(a && b && c);
    for (ui::ChildFrame* f : {a, b}) {
        subOf(f)->showMinimized();
        test::settle();
    }
    expectKeysIn(c);
    for (int command : {ui::cmd::WindowArrange, ui::cmd::WindowTileHorz, ui::cmd::WindowCascade, ui::cmd::WindowArrange}) {
        SCOPED_TRACE(command);
        // An icon dragged away first.
        subOf(a)->move(40, 40);
        app->routeCommand(command);
        test::settle();
        EXPECT_TRUE(subOf(a)->isMinimized());
        EXPECT_TRUE(subOf(b)->isMinimized());
        EXPECT_FALSE(subOf(c)->isMinimized());
        expectIconsAlongTheBottom(mdi);
        if (command != ui::cmd::WindowArrange)
            for (ui::ChildFrame* f : {a, b})
                EXPECT_FALSE(subOf(c)->geometry().intersects(subOf(f)->geometry()));
        expectKeysIn(c);
    }
}

// Every window minimised: the last one minimised stays the active one, but takes no typing and
// no command that changes a cell or a row, as a window nobody sees (those commands show
// disabled; printing and saving stay); the window keys still work and bring it back.
TEST_F(QtWindowFocus, WithEveryWindowMinimisedTheActiveOneTakesNoTyping) {
    start({"A.KIV", "B.KIV", "C.KIV"});
    ui::ChildFrame* c = frameOf("C.KIV");
    ASSERT_NE(c, nullptr);
    subOf(c)->showMaximized();
    test::settle();
    toHinmei(*estimateGridOf(c));
    for (const char* name : {"A.KIV", "B.KIV", "C.KIV"}) {
        frameOf(name)->activateFrame();
        test::settle();
        subOf(frameOf(name))->showMinimized();
        test::settle();
    }
    EXPECT_EQ(main->activeChild(), c);
    EXPECT_FALSE(app->commandState(32786).enabled);   // 行挿入
    EXPECT_FALSE(app->commandState(ui::cmd::EditPaste).enabled);
    EXPECT_TRUE(app->commandState(ui::cmd::FilePrint).enabled);
    EXPECT_TRUE(app->commandState(ui::cmd::FileSave).enabled);
    // The keys reach the main window, where no pane can hold Qt's focus; a letter and Enter
    // there edit nothing.
    auto* window = qt::QtBackend::widgetOf(*main);
    for (auto [key, text] : {std::pair{Qt::Key_Q, "q"}, std::pair{Qt::Key_Return, "\r"}}) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : window;
        pressIn(target, key, Qt::NoModifier, text);
    }
    EXPECT_EQ(hinmei(c), "");
    for (const char* name : {"A.KIV", "B.KIV", "C.KIV"})
        EXPECT_FALSE(frameOf(name)->document()->isModified()) << name;
    pressIn(QApplication::focusWidget() ? QApplication::focusWidget() : window, Qt::Key_F6, Qt::ControlModifier);
    EXPECT_FALSE(subOf(main->activeChild())->isMinimized());
    expectKeysIn(main->activeChild());
}

// Switching between the windows of an estimate and a master rebuilds the menu bar each time; the
// menus of the bar it replaces are freed, so their count stays the same however often it is
// rebuilt.
TEST_F(QtWindowFocus, MenusOfAReplacedMenuBarAreFreed) {
    start({"A.KIV"});
    const fs::path master = data / "M.MST";
    ASSERT_TRUE(files::writeFileAtomically(master, kivtest::mstBytes(kivtest::threeCategories())));
    app->OpenFile(master);
    test::settle();
    auto* window = qobject_cast<QMainWindow*>(qt::QtBackend::widgetOf(*main));
    ASSERT_NE(window, nullptr);
    // What the event loop frees once it runs again (the program's own loop always does).
    auto runLoop = [] {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
    };
    auto liveMenus = [&] {
        runLoop();
        // Each menu opened once, as a user looking through them fills its popups.
        for (QAction* top : window->menuBar()->actions())
            if (QMenu* m = top->menu())
                emit m->aboutToShow();
        runLoop();
        return window->menuBar()->findChildren<QMenu*>().size();
    };
    std::map<std::string, qsizetype> counts;
    for (int round = 0; round < 6; ++round)
        for (const char* name : {"A.KIV", "M.MST"}) {
            frameOf(name)->activateFrame();
            test::settle();
            const qsizetype n = liveMenus();
            if (round == 0)
                counts[name] = n;
            else
                EXPECT_EQ(n, counts[name]) << name << " round " << round;
        }
    frameOf("A.KIV")->activateFrame();
    app->routeCommand(ui::cmd::WindowNew);   // an estimate window more: the bar is made again
    test::settle();
    EXPECT_EQ(liveMenus(), counts["A.KIV"]);
}

} // namespace

// A window minimised, then a new window opened (Ctrl+N, or 新しいｳｨﾝﾄﾞｳを開く while it is
// minimised): brought back every way, it has the keyboard in the pane it had when it was
// minimised, its grid, with its commands there and the typed text in its row.
TEST_F(QtWindowFocus, AWindowBroughtBackAfterANewOneOpenedHasTheKeysInItsGrid) {
    struct Way {
        const char* how;
        std::function<void(ui::ChildFrame*)> back;
    } ways[] = {
        {"a click on its title bar",
         [&](ui::ChildFrame* a) {
             click(subOf(a), titleBarPoint(subOf(a), QStyle::SC_TitleBarLabel));
             QTest::qWait(QApplication::doubleClickInterval() + 100);
             test::settle();
         }},
        {"the window list", [&](ui::ChildFrame*) { app->routeCommand(ui::cmd::WindowChildFirst); test::settle(); }},
        {"Ctrl+F6", [&](ui::ChildFrame*) { pressWindowKey(Qt::Key_F6, Qt::ControlModifier); }},
    };
    struct Opening {
        const char* how;
        int command;
    } openings[] = {{"Ctrl+N", ui::cmd::FileNew}, {"新しいｳｨﾝﾄﾞｳを開く", ui::cmd::WindowNew}};
    for (const Opening& o : openings)
        for (const Way& w : ways) {
            SCOPED_TRACE(testing::Message() << o.how << ", " << w.how);
            start({"A.KIV"});
            ui::ChildFrame* a = frameOf("A.KIV");
            ASSERT_NE(a, nullptr);
            toHinmei(*estimateGridOf(a));
            a->activateFrame();
            test::settle();
            subOf(a)->showMinimized();
            test::settle();
            ASSERT_TRUE(subOf(a)->isMinimized());
            app->routeCommand(o.command);
            test::settle();
            ASSERT_EQ(main->mdiChildren().size(), 2u);
            ASSERT_NE(main->activeChild(), a);
            w.back(a);
            EXPECT_FALSE(subOf(a)->isMinimized());
            expectKeysIn(a);
            EXPECT_TRUE(app->commandState(32786).enabled);   // 行挿入
            ASSERT_TRUE(type("n"));
            EXPECT_EQ(hinmei(a), "n");
            finish();
        }
}

// With the other windows maximised, Ctrl+F6 brings a minimised window back maximised like them.
TEST_F(QtWindowFocus, CtrlF6BringsAMinimisedWindowBackMaximisedLikeTheOthers) {
    start({"A.KIV", "B.KIV"});
    ui::ChildFrame* a = frameOf("A.KIV");
    ui::ChildFrame* b = frameOf("B.KIV");
    ASSERT_TRUE(a && b);
    a->activateFrame();
    test::settle();
    subOf(a)->showMaximized();
    test::settle();
    subOf(a)->showMinimized();
    test::settle();
    ASSERT_TRUE(subOf(a)->isMinimized());
    ASSERT_EQ(main->activeChild(), b);
    ASSERT_TRUE(subOf(b)->isMaximized());
    pressWindowKey(Qt::Key_F6, Qt::ControlModifier);
    EXPECT_EQ(main->activeChild(), a);
    EXPECT_TRUE(subOf(a)->isMaximized());
    expectKeysIn(a);
}

// The only window minimised: Ctrl+F6 brings it back with the keys in its grid.
TEST_F(QtWindowFocus, CtrlF6BringsTheOnlyWindowBack) {
    start({"A.KIV"});
    ui::ChildFrame* a = frameOf("A.KIV");
    ASSERT_NE(a, nullptr);
    subOf(a)->showMinimized();
    test::settle();
    ASSERT_TRUE(subOf(a)->isMinimized());
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : qt::QtBackend::widgetOf(*main);
    pressIn(target, Qt::Key_F6, Qt::ControlModifier);
    EXPECT_FALSE(subOf(a)->isMinimized());
    expectKeysIn(a);
}
