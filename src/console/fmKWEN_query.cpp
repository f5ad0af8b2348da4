// fmKWEN: the all-stores page's query cycle and its auto query. One cycle visits the stores of
// fgStore (all, or only the selected ones) one at a time over Winsock1: log in, ask six or seven
// one-value SELECTs about the store's open business day, write the figures into the store's row
// of fgList, close the link; a finished cycle ends with the "總計" row and the query time.
#include <QDate>
#include <algorithm>
#include <cmath>
#include <optional>

#include "base/Amounts.h"
#include "base/FigureText.h"
#include "base/Guard.h"
#include "base/NumText.h"
#include "base/basADOFG.h"
#include "base/basBase.h"
#include "console/StoreStatements.h"
#include "console/basSOCKET.h"
#include "console/fmKWEN.h"
#include "platform/Grid.h"
#include "platform/StatusPanel.h"
#include "platform/StoreSocket.h"
#include "platform/Ui.h"

using platform::ui;

namespace {
using namespace console::storeSql;

// Columns of fgList.
enum ListCol {
    kName = 0,
    kIP = 1,
    kPWD = 2,
    kGuests = 3,
    kSettled = 4,
    kUnbilled = 5,
    kMonth = 6,
    kExpenses = 7,
    kState = 8
};

const QString kTotalsName = QStringLiteral("總計");
const QString kLoggedIn = QStringLiteral("連線成功");
const QString kCycleLog = QStringLiteral("fmHX60KW_cmdQry_Click");

// One more store in the count of those not reached.
void countDisconnected(QLineEdit* count) {
    count->setText(QString::number(static_cast<long long>(basBase::Val(count->text())) + 1));
}

// The login wait of the cycle in seconds: the seconds box's number, where 0 (an empty box, a
// text without a number) counts as 7.
double trySeconds(const QString& text) {
    const double s = basBase::Val(text);
    return (s != 0 && std::isfinite(s)) ? s : 7.0;
}

}  // namespace

void fmKWEN::InitQueryPage() {
    connect(cmdQry, &QPushButton::clicked, this, [this] { cmdQry_Click(); });
    connect(chkAutoQuery, &QCheckBox::clicked, this, [this] { chkAutoQuery_Click(); });
    connect(TimerAutoQuery, &QTimer::timeout, this, [this] { TimerAutoQuery_Timer(); });
}

QDate fmKWEN::AskBusinessDate(const QDate& today) {
    QString v;
    if (AskFigure(sqlOPDate(), v)) {
        if (auto d = basBase::ReadDayAndTime(v)) return d->day;
    }
    return today;
}

std::optional<double> fmKWEN::AskTakings() {
    const std::optional<double> expenses = AskNumber(sqlExpenses());
    const std::optional<double> settled = AskNumber(sqlSettled());
    // The takings need both figures; one left without a value leaves them without one.
    if (!settled || !expenses) return std::nullopt;
    return basBase::SumAmt(*settled, -*expenses);
}

namespace {

// The first failure of a visit stands; a later one adds nothing.
void failVisit(fmKWEN& f, long number, const QString& why) {
    if (!f.fvVisitFailure.isEmpty() || why.isEmpty()) return;
    f.fvVisitFailure = why;
    f.fvVisitFailureNumber = number;
}

}  // namespace

bool fmKWEN::AskFigure(const QString& sql, QString& value) {
    value.clear();
    if ((fvInCycle && fvCancel) || !Winsock1 || !fvVisitFailure.isEmpty()) return false;
    if (Winsock1->State() != platform::StoreSocket::sckConnected) {
        const basSOCKET::LinkLoss loss = basSOCKET::ClosedLinkLoss();
        failVisit(*this, loss.number, loss.text);
        return false;
    }
    basSOCKET::gsReplyStatus.clear();
    basSOCKET::gsReplyBody.clear();
    bool withHeader = false;
    const bool answered =
        basSOCKET::SelectData(fvAPID.toString(), sql, fgTmpBatch, Winsock1, withHeader, QStringLiteral("00"));
    failVisit(*this, basSOCKET::LinkLostNumber(), basSOCKET::LinkLostText());
    if (!answered) {
        // A statement the store refused, or answered with nothing: the store's text (its status
        // as the number), never a figure of 0.
        if (fvVisitFailure.isEmpty() && !basSOCKET::gsReplyStatus.isEmpty())
            failVisit(*this, static_cast<long>(basBase::Val(basSOCKET::gsReplyStatus)),
                      basSOCKET::RefusalText(basSOCKET::gsReplyBody));
        return false;
    }
    // An answer of the names alone has no figure either.
    if (fgTmpBatch->Rows() < 1 || fgTmpBatch->Cols() < 1) {
        failVisit(*this, 0, basSOCKET::RefusalText(QString()));
        return false;
    }
    value = fgTmpBatch->TextMatrix(0, 0);
    return true;
}

