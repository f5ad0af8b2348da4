#pragma once
// The date picker: one month as a grid of day numbers; a click on a day hands it back.
#include <QVariant>

#include "dialogs/ModalForm.h"

class QLabel;
class QPushButton;
class QToolButton;
namespace platform {
class Grid;
}

namespace dialogs {

class frmFgDate : public ModalForm {
    Q_OBJECT
  public:
    // The one instance, created on first use and hidden between uses.
    static frmFgDate& instance();

    // Shows the month shown last (or the month of today on the first use); true when a day was
    // clicked, DATEPICKED then holds it.
    bool PickDate();
    // Shows the month of pvDate, or of today when it is no date.
    bool PickDate(const QVariant& pvDate);

    QVariant DATEPICKED;

    platform::Grid* fgCal;
    QToolButton* imgPrev;
    QToolButton* imgNext;
    QLabel* Label1;
    QLabel* lblDate;
    QPushButton* cmdExit;
    QString Tag;  // the day picked in the running call, "YYYY/MM/DD"

    void DoCalendar(const QDate& date);

  protected:
    void Form_KeyDown(int& keyCode, int shift) override;
    void Form_TitleBarClose() override;

  private:
    frmFgDate();
    bool pick(const QVariant* pvDate);
    void Form_Load();
    void fgCal_Click();
    void stepMonth(int months, const char* logName);
    bool m_loaded = false;
};

}  // namespace dialogs
