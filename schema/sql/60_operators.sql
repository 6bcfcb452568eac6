-- Operators of the access-control system and their sessions at workstations.
--
-- Passwords. The workstation programs send the login upper-cased and the password
-- lower-cased, so a password is compared lower-cased throughout (passwords are not
-- case-sensitive). The table never holds a password: it holds a random salt per
-- operator and OPERATOR_PASSWORD_HASH(salt, password), a chain of 20000 rounds of
-- the engine’s HASH() over salt, previous round and password.
-- What this protects against: reading passwords out of the table, a backup or a
-- copy of the database file. Nor does the table tell which operators share a
-- password, and tables of precomputed hashes are of no use (every operator has
-- its own salt).
-- What it does not protect against: HASH() is a fast 64-bit hash made for
-- indexing, not a cryptographic one. Anyone who can read the table can still try
-- guessed passwords offline at a useful rate and may construct a colliding
-- password, so short passwords stay weak and the table must stay readable only to
-- the database’s administrators. It does nothing against anyone who may write to
-- the table (such a person simply sets a new password).

CREATE EXCEPTION E_OPERATOR_LOGIN 'Неверное имя пользователя или пароль';

----------------------------------------------------------------------------
-- Operators
----------------------------------------------------------------------------
CREATE GENERATOR GEN_OP_ID;

-- OP_LOGIN is stored upper-cased (the trigger sees to it) and unique.
-- OP_RIGHTS: bit mask of rights (2 view deviations, 4 edit, 8 lock, 16 unlock,
-- 64 lock by date). OP_GRADE: the operator’s grade.
-- OP_OW_ID: the operator’s own person record, NULL when the operator is no employee.
-- OP_PSW_SALT / OP_PSW_HASH: see above. An operator without a password cannot log in.
-- OP_ARCHIVE 1: the account is closed and cannot log in.
CREATE TABLE OPERATOR (
  OP_ID        INTEGER NOT NULL,
  OP_LOGIN     VARCHAR(31) NOT NULL,
  OP_NICKNAME  VARCHAR(60),
  OP_RIGHTS    INTEGER DEFAULT 0 NOT NULL,
  OP_GRADE     INTEGER DEFAULT 0 NOT NULL,
  OP_OW_ID     INTEGER,
  OP_PSW_SALT  VARCHAR(40),
  OP_PSW_HASH  VARCHAR(24),
  OP_ARCHIVE   SMALLINT DEFAULT 0 NOT NULL,
  CONSTRAINT PK_OPERATOR PRIMARY KEY (OP_ID),
  CONSTRAINT UQ_OPERATOR_LOGIN UNIQUE (OP_LOGIN),
  CONSTRAINT FK_OPERATOR_OW FOREIGN KEY (OP_OW_ID)
    REFERENCES OWNER (OW_ID) ON DELETE SET NULL ON UPDATE CASCADE
);

SET TERM ^ ;
CREATE TRIGGER OPERATOR_BIU FOR OPERATOR ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
  IF (INSERTING AND NEW.OP_ID IS NULL) THEN
    NEW.OP_ID = GEN_ID(GEN_OP_ID, 1);
  NEW.OP_LOGIN = UPPER(TRIM(NEW.OP_LOGIN));
END^
SET TERM ; ^

-- Sessions: one row per workstation address (see XSTART_APP / XSTOP_APP).
CREATE TABLE OPERATOR_SESSIONS (
  XS_ADDRESS     VARCHAR(80) NOT NULL,
  XS_OP_ID       INTEGER NOT NULL,
  XS_START       TIMESTAMP NOT NULL,
  XS_ATTACHMENT  INTEGER,
  CONSTRAINT PK_OPERATOR_SESSIONS PRIMARY KEY (XS_ADDRESS),
  CONSTRAINT FK_OPERATOR_SESSIONS_OP FOREIGN KEY (XS_OP_ID)
    REFERENCES OPERATOR (OP_ID) ON DELETE CASCADE ON UPDATE CASCADE
);

----------------------------------------------------------------------------
-- Password handling
----------------------------------------------------------------------------
SET TERM ^ ;

-- The stored form of a password for a salt. The password is lower-cased first,
-- as the workstations send it. The result is the last round’s 64-bit value in
-- decimal (NULL when salt or password is NULL).
CREATE FUNCTION OPERATOR_PASSWORD_HASH (SALT VARCHAR(40), PSW VARCHAR(60))
  RETURNS VARCHAR(24)
AS
  DECLARE H VARCHAR(24) = '';
  DECLARE P VARCHAR(60);
  DECLARE I INTEGER = 0;
