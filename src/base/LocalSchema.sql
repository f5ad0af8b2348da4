-- Tables of the store database that the console reads and writes through its local database.
-- Run on every start against the default SQLite file: each statement creates only what is missing.
-- Dates are text 'YYYY/MM/DD 00:00:00', dates with time 'YYYY/MM/DD hh:mm:ss'.
-- Texts are declared VARCHAR(255). SQLite keeps a text of any length whatever its declaration (the
-- length limits nothing, and the column compares and sorts as TEXT does); an ODBC driver reports it
-- as the column's size, by which a reader sizes the buffer a value is read into, reading a longer
-- value in pieces. A column declared TEXT is reported as 65,536 characters, so that every text
-- read through ODBC cleared a buffer of 128 KB. A file made before keeps its TEXT columns.

-- Parameters of the store.
CREATE TABLE IF NOT EXISTS xxPARAM (
  ParamID VARCHAR(255) DEFAULT '',     -- parameter name
  ParamValue VARCHAR(255) DEFAULT '',  -- parameter value
  PRIMARY KEY (ParamID)
);
-- Code table: PayType, CardType, KPTYPE, ...
CREATE TABLE IF NOT EXISTS xxCODE (
  CodeType VARCHAR(255) DEFAULT '',  -- code family
  Code VARCHAR(255) DEFAULT '',      -- code within the family
  Dscp VARCHAR(255) DEFAULT '',      -- description
  PRIMARY KEY (CodeType, Code)
);
-- Running numbers.
CREATE TABLE IF NOT EXISTS xxNO (
  NoCode VARCHAR(255) DEFAULT '',  -- number series
  NoBy VARCHAR(255) DEFAULT '',    -- prefix of the numbers
  NoNext INTEGER,                  -- number the next draw gives
  FileDate VARCHAR(255),           -- time the series was created
  UpdDate VARCHAR(255),            -- time of the last draw
  PRIMARY KEY (NoCode, NoBy)
);
-- Audit log.
CREATE TABLE IF NOT EXISTS xxAPLOG (
  UserID VARCHAR(255) DEFAULT '',    -- operator code
  LoginWS VARCHAR(255) DEFAULT '',   -- workstation name
  ProgID VARCHAR(255) DEFAULT '',    -- program that wrote the row
  ActionID VARCHAR(255) DEFAULT '',  -- action
  LogMsg VARCHAR(255) DEFAULT '',    -- message
  Remark VARCHAR(255) DEFAULT '',    -- optional remark
  FileDate VARCHAR(255)              -- time of the row
);
-- Message texts (the message database; by default the same file).
CREATE TABLE IF NOT EXISTS Msg (
  MsgID VARCHAR(255) DEFAULT '',    -- message key
  MsgText VARCHAR(255) DEFAULT '',  -- message text; may hold %%1 to %%3
  PRIMARY KEY (MsgID)
);

