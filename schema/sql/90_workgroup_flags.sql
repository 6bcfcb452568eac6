-- Extended work groups: a flag word per group and the zones that are not a
-- workplace of a group. A database without this part has neither. The program
-- notices that and leaves flags and zones out.

-- Bit 0 (value 1): ignore intermediate entries and exits within a shift.
-- The other bits are reserved and written as 0.
ALTER TABLE WORKGROUPS ADD WG_FLAGS INTEGER DEFAULT 0 NOT NULL;

CREATE GENERATOR GEN_WZ_ID;

-- Zones that do NOT count as a workplace of the group. A zone without a row is a
-- workplace. Zone 0 (outside) is never a workplace and therefore never listed.
-- Rows go with their work group and with their zone.
CREATE TABLE W$WORKZONES (
  WZ_ID         INTEGER NOT NULL,
  WZ_WG_ID      INTEGER NOT NULL,
  WZ_ZN_NUMBER  INTEGER NOT NULL,
  CONSTRAINT PK_W$WORKZONES PRIMARY KEY (WZ_ID),
  CONSTRAINT UQ_W$WORKZONES_ZONE UNIQUE (WZ_WG_ID, WZ_ZN_NUMBER),
  CONSTRAINT FK_W$WORKZONES_WG FOREIGN KEY (WZ_WG_ID)
    REFERENCES WORKGROUPS (WG_ID) ON DELETE CASCADE ON UPDATE CASCADE,
  CONSTRAINT FK_W$WORKZONES_ZN FOREIGN KEY (WZ_ZN_NUMBER)
    REFERENCES ZONES (ZN_NUMBER) ON DELETE CASCADE ON UPDATE CASCADE,
  CONSTRAINT CK_W$WORKZONES_ZONE CHECK (WZ_ZN_NUMBER <> 0)
);

SET TERM ^ ;
CREATE TRIGGER W$WORKZONES_BI FOR W$WORKZONES ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.WZ_ID IS NULL) THEN
    NEW.WZ_ID = GEN_ID(GEN_WZ_ID, 1);
END^
SET TERM ; ^

COMMIT;
