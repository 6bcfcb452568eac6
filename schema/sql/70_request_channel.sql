-- Request channel between workstations.
--
-- A workstation registers its address and receives a call number. A request posted
-- for an address is queued here and the database event named ? followed by that
-- call number is raised, so the workstation listening for it fetches its queue.
-- Addresses are compared upper-cased and trimmed.
--
-- Posting and fetching write to the queue, so they need a read-write transaction.
-- Registration of an address that is already registered only reads. Registering a
-- new address in a read-only transaction answers -1 (not registered).

-- Registered addresses with their call numbers.
CREATE GENERATOR GEN_ZAZ_CALLID;

CREATE TABLE ZAZ$ABONENTS (
  AB_ADDRESS     VARCHAR(80) NOT NULL,
  AB_CALLID      INTEGER NOT NULL,
  AB_REGDATE     TIMESTAMP,
  AB_ATTACHMENT  INTEGER,
  CONSTRAINT PK_ZAZ$ABONENTS PRIMARY KEY (AB_ADDRESS),
  CONSTRAINT UQ_ZAZ$ABONENTS_CALLID UNIQUE (AB_CALLID)
);

-- Waiting requests: each RQ_DATA holds the frames one sender posted at once.
CREATE GENERATOR GEN_RQ_ID;

CREATE TABLE ZAZ$REQUESTS (
  RQ_ID       INTEGER NOT NULL,
  RQ_ADDRESS  VARCHAR(80) NOT NULL,
  RQ_SENDER   INTEGER,
  RQ_DATE     TIMESTAMP NOT NULL,
  RQ_DATA     BLOB SUB_TYPE 0 SEGMENT SIZE 4096,
  CONSTRAINT PK_ZAZ$REQUESTS PRIMARY KEY (RQ_ID)
);

CREATE INDEX IX_ZAZ$REQUESTS_ADDRESS ON ZAZ$REQUESTS (RQ_ADDRESS, RQ_ID);

SET TERM ^ ;

CREATE TRIGGER ZAZ$REQUESTS_BI FOR ZAZ$REQUESTS ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.RQ_ID IS NULL) THEN
    NEW.RQ_ID = GEN_ID(GEN_RQ_ID, 1);
  IF (NEW.RQ_DATE IS NULL) THEN
    NEW.RQ_DATE = CURRENT_TIMESTAMP;
END^

-- CODE 0 registers ADDRESS and answers its call number (>= 1). An address keeps
-- its number across registrations. A fresh registration drops requests left over
-- from an earlier run of that workstation: they belonged to sessions that no
-- longer exist. CODE 2 removes the registration and answers 0. Any other code,
-- or an empty address, answers -1. LGN and PSW are not needed to register.
CREATE PROCEDURE ZAZ_REGISTRATION (LGN VARCHAR(31), PSW VARCHAR(60), CODE INTEGER,
                                   ADDRESS VARCHAR(80))
  RETURNS (RVALUE INTEGER)
AS
  DECLARE ADDR VARCHAR(80);
  DECLARE CALLID INTEGER;
BEGIN
  RVALUE = -1;
  ADDR = UPPER(TRIM(ADDRESS));
  IF (ADDR IS NULL OR ADDR = '') THEN
  BEGIN
    SUSPEND;
    EXIT;
  END
  IF (CODE = 0) THEN
  BEGIN
    SELECT AB_CALLID FROM ZAZ$ABONENTS WHERE AB_ADDRESS = :ADDR INTO :CALLID;
    BEGIN
      IF (CALLID IS NULL) THEN
      BEGIN
        CALLID = GEN_ID(GEN_ZAZ_CALLID, 1);
        INSERT INTO ZAZ$ABONENTS (AB_ADDRESS, AB_CALLID, AB_REGDATE, AB_ATTACHMENT)
          VALUES (:ADDR, :CALLID, CURRENT_TIMESTAMP, CURRENT_CONNECTION);
      END
      ELSE
        UPDATE ZAZ$ABONENTS
           SET AB_REGDATE = CURRENT_TIMESTAMP, AB_ATTACHMENT = CURRENT_CONNECTION
         WHERE AB_ADDRESS = :ADDR;
      DELETE FROM ZAZ$REQUESTS WHERE RQ_ADDRESS = :ADDR;
      RVALUE = CALLID;
      WHEN GDSCODE READ_ONLY_TRANS DO
      BEGIN
        -- A read-only transaction can still learn an existing number.
        CALLID = NULL;
        SELECT AB_CALLID FROM ZAZ$ABONENTS WHERE AB_ADDRESS = :ADDR INTO :CALLID;
        RVALUE = COALESCE(CALLID, -1);
      END
    END
  END
  ELSE IF (CODE = 2) THEN
  BEGIN
    DELETE FROM ZAZ$REQUESTS WHERE RQ_ADDRESS = :ADDR;
    DELETE FROM ZAZ$ABONENTS WHERE AB_ADDRESS = :ADDR;
    RVALUE = 0;
  END
  SUSPEND;