-- Tables of the store's business day that the query cycle and the live page read.
-- Order headers: one row per order (an occupied table, a take-away or a delivery order).
CREATE TABLE IF NOT EXISTS ORDERH (
  OrderPID VARCHAR(255) DEFAULT '',  -- order key: table name, '-', sequence of the order at that table (take-away 外帶-n, delivery customer name-n); unique per OrderDate
  OrderDate VARCHAR(255),  -- date of the order: its business date (items are joined to their header on OrderDate and OrderPID)
  OPDate VARCHAR(255),  -- business date; NULL while the business day is open
  AreaNo VARCHAR(255) DEFAULT '',  -- area number as text: a TBLAREA area for dine-in, 90 take-away, 92 delivery
  TblNo INTEGER,  -- table number (TBLINFO.Tblno); 0 = no table (take-away, delivery)
  TblName VARCHAR(255) DEFAULT '',  -- table name; take-away: 外帶; delivery: the customer's CUST.CustName
  TblSeq INTEGER,  -- sequence of the order at its table on that day (take-away: the take-away number)
  CheckNo VARCHAR(255) DEFAULT '',  -- check (OCHECK.CheckNo) the order is billed on; '' = no check yet
  BillTime VARCHAR(255) DEFAULT '',  -- settle time hh:mm:ss of that check; '' = not paid
  CustTotal INTEGER,  -- guests
  OrderAmt NUMERIC,  -- amount of the order = sum of its ORDERI.Amt
  UserID VARCHAR(255) DEFAULT '',  -- operator who opened the order (NV_User.UserID)
  ServID VARCHAR(255) DEFAULT '',  -- server of the table (NV_User.UserID)
  Remark VARCHAR(255) DEFAULT '',  -- joined tables: the head order has '桌數:n', each joined member '同:' + the head's TblName; else ''
  POSID VARCHAR(255) DEFAULT '',  -- register that took the order (WS01, WS02, ...)
  FileDate VARCHAR(255)  -- time the order was opened (the seated time)
);
CREATE INDEX IF NOT EXISTS IX_ORDERH_1 ON ORDERH (OrderDate, OrderPID);
CREATE INDEX IF NOT EXISTS IX_ORDERH_2 ON ORDERH (OPDate, OrderPID);
CREATE INDEX IF NOT EXISTS IX_ORDERH_3 ON ORDERH (CheckNo);
CREATE INDEX IF NOT EXISTS IX_ORDERH_4 ON ORDERH (TblName);
-- Order items: one row per item line of an order, plus the day's expense entries.
CREATE TABLE IF NOT EXISTS ORDERI (
  OrderPID VARCHAR(255) DEFAULT '',  -- order key of the line (ORDERH.OrderPID); expense entries use 支出-n and have no header
  OrderDate VARCHAR(255),  -- the order's OrderDate
  OPDate VARCHAR(255),  -- business date; NULL while the day is open
  OrderTime VARCHAR(255) DEFAULT '',  -- ordering batch: time hh:mm:ss at which the batch was ordered
  ListNo INTEGER,  -- line number within the order (1, 2, ... over all batches)
  RNo INTEGER PRIMARY KEY,  -- row number of the line (serial, in the order the lines were written)
  TypeNo INTEGER,  -- item category; 100 and above are marked on checks
  ItemName VARCHAR(255) DEFAULT '',  -- item name; names beginning 支出 are expense entries
  ItemType VARCHAR(255) DEFAULT '',  -- item type: S1 SN item; S2 SX S3 set member; A1 AN T1 TN add-on or note; ND NS NI NT special
  PriceType VARCHAR(255) DEFAULT '',  -- price kind: 1 regular, 2 large, 3 small, 9 market price
  PriceCap VARCHAR(255) DEFAULT '',  -- caption of the price kind ('', 大, 小, 時價)
  Price NUMERIC,  -- unit price; below 0 for a deduction line (coupon)
  Qty NUMERIC,  -- quantity; -1 on a returned item's line
  Amt NUMERIC,  -- amount = Price x Qty, 0 on a complimentary line
  Remark VARCHAR(255) DEFAULT '',  -- note of the line (taste, coupon number, 退菜, 外帶)
  DelMark VARCHAR(255) DEFAULT '',  -- F or f = complimentary line (Price kept, Amt 0); else ''
  KPort VARCHAR(255) DEFAULT '',  -- kitchen print station: PK kitchen, PC cold kitchen, PB bar, 補單 supplement; '' = none
  KPMark VARCHAR(255) DEFAULT '',  -- number of the kitchen-station ticket that printed the line; '' = not yet printed
  KSMark VARCHAR(255) DEFAULT '',  -- serving mark: V = served; '' = not yet
  RefKPType VARCHAR(255) DEFAULT '',  -- kitchen type (xxCODE KPTYPE): K1..K4 and AK kitchen, B1 B2 bar
  OrderUserID VARCHAR(255) DEFAULT '',  -- operator who placed the batch
  RefCheckNo VARCHAR(255) DEFAULT '',  -- check the line is billed on; '' = none yet
  ServType VARCHAR(255) DEFAULT '',  -- kind of service: '' dine-in, 外帶 take-away, 外送 delivery
  POSID VARCHAR(255) DEFAULT '',  -- copy of the header's POSID
  TblName VARCHAR(255) DEFAULT '',  -- copy of the header's TblName
  TblSeq INTEGER,  -- copy of the header's TblSeq
  CustTotal INTEGER,  -- copy of the header's guests
  FileDate VARCHAR(255),  -- time the line was written (the batch time)
  UpdDate VARCHAR(255)  -- time the line was last changed: served time, or FileDate
);
CREATE INDEX IF NOT EXISTS IX_ORDERI_1 ON ORDERI (RefCheckNo);
CREATE INDEX IF NOT EXISTS IX_ORDERI_2 ON ORDERI (OPDate, OrderPID);
CREATE INDEX IF NOT EXISTS IX_ORDERI_3 ON ORDERI (OrderDate, OrderPID);
CREATE INDEX IF NOT EXISTS IX_ORDERI_4 ON ORDERI (ItemType);
-- The period reports' tax-free sum reads one day's items of one type (few or none) and their
-- order heads; without this index SQLite reads every item of that type of any day, or every
-- order of the day.
CREATE INDEX IF NOT EXISTS IX_ORDERI_5 ON ORDERI (OPDate, ItemType);
-- Checks (bills): one row per check; a check covers one order or a group of joined orders.
CREATE TABLE IF NOT EXISTS OCHECK (
  CheckNo VARCHAR(255) DEFAULT '',  -- check number: yymmdd of the business date, register digit, four-digit sequence
  OPDate VARCHAR(255),  -- business date; NULL while the day is open
  CheckDate VARCHAR(255),  -- date of the check (its business date)
  ShiftID VARCHAR(255) DEFAULT '',  -- shift code
  ShiftName VARCHAR(255) DEFAULT '',  -- shift name
  BillTime VARCHAR(255) DEFAULT '',  -- settle time hh:mm:ss; '' = printed but not paid
  CustTotal INTEGER,  -- guests
  OrderAmt NUMERIC,  -- sum of the orders' OrderAmt (coupon lines included)
  Service NUMERIC,  -- service charge; in the KTV store the room fee
  Tax NUMERIC,  -- amount added to the check (代小: tips collected for the staff)
  Discount NUMERIC,  -- discount (positive)
  DeductAmt NUMERIC,  -- deducted amount (member points redeemed)
  CheckAmt NUMERIC,  -- settled amount = OrderAmt + Service + Tax - Discount - DeductAmt
  CashAmt NUMERIC,  -- cash part
  PayAmt1 NUMERIC,  -- part paid with pay type 1
  PayAmt2 NUMERIC,  -- part paid with pay type 2
  PayAmt3 NUMERIC,  -- part paid with pay type 3
  PayAmt4 NUMERIC,  -- part paid with pay type 4
  PayType VARCHAR(255) DEFAULT '',  -- '' cash only; 1-4 a pay type of xxCODE PayType; X several non-cash kinds
  CustNo VARCHAR(255) DEFAULT '',  -- card bills: the masked card number; signed or treated bills: the CUST.CustNo charged
  VIPNo VARCHAR(255) DEFAULT '',  -- member number (CUST.CustNo) or ''
  ServID VARCHAR(255) DEFAULT '',  -- server
  UserID VARCHAR(255) DEFAULT '',  -- cashier
  Remark VARCHAR(255) DEFAULT '',  -- note of the discount
  POSID VARCHAR(255) DEFAULT '',  -- register that settled the check
  FileDate VARCHAR(255),  -- time the check was printed
  UpdDate VARCHAR(255),  -- time the check was last changed (settled)
  RNo INTEGER PRIMARY KEY  -- serial number of the row
);
CREATE INDEX IF NOT EXISTS IX_OCHECK_1 ON OCHECK (CheckNo);
CREATE INDEX IF NOT EXISTS IX_OCHECK_2 ON OCHECK (CheckDate);
CREATE INDEX IF NOT EXISTS IX_OCHECK_3 ON OCHECK (OPDate);
-- Daily closings: one row per closed business day.
CREATE TABLE IF NOT EXISTS M_Check (
  RNo INTEGER PRIMARY KEY,  -- serial number
  OPDate VARCHAR(255),  -- business date closed
  UserID VARCHAR(255) DEFAULT '',  -- closing operator
  CustTotal INTEGER,  -- guests of the day's settled checks
  OrderAmt NUMERIC,  -- net takings: settled checks less the day's expense entries
  Service NUMERIC,  -- sum of Service
  Tax NUMERIC,  -- sum of Tax
  Discount NUMERIC,  -- sum of Discount
  CheckAmt NUMERIC,  -- receipts of the register: sum of the settled checks' CheckAmt
  CashAmt NUMERIC,  -- sum of CashAmt
  CardAmt NUMERIC,  -- sum of PayAmt1 (pay type 1)
  SignAmt NUMERIC,  -- sum of PayAmt2 (pay type 2)
  PPayAmt NUMERIC,  -- sum of PayAmt3 (pay type 3)
  OtherAmt NUMERIC,  -- sum of PayAmt4 (pay type 4)
  Remark VARCHAR(255) DEFAULT '',  -- note: the day's expenses, e.g. 支出 850
  FileDate VARCHAR(255),  -- time of the closing
  UpdDate VARCHAR(255)  -- time of the last change
);
CREATE INDEX IF NOT EXISTS IX_M_Check_1 ON M_Check (OPDate);