std::optional<double> fmKWEN::AskNumber(const QString& sql) {
    QString v;
    if (!AskFigure(sql, v)) return std::nullopt;
    return basBase::FigureVal(v);
}

void fmKWEN::VisitFigures(const std::function<void()>& asks) {
    try {
        asks();
    } catch (const RunError& e) {
        if (!IsOverflow(e)) throw;
        failVisit(*this, basSOCKET::kOverflowNumber, basSOCKET::FigureOverflowText());
    }
}

QString fmKWEN::VisitFailure(const QString& logName) {
    if (fvInCycle && fvCancel) return fvVisitFailure;
    if (fvVisitFailure.isEmpty() && !basSOCKET::QuietBeforeClose(Winsock1, logName))
        failVisit(*this, basSOCKET::LinkLostNumber(), basSOCKET::LinkLostText());
    if (fvInCycle && fvCancel) return fvVisitFailure;
    if (!fvVisitFailure.isEmpty())
        basSOCKET::RecordLinkFailure(logName, fvVisitFailureNumber, fvVisitFailure);
    return fvVisitFailure;
}

void fmKWEN::ListStoresToVisit(bool onlySelected) {
    fgList->setRows(1);
    const QString linkPwd = fvLinkPWD.toString();
    const bool redraw = fgList->Redraw();
    fgList->setRedraw(false);
    for (int r = 1; r < fgStore->Rows(); ++r) {
        if (onlySelected && !fgStore->IsSelected(r)) continue;
        const int row = fgList->Rows();
        fgList->setRows(row + 1);
        fgList->setTextMatrix(row, kName, fgStore->TextMatrix(r, 0));
        fgList->setTextMatrix(row, kIP, fgStore->TextMatrix(r, 1));
        fgList->setTextMatrix(row, kPWD, linkPwd.isEmpty() ? fgStore->TextMatrix(r, 2) : linkPwd);
    }
    fgList->setRedraw(redraw);
    fgList->AutoSize(0, fgList->Cols() - 1);
}

int fmKWEN::SaveTrySec(const QString& logName) {
    const double seconds = trySeconds(txtTrySec->text());
    // A wait that cannot be saved is reported under the caller's name; its run goes on with it.
    basBase::Guard(logName, [&] {
        basBase::SaveSetting("HX60", ProgramName(), "TrySec", basBase::PlainNumber(seconds));
    });
    return basSOCKET::LoginStepLimit(txtTrySec->text());
}

