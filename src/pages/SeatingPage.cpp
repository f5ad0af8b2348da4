#include "pages/SeatingPage.h"

#include <qdrawutil.h>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <vector>

#include "base/FigureText.h"
#include "base/Guard.h"
#include "base/NumText.h"
#include "base/TextForms.h"
#include "base/basBase.h"
#include "console/basSOCKET.h"
#include "pages/OrderItems.h"
#include "pages/PageCommon.h"
#include "platform/ErrInfo.h"
#include "platform/Grid.h"
#include "platform/TabStrip.h"
#include "platform/Twips.h"
#include "platform/Ui.h"
#include "platform/WholeNumber.h"

using platform::Grid;
using platform::twipsToPx;

namespace pages {

namespace {

constexpr int kPerRow = 9;  // automatic places: nine buttons a row
constexpr int kTickMs = 1000;

// Draws a table button as the graphical button it is: its back colour, a raised (or, while
// pressed, sunken) frame, its picture centred at the top and the caption's lines centred below.
class TableButtonPainter : public QObject {
  public:
    using QObject::QObject;

  protected:
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() != QEvent::Paint) return false;
        auto* b = static_cast<QPushButton*>(o);
        QPainter p(b);
        const QRect r = b->rect();
        const QPalette& pal = b->palette();
        p.fillRect(r, pal.color(QPalette::Button));
        qDrawWinButton(&p, r, pal, b->isDown());
        // The caption's lines centred as one block, each cut with "…" where it is wider than the
        // button; the picture in the top right corner, clear of the lines.
        const int pad = 2;
        QString text = b->text();
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        p.setFont(b->font());
        const QFontMetrics fm = p.fontMetrics();
        const QRect room = r.adjusted(pad, pad, -pad, -pad);
        const QStringList lines = text.split('\n');
        const int block = static_cast<int>(lines.size()) * fm.lineSpacing();
        int top = room.top() + std::max(0, (room.height() - block) / 2);
        p.setPen(pal.color(QPalette::ButtonText));
        p.setClipRect(room);
        for (const QString& line : lines) {
            p.drawText(QRect(room.left(), top, room.width(), fm.lineSpacing()),
                       Qt::AlignHCenter | Qt::AlignVCenter,
                       fm.elidedText(line, Qt::ElideRight, room.width()));
            top += fm.lineSpacing();
        }
        const QIcon icon = b->icon();
        if (!icon.isNull()) {
            const QSize s = b->iconSize();
            icon.paint(&p, QRect(room.right() - s.width() + 1, room.top(), s.width(), s.height()));
        }
        return true;
    }
};

QStringList Snapshot(const Grid& g) {
    QStringList rows;
    for (int r = 0; r < g.Rows(); ++r) rows << g.rowCells(r).join('\t');
    return rows;
}

// Puts back the rows a grid held before a request that took no answer.
void Restore(Grid& g, int cols, const QStringList& rows) {
    g.setRows(g.FixedRows());
    g.setCols(cols);
    for (const QString& row : rows) g.AddItemCells(row.split('\t'));
}

// The number of the area of row (its AreaNo), a figure of the store as every other: one past a
// double's range is the error Overflow naming the store and the area, never area 0.
double AreaNumber(const Grid& fgArea, int row, const QString& store) {
    return basBase::NameOverflow(store, [&] {
        return basBase::NameOverflow(
            [&] {
                return QStringLiteral("AreaName ") + CellOf(fgArea, row, 1).trimmed() +
                       QStringLiteral(" AreaNo");
            },
            [&] { return basBase::FigureVal(fgArea.TextMatrix(row, 0)); });
    });
}

}  // namespace

// ---------------------------------------------------------------- pure parts

