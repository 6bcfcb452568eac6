-- Deviations: the catalogue of deviation types and the deviations entered for people.

----------------------------------------------------------------------------
-- Deviation types
----------------------------------------------------------------------------
CREATE GENERATOR GEN_DV_ID;

-- DV_CODE: short code printed in the timesheets (reports sum minutes by code).
-- DV_ACTION: what the deviation does to the accounted time:
--   0 nothing (listed only), 1 counts as worked time, 2 is subtracted.
-- DV_PAYMENT: 1 = the time is paid.
-- DV_ID 1 is sick leave: its payment is limited by OWNERSICKS.
CREATE TABLE DEVIATIONS (
  DV_ID        INTEGER NOT NULL,
  DV_CODE      VARCHAR(10) NOT NULL,
  DV_FULLNAME  VARCHAR(80) NOT NULL,
  DV_ACTION    SMALLINT DEFAULT 1 NOT NULL,
  DV_PAYMENT   SMALLINT DEFAULT 0 NOT NULL,
  CONSTRAINT PK_DEVIATIONS PRIMARY KEY (DV_ID),
  CONSTRAINT UQ_DEVIATIONS_CODE UNIQUE (DV_CODE)
);

SET TERM ^ ;
CREATE TRIGGER DEVIATIONS_BI FOR DEVIATIONS ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.DV_ID IS NULL) THEN
    NEW.DV_ID = GEN_ID(GEN_DV_ID, 1);
END^
SET TERM ; ^

INSERT INTO DEVIATIONS VALUES (1, 'Б',  'Временная нетрудоспособность', 1, 1);
INSERT INTO DEVIATIONS VALUES (2, 'ОТ', 'Ежегодный оплачиваемый отпуск', 1, 1);
INSERT INTO DEVIATIONS VALUES (3, 'К',  'Служебная командировка', 1, 1);
INSERT INTO DEVIATIONS VALUES (4, 'У',  'Учебный отпуск', 1, 1);
INSERT INTO DEVIATIONS VALUES (5, 'Г',  'Выполнение государственных обязанностей', 1, 1);
INSERT INTO DEVIATIONS VALUES (6, 'ОВ', 'Отгул за ранее отработанное время', 1, 0);
INSERT INTO DEVIATIONS VALUES (7, 'ДО', 'Отпуск без сохранения заработной платы', 0, 0);
INSERT INTO DEVIATIONS VALUES (8, 'ПР', 'Прогул', 2, 0);

-- New types continue after the seeded ones.
SET GENERATOR GEN_DV_ID TO 8;
COMMIT;

----------------------------------------------------------------------------
-- Deviations of people
----------------------------------------------------------------------------
CREATE GENERATOR GEN_OD_ID;

CREATE EXCEPTION E_DEVIATION_LOCKED 'Отклонение заблокировано';

-- OD_START / OD_FINISH: the deviation’s period (moments).
-- OD_WORKONLY 1: the deviation applies only inside scheduled work time.
-- OD_LOCK 1: locked. A locked deviation can only be unlocked, never changed or
--              deleted (the triggers below refuse it).
-- OD_CREATOR_ID / OD_EDITOR_ID: the person (OW_ID) of the operator who created /
-- last changed the row. Plain values, kept even when that person is gone.
-- OD_CREATE_DATE / OD_EDIT_DATE: kept by the triggers.
CREATE TABLE OWNERDEVIATIONS (
  OD_ID           INTEGER NOT NULL,
  OD_OW_ID        INTEGER NOT NULL,
  OD_DV_ID        INTEGER NOT NULL,
  OD_START        TIMESTAMP NOT NULL,
  OD_FINISH       TIMESTAMP NOT NULL,
  OD_WORKONLY     SMALLINT DEFAULT 0 NOT NULL,
  OD_LOCK         CHAR(1) DEFAULT '0' NOT NULL,
  OD_CREATOR_ID   INTEGER,
  OD_EDITOR_ID    INTEGER,
  OD_CREATE_DATE  TIMESTAMP,
  OD_EDIT_DATE    TIMESTAMP,
  CONSTRAINT PK_OWNERDEVIATIONS PRIMARY KEY (OD_ID),
  CONSTRAINT FK_OWNERDEVIATIONS_OW FOREIGN KEY (OD_OW_ID)
    REFERENCES OWNER (OW_ID) ON DELETE CASCADE ON UPDATE CASCADE,
  CONSTRAINT FK_OWNERDEVIATIONS_DV FOREIGN KEY (OD_DV_ID)
    REFERENCES DEVIATIONS (DV_ID) ON UPDATE CASCADE,
  CONSTRAINT CK_OWNERDEVIATIONS_PERIOD CHECK (OD_FINISH > OD_START),
  CONSTRAINT CK_OWNERDEVIATIONS_LOCK CHECK (OD_LOCK IN ('0', '1'))
);

