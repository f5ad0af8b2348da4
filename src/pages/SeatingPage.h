#pragma once
// The seating page (tab 4, "入座現況"): the store's areas as the tabs of tabArea and the tables of
// the area shown as the buttons cmdTBL(0) to cmdTBL(62), redrawn every 31st tick of Timer1 while
// the page is current. A table button opens the table's open order in the order window.
//
// The page shares the one store link: its load runs under the page switch's hold; a redraw
// started by an area tab or a tick holds the link itself. A tick that finds the link held keeps
// its count and redraws at the next free tick; a redraw never nests; an area tab chosen while a
// redraw waits is drawn by that redraw once more when its answer is in, and one chosen while
// another operation holds the link is drawn at the next free tick. A redraw that takes no answer
// leaves the buttons as drawn, shows "作業逾時" and stops the refresh until the next load.
#include <QColor>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

#include "pages/PageViews.h"

class QPixmap;
namespace platform {
class Grid;
}

namespace pages {

class fmOrderI;

// What one table button shows. picture is the imgStatus index whose picture it takes (-1: the
// button keeps the one it had); colour likewise (empty: kept).
struct TableButtonState {
    QString tblName;  // the table behind the button
    QString caption;
    int picture = -1;
    std::optional<QColor> colour;
    double fontSize = 11;
    int top = 0, left = 0;  // twips
};

// Columns of a fgTblINFO row, in the order of the tables request.
enum TblInfoCol {
    kTblNo,
    kTblName,
    kDispTop,
    kDispLeft,
    kSeqCount,
    kTblSeat,
    kRemark,
    kCustTotal,
    kOrderAmt
};

// The button of row (a fgTblINFO row) drawn as button k. A figure of the row beyond a double's
// range is the error Overflow naming the table and the field ("TblName T1 OrderAmt").
TableButtonState TableButton(const QStringList& row, int k, const SeatingLook& look);
// The caption of tabArea: every area name followed by " | ", the last two characters removed. A
// "|" inside a name becomes "｜", so each name stays one tab.
QString AreaCaption(const platform::Grid& fgArea);
// The statements of the page.
QString AreasSql();
QString TablesSql(double areaNo);
// The pictures of the states with several open orders (2) and of a marked table (3).
QPixmap StatusPicture(int state);

class SeatingPage : public QObject {
    Q_OBJECT
  public:
    static constexpr int kButtons = 63;

    // Made as a child of parent: gives imgStatus(2) and (3) their pictures and connects tabArea,
    // Timer1 and the table buttons. window (may be null) is the order window the table buttons
    // open.
    SeatingPage(SeatingView view, fmOrderI* window, QObject* parent);

    // The page's load, run by the switch with the link held: false when it has ended the switch
    // (no areas, or a request that took no answer).
    bool Load();
    // Draws the buttons of area fvAreaNo now, holding the link itself; false when it did not
    // draw (the link held by another operation, or no answer).
    bool DispTBLInfo();
    void tabArea_Switch(int newTab, int& cancel);
    void Timer1_Timer();
    void cmdTBL_Click(int index);

    double fvAreaNo = 0;
    std::array<QString, kButtons + 1> fvTblName{};  // "X": a button not in use
    int fvTickCount = 0;

  private:
    bool Draw();      // the redraw loop under a hold that the caller has
    bool DrawOnce();  // one request and the buttons; false when no answer came
    void Apply(int k, const TableButtonState& s);

    SeatingView m_view;
    fmOrderI* m_window;
    bool m_loading = false;           // the load sets the first tab itself
    bool m_drawing = false;           // a redraw runs (it may be waiting for its answer)
    bool m_again = false;             // an area was chosen while the redraw waited
    bool m_drawAtTick = false;        // an area was chosen while another operation held the link
    bool m_overflowReported = false;  // more than 63 tables reported in this load
    int m_chosenTab = -1;             // the area tab chosen last
    // The figures beyond a double's range reported in this load (the error's text, naming the
    // store, the table and the field): each is reported once, not at every refresh.
    QSet<QString> m_figuresReported;
};

}  // namespace pages
