-- Schedule templates and dated schedules of the working-time module:
-- patterns, holiday reactions, holidays, work groups and the generated schedule.
--
-- Minute values (start, length) are whole minutes counted from 00:00 of the first
-- day of a pattern or of a special day. Interval types: 0 work time, 1 inter-shift.

----------------------------------------------------------------------------
-- Schedule patterns
----------------------------------------------------------------------------
CREATE GENERATOR GEN_SP_ID;

-- SP_TYPE is P for periodic (a cycle of SP_LENGTH days), D for ordinary (one day,
-- SP_LENGTH 1).
-- The unique name lets the editor read a new pattern’s key back by its name and
-- refuse a duplicate (unique-key violation).
CREATE TABLE W$SHEDULE_PATTERNS (
  SP_ID      INTEGER NOT NULL,
  SP_NAME    VARCHAR(30) NOT NULL,
  SP_TYPE    CHAR(1) DEFAULT 'D' NOT NULL,
  SP_LENGTH  INTEGER DEFAULT 1 NOT NULL,
  CONSTRAINT PK_W$SHEDULE_PATTERNS PRIMARY KEY (SP_ID),
  CONSTRAINT UQ_W$SHEDULE_PATTERNS_NAME UNIQUE (SP_NAME),
  CONSTRAINT CK_W$SHEDULE_PATTERNS_TYPE CHECK (SP_TYPE IN ('P', 'D')),
  CONSTRAINT CK_W$SHEDULE_PATTERNS_LENGTH CHECK (SP_LENGTH >= 1)
);

SET TERM ^ ;
CREATE TRIGGER W$SHEDULE_PATTERNS_BI FOR W$SHEDULE_PATTERNS ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.SP_ID IS NULL) THEN
    NEW.SP_ID = GEN_ID(GEN_SP_ID, 1);
END^
SET TERM ; ^

-- Intervals of a pattern. They go together with their pattern.
CREATE TABLE W$PATTERN_TIMES (
  PT_SP_ID       INTEGER NOT NULL,
  PT_START_TIME  INTEGER NOT NULL,
  PT_LENGTH      INTEGER NOT NULL,
  PT_TYPE        SMALLINT DEFAULT 0 NOT NULL,
  CONSTRAINT FK_W$PATTERN_TIMES_SP FOREIGN KEY (PT_SP_ID)
    REFERENCES W$SHEDULE_PATTERNS (SP_ID) ON DELETE CASCADE ON UPDATE CASCADE
);

----------------------------------------------------------------------------
-- Holiday reactions (shortened-day rules)
----------------------------------------------------------------------------
CREATE GENERATOR GEN_SD_ID;

-- Action codes of the three day kinds (day before, day after, the holiday itself):
-- N none, H day off, E end earlier, L start later, C closing time, O opening time,
-- V / W / I special schedule (see W$SHORT_DAY_TIMES). *_TIME is the action’s
-- duration or time of day in minutes, 0 when the action has none.
CREATE TABLE W$SHORT_DAYS (
  SD_ID            INTEGER NOT NULL,
  SD_NAME          VARCHAR(30) NOT NULL,
  SD_BEFORE        CHAR(1) DEFAULT 'N' NOT NULL,
  SD_BEFORE_TIME   INTEGER DEFAULT 0 NOT NULL,
  SD_AFTER         CHAR(1) DEFAULT 'N' NOT NULL,
  SD_AFTER_TIME    INTEGER DEFAULT 0 NOT NULL,
  SD_HOLIDAY       CHAR(1) DEFAULT 'N' NOT NULL,
  SD_HOLIDAY_TIME  INTEGER DEFAULT 0 NOT NULL,
  CONSTRAINT PK_W$SHORT_DAYS PRIMARY KEY (SD_ID),
  CONSTRAINT UQ_W$SHORT_DAYS_NAME UNIQUE (SD_NAME)
);

SET TERM ^ ;
CREATE TRIGGER W$SHORT_DAYS_BI FOR W$SHORT_DAYS ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.SD_ID IS NULL) THEN
    NEW.SD_ID = GEN_ID(GEN_SD_ID, 1);
END^
SET TERM ; ^

-- Special schedule of a reaction for one day kind: B day before, A day after,
-- H the holiday. Removed together with the reaction.
CREATE TABLE W$SHORT_DAY_TIMES (
  SDT_SD_ID   INTEGER NOT NULL,
  SDT_DAY     CHAR(1) NOT NULL,
  SDT_START   INTEGER NOT NULL,
  SDT_LENGTH  INTEGER NOT NULL,
  SDT_TYPE    SMALLINT DEFAULT 0 NOT NULL,
  CONSTRAINT FK_W$SHORT_DAY_TIMES_SD FOREIGN KEY (SDT_SD_ID)
    REFERENCES W$SHORT_DAYS (SD_ID) ON DELETE CASCADE ON UPDATE CASCADE,
  CONSTRAINT CK_W$SHORT_DAY_TIMES_DAY CHECK (SDT_DAY IN ('B', 'A', 'H'))
);