-- Uniform invoices: one row per invoice issued by the store's registers (valid or void).
CREATE TABLE IF NOT EXISTS INVOICE (
  RNo INTEGER PRIMARY KEY,  -- serial number of the row (序號)
  OPDate VARCHAR(255),  -- business date the invoice belongs to (營業日); NULL while that business day is open
  InvDate VARCHAR(255),  -- issue date (日期): the calendar day on which the invoice was issued
  InvNo VARCHAR(255) DEFAULT '',  -- invoice number: two capital letters (the track) and eight digits; not a key
  InvMonth VARCHAR(255) DEFAULT '',  -- invoice month (發票月份), as the store writes it
  InvType VARCHAR(255) DEFAULT '',  -- invoice type, as the store writes it
  POSID VARCHAR(255) DEFAULT '',  -- register that issued the invoice
  StoreID VARCHAR(255) DEFAULT '',  -- store (店別)
  BNo VARCHAR(255) DEFAULT '',  -- buyer's business number (客戶統編): set on a three-part invoice, '' on a two-part one
  CheckNo VARCHAR(255) DEFAULT '',  -- check (OCHECK.CheckNo) the invoice was issued for; one check may have several
  InvAmt NUMERIC,  -- invoice amount, 5 % business tax included
  SCharge NUMERIC,  -- part of InvAmt that is service charge; KTV store: the room fee; not above InvAmt
  DelMark VARCHAR(255) DEFAULT '',  -- X = void (作廢); '' = valid; never NULL
  Remark VARCHAR(255) DEFAULT '',  -- remark; card-paid: 'C/N:' + card number, or beginning with 卡
  CardType VARCHAR(255) DEFAULT '',  -- card type of a card payment (xxCODE CardType)
  UserID VARCHAR(255) DEFAULT '',  -- operator code
  FileDate VARCHAR(255),  -- time the row was created (建檔時間)
  UpdDate VARCHAR(255)  -- time the row was last changed (更修時間)
);
CREATE INDEX IF NOT EXISTS IX_INVOICE_1 ON INVOICE (InvDate);
CREATE INDEX IF NOT EXISTS IX_INVOICE_2 ON INVOICE (OPDate, POSID);
CREATE INDEX IF NOT EXISTS IX_INVOICE_3 ON INVOICE (InvNo);
CREATE INDEX IF NOT EXISTS IX_INVOICE_4 ON INVOICE (CheckNo);
-- The period reports read one register's invoices of one day, by operating day or by issue date.
CREATE INDEX IF NOT EXISTS IX_INVOICE_5 ON INVOICE (POSID, OPDate);
CREATE INDEX IF NOT EXISTS IX_INVOICE_6 ON INVOICE (POSID, InvDate);
-- The KTV export and the KTV daily list read one business day in number order; the period
-- reports read one register's numbers of a day in number order (without this second index SQLite
-- would read the first one's whole day of every register to spare that sort).
CREATE INDEX IF NOT EXISTS IX_INVOICE_7 ON INVOICE (OPDate, InvNo);
CREATE INDEX IF NOT EXISTS IX_INVOICE_8 ON INVOICE (POSID, OPDate, InvNo);
-- The period reports compare a register as the store's server compares texts, trailing blanks
-- aside ("WS01 " is register WS01), by the register without its blanks: these two find one
-- register's invoices of one day by that comparison, by operating day in number order or by issue
-- date (the ones above, on the register as stored, serve only a comparison of every character;
-- without these SQLite would read the day's invoices of every register). The register as stored
-- comes last, so that a count or a list of numbers reads the index alone. A file whose index of
-- one of these names differs from the schema's gets the schema's at the next start.
CREATE INDEX IF NOT EXISTS IX_INVOICE_9 ON INVOICE (rtrim(POSID), OPDate, InvNo, POSID);
CREATE INDEX IF NOT EXISTS IX_INVOICE_10 ON INVOICE (rtrim(POSID), InvDate, POSID);
-- Read-only view over the checks: the caption of the check's pay type (信用卡 marks a card-paid
-- check) and the check's CustNo (the card number of a card-paid check). Pay types and codes are
-- compared as the store's server compares texts, trailing blanks ignored (a pay type "1 " is
-- pay type 1): in the forms basADODB::SameText and SameTextFound give on SQLite, which keep the
-- code table's key in use. A file whose view differs from this one gets this one at the next
-- start.
CREATE VIEW IF NOT EXISTS VIEWOCHECK AS
SELECT o.CheckNo, o.OPDate, o.CheckDate, o.POSID, o.PayType,
       CASE WHEN rtrim(o.PayType) = '' THEN '現金'
            WHEN rtrim(o.PayType) = 'X' THEN '複式'
            ELSE COALESCE(c.Dscp, '') END AS Dscp,
       o.CustNo, o.CheckAmt, o.BillTime
  FROM OCHECK o
  LEFT JOIN xxCODE c
    ON (c.CodeType >= 'PayType' AND c.CodeType < 'PayType!' AND rtrim(c.CodeType) = 'PayType')
   AND (c.Code >= rtrim(o.PayType) AND c.Code < rtrim(o.PayType) || '!' AND rtrim(c.Code) = rtrim(o.PayType));

