-- Organisation reference data: work sites and job degrees.
--
-- The database runs in SQL dialect 1, where DATE and TIMESTAMP name the same
-- date-and-time type. The scripts write TIMESTAMP because dialect 1 answers the
-- word DATE with a warning.
--
-- Surrogate keys are handed out by generators: every table with such a key has a
-- BEFORE INSERT trigger that takes the next value when the key arrives as NULL.
-- A key given explicitly is kept (the generator is not advanced by it).

-- Shared helper: midnight of the day of a moment. Used wherever a column means
-- a calendar day, so that a time part can never make two rows of one day differ.
SET TERM ^ ;
CREATE FUNCTION DAY_START (MOMENT TIMESTAMP) RETURNS TIMESTAMP
AS
BEGIN
  IF (MOMENT IS NULL) THEN
    RETURN NULL;
  RETURN CAST(EXTRACT(YEAR FROM MOMENT) || '-' || EXTRACT(MONTH FROM MOMENT) || '-'
              || EXTRACT(DAY FROM MOMENT) AS TIMESTAMP);
END^
SET TERM ; ^

-- Work sites: the upper level of the organisation. WS_ID 0 is a legal key and
-- may be given explicitly (the people selection treats it specially).
CREATE GENERATOR GEN_WS_ID;

CREATE TABLE WORKSITE (
  WS_ID    INTEGER NOT NULL,
  WS_NAME  VARCHAR(60) NOT NULL,
  CONSTRAINT PK_WORKSITE PRIMARY KEY (WS_ID)
);

SET TERM ^ ;
CREATE TRIGGER WORKSITE_BI FOR WORKSITE ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.WS_ID IS NULL) THEN
    NEW.WS_ID = GEN_ID(GEN_WS_ID, 1);
END^
SET TERM ; ^

-- Job degrees (positions) of people.
CREATE GENERATOR GEN_JD_ID;

CREATE TABLE JOBDEGREE (
  JD_ID    INTEGER NOT NULL,
  JD_NAME  VARCHAR(60) NOT NULL,
  CONSTRAINT PK_JOBDEGREE PRIMARY KEY (JD_ID)
);

SET TERM ^ ;
CREATE TRIGGER JOBDEGREE_BI FOR JOBDEGREE ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.JD_ID IS NULL) THEN
    NEW.JD_ID = GEN_ID(GEN_JD_ID, 1);
END^
SET TERM ; ^

COMMIT;
