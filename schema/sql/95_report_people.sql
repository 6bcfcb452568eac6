-- The people of the report being computed. A report's people, pass and deviation
-- queries join this table instead of carrying up to 1499 IDs in an IN list, which
-- the server would check against every event of the period. The rows belong to the
-- transaction that wrote them and vanish when it ends; a read-only transaction may
-- write them, so reports keep their read-only transaction.

CREATE GLOBAL TEMPORARY TABLE W$REPORT_PEOPLE (
  RP_OW_ID  INTEGER NOT NULL,
  CONSTRAINT PK_W$REPORT_PEOPLE PRIMARY KEY (RP_OW_ID)
) ON COMMIT DELETE ROWS;

COMMIT;
