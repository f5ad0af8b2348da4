#pragma once
// The daily invoice lists as report models: the query of each list, the values it takes from
// each invoice, its running figures, its row texts and footer. A model is fed the invoices (and,
// where the list shows card numbers, the bill of each) one by one and gives the DailyList that
// the A4 frame lays out; the Read… functions run the query on gCNT and feed it.
//
//   detailed invoice list      InvDetailList   one issue date or a period; registers paged
//   card-paid invoice list     CardPaidList    one issue date; only card-paid bills
//   KTV daily list             KtvList         one business date; meal fee, room fee, tax
//   entertainment-tax list     EntTaxList      one business date; registers paged
//
// Money is computed in doubles, in the order the store's lists compute it; texts from the
// database pass through CellText, so a "#" or ";" in them never shifts a cell.
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <vector>

#include "base/basADODB.h"
#include "invoice_reports/DailyListFrame.h"
#include "invoice_reports/InvoiceRules.h"

namespace invoice_reports {

// The columns of one invoice that the lists read; a column the query did not select stays empty.
// Texts as read (NULL as ""), the issue date through the date reader ("YYYY/MM/DD", "" for no
// date), amounts as the number their text begins with (0 when none).
struct InvoiceRecord {
    QString invNo, invDate, posID, bNo, checkNo, delMark, remark;
    double invAmt = 0, sCharge = 0;
};

// Reads the rows of a query as invoice records: forwards (next), or the row a query of the same
// columns stands on (read).
class InvoiceReader {
  public:
    explicit InvoiceReader(QSqlQuery& rs);
    explicit InvoiceReader(const QSqlRecord& columns);
    bool next(InvoiceRecord& r);
    void read(const QSqlQuery& rs, InvoiceRecord& r) const;

  private:
    QSqlQuery* m_rs = nullptr;
    int m_invNo, m_invDate, m_posID, m_bNo, m_checkNo, m_delMark, m_remark, m_invAmt, m_sCharge;
};
// The invoices of a read, in the order of its keys as the comparisons of store texts compare them.
std::vector<InvoiceRecord> ReadInvoices(const basADODB::TextOrderedRead& read);

// ---- taxes
// The tax contained in the amount of a three-part invoice: Int(amount / 1.05 × 0.05 + 0.5).
double ContainedTax(double amount);
// The card-paid list's tax: amount − Int(amount / 1.05).
double CardListTax(double amount);
// The KTV split of an amount whose room part is sCharge (the whole amount when larger): each
// fee Int(part / 1.05 + 0.5), the tax what remains.
struct KtvFees {
    double meal = 0, room = 0, tax = 0;
};
KtvFees KtvSplit(double amount, double sCharge);
// The entertainment tax: 2.5 % of the base amount / 1.075 (to the nearest whole number, halves
// to the even neighbour), whole units down.
double EntertainmentTax(double amount);

// Register pages: a change from one register to another starts a new page; a row without a
// register sets none, so the register after it starts no page.
class RegisterPages {
  public:
    // Whether a new page begins before a row of this register; it becomes the current one.
    bool breakBefore(const QString& posID);

  private:
    QString m_current;
};

// ---- the detailed invoice list
class InvDetailList {
  public:
    struct Options {
        bool withCheckNo = false;  // 列印單號: the bill-number column shows
        bool noPageBreak = false;  // 不跳頁: no new page when the register changes
    };
    struct Figures {
        int issued = 0, voids = 0;
        double amount = 0, companySales = 0, companyTax = 0, personalSales = 0, cash = 0, card = 0;
    };

    // "20240501發票明細表", "20240501-0531發票明細表" (pvDateE given, from its 6th character).
    static QString Title(const QVariant& pvOPDate, const QVariant& pvDateE = QVariant());
    // The invoices issued on pvOPDate, or from pvOPDate to pvDateE, by register, day and number.
    static QString Query(const QVariant& pvOPDate, const QVariant& pvDateE = QVariant());

    InvDetailList(const QString& title, Options options);
    void add(const InvoiceRecord& r);
    const Figures& figures() const { return m_fig; }
    // The personal sales' tax, taken once on their sum.
    double personalTax() const { return ContainedTax(m_fig.personalSales); }
    DailyList list() const;

  private:
    Options m_opt;
    Figures m_fig;
    RegisterPages m_pages;
    DailyList m_list;
};
// Runs the query and builds the list (the options as the form's boxes have them).
DailyList ReadInvDetail(const QVariant& pvOPDate, const QVariant& pvDateE, InvDetailList::Options options);

// ---- the card-paid invoice list
class CardPaidList {
  public:
    struct Figures {
        int issued = 0, voids = 0;
        double tax = 0, amount = 0;
    };
    static basADODB::TextOrderedRead Query(const QVariant& pvOPDate);

    // useCardType: the store switch; on, the last cell is the whole remark.
    CardPaidList(const QVariant& pvOPDate, bool useCardType);
    // An invoice and its bill (BillCardByPayType); one whose bill is not card-paid is left out.
    void add(const InvoiceRecord& r, const BillCard& bill);
    const Figures& figures() const { return m_fig; }
    DailyList list() const;

  private:
    bool m_useCardType;
    Figures m_fig;
    DailyList m_list;
};
DailyList ReadCardPaid(const QVariant& pvOPDate, bool useCardType);

// ---- the KTV daily list
class KtvList {
  public:
    struct Figures {
        int issued = 0, voids = 0;
        double meal = 0, room = 0, tax = 0, amount = 0;  // valid invoices only
    };
    static basADODB::TextOrderedRead Query(const QString& d);

    explicit KtvList(const QString& d);
    void add(const InvoiceRecord& r);
    const Figures& figures() const { return m_fig; }
    DailyList list() const;  // the totals row closes the table

  private:
    Figures m_fig;
    DailyList m_list;
};
DailyList ReadKtv(const QString& d);

// ---- the entertainment-tax daily list
class EntTaxList {
  public:
    struct Figures {
        int issued = 0, voids = 0;
        double tax = 0, amount = 0;
    };
    static basADODB::TextOrderedRead Query(const QString& d);

    EntTaxList(const QString& d, bool withCheckNo);
    // An invoice and its bill (BillCardByCaption).
    void add(const InvoiceRecord& r, const BillCard& bill);
    const Figures& figures() const { return m_fig; }
    DailyList list() const;

  private:
    bool m_withCheckNo;
    Figures m_fig;
    RegisterPages m_pages;
    DailyList m_list;
};
DailyList ReadEntTax(const QString& d, bool withCheckNo);

}  // namespace invoice_reports
