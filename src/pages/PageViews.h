#pragma once
// What each one-store page reaches of the main form: the store link and the page's own grids,
// boxes and buttons. The page loads' wiring (StorePageLoads.cpp) fills them from the form; a test
// may fill them from widgets of its own.
#include <QColor>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>

#include "console/PayTypes.h"
#include "console/StoreLink.h"

class fmKWEN;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimer;
namespace platform {
class Grid;
class TabStrip;
}  // namespace platform

namespace pages {

// One store's status page (1): the store's text.
struct StatusView {
    console::StoreLink link;
    QPlainTextEdit* txtMsg = nullptr;
};

// A page of one day's rows (3, 6, 7, 8): its grid and the processing date box the page writes
// and its edit mode and exports read (null for the pages that do not write it).
struct DayView {
    console::StoreLink link;
    platform::Grid* grid = nullptr;
    QLineEdit* txtProcDate = nullptr;
};

// The checks page (3): fg1 as its day grid, its buttons, and the captions of the store's pay
// types 1 to 3 that its day report asks the store for.
struct ChecksView : DayView {
    QPushButton *cmdBottom = nullptr, *cmdCalc = nullptr, *cmdCalcChecks = nullptr, *cmdPrint = nullptr,
                *cmdSaveOCheck = nullptr;
    std::function<void(console::PayTypeCaptions&)> payTypes;
};

// The month page (5): fg3, the hidden grid fgTmp that takes the pay-type names, the processing
// date box and the name of the store logged in to (read when its report is made).
struct MonthView {
    console::StoreLink link;
    platform::Grid* fg3 = nullptr;
    platform::Grid* fgTmp = nullptr;
    QLineEdit* txtProcDate = nullptr;
    const QVariant* storeName = nullptr;
};

// The operators page (9) as its load sets it up: the two grids, the buttons offered only by a
// store whose login answer names its database, that answer's extension (read at each load) and
// the operator listing the load hands over to.
struct OperatorsPageView {
    console::StoreLink link;
    platform::Grid* fgGroup = nullptr;
    platform::Grid* fgUser = nullptr;
    std::array<QPushButton*, 5> buttons{};
    const QVariant* dbTypeExt = nullptr;
    std::function<void()> listGroups;
};

// The seating page (4): the area strip and grids, the table buttons and status pictures, the
// refresh timer, the look the form's set-up gives (read at each redraw) and the form's exit
// question (for a store without areas); fgTmp and the query date box for a table's open order.
// The values of the seating display that the main form's set-up gives (twips, font size, colours).
struct SeatingLook {
    int top = 350, left = 480, hStep = 1340, wStep = 1600;
    double freeFontSize = 14;
    QColor free, order, orders, marked;
    static SeatingLook Of(const fmKWEN& form);
};

struct SeatingView {
    console::StoreLink link;
    platform::TabStrip* tabArea = nullptr;
    platform::Grid* fgArea = nullptr;
    platform::Grid* fgTblINFO = nullptr;
    platform::Grid* fgTmp = nullptr;
    QLineEdit* txtOPDate = nullptr;
    QTimer* Timer1 = nullptr;
    std::array<QPushButton*, 63> cmdTBL{};
    std::array<QLabel*, 4> imgStatus{};
    const int* refreshTicks = nullptr;
    std::function<SeatingLook()> look;
    std::function<void()> exitQuestion;
};

}  // namespace pages
