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
#include <QString>
#include <QVariant>
#include <QVariantMap>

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

}  // namespace testsupport
