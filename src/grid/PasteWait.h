#pragma once
// Rows that 行複写 collected or the CSV import read wait to be inserted by the next 貼り付け in a
// grid view (an estimate's): a click on the row after the last then only puts the cursor there,
// so that the paste adds those rows and no empty row besides.
class GridViewBase;

bool RowsWaitForPasteIn(const GridViewBase& view);
