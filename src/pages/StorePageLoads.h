#pragma once
// The one-store pages of the main form: the load of each page, run by the page switch once the
// chosen store is logged in, and the handlers of the checks and month pages' buttons.
//
// Each load lays out its page's grid, sends its request over the link (which the switch holds)
// and shows the answer. A query date that is no date sends nothing and leaves the "ErrorDate"
// message; a request that takes no answer leaves "作業逾時": in both cases the grid shows its
// heading only and the load returns false, so the switch leaves the message standing. Pages 3,
// 5 and 6 write the day they ask about into txtProcDate ("" for no date) before they send.
#include <QObject>
#include <QString>
#include <functional>
#include <map>

#include "console/fmKWEN_services.h"
#include "pages/PageViews.h"

class fmKWEN;

namespace pages {

class fmOrderI;
class SeatingPage;

class StorePageLoads : public QObject, public console::StorePageLoads {
    Q_OBJECT
  public:
    // One page's load: false when it has ended the switch itself.
    using Load = std::function<bool(const QString& opDate)>;

    // Made as a child of the form; connects the buttons of the checks and month pages and makes
    // the seating page. window (may be null: no order window offered) is the order window that
    // "帳單明細" and the table buttons open.
    explicit StorePageLoads(fmKWEN& form, fmOrderI* window = nullptr);

    bool LoadPage(fmKWEN& form, int newTab, const QString& opDate) override;
    // Sets or replaces the load of one page; a page without one loads nothing.
    void setLoad(int page, Load load);
    SeatingPage* seating() const { return m_seating; }

  private:
    std::map<int, Load> m_loads;
    SeatingPage* m_seating = nullptr;
};

// Makes the page loads for the form and hands them to it.
StorePageLoads* InstallStorePageLoads(fmKWEN& form, fmOrderI* window = nullptr);

// ---- the loads (pages 1, 3, 5 to 9; page 4 is the seating page's), each on its page's view
bool LoadStoreStatus(const StatusView& page, const QString& opDate);
bool LoadChecks(const DayView& page, const QString& opDate);
bool LoadMonthClosings(const MonthView& page, const QString& opDate);
bool LoadInvoices(const DayView& page, const QString& opDate);
bool LoadStock(const DayView& page, const QString& opDate);
bool LoadProduction(const DayView& page, const QString& opDate);
bool LoadOperators(const OperatorsPageView& page, const QString& opDate);

}  // namespace pages