void fmKWEN::cmdQry_Click() {
    // One cycle at a time: a start from inside a running cycle (auto query checked, the page
    // switch) or during a broadcast does nothing.
    if (fvBusy || fvInCycle) return;
    basSOCKET::LinkHold hold(QStringLiteral("cmdQry_Click"));
    if (!hold) {
        basBase::gvMsg = basSOCKET::LinkBusyText();
        basADOFG::DispElaMsg(elaMsg, basBase::gvMsg);
        return;
    }
    fvInCycle = true;
    basBase::Guard(QStringLiteral("fmHX60KW_cmdQry_Click"), [&] {
        BeginVisits(QStringLiteral("分店現況查詢"));
        // The month sum.
        const bool monthSum = chkdNotCalcMonthAmt->checkState() == Qt::Unchecked;
        fgList->setColHidden(kMonth, !monthSum);

        // The common connection password.
        basSOCKET::RefreshLinkPWD(fvLinkPWD);

        // The login wait.
        const int limit = SaveTrySec(QStringLiteral("fmHX60KW_cmdQry_Click"));

        // Running.
        fvCancel = false;
        const QDate today = ui().now().date().isValid() ? ui().now().date() : QDate::currentDate();
        fvBusy = true;
        txtQryTime->clear();
        cmdCancel->show();
        cmdQry->setEnabled(false);
        txtDisconnectCnt->setText(QStringLiteral("0"));

        if (fgStore->Rows() <= 1) return;
        ListStoresToVisit(chkSelectStore->checkState() != Qt::Unchecked);
        if (fgList->Rows() <= 1) return;
        std::vector<CycleRow> rows(static_cast<size_t>(fgList->Rows()));
        for (int i = 1; i < fgList->Rows(); ++i)
            if (!VisitStore(i, limit, today, monthSum, rows[static_cast<size_t>(i)]))
                return;  // cancelled: no totals
        AddTotals(monthSum, rows);
    });
    // Ending steps. The link never stays open after a store.
    if (basSOCKET::LinkOpen(Winsock1)) cmdClose_Click();
    EndVisits();
    cmdCancel->hide();
    cmdQry->setEnabled(true);
    fvBusy = false;
    fvInCycle = false;
}

// One store's visit: log in, ask its figures into its row, close the link. False when the cycle
// was cancelled meanwhile.
bool fmKWEN::VisitStore(int i, int limit, const QDate& today, bool monthSum, CycleRow& kept) {
    fvLoginPWD = fgList->TextMatrix(i, kPWD);
    QString failure;
    const bool in = VisitLogin(fgList->TextMatrix(i, kIP), limit, kCycleLog, failure, nullptr, true);
    kept.peer = basSOCKET::LinkPeer();
    if (fvCancel) return false;
    if (!in) {
        fgList->setTextMatrix(i, kState, failure);
        countDisconnected(txtDisconnectCnt);
    } else {
        fgList->setTextMatrix(i, kState, kLoggedIn);
        fvVisitFailure.clear();
        VisitFigures([&] {
            const QDate opDate = AskBusinessDate(today);
            const auto put = [&](int col, const std::optional<double>& v) {
                if (!v) return;
                kept.figures[static_cast<size_t>(col)] = *v;
                fgList->setTextMatrix(
                    i, col, col == kSettled ? basBase::GroupedNumber(*v) : basBase::PlainNumber(*v));
            };
            put(kGuests, AskNumber(sqlOpenGuests()));
            put(kSettled, AskTakings());
            put(kUnbilled, AskNumber(sqlUnbilled()));
            if (monthSum) put(kMonth, AskNumber(sqlMonthTakings(opDate)));
            put(kExpenses, AskNumber(sqlExpenseItems()));
        });
        failure = VisitFailure(kCycleLog);
    }
    if (fvCancel) return false;
    if (in && !failure.isEmpty()) {
        // The store failed after its login (its link lost or out of step, a statement refused,
        // a figure it cannot give): a failure like a refused login, so that its empty cells are
        // never read as a day without takings. A figure it gave before is not shown either, nor
        // counted in the totals: once the link is out of step, an earlier answer may have been
        // another request's.
        fgList->setTextMatrix(i, kState, failure);
        for (int c = kGuests; c < kState; ++c) fgList->setTextMatrix(i, c, QString());
        kept.figures = {};
        countDisconnected(txtDisconnectCnt);
    }
    // Every column wide enough for what it holds: the other rows are as they were at the last
    // fit (of the list, or after the store before), so widening to this row fits them all, at
    // the cost of this row alone.
    fgList->WidenToFit(i, 0, fgList->Cols() - 1);
    cmdClose_Click();
    return true;
}

