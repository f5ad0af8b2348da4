#pragma once
// The data of one check as the checks read it from the store database: the bill row, its pay
// label, the invoice and card lists, the item rows (one per item, or one per item group) with the
// title values, and the look-ups made while the items are written (deductions, complimentary
// groups, the member, the seated time). The checks (roll to port, roll and framed on the print
// control) read alike but for a few rules, which each takes from its row of CheckRules.
//
// Every statement is built in gvSQL, every text value in it goes through QuotStr (a text read from
// a row of the database through QuotStoreText), every comparison of texts the store stored (a
// check number, an order, a mark, a group key, a join) is made by basADODB's comparisons of store
// texts, which ignore trailing blanks as the store's server does, and it runs on gCNT; a statement
// that cannot run is a run-time error for the document to report.
#include <QDateTime>
#include <QSqlRecord>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <vector>

namespace receipt {

// A column of an item group that the deduction look-up matches besides OrderPID, ItemName and
// Price: a number equal to the group's, a text the same store text (trailing blanks ignored). A
// key read as "" (Null, or an empty text) takes the rows whose column is Null, and for a text also
// those whose column is empty.
struct GroupKey {
    const char* column;
    bool number;
};

// What a family of checks reads alike: the roll checks (to port and on the print control) one way,
// the framed check another.
struct CheckReading {
    // Each family's spelling of the plain item statement up to its WHERE (the index on the items'
    // check follows it), and of the order clause of the order heads' statement.
    const char* plainHead;
    const char* headsOrder;
    // The pay label of a pay type the code table does not name, and whether a payment with cash
    // adds "+現金" to the named one.
    const char* unnamedPayLabel;
    bool cashInPayLabel;
    // The deduction look-up: whether it also runs for a plain item row (else the row itself is
    // the deduction), whether it matches the price, and whether a 支出 row counts.
    bool plainDeductionLookUp;
    bool deductionByPrice;
    bool outlayDeducts;
    // The complimentary groups' statement of the quoted check number.
    QString (*treats)(const QString& checkNo);
};

struct CheckRules {
    // The grouped item statement of the quoted check number.
    QString (*grouped)(const QString& checkNo);
    // The columns the grouped statement groups by besides OrderPID, ItemName (and Price where the
    // deduction look-up matches it), so that the deduction look-up of a group takes the rows of
    // that group alone.
    std::vector<GroupKey> groupKeys;
    // Without item rows, the first order head of the check names the current table, and without
    // any head the table is "" (never the one of the check printed before).
    bool headNamesTable;
    const CheckReading& reading;
};
// Check to port.
extern const CheckRules kPortCheckRules;
// Continuous-roll check on the print control.
extern const CheckRules kRollCheckRules;
// Framed check on the print control.
extern const CheckRules kFramedCheckRules;

// The switches the reading depends on.
struct CheckSwitches {
    bool checkInvNo = false;   // invoice numbers of a paid check
    bool useCardType = false;  // card types behind a credit-card pay label
    bool groupItems = false;   // item groups with summed quantities and amounts
};

// The bill row (OCHECK): texts with Null as "", numbers as the leading number of their text.
struct CheckBill {
    QString CheckNo, BillTime, ServID, UserID, Remark, CustTotal, CustNo, VIPNo, PayType;
    double CheckAmt = 0, Service = 0, OrderAmt = 0, Tax = 0, Discount = 0, DeductAmt = 0, CashAmt = 0;
    double PayAmt[4] = {0, 0, 0, 0};
};

// The check's bill row (the first when several share the number); none without one. condition
// (each "   AND ...") narrows the bills the statement takes.
std::optional<CheckBill> ReadCheckBill(const QString& checkNo, const QString& condition = QString());

// The paid parts of a payment that the checks break down (pay type "X", or a pay type with cash):
// "現金:" and the cash, then the caption of each pay type 1 to 4 and its part, each only above 0,
// in "#,##0" and followed by a blank but the fourth; none for any other payment. The captions
// come from getMainPayType, which reports its own failure (the defaults then stand).
std::optional<QString> PaymentParts(const CheckBill& bill);

// The signature line " SIGN:[customer] " is asked for a check with a customer number whose pay
// label is "(複式)" or "(公司招待)".
bool AsksSignature(const CheckBill& bill, const QString& payCap);

struct CheckData {
    CheckBill bill;
    QString payCap;    // "(現收)", "(結帳)", "(" pay type [+現金] ")" [card types], "(複式)"
    QString invoices;  // valid invoices of a paid check, joined by "/"
    QString cards;     // their card types, joined by "/"
    bool grouped = false;
    std::vector<QSqlRecord> items;
    // Title values: of the first item row, else of the first order head of the check.
    QString titleOrderPID, titleTblName, titleTblSeq;
    // The current table the item lines start from; none: it stays as the form had it.
    std::optional<QString> table;
};

class CheckReader {
  public:
    CheckReader(const CheckRules& rules, const QString& checkNo) : m_rules(rules), m_checkNo(checkNo) {}

    // Bill row, pay label, invoices and card types, item rows and title values; none when the
    // check has no bill row.
    std::optional<CheckData> Read(const CheckSwitches& switches) const;

    struct Deduction {
        double amount = 0;  // added to the deduction total (支出 adds nothing unless the rules count it)
        QString note;       // the rows' notes, joined without separator
    };
    // A deduction item row (price below 0): the rows of its group when grouped, in plain mode the
    // row itself or, where the rules look it up, the check's rows of that table and item, in the
    // order of their time. The check's rows are read once, at the first look-up, and each look-up
    // takes its own from them: a check of many deductions costs no more than its rows.
    Deduction DeductionOf(const QSqlRecord& item, bool grouped) const;
    // Complimentary groups, grouped mode.
    std::vector<QSqlRecord> Treats() const;
    // The member's name; none when CUST has no such member.
    std::optional<QString> MemberName(const QString& vipNo) const;
    // The seated time: "<入座時間:" and the FileDate of the check's first order head by FileDate as
    // hh:mm, then ">"; "" without a head.
    QString SeatedMark() const;

  private:
    struct LookUpRows;
    QString quotedCheckNo() const;
    const LookUpRows& lookUpRows() const;
    const CheckRules& m_rules;
    QString m_checkNo;
    mutable std::shared_ptr<const LookUpRows> m_lookUpRows;
};

}  // namespace receipt