END^

-- Takes every request waiting for ADDRESS, oldest first, as one block of frames.
-- RVALUE is the number of requests taken (0: nothing waited, RQ_DATA NULL).
-- Taking them all at once matters: several posts may arrive as one event.
CREATE PROCEDURE ZAZ_ACCEPTREQUEST (LGN VARCHAR(31), PSW VARCHAR(60), ADDRESS VARCHAR(80))
  RETURNS (RVALUE INTEGER, RQ_DATA BLOB SUB_TYPE 0)
AS
  DECLARE ADDR VARCHAR(80);
  DECLARE ID INTEGER;
  DECLARE DATA BLOB SUB_TYPE 0;
BEGIN
  SELECT OP_ID FROM CHECK_OPERATOR(:LGN, :PSW) INTO :ID;
  ADDR = UPPER(TRIM(ADDRESS));
  RVALUE = 0;
  RQ_DATA = NULL;
  FOR SELECT RQ_ID, RQ_DATA FROM ZAZ$REQUESTS
       WHERE RQ_ADDRESS = :ADDR
       ORDER BY RQ_ID
        INTO :ID, :DATA
  DO
  BEGIN
    DELETE FROM ZAZ$REQUESTS WHERE RQ_ID = :ID;
    IF (DATA IS NOT NULL) THEN
    BEGIN
      IF (RQ_DATA IS NULL) THEN
        RQ_DATA = DATA;
      ELSE
        RQ_DATA = RQ_DATA || DATA;
    END
    RVALUE = RVALUE + 1;
  END
  SUSPEND;
END^

-- Queues RQ_DATA (one or more frames) for ADDRESS and raises the event of the
-- address’s call number. The event reaches the listener when this transaction
-- commits. RVALUE is the new request’s number (>= 1), or 0 when the address is not
-- registered or there is nothing to send (nothing is queued then).
CREATE PROCEDURE ZAZ_POSTREQUEST (LGN VARCHAR(31), PSW VARCHAR(60), ADDRESS VARCHAR(80),
                                  RQ_DATA BLOB SUB_TYPE 0)
  RETURNS (RVALUE INTEGER)
AS
  DECLARE ADDR VARCHAR(80);
  DECLARE SENDER INTEGER;
  DECLARE CALLID INTEGER;
  DECLARE EVENT_NAME VARCHAR(20);
BEGIN
  SELECT OP_ID FROM CHECK_OPERATOR(:LGN, :PSW) INTO :SENDER;
  RVALUE = 0;
  ADDR = UPPER(TRIM(ADDRESS));
  SELECT AB_CALLID FROM ZAZ$ABONENTS WHERE AB_ADDRESS = :ADDR INTO :CALLID;
  IF (CALLID IS NOT NULL AND RQ_DATA IS NOT NULL AND OCTET_LENGTH(RQ_DATA) > 0) THEN
  BEGIN
    RVALUE = GEN_ID(GEN_RQ_ID, 1);
    INSERT INTO ZAZ$REQUESTS (RQ_ID, RQ_ADDRESS, RQ_SENDER, RQ_DATE, RQ_DATA)
      VALUES (:RVALUE, :ADDR, :SENDER, CURRENT_TIMESTAMP, :RQ_DATA);
    EVENT_NAME = '?' || CALLID;
    POST_EVENT EVENT_NAME;
  END
  SUSPEND;
END^

SET TERM ; ^

COMMIT;
