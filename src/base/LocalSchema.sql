-- Tables of the store database that the console reads and writes through its local database.
-- Run on every start against the default SQLite file: each statement creates only what is missing.
-- Dates are text 'YYYY/MM/DD 00:00:00', dates with time 'YYYY/MM/DD hh:mm:ss'.

-- Parameters of the store.
CREATE TABLE IF NOT EXISTS xxPARAM (
  ParamID TEXT DEFAULT '',     -- parameter name
  ParamValue TEXT DEFAULT '',  -- parameter value
  PRIMARY KEY (ParamID)
);
-- Code table: PayType, CardType, KPTYPE, ...
CREATE TABLE IF NOT EXISTS xxCODE (
  CodeType TEXT DEFAULT '',  -- code family
  Code TEXT DEFAULT '',      -- code within the family
  Dscp TEXT DEFAULT '',      -- description
  PRIMARY KEY (CodeType, Code)
);
-- Running numbers.
CREATE TABLE IF NOT EXISTS xxNO (
  NoCode TEXT DEFAULT '',  -- number series
  NoBy TEXT DEFAULT '',    -- prefix of the numbers
  NoNext INTEGER,          -- number the next draw gives
  FileDate TEXT,           -- time the series was created
  UpdDate TEXT,            -- time of the last draw
  PRIMARY KEY (NoCode, NoBy)
);
-- Audit log.
CREATE TABLE IF NOT EXISTS xxAPLOG (
  UserID TEXT DEFAULT '',    -- operator code
  LoginWS TEXT DEFAULT '',   -- workstation name
  ProgID TEXT DEFAULT '',    -- program that wrote the row
  ActionID TEXT DEFAULT '',  -- action
  LogMsg TEXT DEFAULT '',    -- message
  Remark TEXT DEFAULT '',    -- optional remark
  FileDate TEXT              -- time of the row
);
-- Message texts (the message database; by default the same file).
CREATE TABLE IF NOT EXISTS Msg (
  MsgID TEXT DEFAULT '',    -- message key
  MsgText TEXT DEFAULT '',  -- message text; may hold %%1 to %%3
  PRIMARY KEY (MsgID)
);
