-- Layout and first rows of Data/db.mdb. Run once, by make-data-files, on a new
-- file. Names are matched without regard to case (SQLite does so already).
-- Flags hold -1 for true, numbers are doubles, keys auto-increment.

CREATE TABLE TblSeting (
    CompanyName    TEXT,
    CompanyDetail  TEXT,
    ComPort        TEXT,
    BaudRate       TEXT,
    Parity         TEXT,
    Databit        TEXT,
    Stopbit        TEXT,
    WIndicatorID   INTEGER,
    WIndicatorName TEXT,
    SW             INTEGER,
    CN             INTEGER,
    Sgn            INTEGER
);

CREATE TABLE tblkarbar (
    karbarid     INTEGER PRIMARY KEY AUTOINCREMENT,
    karbarname   TEXT,
    password     TEXT,
    admin        INTEGER NOT NULL DEFAULT 0,
    EnterWeight  INTEGER NOT NULL DEFAULT 0,
    EditRecord   INTEGER NOT NULL DEFAULT 0,
    DeleteRecord INTEGER NOT NULL DEFAULT 0,
    "Add"        INTEGER NOT NULL DEFAULT 0,
    Del          INTEGER NOT NULL DEFAULT 0,
    Print        INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE TblKala (
    kalaid   INTEGER PRIMARY KEY AUTOINCREMENT,
    kalaname TEXT,
    kalaCode REAL UNIQUE,
    Ghaymat  TEXT
);

CREATE TABLE tblmoshtari (
    moshtariid   INTEGER PRIMARY KEY AUTOINCREMENT,
    moshtariname TEXT,
    moshtaricode REAL UNIQUE,
    Mobile       REAL
);

CREATE TABLE tblRanande (
    Ranandeid   INTEGER PRIMARY KEY AUTOINCREMENT,
    RanandeName TEXT,
    RanandeCode REAL UNIQUE,
    Mobile      REAL
);

CREATE TABLE tblmabdamaghsad (
    Mabdamaghsadid   INTEGER PRIMARY KEY AUTOINCREMENT,
    MabdamaghsadName TEXT,
    MabdamaghsadCode REAL UNIQUE
);

CREATE TABLE tblkhodrotype (
    KhodroID    INTEGER PRIMARY KEY AUTOINCREMENT,
    KhodroName  TEXT,
    KhodroCode  REAL UNIQUE,
    TarefeTozin REAL
);

-- The pick lists show the master rows in name order: read from these
-- indexes, not sorted anew at every read.
CREATE INDEX TblKala_name ON TblKala (kalaname);
CREATE INDEX tblmoshtari_name ON tblmoshtari (moshtariname);
CREATE INDEX tblRanande_name ON tblRanande (RanandeName);
CREATE INDEX tblmabdamaghsad_name ON tblmabdamaghsad (MabdamaghsadName);
CREATE INDEX tblkhodrotype_name ON tblkhodrotype (KhodroName);

CREATE TABLE TblMain (
    id           INTEGER PRIMARY KEY AUTOINCREMENT,
    Tarikh       INTEGER,
    Khodroid     REAL,
    Khodroharf   TEXT,
    Kalaid       INTEGER,
    Moshtariid   INTEGER,
    Ranandeid    INTEGER NOT NULL DEFAULT 0,
    Khodrotypeid INTEGER NOT NULL DEFAULT 0,
    Mabdaid      INTEGER NOT NULL DEFAULT 0,
    Maghsadid    INTEGER NOT NULL DEFAULT 0,
    Karbarid     INTEGER,
    Tarefe       REAL NOT NULL DEFAULT 0,
    Firstw       REAL NOT NULL DEFAULT 0,
    Datefw       TEXT,
    Timefw       TEXT,
    Secendw      INTEGER NOT NULL DEFAULT 0,
    Datesw       TEXT,
    Timesw       TEXT,
    Compelet     INTEGER NOT NULL DEFAULT 0
);
-- The weighing form's lookup: a plate's open receipt of a day.
CREATE INDEX TblMain_plate ON TblMain (Khodroid, Compelet, Tarikh);
-- The plate search: a plate's receipts, newest first, without sorting them.
CREATE INDEX TblMain_pelak ON TblMain (Khodroid);
-- Date searches and every report's date range.
CREATE INDEX TblMain_date ON TblMain (Tarikh);
CREATE INDEX TblMain_kala ON TblMain (Kalaid);
CREATE INDEX TblMain_moshtari ON TblMain (Moshtariid);
CREATE INDEX TblMain_ranande ON TblMain (Ranandeid);
CREATE INDEX TblMain_mabda ON TblMain (Mabdaid);
CREATE INDEX TblMain_maghsad ON TblMain (Maghsadid);

-- The stored empty weights, one row per plate.
CREATE TABLE QrFixWeight (
    id          INTEGER PRIMARY KEY AUTOINCREMENT,
    PelakID     REAL,
    EmptyWeight REAL,
    EmptyDate   TEXT,
    EmptyTime   TEXT
);
CREATE INDEX QrFixWeight_plate ON QrFixWeight (PelakID);

CREATE TABLE tblreports (
    ReportName TEXT,
    RptName    TEXT
);

-- The receipt view: one row per receipt with the names of its master data,
-- its date and plate as texts and its net weight (0 while open). The names
-- come from subqueries on the master tables' keys, not from joins: the view
-- then reads TblMain alone, so a count or a search of it runs on TblMain's
-- indexes and a name is looked up only for a row that is shown.
CREATE VIEW QrMain AS
SELECT m.id AS ID,
       m.Tarikh AS Tarikh,
       (m.Tarikh / 10000) || '/' || substr('0' || ((m.Tarikh / 100) % 100), -2) || '/'
           || substr('0' || (m.Tarikh % 100), -2) AS StrTarikh,
       m.Khodroid AS Khodroid,
       m.Khodroharf AS Khodroharf,
       CASE WHEN m.Khodroid >= 1000000 THEN
                substr(CAST(CAST(m.Khodroid AS INTEGER) AS TEXT), 1, 2) || ' ' || ifnull(m.Khodroharf, '-') || ' '
                || substr(CAST(CAST(m.Khodroid AS INTEGER) AS TEXT), 3, 3) || ' - '
                || substr(CAST(CAST(m.Khodroid AS INTEGER) AS TEXT), 6, 2)
            ELSE CAST(CAST(m.Khodroid AS INTEGER) AS TEXT) END AS pelak,
       m.Kalaid AS Kalaid,
       (SELECT k.kalaname FROM TblKala k WHERE k.kalaid = m.Kalaid) AS KalaName,
       m.Moshtariid AS Moshtariid,
       (SELECT s.moshtariname FROM tblmoshtari s WHERE s.moshtariid = m.Moshtariid) AS MoshtariName,
       m.Ranandeid AS Ranandeid,
       (SELECT r.RanandeName FROM tblRanande r WHERE r.Ranandeid = m.Ranandeid) AS RanandeName,
       m.Khodrotypeid AS Khodrotypeid,
       (SELECT t.KhodroName FROM tblkhodrotype t WHERE t.KhodroID = m.Khodrotypeid) AS KhodroName,
       m.Mabdaid AS Mabdaid,
       (SELECT a.MabdamaghsadName FROM tblmabdamaghsad a WHERE a.Mabdamaghsadid = m.Mabdaid) AS MabdaName,
       m.Maghsadid AS Maghsadid,
       (SELECT b.MabdamaghsadName FROM tblmabdamaghsad b WHERE b.Mabdamaghsadid = m.Maghsadid) AS MaghsadName,
       m.Karbarid AS Karbarid,
       (SELECT u.karbarname FROM tblkarbar u WHERE u.karbarid = m.Karbarid) AS KarbarName,
       m.Tarefe AS Tarefe,
       m.Firstw AS Firstw,
       m.Datefw AS Datefw,
       m.Timefw AS Timefw,
       m.Secendw AS Secendw,
       m.Datesw AS Datesw,
       m.Timesw AS Timesw,
       m.Compelet AS Compelet,
       CASE WHEN m.Compelet = 1 THEN abs(ifnull(m.Firstw, 0) - ifnull(m.Secendw, 0)) ELSE 0 END AS NetW
FROM TblMain m;

-- First rows. The settings row speaks the simple sign-and-digits format
-- (+001250 CR), which the scale simulator sends by default.
INSERT INTO TblSeting (CompanyName, CompanyDetail, ComPort, BaudRate, Parity, Databit, Stopbit,
                       WIndicatorID, WIndicatorName, SW, CN, Sgn)
VALUES ('نام شركت', 'نشاني و تلفن', '1', '9600', 'n', '8', '1', 1, 'نمايشگر ساده (علامت و شش رقم)', 2, 6, 13);

-- The reserved row of each master-data table: id 1, code 0, name "-".
INSERT INTO TblKala (kalaid, kalaname, kalaCode, Ghaymat) VALUES (1, '-', 0, '');
INSERT INTO tblmoshtari (moshtariid, moshtariname, moshtaricode, Mobile) VALUES (1, '-', 0, NULL);
INSERT INTO tblRanande (Ranandeid, RanandeName, RanandeCode, Mobile) VALUES (1, '-', 0, NULL);
INSERT INTO tblmabdamaghsad (Mabdamaghsadid, MabdamaghsadName, MabdamaghsadCode) VALUES (1, '-', 0);
INSERT INTO tblkhodrotype (KhodroID, KhodroName, KhodroCode, TarefeTozin) VALUES (1, '-', 0, 0);

INSERT INTO tblreports (ReportName, RptName) VALUES ('گزارش توزين ها به ترتيب تاريخ', 'RptTotal.rpt');
INSERT INTO tblreports (ReportName, RptName) VALUES ('گزارش كلي باسكول', 'RptBasculeReport.rpt');