BEGIN
  IF (SALT IS NULL OR PSW IS NULL) THEN
    RETURN NULL;
  P = LOWER(PSW);
  WHILE (I < 20000) DO
  BEGIN
    H = CAST(HASH(SALT || '|' || H || '|' || P || '|' || I) AS VARCHAR(24));
    I = I + 1;
  END
  RETURN H;
END^

-- Sets (or, with PSW NULL, removes) the password of an operator: a new random salt
-- and the hash under it. This is how operators are given passwords.
CREATE PROCEDURE SET_OPERATOR_PASSWORD (OP_ID INTEGER, PSW VARCHAR(60))
AS
  DECLARE SALT VARCHAR(40);
BEGIN
  IF (PSW IS NULL) THEN
    SALT = NULL;
  ELSE
    SALT = UUID_TO_CHAR(GEN_UUID());
  UPDATE OPERATOR
     SET OP_PSW_SALT = :SALT,
         OP_PSW_HASH = OPERATOR_PASSWORD_HASH(:SALT, :PSW)
   WHERE OP_ID = :OP_ID;
  IF (ROW_COUNT = 0) THEN
    EXCEPTION E_OPERATOR_LOGIN 'Оператор не найден';
END^

-- Checks a login and password and returns the operator. Unknown login, closed
-- account, missing or wrong password all give the same refusal, so that the
-- answer does not tell which logins exist.
CREATE PROCEDURE CHECK_OPERATOR (LGN VARCHAR(31), PSW VARCHAR(60))
  RETURNS (OP_ID INTEGER)
AS
  DECLARE SALT VARCHAR(40);
  DECLARE STORED VARCHAR(24);
  DECLARE ARCHIVED SMALLINT;
BEGIN
  OP_ID = NULL;
  SELECT OP_ID, OP_PSW_SALT, OP_PSW_HASH, OP_ARCHIVE
    FROM OPERATOR
   WHERE OP_LOGIN = UPPER(TRIM(:LGN))
    INTO :OP_ID, :SALT, :STORED, :ARCHIVED;
  IF (OP_ID IS NULL OR ARCHIVED <> 0 OR STORED IS NULL
      OR OPERATOR_PASSWORD_HASH(SALT, PSW) IS DISTINCT FROM STORED) THEN
    EXCEPTION E_OPERATOR_LOGIN;
  SUSPEND;
END^

----------------------------------------------------------------------------
-- Session registration
----------------------------------------------------------------------------
-- Registers the operator’s session at a workstation address (application type,
-- instance and computer name). A wrong login or password raises E_OPERATOR_LOGIN
-- with a readable text. A new session at an address replaces the previous one.
CREATE PROCEDURE XSTART_APP (LGN VARCHAR(31), PSW VARCHAR(60), ADDRESS VARCHAR(80))
  RETURNS (ROP_NICKNAME VARCHAR(60), RRIGHT INTEGER, RGRADE INTEGER, OP_ID INTEGER)
AS
  DECLARE ADDR VARCHAR(80);
BEGIN
  SELECT OP_ID FROM CHECK_OPERATOR(:LGN, :PSW) INTO :OP_ID;
  SELECT OP_NICKNAME, OP_RIGHTS, OP_GRADE
    FROM OPERATOR
   WHERE OP_ID = :OP_ID
    INTO :ROP_NICKNAME, :RRIGHT, :RGRADE;
  ADDR = UPPER(TRIM(ADDRESS));
  IF (ADDR <> '') THEN
    UPDATE OR INSERT INTO OPERATOR_SESSIONS (XS_ADDRESS, XS_OP_ID, XS_START, XS_ATTACHMENT)
      VALUES (:ADDR, :OP_ID, CURRENT_TIMESTAMP, CURRENT_CONNECTION)
      MATCHING (XS_ADDRESS);
  SUSPEND;
END^

-- Ends the operator’s session at the address. RVALUE is 1 when a session was
-- ended, 0 when none was registered there. The credentials are checked as at start.
CREATE PROCEDURE XSTOP_APP (LGN VARCHAR(31), PSW VARCHAR(60), ADDRESS VARCHAR(80))
  RETURNS (RVALUE INTEGER)
AS
  DECLARE ID INTEGER;
BEGIN
  SELECT OP_ID FROM CHECK_OPERATOR(:LGN, :PSW) INTO :ID;
  DELETE FROM OPERATOR_SESSIONS
   WHERE XS_ADDRESS = UPPER(TRIM(:ADDRESS)) AND XS_OP_ID = :ID;
  RVALUE = ROW_COUNT;
  SUSPEND;
END^

SET TERM ; ^

COMMIT;
