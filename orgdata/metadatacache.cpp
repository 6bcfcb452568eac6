/*
 * Holds one lazily loaded structure and catalogue for the process in a function-local static and
 * hands out the first relation presenting OWNER. A load happens only while nothing is cached, and
 * a failed load throws before the cache is filled.
 */
#include "metadatacache.h"

#include "fbstatement.h"
#include "ibnlist.h"
#include "metadataerror.h"
#include "relation.h"
#include "typelist.h"

#include <memory>

namespace {

// The catalogue is declared after the structure it links into, so it goes first.
struct TMetadataCache {
    std::unique_ptr<TTypeList> TypeList;
    std::unique_ptr<TIBNList> Catalogue;
    TRelation* Owner = nullptr;
    bool Loaded = false;

    void Free() {
        Loaded = false;
        Owner = nullptr;
        // The catalogue goes first because its destructor touches tables owned by the type list.
        Catalogue.reset();
        TypeList.reset();
    }
};

TMetadataCache& Cache() {
    static TMetadataCache cache;
    return cache;
}

} // namespace

TRelation* GetOwnerRelation(TFbStatement* statement) {
    if (!statement)
        throw EMetadataError(QStringLiteral("Требуется IBSQL"));
    TMetadataCache& cache = Cache();
    if (cache.Loaded)
        return cache.Owner;
    // Clearing any leftover state first means a failed load leaves the cache empty, not half
    // filled.
    cache.Free();
    QString message;
    std::unique_ptr<TTypeList> typeList = TTypeList::Initialize(statement->Transaction(), message);
    std::unique_ptr<TIBNList> catalogue;
    if (typeList)
        catalogue = TIBNList::Initialize(statement->Transaction(), message, *typeList);
    if (!catalogue)
        throw EMetadataError(message);
    const TMarkType* owner = typeList->GetMt(QStringLiteral("OWNER"));
    // A nullptr result is cached as loaded too, so later calls return nullptr without loading
    // again.
    cache.Owner = owner && !owner->FRelations.empty() ? owner->FRelations.front() : nullptr;
    cache.TypeList = std::move(typeList);
    cache.Catalogue = std::move(catalogue);
    cache.Loaded = true;
    return cache.Owner;
}

void FreeMetadata() {
    Cache().Free();
}
