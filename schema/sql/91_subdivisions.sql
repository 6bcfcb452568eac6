-- Departments: a tree of departments below the work sites, its closure table and
-- the department of a person. A database without this part has none of them. The
-- program notices that and works with work sites only.

CREATE GENERATOR GEN_SDV_ID;

CREATE EXCEPTION E_SUBDIVISION_TREE 'Недопустимое изменение дерева подразделений';

-- SDV_PARENT is the parent department. A root department is its own parent
-- (inserting one with SDV_PARENT NULL makes it a root). SDV_WS_ID is the work site
-- the tree hangs under, NULL for departments outside every work site. It is
-- meaningful on the root and is normally the same throughout a tree.
-- A department with sub-departments or with people cannot be deleted.
CREATE TABLE SUBDIVISIONS (
  SDV_ID      INTEGER NOT NULL,
  SDV_NAME    VARCHAR(60) NOT NULL,
  SDV_PARENT  INTEGER NOT NULL,
  SDV_WS_ID   INTEGER,
  CONSTRAINT PK_SUBDIVISIONS PRIMARY KEY (SDV_ID),
  CONSTRAINT FK_SUBDIVISIONS_PARENT FOREIGN KEY (SDV_PARENT)
    REFERENCES SUBDIVISIONS (SDV_ID),
  CONSTRAINT FK_SUBDIVISIONS_WS FOREIGN KEY (SDV_WS_ID)
    REFERENCES WORKSITE (WS_ID) ON UPDATE CASCADE
);

-- Closure of the department tree: one row for every department (MINORID) and each
-- of its ancestors (MAJORID), the department itself included. MINORLEVEL is how
-- many levels MINORID lies below MAJORID (0 for the department itself). Seen from
-- a root, MINORLEVEL is the department’s depth. Kept by the triggers of
-- SUBDIVISIONS. Nothing else writes it.
CREATE TABLE SDVTREE (
  MAJORID     INTEGER NOT NULL,
  MINORID     INTEGER NOT NULL,
  MINORLEVEL  INTEGER NOT NULL,
  CONSTRAINT PK_SDVTREE PRIMARY KEY (MAJORID, MINORID),
  CONSTRAINT FK_SDVTREE_MAJOR FOREIGN KEY (MAJORID)
    REFERENCES SUBDIVISIONS (SDV_ID) ON DELETE CASCADE,
  CONSTRAINT FK_SDVTREE_MINOR FOREIGN KEY (MINORID)
    REFERENCES SUBDIVISIONS (SDV_ID) ON DELETE CASCADE
);

SET TERM ^ ;

CREATE TRIGGER SUBDIVISIONS_BI FOR SUBDIVISIONS ACTIVE BEFORE INSERT POSITION 0
AS
BEGIN
  IF (NEW.SDV_ID IS NULL) THEN
    NEW.SDV_ID = GEN_ID(GEN_SDV_ID, 1);
  IF (NEW.SDV_PARENT IS NULL) THEN
    NEW.SDV_PARENT = NEW.SDV_ID;
END^

-- A new department is its own closure row plus one row under each ancestor of its
-- parent.
CREATE TRIGGER SUBDIVISIONS_AI FOR SUBDIVISIONS ACTIVE AFTER INSERT POSITION 0
AS
BEGIN
  INSERT INTO SDVTREE (MAJORID, MINORID, MINORLEVEL)
    VALUES (NEW.SDV_ID, NEW.SDV_ID, 0);
  IF (NEW.SDV_PARENT <> NEW.SDV_ID) THEN
    INSERT INTO SDVTREE (MAJORID, MINORID, MINORLEVEL)
      SELECT T.MAJORID, NEW.SDV_ID, T.MINORLEVEL + 1
        FROM SDVTREE T
       WHERE T.MINORID = NEW.SDV_PARENT;
END^

