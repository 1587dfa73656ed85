-- Layout and first rows of Data/Indicators.mdb: the library of indicator
-- models and the raw captures of the indicator tool.

CREATE TABLE TblIndicators (
    ID             INTEGER PRIMARY KEY AUTOINCREMENT,
    FarsiIndicator TEXT,
    StartWeight    INTEGER,
    CountNum       INTEGER,
    Sign           INTEGER,
    CountByte      INTEGER
);

CREATE TABLE GetIndicatorData (
    DataFrameByte TEXT,
    DataFrameChar TEXT,
    PortSeting    TEXT,
    "date"        TEXT,
    "time"        TEXT
);

-- Models from the indicators' manuals. Positions are 1-based from the first
-- character after the previous delimiter; Sign is the delimiter's code.
INSERT INTO TblIndicators (ID, FarsiIndicator, StartWeight, CountNum, Sign, CountByte)
VALUES (1, 'نمايشگر ساده (علامت و شش رقم)', 2, 6, 13, 8);
INSERT INTO TblIndicators (ID, FarsiIndicator, StartWeight, CountNum, Sign, CountByte)
VALUES (2, 'تولدو - خروجي پيوسته بدون چك سام', 5, 6, 13, 18);
INSERT INTO TblIndicators (ID, FarsiIndicator, StartWeight, CountNum, Sign, CountByte)
VALUES (3, 'تولدو - خروجي پيوسته با چك سام', 6, 6, 13, 18);
INSERT INTO TblIndicators (ID, FarsiIndicator, StartWeight, CountNum, Sign, CountByte)
VALUES (4, 'XK3190-A9 خروجي پيوسته', 3, 6, 3, 12);
INSERT INTO TblIndicators (ID, FarsiIndicator, StartWeight, CountNum, Sign, CountByte)
VALUES (5, 'نمايشگر با وضعيت و ويرگول (اوري)', 7, 8, 10, 18);
-- The model whose frames arrive with the digits reversed.
INSERT INTO TblIndicators (ID, FarsiIndicator, StartWeight, CountNum, Sign, CountByte)
VALUES (21, 'XK3190-A26 (ارقام معكوس)', 3, 6, 61, 8);