TableButtonState TableButton(const QStringList& row, int k, const SeatingLook& look) {
    auto cell = [&](int c) { return c < row.size() ? row[c] : QString(); };
    TableButtonState s;
    const QString name = cell(kTblName);
    s.tblName = name;
    s.caption = name;
    s.fontSize = 11;
    // the fields as the tables request names them
    const auto named = [&](const char* field, auto&& read) {
        return basBase::NameOverflow(
            [&] {
                return QStringLiteral("TblName ") + name.trimmed() + QLatin1Char(' ') + QLatin1String(field);
            },
            read);
    };
    const auto figure = [&](int c, const char* field) {
        return named(field, [&] { return basBase::FigureVal(cell(c)); });
    };
    const double top = figure(kDispTop, "DispTop");
    const double left = figure(kDispLeft, "DispLeft");
    const double count = figure(kSeqCount, "SeqCount");
    const double guests = figure(kCustTotal, "CustTotal");
    const double amount = figure(kOrderAmt, "OrderAmt");
    const QString remark = basBase::StoreText(cell(kRemark));

    QString amountLine = QStringLiteral("$") + basBase::FormatNum(amount, QStringLiteral("#,##0"));
    if (guests > 0)
        amountLine += QStringLiteral("\r\n") + basBase::PlainNumber(guests) + QStringLiteral("位");

    if (top == 0) {
        s.top = look.top + look.hStep * (k / kPerRow);
        s.left = look.left + look.wStep * (k % kPerRow);
    } else {
        // A stored place is a whole number of twips: one past its kind's range is Overflow too.
        s.top = named("DispTop", [&] { return WholeInRange<int>(top); });
        s.left = named("DispLeft", [&] { return WholeInRange<int>(left); });
    }

    if (count == 0) {
        s.picture = 0;
        s.colour = look.free;
        s.fontSize = look.freeFontSize;
    } else if (count == 1) {
        s.picture = 1;
        s.colour = look.order;
        s.caption = name + QStringLiteral("\r\n") + amountLine;
    } else if (count >= 2) {
        s.picture = 2;
        s.colour = look.orders;
        s.caption =
            name + QStringLiteral("(") + basBase::PlainNumber(count) + QStringLiteral(")\r\n") + amountLine;
    } else if (count == -1) {
        s.picture = 3;
        s.colour = look.marked;
        if (!remark.isEmpty()) s.caption = name + QStringLiteral("\r\n") + remark;
    }
    return s;
}

QString AreaCaption(const Grid& fgArea) {
    QString caption;
    for (int r = 0; r < fgArea.Rows(); ++r)
        caption += basBase::CellText(CellOf(fgArea, r, 1), QStringLiteral("|;")) + QStringLiteral(" | ");
    caption.chop(2);
    return caption;
}

QString AreasSql() {
    return QStringLiteral("Select AreaNo, AreaName From TBLAREA Order By AreaNo");
}

QString TablesSql(double areaNo) {
    return QStringLiteral(
               "Select t.Tblno, t.TblName, t.DispTop, t.DispLeft, t.SeqCount, t.TblSeat, t.Remark, "
               "sum(oh.CustTotal) as CustTotal, sum(oh.OrderAmt) as OrderAmt "
               "From TBLINFO as t Left Join ORDERH as oh "
               "On oh.Opdate is NULL and oh.BillTime = '' and t.TblName = oh.TblName "
               "Where t.AreaNo = ") +
           basBase::PlainNumber(areaNo) +
           QStringLiteral(
               " and t.Remark <> 'X' "
               "Group By t.Tblno, t.TblName, t.DispTop, t.DispLeft, t.SeqCount, t.TblSeat, t.Remark");
}

QPixmap StatusPicture(int state) {
    const int side = 24;
    QPixmap pm(side, side);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(90, 40, 40), 1.5));
    if (state == 2) {
        // several open orders: two overlapping plates
        p.setBrush(QColor(255, 250, 240));
        p.drawEllipse(QRectF(1.5, 5.5, 14, 14));
        p.drawEllipse(QRectF(8.5, 3.5, 14, 14));
        p.setBrush(QColor(200, 60, 60));
        p.drawEllipse(QRectF(12.5, 7.5, 6, 6));
    } else if (state == 3) {
        // a marked table: a note with a folded corner and two lines
        p.setPen(QPen(QColor(40, 40, 110), 1.5));
        p.setBrush(QColor(255, 255, 210));
        const QPointF note[] = {{4, 2}, {15, 2}, {20, 7}, {20, 22}, {4, 22}};
        p.drawPolygon(note, 5);
        p.drawLine(QPointF(15, 2), QPointF(15, 7));
        p.drawLine(QPointF(15, 7), QPointF(20, 7));
        p.drawLine(QPointF(7, 12), QPointF(17, 12));
        p.drawLine(QPointF(7, 17), QPointF(17, 17));
    }
    return pm;
}