-- Customers: members and the delivery customers of take-away orders.
CREATE TABLE IF NOT EXISTS CUST (
  CustNo VARCHAR(255) DEFAULT '',     -- customer number (OCHECK.VIPNo, OCHECK.CustNo)
  CustName VARCHAR(255) DEFAULT '',   -- name; a delivery order's TblName is the customer's name
  Tel1 VARCHAR(255) DEFAULT '',       -- telephone
  BillAddr1 VARCHAR(255) DEFAULT '',  -- address, first line
  BillAddr2 VARCHAR(255) DEFAULT ''   -- address, second line
);
CREATE INDEX IF NOT EXISTS IX_CUST_1 ON CUST (CustName);
-- Operator groups.
CREATE TABLE IF NOT EXISTS NV_GRP (
  GrpID VARCHAR(255) DEFAULT '',    -- group code
  GrpName VARCHAR(255) DEFAULT '',  -- group name
  PRIMARY KEY (GrpID)
);
-- Operators: one row per operator, identified by GrpID and UserID.
CREATE TABLE IF NOT EXISTS NV_User (
  RNo INTEGER PRIMARY KEY,           -- serial number of the row
  GrpID VARCHAR(255) DEFAULT '',     -- group of the operator
  UserID VARCHAR(255) DEFAULT '',    -- operator code
  UserName VARCHAR(255) DEFAULT '',  -- operator name
  UserPwd VARCHAR(255) DEFAULT '',   -- password in its hex scrambled form; '' = none
  FileDate VARCHAR(255),             -- time the row was added
  UpdDate VARCHAR(255),              -- time of the last rename
  PwdUpdDate VARCHAR(255)            -- time of the last password setting
);
CREATE INDEX IF NOT EXISTS IX_NV_User_1 ON NV_User (GrpID, UserID);

