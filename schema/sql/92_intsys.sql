-- Integrated subsystems. Events imported from an integrated subsystem carry its
-- SYS_ID in EVENTS.EV_SYSTEM. Events of the access-control system itself carry
-- NULL there. When this table exists, working time counts only the latter.

CREATE TABLE INT$SYS (
  SYS_ID    INTEGER NOT NULL,
  SYS_NAME  VARCHAR(60) NOT NULL,
  CONSTRAINT PK_INT$SYS PRIMARY KEY (SYS_ID)
);

INSERT INTO INT$SYS (SYS_ID, SYS_NAME) VALUES (1, 'Охранная сигнализация');

COMMIT;