-- A department keeps its key (the closure and the people refer to it), and may
-- not be moved below itself.
CREATE TRIGGER SUBDIVISIONS_BU FOR SUBDIVISIONS ACTIVE BEFORE UPDATE POSITION 0
AS
BEGIN
  IF (NEW.SDV_ID <> OLD.SDV_ID) THEN
    EXCEPTION E_SUBDIVISION_TREE 'Код подразделения изменить нельзя';
  IF (NEW.SDV_PARENT IS NULL) THEN
    NEW.SDV_PARENT = NEW.SDV_ID;
  IF (NEW.SDV_PARENT <> OLD.SDV_PARENT AND NEW.SDV_PARENT <> NEW.SDV_ID
      AND EXISTS (SELECT 1 FROM SDVTREE
                   WHERE MAJORID = NEW.SDV_ID AND MINORID = NEW.SDV_PARENT)) THEN
    EXCEPTION E_SUBDIVISION_TREE 'Подразделение нельзя перенести внутрь него самого';
END^

-- Moving a department moves its whole subtree: the links from the old ancestors
-- to the subtree go, links from the new parent’s ancestors to the subtree come.
CREATE TRIGGER SUBDIVISIONS_AU FOR SUBDIVISIONS ACTIVE AFTER UPDATE POSITION 0
AS
BEGIN
  IF (NEW.SDV_PARENT <> OLD.SDV_PARENT) THEN
  BEGIN
    DELETE FROM SDVTREE
     WHERE MINORID IN (SELECT S.MINORID FROM SDVTREE S WHERE S.MAJORID = NEW.SDV_ID)
       AND MAJORID NOT IN (SELECT S.MINORID FROM SDVTREE S WHERE S.MAJORID = NEW.SDV_ID);
    IF (NEW.SDV_PARENT <> NEW.SDV_ID) THEN
      INSERT INTO SDVTREE (MAJORID, MINORID, MINORLEVEL)
        SELECT A.MAJORID, D.MINORID, A.MINORLEVEL + 1 + D.MINORLEVEL
          FROM SDVTREE A, SDVTREE D
         WHERE A.MINORID = NEW.SDV_PARENT
           AND D.MAJORID = NEW.SDV_ID;
  END
END^

SET TERM ; ^

-- The department of a person: a department with people cannot be deleted.
ALTER TABLE OWNER ADD OW_SDV_ID INTEGER;
ALTER TABLE OWNER ADD CONSTRAINT FK_OWNER_SDV FOREIGN KEY (OW_SDV_ID)
  REFERENCES SUBDIVISIONS (SDV_ID) ON UPDATE CASCADE;

-- Presentation of departments. OW_SDV_ID takes tab index 10 in the people list,
-- where the list shows the department’s name. It is not listed among the OWNER
-- lookups in R_FOREIGNKEYS, so the department’s own columns are not added twice.
INSERT INTO IBN$RELATIONS (R_ID, R_NAME, R_CAPTION, R_GENERATOR, R_GEN_FIELD, R_FLAGS,
                           R_DEFAULT, R_FOREIGNKEYS)
  VALUES (5, 'SUBDIVISIONS', 'Субподразделения', 'GEN_SDV_ID', 'SDV_ID', 0, 1,
          'SDV_WS_ID, 4, 1, 7');
INSERT INTO IBN$APPRELATIONS (AD_APP_TYPE, AD_R_ID, AD_RG_ID, AD_TABINDEX) VALUES (60, 5, 1, 4);
INSERT INTO IBN$FGROUPS (FG_ID, FG_R_ID, FG_GROUPINDEX, FG_CAPTION) VALUES (7, 5, 0, 'Основное');

-- (F_ID, F_R_ID, F_FG_ID, F_FIELDNAME, F_CAPTION, F_FLAGS, F_TABINDEX, F_DEFAULT, F_TYPE, F_FIELDKIND)
INSERT INTO IBN$FIELDS VALUES ( 8, 1, 1, 'OW_SDV_ID', 'Субподразделение', 0, 10, 'T', 3, 'LOOKUP');
INSERT INTO IBN$FIELDS VALUES (26, 5, 7, 'SDV_ID',    'Код',              0,  0, 'F', 1, 'KEY');
INSERT INTO IBN$FIELDS VALUES (27, 5, 7, 'SDV_NAME',  'Субподразделение', 0,  1, 'T', 0, 'TEXT');
INSERT INTO IBN$FIELDS VALUES (28, 5, 7, 'SDV_WS_ID', 'Подразделение',    0,  2, 'F', 3, 'LOOKUP');

COMMIT;