-- Daily stock report: one row per material and day (SCFlag 'D'); month summary rows have 'M'.
CREATE TABLE IF NOT EXISTS MATRPT (
  BBDate VARCHAR(255),  -- opening date of the row's period
  MatName VARCHAR(255) DEFAULT '',  -- material with its unit
  BBQty NUMERIC,  -- opening stock
  InQty NUMERIC,  -- bought
  SInQty NUMERIC,  -- transferred in
  SOutQty NUMERIC,  -- transferred out
  ScrapQty NUMERIC,  -- waste
  SaleQty NUMERIC,  -- sold
  SCQty NUMERIC,  -- stock on hand
  Remark VARCHAR(255) DEFAULT '',  -- check note
  AdjustQty NUMERIC,  -- stock-take gain or loss
  SOQty NUMERIC,  -- ordered
  FileDate VARCHAR(255),  -- time the row was made
  SCDate VARCHAR(255),  -- date of the report
  SCFlag VARCHAR(255) DEFAULT '',  -- kind of row: D daily, M month summary
  RNo INTEGER PRIMARY KEY  -- row number (orders the rows)
);
CREATE INDEX IF NOT EXISTS IX_MATRPT_1 ON MATRPT (SCDate, SCFlag);
-- Daily production report: one row per item made and day.
CREATE TABLE IF NOT EXISTS PRODRPT (
  ProdDate VARCHAR(255),  -- production date
  ItemName VARCHAR(255) DEFAULT '',  -- item with its unit
  BBQty NUMERIC,  -- previous period
  Qty NUMERIC,  -- produced
  InQty NUMERIC,  -- transferred in
  OutQty NUMERIC,  -- transferred out
  GQty NUMERIC,  -- given away
  TQty NUMERIC,  -- tasting
  ODQty NUMERIC,  -- taken off sale
  SaleQty NUMERIC,  -- sold
  PCQty NUMERIC,  -- stock
  PCAmt NUMERIC,  -- amount
  AdjustQty NUMERIC,  -- stock-take gain or loss
  Remark VARCHAR(255) DEFAULT '',  -- note
  UpdDate VARCHAR(255),  -- time of the last change
  RNo INTEGER PRIMARY KEY  -- row number (orders the rows)
);
CREATE INDEX IF NOT EXISTS IX_PRODRPT_1 ON PRODRPT (ProdDate);

