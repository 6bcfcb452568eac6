#pragma once

class TFbStatement;
class TRelation;

// The process-wide catalogue: the structure and the presentation catalogue of the working-time
// program, loaded on first use after login and freed when the main window goes. Used from the
// GUI thread only.

// The first presentation relation of table OWNER; nullptr when the catalogue has none. The first
// call (and the first after FreeMetadata) loads the structure and the catalogue on the
// statement's transaction, which is active afterwards when it was active before; later calls
// return the cached relation. Without a statement raises EMetadataError "Требуется IBSQL"; a
// failed load raises EMetadataError with the loading message and caches nothing.
TRelation* GetOwnerRelation(TFbStatement* statement);

// Frees the structure and the catalogue; pointers into them become invalid.
void FreeMetadata();
