-- Structure of the database as the workstation programs read it: the columns of
-- every table, the foreign-key links between columns and the primary keys.
-- All three read the system tables, so they always describe the database as it is
-- (including the parts that were added or left out). Only user tables are listed.
-- Names come trimmed.

SET TERM ^ ;

-- One row per column of every user table, ordered by table name and then by the
-- column’s position in its table. Types are the engine’s field type codes
-- (7 SMALLINT, 8 INTEGER, 14 CHAR, 27 DOUBLE PRECISION, 35 TIMESTAMP, 37 VARCHAR,
-- 261 BLOB, ...). NULL_FLAG is 1 for a NOT NULL column (by the column or its domain),
-- else 0. FIELD_CHAR_LENGTH is the length in characters of text columns.
CREATE PROCEDURE GET_RELATION
  RETURNS (
    RELATION_NAME     VARCHAR(31),
    FIELD_NAME        VARCHAR(31),
    FIELD_SOURCE      VARCHAR(31),
    FIELD_TYPE        SMALLINT,
    FIELD_SUB_TYPE    SMALLINT,
    FIELD_SCALE       SMALLINT,
    FIELD_PRECISION   SMALLINT,
    FIELD_CHAR_LENGTH SMALLINT,
    NULL_FLAG         SMALLINT,
    FIELD_LENGTH      SMALLINT)
AS
BEGIN
  FOR SELECT TRIM(RF.RDB$RELATION_NAME),
             TRIM(RF.RDB$FIELD_NAME),
             TRIM(RF.RDB$FIELD_SOURCE),
             F.RDB$FIELD_TYPE,
             COALESCE(F.RDB$FIELD_SUB_TYPE, 0),
             COALESCE(F.RDB$FIELD_SCALE, 0),
             COALESCE(F.RDB$FIELD_PRECISION, 0),
             COALESCE(F.RDB$CHARACTER_LENGTH, 0),
             IIF(COALESCE(RF.RDB$NULL_FLAG, 0) <> 0 OR COALESCE(F.RDB$NULL_FLAG, 0) <> 0, 1, 0),
             F.RDB$FIELD_LENGTH
        FROM RDB$RELATIONS R
        JOIN RDB$RELATION_FIELDS RF ON RF.RDB$RELATION_NAME = R.RDB$RELATION_NAME
        JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE
       WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0
         AND R.RDB$VIEW_BLR IS NULL
       ORDER BY R.RDB$RELATION_NAME, RF.RDB$FIELD_POSITION, RF.RDB$FIELD_NAME
        INTO :RELATION_NAME, :FIELD_NAME, :FIELD_SOURCE, :FIELD_TYPE, :FIELD_SUB_TYPE,
             :FIELD_SCALE, :FIELD_PRECISION, :FIELD_CHAR_LENGTH, :NULL_FLAG, :FIELD_LENGTH
  DO
    SUSPEND;
END^

-- One row per column pair of every foreign key:
--   REF_RELATION, REF_FIELD    the table and column that hold the reference
--                              (the foreign-key side),
--   ORIG_RELATION, ORIG_FIELD  the table and column referred to (the primary or
--                              unique key the reference points at),
--   UPDATE_RULE, DELETE_RULE   RESTRICT, NO ACTION, CASCADE, SET NULL or
--                              SET DEFAULT.
-- Ordered by referencing table, constraint and column position.
CREATE PROCEDURE GET_REFERENCES
  RETURNS (
    REF_RELATION   VARCHAR(31),
    REF_FIELD      VARCHAR(31),
    ORIG_RELATION  VARCHAR(31),
    ORIG_FIELD     VARCHAR(31),
    UPDATE_RULE    VARCHAR(11),
    DELETE_RULE    VARCHAR(11))
AS
BEGIN
  FOR SELECT TRIM(FK.RDB$RELATION_NAME),
             TRIM(FS.RDB$FIELD_NAME),
             TRIM(PK.RDB$RELATION_NAME),
             TRIM(PS.RDB$FIELD_NAME),
             TRIM(RC.RDB$UPDATE_RULE),
             TRIM(RC.RDB$DELETE_RULE)
        FROM RDB$RELATION_CONSTRAINTS FK
        JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = FK.RDB$RELATION_NAME
        JOIN RDB$REF_CONSTRAINTS RC ON RC.RDB$CONSTRAINT_NAME = FK.RDB$CONSTRAINT_NAME
        JOIN RDB$RELATION_CONSTRAINTS PK ON PK.RDB$CONSTRAINT_NAME = RC.RDB$CONST_NAME_UQ
        JOIN RDB$INDEX_SEGMENTS FS ON FS.RDB$INDEX_NAME = FK.RDB$INDEX_NAME
        JOIN RDB$INDEX_SEGMENTS PS ON PS.RDB$INDEX_NAME = PK.RDB$INDEX_NAME
                                  AND PS.RDB$FIELD_POSITION = FS.RDB$FIELD_POSITION
       WHERE FK.RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'
         AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0
       ORDER BY FK.RDB$RELATION_NAME, FK.RDB$CONSTRAINT_NAME, FS.RDB$FIELD_POSITION
        INTO :REF_RELATION, :REF_FIELD, :ORIG_RELATION, :ORIG_FIELD,
             :UPDATE_RULE, :DELETE_RULE
  DO
    SUSPEND;
END^

-- One row per column of every primary key. KEY_POSITION counts from 1 (a column
-- that is not part of its table’s primary key has no row).
CREATE PROCEDURE GET_KEYS
  RETURNS (
    RELATION_NAME  VARCHAR(31),
    FIELD_NAME     VARCHAR(31),
    KEY_POSITION   SMALLINT)
AS
BEGIN
  FOR SELECT TRIM(C.RDB$RELATION_NAME),
             TRIM(S.RDB$FIELD_NAME),
             S.RDB$FIELD_POSITION + 1
        FROM RDB$RELATION_CONSTRAINTS C
        JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = C.RDB$RELATION_NAME
        JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = C.RDB$INDEX_NAME
       WHERE C.RDB$CONSTRAINT_TYPE = 'PRIMARY KEY'
         AND COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0
       ORDER BY C.RDB$RELATION_NAME, S.RDB$FIELD_POSITION
        INTO :RELATION_NAME, :FIELD_NAME, :KEY_POSITION
  DO
    SUSPEND;
END^

SET TERM ; ^

COMMIT;