// ---------------------------------------------------------------- the page

SeatingPage::SeatingPage(SeatingView view, fmOrderI* window, QObject* parent)
    : QObject(parent), m_view(std::move(view)), m_window(window) {
    fvTblName.fill(QStringLiteral("X"));
    m_view.imgStatus[2]->setPixmap(StatusPicture(2));
    m_view.imgStatus[3]->setPixmap(StatusPicture(3));
    auto* painter = new TableButtonPainter(this);
    for (int i = 0; i < kButtons; ++i) {
        QPushButton* b = m_view.cmdTBL[static_cast<size_t>(i)];
        b->installEventFilter(painter);
        b->setIconSize(QSize(12, 12));
        b->setAutoFillBackground(false);
        connect(b, &QPushButton::clicked, this, [this, i] { cmdTBL_Click(i); });
    }
    connect(m_view.tabArea, &platform::TabStrip::Switch, this,
            [this](int, int newTab, int& cancel) { tabArea_Switch(newTab, cancel); });
    connect(m_view.Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

bool SeatingPage::Load() {
    m_overflowReported = false;
    m_figuresReported.clear();
    const int areaCols = m_view.fgArea->Cols();
    const QStringList areas = Snapshot(*m_view.fgArea);
    if (!Ask(m_view.link, m_view.fgArea, AreasSql())) {
        // No answer: the areas the strip shows stay with their rows; nothing else changes.
        Restore(*m_view.fgArea, areaCols, areas);
        return ShowTimeOut(m_view.link);
    }
    if (m_view.fgArea->Rows() == 0) {
        basBase::gvMsg = QStringLiteral("分區主檔無資料, 無法作業");
        platform::ui().msgBox(basBase::gvMsg, platform::vbOKOnly, basBase::gsAppTitle);
        m_view.exitQuestion();  // as the close box asks: the exit question
        return false;
    }
    // Area tab 0 made current by program draws nothing itself: the load draws once, below.
    m_loading = true;
    m_view.tabArea->setCaption(AreaCaption(*m_view.fgArea));
    m_view.tabArea->setCurrTab(0);
    m_loading = false;
    m_chosenTab = 0;
    m_drawAtTick = false;
    fvAreaNo = AreaNumber(*m_view.fgArea, 0, m_view.link.storeName());
    if (!Draw()) return ShowTimeOut(m_view.link);  // the refresh stays off
    m_view.Timer1->setInterval(kTickMs);
    m_view.Timer1->start();
    return true;
}

void SeatingPage::tabArea_Switch(int newTab, int& cancel) {
    m_chosenTab = newTab;
    basBase::GuardSilent(QStringLiteral("tabArea_Switch"), [&] {
        fvAreaNo = AreaNumber(*m_view.fgArea, newTab, m_view.link.storeName());
        if (m_loading) return;
        if (m_drawing) {
            m_again = true;  // the waiting redraw draws this area when its answer is in
            return;
        }
        if (basSOCKET::LinkBusy()) {
            m_drawAtTick = true;
            return;
        }
        DispTBLInfo();
    });
    // A later tab chosen while this one's redraw waited is the one the strip keeps.
    if (m_chosenTab != newTab) cancel = 1;
}

bool SeatingPage::DispTBLInfo() {
    if (m_drawing) {
        m_again = true;
        return false;
    }
    basSOCKET::LinkHold hold(QStringLiteral("DispTBLInfo"));
    if (!hold) {
        m_drawAtTick = true;
        return false;
    }
    m_drawAtTick = false;
    if (Draw()) return true;
    // A time-out has closed the link and a dropped one stays dropped: later ticks could only
    // fail, so the refresh stops until the next load; the tables must not pass for current ones.
    m_view.Timer1->stop();
    ShowTimeOut(m_view.link);
    return false;
}

bool SeatingPage::Draw() {
    m_drawing = true;
    bool answered = true;
    do {
        m_again = false;
        answered = DrawOnce();
    } while (answered && m_again);
    m_drawing = false;
    return answered;
}

bool SeatingPage::DrawOnce() {
    bool answered = true;
    basBase::Guard(QStringLiteral("fmTblInfo_Tbldefin"), [&] {
        platform::ui().doEvents();
        Grid& g = *m_view.fgTblINFO;
        const int cols = g.Cols();
        const QStringList held = Snapshot(g);
        if (!Ask(m_view.link, &g, TablesSql(fvAreaNo))) {
            Restore(g, cols, held);
            answered = false;
            return;
        }
        const SeatingLook look = m_view.look();
        const int rows = g.Rows();
        const int drawn = std::min(rows, kButtons);
        // Every table's figures are read before a button changes: one the store gives beyond a
        // double's range is the error Overflow naming the store, the table and the field, and no
        // button shows half of a redraw. Each such figure is reported once a load: a box every
        // 31 seconds would stack while the timer ticks under it.
        std::vector<TableButtonState> states;
        states.reserve(static_cast<size_t>(drawn));
        try {
            basBase::NameOverflow(m_view.link.storeName(), [&] {
                for (int k = 0; k < drawn; ++k) states.push_back(TableButton(g.rowCells(k), k, look));
            });
        } catch (const RunError& e) {
            if (IsOverflow(e) && m_figuresReported.contains(e.description())) return;
            if (IsOverflow(e)) m_figuresReported.insert(e.description());
            throw;
        }
        for (int k = 0; k < drawn; ++k) Apply(k, states[static_cast<size_t>(k)]);
        for (int k = drawn; k < kButtons; ++k) {
            m_view.cmdTBL[static_cast<size_t>(k)]->hide();
            fvTblName[static_cast<size_t>(k)] = QStringLiteral("X");
        }
        // The next row has no button. Reported once a load, not at every refresh: a box every
        // 31 seconds would stack while the timer ticks under it.
        if (rows > kButtons && !m_overflowReported) {
            m_overflowReported = true;
            throw RunError(9, QStringLiteral("Subscript out of range"));
        }
    });
    return answered;
}

void SeatingPage::Apply(int k, const TableButtonState& s) {
    QPushButton* b = m_view.cmdTBL[static_cast<size_t>(k)];
    fvTblName[static_cast<size_t>(k)] = s.tblName;
    b->setText(s.caption);
    QFont font = b->font();
    font.setPointSizeF(s.fontSize);
    b->setFont(font);
    b->move(twipsToPx(s.left), twipsToPx(s.top));
    if (s.picture >= 0) {
        const QPixmap pm = m_view.imgStatus[static_cast<size_t>(s.picture)]->pixmap();
        b->setIcon(pm.isNull() ? QIcon() : QIcon(pm));
    }
    if (s.colour) {
        QPalette pal = b->palette();
        pal.setColor(QPalette::Button, *s.colour);
        b->setPalette(pal);
    }
    b->show();
}

void SeatingPage::Timer1_Timer() {
    basBase::GuardSilent(QStringLiteral("Timer1_Timer"), [&] {
        if (m_drawing || !m_view.Timer1->isActive()) return;  // a redraw never nests
        const bool due = fvTickCount >= *m_view.refreshTicks;
        if (!due && !m_drawAtTick) {
            ++fvTickCount;
            return;
        }
        if (basSOCKET::LinkBusy()) {  // the redraw waits for a free tick, its count kept
            if (!due) ++fvTickCount;
            return;
        }
        if (due)
            fvTickCount = 0;
        else
            ++fvTickCount;
        DispTBLInfo();
    });
}

void SeatingPage::cmdTBL_Click(int index) {
    if (!m_window || index < 0 || index >= kButtons) return;
    OpenTableOrder(m_view, *m_window, fvTblName[static_cast<size_t>(index)]);
}

}  // namespace pages
