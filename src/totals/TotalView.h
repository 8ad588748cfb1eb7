#pragma once
// CTotalView: the grid pane of a totals window. It shows the current category page of its own
// document through the shared grid base, driven by the totals grid description
// (g_TotalFieldTable, its caption, first field 5, rows of 36 fields, light-blue cells): every
// row on two lines, the 積算 track above and the 実行 track below. The user moves the caret,
// types into cells, scrolls and uses the calculator as in the master grid; every way of leaving
// or changing a cell (Enter, an arrow, a click, a cell paste or cut, a calculator result)
// recalculates the whole page and the summary page at once and draws them, and every stored
// change marks the document for a full recalculation.
#include <functional>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "grid/GridViewBase.h"
#include "resources/CommandIds.h"
#include "totals/TotalCommands.h"

class CTotalDoc;
class CTotalPrint;
class CTotalView;

// The totals view that was made last and still exists, or null.
extern CTotalView* g_pTotalView;

class CTotalView : public GridViewBase {
public:
    static constexpr int m_FirstField = 5;
    static constexpr int m_LastField = 36;
    static constexpr int m_GyouLen = 1400;
    static constexpr int kPaneFileName = 59146;   // the status pane that shows the document's file
    static constexpr kiv::ui::Color kDividerColor = kiv::ui::rgb(180, 180, 180);
    static constexpr int kShownFields = 36;
    static constexpr int kDividerFirstField = 2;    // a row's divider runs from this field's box
    static constexpr int kDividerLastField = 36;    // to this one's

    CTotalView();
    ~CTotalView() override;
    CTotalView(const CTotalView&) = delete;
    CTotalView& operator=(const CTotalView&) = delete;

    // The document set with SetDocument (tests, benchmarks), else the framework's document.
    CTotalDoc* GetDocument() const;
    void SetDocument(CTotalDoc* doc) { m_pDoc = doc; }
    GyouStore* Store() const override;

    // The row in the buffer: quantities in the totals' form, amounts from them; stored. A
    // number too wide for its column blanks it, with a message.
    void RecalcGyou() override;
    // The current category: every row but the last recalculated, then the last (the category's
    // total row) summed from them; each row's message collected and shown once. The cursor stays.
    // `entered`: as RecalcCurrentKoumoku's.
    void RecalcKoumoku(bool entered = true);
    // The rows on screen drawn again from the store (the page was recalculated under them).
    void RedrawPage();
    // The cursor row stored when it is a row of the page (a typed value is kept, computed with its
    // page and the summary page as Enter computes it).
    void StoreCursorGyou();

    // The document changed under the grid (a conversion, a tree choice): the buffer takes the
    // cursor row again, so a later store never writes a row of the old page.
    void onUpdate(kiv::ui::View* sender, long hint) override;
    void onLButtonDown(unsigned flags, kiv::ui::Point p) override;
    void onLButtonDblClk(unsigned flags, kiv::ui::Point p) override;
    // After every key, click and command: when a cell was left or changed in a way that stored
    // the row (a click on any cell, a cell paste or cut, an arrow), the page and the summary page
    // are recalculated and the page drawn again, as Enter does.
    void onUserInput() override;
    void onUserInputDone() override;
    // The scroll bar and the wheel move the cursor row with the rows: a cell left so is followed
    // as a click or an arrow is.
    void onVScroll(int code, int pos) override;
    bool onMouseWheel(unsigned flags, int delta, kiv::ui::Point p) override;
    bool onCommand(int id) override;
    void onRButtonDown(unsigned flags, kiv::ui::Point p) override;
    // 品名 and 規格 of a summary row that follows a page are the page's title, which the row
    // shows: typing, Del and Backspace there are refused with a word (the heading is where the
    // title is changed).
    void onChar(unsigned ch, int repeat, unsigned flags) override;
    void onKeyDown(int vk, int repeat, unsigned flags) override;

    // --- Printing (TotalPrint.cpp)
    CTotalPrint& Print();
    void OnFilePrint();          // 57607
    void OnFilePrintPreview();   // 57609

    // --- Exports
    void OnTextOut();    // TotalTextOut.cpp
    void OnExcelOut();   // TotalExcelOut.cpp
    // --- Editing commands (TotalViewCommands.cpp), each on this window's own document.
    void ConnectEditCommands();
    void OnGyouInsert();
    void OnGyouDelete();
    void OnEditPaste();
    void OnEditUndo();
    void OnKoumokuMove();
    void OnKoumokuDelete();
    void OnKoumokuInsert();
    void OnTankaCopy();
    void OnTankaHenkan();
    void OnSyousai();
    void OnFontSize();
    // The right button by the current field: the unit list, the category list or the detail.
    void OnRightButton();

protected:
    // A click on a number cell and a calculator result keep the category's total row fresh.
    void RecalcNumberCell() override { RecalcKoumoku(); }
    // Del blanked a number cell where it stands: the page follows as after Enter.
    void OnNumberCellCleared() override { FollowPage(); }
    // A cut cell names its document by its id: a document opened later at the same address is
    // another one.
    std::uint64_t StoreId() const override;
    void OnFunctionKey(int vk) override;
    void UpdateStatusPane() override;
    // 切り取り, 貼り付け and 元に戻す of a cell: refused on a paired summary row's title.
    bool CellEditRefused() override { return TitleCellRefused(); }

private:
    // The cursor cell is the 品名 or 規格 of a summary row that follows a page: the word said,
    // true.
    bool TitleCellRefused();
    bool m_RefusedLead = false;   // the last character refused was the first byte of two
    // Around a command: the typed row stored first; the cursor row reloaded, the page redrawn and
    // the tree refilled when the pages changed afterwards.
    void BeforeCommand();
    void AfterCommand();
    // The page and the summary page recalculated and drawn again (`entered`: as
    // RecalcCurrentKoumoku's).
    void FollowPage(bool entered = true);
    // FollowPage when the input that ends left its cell with a change.
    void FollowLeftCell();
    // Category selection (項目移動 and the right button): the list dialog preset to `preset`.
    void ChooseKoumoku(int preset);

    CTotalDoc* m_pDoc = nullptr;
    std::unique_ptr<CTotalPrint> m_Print;
    std::uint64_t m_ChangesBeforeCommand = 0;   // the document's ChangeCount when a command began
    std::uint64_t m_ChangesBeforeInput = 0;     // its ChangeCount when the last input began
    std::array<int, 3> m_InputCell{};           // page, row and field when the last input began
    bool m_Clicked = false;                     // the last input was a click of the left button
    bool m_Typed = false;                       // the last input typed into a text cell (a character, BS, Del)
};