-- Seating areas: one tab of the seating page each.
CREATE TABLE IF NOT EXISTS TBLAREA (
  AreaNo INTEGER PRIMARY KEY,       -- area number
  AreaName VARCHAR(255) DEFAULT ''  -- area name (tab caption)
);
-- Dining tables: one button of the seating page each.
CREATE TABLE IF NOT EXISTS TBLINFO (
  Tblno INTEGER PRIMARY KEY,        -- table number
  TblName VARCHAR(255) DEFAULT '',  -- table name; open orders are matched to the table by this name
  DispTop INTEGER,                  -- top of the button, twips; 0 = the automatic place
  DispLeft INTEGER,                 -- left of the button, twips
  SeqCount INTEGER,                 -- open orders: 0 free, 1 one, 2 or more several; -1 marked with a note
  TblSeat INTEGER,                  -- seats
  Remark VARCHAR(255) DEFAULT '',   -- note shown on a marked table; 'X' keeps the table off the page
  AreaNo INTEGER                    -- area of the table
);
CREATE INDEX IF NOT EXISTS IX_TBLINFO_1 ON TBLINFO (AreaNo);

-- Message texts the forms show.
INSERT OR IGNORE INTO Msg (MsgID, MsgText) VALUES ('ErrorDate', '日期格式錯誤, 請重新輸入');