-- Reports read the deviations of a list of people over a period, ordered by
-- person and start. Locking by date selects by start or finish.
CREATE INDEX IX_OWNERDEVIATIONS_OW_START ON OWNERDEVIATIONS (OD_OW_ID, OD_START);
CREATE INDEX IX_OWNERDEVIATIONS_START ON OWNERDEVIATIONS (OD_START);
CREATE INDEX IX_OWNERDEVIATIONS_FINISH ON OWNERDEVIATIONS (OD_FINISH);

SET TERM ^ ;
CREATE TRIGGER OWNERDEVIATIONS_BI FOR OWNERDEVIATIONS ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.OD_ID IS NULL) THEN
    NEW.OD_ID = GEN_ID(GEN_OD_ID, 1);
  IF (NEW.OD_LOCK IS NULL) THEN
    NEW.OD_LOCK = '0';
  IF (NEW.OD_CREATE_DATE IS NULL) THEN
    NEW.OD_CREATE_DATE = CURRENT_TIMESTAMP;
END^

-- A locked row accepts exactly one change: being unlocked (OD_LOCK back to 0,
-- with the editor recorded). Everything else about it is frozen until then.
-- Locking an unlocked row, and any change of an unlocked row, pass.
CREATE TRIGGER OWNERDEVIATIONS_BU FOR OWNERDEVIATIONS ACTIVE BEFORE UPDATE POSITION 0
AS
BEGIN
  IF (OLD.OD_LOCK <> '0') THEN
  BEGIN
    IF (NEW.OD_LOCK <> '0'
        OR NEW.OD_ID IS DISTINCT FROM OLD.OD_ID
        OR NEW.OD_OW_ID IS DISTINCT FROM OLD.OD_OW_ID
        OR NEW.OD_DV_ID IS DISTINCT FROM OLD.OD_DV_ID
        OR NEW.OD_START IS DISTINCT FROM OLD.OD_START
        OR NEW.OD_FINISH IS DISTINCT FROM OLD.OD_FINISH
        OR NEW.OD_WORKONLY IS DISTINCT FROM OLD.OD_WORKONLY
        OR NEW.OD_CREATOR_ID IS DISTINCT FROM OLD.OD_CREATOR_ID) THEN
      EXCEPTION E_DEVIATION_LOCKED 'Заблокированное отклонение нельзя изменить';
  END
  -- The creation moment belongs to the row. The edit moment follows every change.
  NEW.OD_CREATE_DATE = OLD.OD_CREATE_DATE;
  NEW.OD_EDIT_DATE = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER OWNERDEVIATIONS_BD FOR OWNERDEVIATIONS ACTIVE BEFORE DELETE POSITION 0
AS
BEGIN
  IF (OLD.OD_LOCK <> '0') THEN
    EXCEPTION E_DEVIATION_LOCKED 'Заблокированное отклонение нельзя удалить';
END^
SET TERM ; ^

COMMIT;
