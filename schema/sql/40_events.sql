-- Access-control topology and the event log: zones, readers, event codes, events.

----------------------------------------------------------------------------
-- Zones
----------------------------------------------------------------------------
-- Zones are numbered by the access-control configuration, so the number is given,
-- not generated. Zone 0 is everything outside the controlled areas. It always exists.
CREATE TABLE ZONES (
  ZN_NUMBER  INTEGER NOT NULL,
  ZN_NAME    VARCHAR(60) NOT NULL,
  CONSTRAINT PK_ZONES PRIMARY KEY (ZN_NUMBER),
  CONSTRAINT CK_ZONES_NUMBER CHECK (ZN_NUMBER >= 0)
);

INSERT INTO ZONES (ZN_NUMBER, ZN_NAME) VALUES (0, 'Вне контролируемой территории');
COMMIT;

----------------------------------------------------------------------------
-- Readers
----------------------------------------------------------------------------
CREATE GENERATOR GEN_RD_ID;

-- A reader lets people pass from one zone into another. A reader whose two zones
-- are equal (an inner door) records passes that change nothing for working time.
CREATE TABLE READERS (
  RD_ID        INTEGER NOT NULL,
  RD_NAME      VARCHAR(60) NOT NULL,
  RD_FROMZONE  INTEGER NOT NULL,
  RD_TOZONE    INTEGER NOT NULL,
  CONSTRAINT PK_READERS PRIMARY KEY (RD_ID),
  CONSTRAINT FK_READERS_FROMZONE FOREIGN KEY (RD_FROMZONE)
    REFERENCES ZONES (ZN_NUMBER) ON UPDATE CASCADE,
  CONSTRAINT FK_READERS_TOZONE FOREIGN KEY (RD_TOZONE)
    REFERENCES ZONES (ZN_NUMBER) ON UPDATE CASCADE
);

SET TERM ^ ;
CREATE TRIGGER READERS_BI FOR READERS ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.RD_ID IS NULL) THEN
    NEW.RD_ID = GEN_ID(GEN_RD_ID, 1);
END^
SET TERM ; ^

----------------------------------------------------------------------------
-- Event codes
----------------------------------------------------------------------------
-- An event is identified by its code and additional code.
-- ED_PASS = 1: the event has to do with passing (granted and refused passes, a
--              granted pass that was not made). Listed among a person’s pass events.
-- ED_PASS_ON = 1: the event is a completed pass. Only these count in working time.
-- A completed pass is always also an event to do with passing.
CREATE TABLE EVDESC (
  ED_CODE     INTEGER NOT NULL,
  ED_ADDCODE  INTEGER DEFAULT 0 NOT NULL,
  ED_NAME     VARCHAR(80) NOT NULL,
  ED_PASS     SMALLINT DEFAULT 0 NOT NULL,
  ED_PASS_ON  SMALLINT DEFAULT 0 NOT NULL,
  CONSTRAINT PK_EVDESC PRIMARY KEY (ED_CODE, ED_ADDCODE),
  CONSTRAINT CK_EVDESC_PASS CHECK (ED_PASS IN (0, 1) AND ED_PASS_ON IN (0, 1)
                                   AND (ED_PASS_ON = 0 OR ED_PASS = 1))
);

INSERT INTO EVDESC VALUES (1, 0, 'Проход по карте', 1, 1);
INSERT INTO EVDESC VALUES (1, 1, 'Проход по карте с подтверждением охраной', 1, 1);
INSERT INTO EVDESC VALUES (1, 2, 'Проход по разовому пропуску', 1, 1);
INSERT INTO EVDESC VALUES (2, 0, 'Доступ запрещен: неизвестная карта', 1, 0);
INSERT INTO EVDESC VALUES (2, 1, 'Доступ запрещен: карта заблокирована', 1, 0);
INSERT INTO EVDESC VALUES (2, 2, 'Доступ запрещен: нет прав на проход в зону', 1, 0);
INSERT INTO EVDESC VALUES (2, 3, 'Доступ запрещен: повторный проход в зону', 1, 0);
INSERT INTO EVDESC VALUES (3, 0, 'Доступ разрешен, проход не совершен', 1, 0);
INSERT INTO EVDESC VALUES (4, 0, 'Дверь открыта кнопкой', 0, 0);
INSERT INTO EVDESC VALUES (5, 0, 'Взлом двери', 0, 0);
INSERT INTO EVDESC VALUES (5, 1, 'Дверь не закрыта после прохода', 0, 0);
INSERT INTO EVDESC VALUES (6, 0, 'Потеря связи с контроллером', 0, 0);
INSERT INTO EVDESC VALUES (6, 1, 'Связь с контроллером восстановлена', 0, 0);
COMMIT;

----------------------------------------------------------------------------
-- Events
----------------------------------------------------------------------------
CREATE GENERATOR GEN_EV_ID;

-- The event log. EV_OBJID is the object that reported the event (a reader for
-- pass events. Other events may come from other devices, so it is no foreign key).
-- EV_OW_ID is the person, NULL when no person is known (unknown card, door events).
-- EV_CA_VALUE is the card number presented, when any.
-- EV_SYSTEM is NULL for events of this access-control system and names the
-- integrated subsystem (INT$SYS.SYS_ID) for events imported from one.
-- The log is written at the rate of passes and kept for years, so it carries no
-- foreign keys: their checks and their indexes would cost on every pass.
CREATE TABLE EVENTS (
  EV_ID        INTEGER NOT NULL,
  EV_DATE      TIMESTAMP NOT NULL,
  EV_CODE      INTEGER NOT NULL,
  EV_ADDCODE   INTEGER DEFAULT 0 NOT NULL,
  EV_OBJID     INTEGER,
  EV_OW_ID     INTEGER,
  EV_CA_VALUE  DOUBLE PRECISION,
  EV_SYSTEM    INTEGER,
  CONSTRAINT PK_EVENTS PRIMARY KEY (EV_ID)
);

-- Working-time reports read a list of people’s events over a period, ordered by
-- person and moment. The passes viewer reads one person’s day. This one index
-- serves both. A separate index on EV_DATE is deliberately left out: the optimizer
-- then combines it with the person index and ends up walking the whole person
-- index, which made the report query about twice as slow on a 300 000-event log.
CREATE INDEX IX_EVENTS_OW_DATE ON EVENTS (EV_OW_ID, EV_DATE);

SET TERM ^ ;
CREATE TRIGGER EVENTS_BI FOR EVENTS ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.EV_ID IS NULL) THEN
    NEW.EV_ID = GEN_ID(GEN_EV_ID, 1);
END^
SET TERM ; ^

COMMIT;
