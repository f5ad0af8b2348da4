#pragma once
// A store database for the slip and check documents: gCNT (and the message database on the same
// file) opened on a fresh SQLite file in a folder of the test, with the local schema, and short
// ways to add the rows the documents read. Every row starts from plain defaults of an open order
// of 2025/03/10; a test gives only the columns its case is about, and a null QVariant writes NULL.
//
//     OrderFixture db(dir.path());
//     db.header("A1-1", {{"CustTotal", 4}})
//       .item("A1-1", "12:30:05", "牛肉麵", {{"Qty", 2}})
//       .batch("A1-1", "12:40:00", 40)
//       .param("KPSortByType", "Y")
//       .msg("ErrorGetOrderH", "讀取點單錯誤");
#include <QRandomGenerator>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include "support/BusyStore.h"

namespace testsupport {

class OrderFixture {
  public:
    static constexpr const char* kOrderDate = "2025/03/10 00:00:00";

    // Opens gCNT on <folder>/HX60KW.db, made with the local schema unless the folder has one.
    // The start-up of a program folder (ProgramFolder::init) opens the same file: make the
    // fixture first, then init, then open() again.
    explicit OrderFixture(const QString& folder);
    // (Re)opens gCNT on the fixture's file.
    void open();
    ~OrderFixture();  // closes gCNT
    OrderFixture(const OrderFixture&) = delete;
    OrderFixture& operator=(const OrderFixture&) = delete;

    // Any row of any table: column -> value.
    OrderFixture& row(const QString& table, const QVariantMap& cols);
    // An open order header (OPDate NULL): table name, sequence 1, area 1, table 1, 2 guests,
    // server "S01", operator "U01"; cols add to or replace these.
    OrderFixture& header(const QString& orderPID, const QVariantMap& cols = {});
    // One item line of an open order: type S1, quantity 1, price and amount 100, station "PK",
    // category 1; ListNo the next line number of the order unless given.
    OrderFixture& item(const QString& orderPID, const QString& orderTime, const QString& name,
                       const QVariantMap& cols = {});
    // n item lines "品項1" to "品項n" of one batch, each with cols.
    OrderFixture& batch(const QString& orderPID, const QString& orderTime, int n,
                        const QVariantMap& cols = {});
    OrderFixture& check(const QString& checkNo, const QVariantMap& cols = {});
    OrderFixture& customer(const QString& custName, const QVariantMap& cols = {});
    OrderFixture& param(const QString& paramID, const QVariant& value);
    OrderFixture& msg(const QString& msgID, const QString& text);
    OrderFixture& code(const QString& codeType, const QString& code, const QString& dscp);
    // The next number a series (NoCode, NoBy) hands out.
    OrderFixture& nextNo(const QString& noCode, const QString& noBy, long next);

    // Runs a statement on gCNT; the first column of its first row (a null QVariant when none).
    QVariant scalar(const QString& sql) const;
    void exec(const QString& sql) const;

  private:
    QString m_folder;
    int nextListNo(const QString& orderPID) const;
};

// The values of a seeded sweep over the paper documents: each figure column of an order or a check
// filled from its domain's extremes and a seeded random spread, each text at the longest a sweep
// gives its column. A sweep's first kEdgeCases cases put every figure at one extreme of its domain
// (case c: the c-th amount of busy::kEndCents, the quantity and the check-number length of the
// lists below taken in turn, the most of every count, the longest texts); every later case draws
// each value anew.
//
//     SweepValues v(seed, sweepCase);
//     db.check(v.checkNo(), {{"OrderAmt", v.amount()}, {"CustTotal", v.count(9999)}});
class SweepValues {
  public:
    static constexpr int kEdgeCases = static_cast<int>(busy::kEndCents.size());
    // The longest texts of the sweeps, in characters (a Chinese character is two bytes of the
    // store's code page): item names, remarks and notes 20, names of servers, cashiers and
    // customers 10, table names 6, price captions 4, the store's name 16.
    static constexpr int kItemName = 20, kPerson = 10, kTable = 6, kPriceCap = 4, kStoreName = 16;

    SweepValues(quint32 seed, int sweepCase);
    bool atEdge() const { return m_case < kEdgeCases; }

    // An amount from -999,999,999.99 to 999,999,999.99: at the edges one of busy::kEndCents; else
    // one of 1 to 9 digits, a quarter of them negative, half of them with cents.
    double amount();
    // A quantity: at the edges 0.001, 99999, -12.5, 0.5, 9999, -1.5, 999 and 12.5; else one of
    // these, 1000, or a whole or half number up to 9999, a few negative.
    double quantity();
    // A count from 1 to most (most at the edges).
    int count(int most);
    // A check number of 9 to 15 digits (at the edges 15, 9, 14, 10, 13, 11 and 12).
    QString checkNo();
    // A Chinese text of 1 to longest characters (longest at the edges), now and then with a
    // letter or a digit in it; where it is a name, remark or note (longest kItemName or more), now
    // and then a text holding figures of the same room (figureText).
    QString text(int longest);
    // One of the given texts.
    QString pick(const QStringList& texts);
    // A number from 0 to below bound.
    int below(int bound) { return static_cast<int>(m_random.bounded(bound)); }

  private:
    // A text holding figures, in the room of chars Chinese characters: a name of letters and
    // digits without a blank (Heineken330mlx24Can(PromoPack)), a remark holding a time
    // (請於出餐時間之前12:30送達) or one holding an amount or a count (加點1,234元, No Ice 2杯), or
    // figures chained by their units (年菜預購2026年1月28日取貨, 中山北路2段100號5樓之3, 1樓2樓3樓,
    // 辣1份2份3份, 2026/12/31 23:59前送達02-2345-6789#1234), cut to the room.
    QString figureText(int chars);

    int m_case;
    QRandomGenerator m_random;
};

}  // namespace testsupport