-- Reactions of a pattern by holiday type (type 0 = Saturday and Sunday together):
-- one reaction per holiday type and pattern. Removed with the pattern or the reaction.
CREATE TABLE W$SDSP (
  SDSP_SP_ID    INTEGER NOT NULL,
  SDSP_HOLIDAY  INTEGER NOT NULL,
  SDSP_SD_ID    INTEGER NOT NULL,
  CONSTRAINT PK_W$SDSP PRIMARY KEY (SDSP_SP_ID, SDSP_HOLIDAY),
  CONSTRAINT FK_W$SDSP_SP FOREIGN KEY (SDSP_SP_ID)
    REFERENCES W$SHEDULE_PATTERNS (SP_ID) ON DELETE CASCADE ON UPDATE CASCADE,
  CONSTRAINT FK_W$SDSP_SD FOREIGN KEY (SDSP_SD_ID)
    REFERENCES W$SHORT_DAYS (SD_ID) ON DELETE CASCADE ON UPDATE CASCADE,
  CONSTRAINT CK_W$SDSP_HOLIDAY CHECK (SDSP_HOLIDAY >= 0)
);

----------------------------------------------------------------------------
-- Holidays
----------------------------------------------------------------------------
-- One row per calendar day (the key refuses a second holiday on a date). The
-- trigger cuts any time part, so that a day is a day however it was written.
-- Type 0 is reserved for weekends in the pattern reactions, so holidays start at 1.
CREATE TABLE W$HOLIDAYS (
  HD_DATE  TIMESTAMP NOT NULL,
  HD_TYPE  INTEGER DEFAULT 1 NOT NULL,
  CONSTRAINT PK_W$HOLIDAYS PRIMARY KEY (HD_DATE),
  CONSTRAINT CK_W$HOLIDAYS_TYPE CHECK (HD_TYPE >= 1)
);

SET TERM ^ ;
CREATE TRIGGER W$HOLIDAYS_BIU FOR W$HOLIDAYS ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
  NEW.HD_DATE = DAY_START(NEW.HD_DATE);
END^
SET TERM ; ^

----------------------------------------------------------------------------
-- Work groups
----------------------------------------------------------------------------
CREATE GENERATOR GEN_WG_ID;

-- WG_SP_ID: the pattern the group follows, NULL for none. A pattern that work
-- groups still follow cannot be deleted: silently unlinking the groups would lose
-- the operator’s set-up without a word.
-- WG_LAST / WG_PATTERNDAY: bookkeeping of the last generation, NULL before it.
-- People refer to their group (OWNER.OW_WG_ID): a group with people cannot be deleted.
CREATE TABLE WORKGROUPS (
  WG_ID          INTEGER NOT NULL,
  WG_NAME        VARCHAR(30) NOT NULL,
  WG_SP_ID       INTEGER,
  WG_START       TIMESTAMP NOT NULL,
  WG_LAST        TIMESTAMP,
  WG_PATTERNDAY  INTEGER,
  CONSTRAINT PK_WORKGROUPS PRIMARY KEY (WG_ID),
  CONSTRAINT UQ_WORKGROUPS_NAME UNIQUE (WG_NAME),
  CONSTRAINT FK_WORKGROUPS_SP FOREIGN KEY (WG_SP_ID)
    REFERENCES W$SHEDULE_PATTERNS (SP_ID) ON UPDATE CASCADE
);

SET TERM ^ ;
CREATE TRIGGER WORKGROUPS_BI FOR WORKGROUPS ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.WG_ID IS NULL) THEN
    NEW.WG_ID = GEN_ID(GEN_WG_ID, 1);
END^
SET TERM ; ^

----------------------------------------------------------------------------
-- Generated schedules
----------------------------------------------------------------------------
CREATE GENERATOR GEN_WT_ID;

-- One row per interval of a work group’s schedule: start moment, length in
-- minutes, interval type. Removed together with the work group.
CREATE TABLE W$ZENTROPS (
  WT_ID     INTEGER NOT NULL,
  WT_WG_ID  INTEGER NOT NULL,
  WT_DAY    TIMESTAMP NOT NULL,
  WT_TIME   INTEGER NOT NULL,
  WT_TYPE   SMALLINT DEFAULT 0 NOT NULL,
  CONSTRAINT PK_W$ZENTROPS PRIMARY KEY (WT_ID),
  CONSTRAINT FK_W$ZENTROPS_WG FOREIGN KEY (WT_WG_ID)
    REFERENCES WORKGROUPS (WG_ID) ON DELETE CASCADE ON UPDATE CASCADE
);

-- A group’s schedule is read by group and start moment.
CREATE INDEX IX_W$ZENTROPS_WG_DAY ON W$ZENTROPS (WT_WG_ID, WT_DAY);

SET TERM ^ ;
CREATE TRIGGER W$ZENTROPS_BI FOR W$ZENTROPS ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.WT_ID IS NULL) THEN
    NEW.WT_ID = GEN_ID(GEN_WT_ID, 1);
END^
SET TERM ; ^

COMMIT;
