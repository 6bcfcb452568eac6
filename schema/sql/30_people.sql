-- People of the organisation, their cards and their yearly sick-pay limits.

CREATE GENERATOR GEN_OW_ID;

-- One row per person (employees and other pass holders).
-- OW_IDENT2 is the personnel number, OW_IDENT1 a second identifier.
-- OW_ARCHIVE 0 = active, 1 = moved to the archive. OW_REVDATE is the moment the
-- person went to the archive (filled by the triggers when not given), which the
-- reports use to include people archived during a report period.
-- OW_TYPE: NULL or 0 employee, 1 contractor, 2 visitor. Visitors are left out of
-- the people lists.
-- The department column OW_SDV_ID is added by the departments part of the schema.
CREATE TABLE OWNER (
  OW_ID                   INTEGER NOT NULL,
  OW_LASTNAME             VARCHAR(40),
  OW_FIRSTNAME            VARCHAR(30),
  OW_MIDDLENAME           VARCHAR(30),
  OW_IDENT1               VARCHAR(20),
  OW_IDENT2               VARCHAR(20),
  OW_WS_ID                INTEGER,
  OW_WG_ID                INTEGER,
  OW_JD_ID                INTEGER,
  OW_PASSPORTSER          VARCHAR(10),
  OW_PASSPORTNO           VARCHAR(20),
  OW_PASSPORTDESTRIBUTOR  VARCHAR(120),
  OW_PASSPORTADDRESS      VARCHAR(120),
  OW_ADDRESS              VARCHAR(120),
  OW_PHONEWORK            VARCHAR(30),
  OW_PHONEHOME            VARCHAR(30),
  OW_ARCHIVE              SMALLINT DEFAULT 0 NOT NULL,
  OW_REVDATE              TIMESTAMP,
  OW_TYPE                 SMALLINT DEFAULT 0,
  CONSTRAINT PK_OWNER PRIMARY KEY (OW_ID),
  CONSTRAINT FK_OWNER_WS FOREIGN KEY (OW_WS_ID)
    REFERENCES WORKSITE (WS_ID) ON UPDATE CASCADE,
  -- No delete action: a work group that still has people cannot be deleted.
  CONSTRAINT FK_OWNER_WG FOREIGN KEY (OW_WG_ID)
    REFERENCES WORKGROUPS (WG_ID) ON UPDATE CASCADE,
  CONSTRAINT FK_OWNER_JD FOREIGN KEY (OW_JD_ID)
    REFERENCES JOBDEGREE (JD_ID) ON UPDATE CASCADE,
  CONSTRAINT CK_OWNER_ARCHIVE CHECK (OW_ARCHIVE IN (0, 1))
);

-- Reports read archived people by archive moment.
CREATE INDEX IX_OWNER_ARCHIVE_REVDATE ON OWNER (OW_ARCHIVE, OW_REVDATE);
CREATE INDEX IX_OWNER_LASTNAME ON OWNER (OW_LASTNAME);
CREATE INDEX IX_OWNER_IDENT2 ON OWNER (OW_IDENT2);

SET TERM ^ ;
CREATE TRIGGER OWNER_BI FOR OWNER ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.OW_ID IS NULL) THEN
    NEW.OW_ID = GEN_ID(GEN_OW_ID, 1);
  IF (NEW.OW_ARCHIVE <> 0 AND NEW.OW_REVDATE IS NULL) THEN
    NEW.OW_REVDATE = CURRENT_TIMESTAMP;
END^

CREATE TRIGGER OWNER_BU FOR OWNER ACTIVE BEFORE UPDATE POSITION 0
AS
BEGIN
  -- Moving a person to the archive records when it happened, unless the
  -- statement sets the moment itself.
  IF (OLD.OW_ARCHIVE = 0 AND NEW.OW_ARCHIVE <> 0
      AND NEW.OW_REVDATE IS NOT DISTINCT FROM OLD.OW_REVDATE) THEN
    NEW.OW_REVDATE = CURRENT_TIMESTAMP;
END^
SET TERM ; ^

----------------------------------------------------------------------------
-- Cards
----------------------------------------------------------------------------
CREATE GENERATOR GEN_CA_ID;

-- CA_VALUE is the card number: family code * 65536 + card code. It is kept as a
-- floating value because such numbers outgrow a 32-bit integer. Every value below
-- 2^53 is held exactly. CA_STATE: 0 issued, 1 blocked, 2 lost, 3 returned
-- (states 2 and above no longer identify their holder). CA_ARCHIVE 1 = archived.
CREATE TABLE CARDS (
  CA_ID       INTEGER NOT NULL,
  CA_VALUE    DOUBLE PRECISION NOT NULL,
  CA_OW_ID    INTEGER,
  CA_STATE    SMALLINT DEFAULT 0 NOT NULL,
  CA_ARCHIVE  SMALLINT DEFAULT 0 NOT NULL,
  CONSTRAINT PK_CARDS PRIMARY KEY (CA_ID),
  CONSTRAINT FK_CARDS_OW FOREIGN KEY (CA_OW_ID)
    REFERENCES OWNER (OW_ID) ON DELETE SET NULL ON UPDATE CASCADE
);

CREATE INDEX IX_CARDS_VALUE ON CARDS (CA_VALUE);

SET TERM ^ ;
CREATE TRIGGER CARDS_BI FOR CARDS ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.CA_ID IS NULL) THEN
    NEW.CA_ID = GEN_ID(GEN_CA_ID, 1);
END^
SET TERM ; ^

----------------------------------------------------------------------------
-- Sick-pay limits
----------------------------------------------------------------------------
-- Per person and calendar year: OS_SICKFINISH is the day from which sick leave is
-- no longer paid: days before it are paid. NULL means no limit recorded.
CREATE TABLE OWNERSICKS (
  OS_OW_ID       INTEGER NOT NULL,
  OS_YEAR        INTEGER NOT NULL,
  OS_SICKFINISH  TIMESTAMP,
  CONSTRAINT PK_OWNERSICKS PRIMARY KEY (OS_OW_ID, OS_YEAR),
  CONSTRAINT FK_OWNERSICKS_OW FOREIGN KEY (OS_OW_ID)
    REFERENCES OWNER (OW_ID) ON DELETE CASCADE ON UPDATE CASCADE
);

COMMIT;