// The "總計" row below the stores, the month figures grouped, and the query time. The totals add
// the stores' figures as they gave them, never their texts read back (a text of 15 digits may
// not read back as the figure). Each column is summed on its own: a sum that leaves a double's
// range is the error Overflow naming the store whose figure took it there and the column; that
// column's total reads "Overflow", the other columns keep their totals, the month figures their
// grouping, and the cycle its query time. The first such column is reported in the box of the
// cycle's error trap, any other only in the ERR file: its cell says it already.
void fmKWEN::AddTotals(bool monthSum, const std::vector<CycleRow>& rows) {
    const int totals = fgList->Rows();
    std::vector<int> columns{kGuests, kSettled, kUnbilled, kExpenses};
    if (monthSum) columns.insert(columns.begin() + 3, kMonth);
    double sums[9] = {};
    bool past[9] = {};  // the column's sum left the range
    std::vector<ErrInfo> overflows;
    for (int c : columns) {
        try {
            for (int i = 1; i < totals; ++i) {
                const CycleRow& row = rows[static_cast<size_t>(i)];
                const double v = row.figures[static_cast<size_t>(c)];
                basBase::NameOverflow(
                    [&] {
                        return row.peer + QStringLiteral("：") + kTotalsName + QLatin1Char(' ') +
                               fgList->TextMatrix(0, c);
                    },
                    [&] {
                        // the guests are a count, the other columns amounts
                        sums[c] = c == kGuests ? InRange(sums[c] + v) : basBase::SumAmt(sums[c], v);
                    });
            }
        } catch (const RunError& e) {
            if (!IsOverflow(e)) throw;
            overflows.push_back({e.number(), e.description()});
            past[c] = true;
        }
    }
    fgList->setRows(totals + 1);
    fgList->setTextMatrix(totals, kName, kTotalsName);
    if (monthSum)
        for (int i = 1; i < totals; ++i)
            if (!fgList->TextMatrix(i, kMonth).isEmpty())
                fgList->setTextMatrix(i, kMonth,
                                      basBase::GroupedNumber(rows[static_cast<size_t>(i)].figures[kMonth]));
    for (int c : columns)
        fgList->setTextMatrix(totals, c,
                              past[c]                        ? QStringLiteral("Overflow")
                              : c == kSettled || c == kMonth ? basBase::GroupedNumber(sums[c])
                                                             : basBase::PlainNumber(sums[c]));
    const QDateTime now = ui().now();
    txtQryTime->setText(basBase::DBDateDisp(now) + QStringLiteral("  ") +
                        now.toString(QStringLiteral("HH:mm")));
    fgList->AutoSize(0, fgList->Cols() - 1);
    for (size_t k = 0; k < overflows.size(); ++k) {
        if (k == 0)
            basBase::LogErr(kCycleLog, overflows[k]);
        else
            basBase::LogErrSilent(kCycleLog, overflows[k]);
    }
}

void fmKWEN::chkAutoQuery_Click() {
    if (chkAutoQuery->isChecked()) {
        cmdQry->hide();
        cmdQry_Click();
        ui().doEvents();
        TimerAutoQuery->setInterval(1000);
        TimerAutoQuery->start();
    } else {
        cmdQry->show();
        TimerAutoQuery->stop();
        TimerAutoQuery->setInterval(0);
        lblMode->clear();
    }
}

void fmKWEN::TimerAutoQuery_Timer() {
    bool stopped = false;
    basBase::Guard(QStringLiteral("fmHX60KW_TimerAutoQuery_Timer"), [&] {
        lblMode->setText(ui().now().toString(QStringLiteral("HH:mm:ss")));
        elaMsg->setCaption(QString());
        ui().doEvents();
        // While a cycle runs or another operation holds the link, the tick does not count: the
        // cycle waits for a later tick.
        if (fvBusy || fvInCycle || basSOCKET::LinkBusy()) return;
        TimerAutoQuery->stop();
        setEnabled(false);
        stopped = true;
        ++fvAutoQueryTicks;
        if (fvAutoQueryTicks >= basBase::Val(txtTrySec->text())) {
            fvAutoQueryTicks = 0;
            ui().doEvents();
            cmdQry_Click();
        }
    });
    if (!stopped) return;
    // A cancel during the cycle set the interval to 0: the timer stays off then.
    if (TimerAutoQuery->interval() > 0) TimerAutoQuery->start();
    setEnabled(true);
    ui().doEvents();
}
