#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

class TFbTransaction;
class TLoadBracket;
class TRelation;
class TTypeList;

// A group of relations.
class TRGroup {
public:
    int FID = 0;
    QString FCaption;
    int FIndex = 0;
    std::vector<TRelation*> FRelationList;
};

// The presentation catalogue of one application type: relation groups, relations with their
// fields, modules and logical dependencies, linked to the structure they present. Loading puts the
// structure's column lists in presentation order, so a structure serves one catalogue.
class TIBNList {
public:
    // The working-time program's application type.
    static constexpr int kWorkTimeAppType = 60;

    // Creates the catalogue of appType on the transaction, links it into typeList (which must
    // outlive it) and prepares every relation. On failure returns nullptr and leaves the reason in
    // message ("Не установлено соединение с базой", else the database's error text). The
    // transaction is left active when it was active before.
    static std::unique_ptr<TIBNList> Initialize(TFbTransaction* transaction, QString& message,
                                                TTypeList& typeList, int appType = kWorkTimeAppType);
    TIBNList() = default;
    // Takes its links back out of the structure.
    ~TIBNList();
    TIBNList(const TIBNList&) = delete;
    TIBNList& operator=(const TIBNList&) = delete;

    int FAppType = kWorkTimeAppType;
    std::vector<std::unique_ptr<TRGroup>> FRGList;  // in catalogue order
    std::vector<std::unique_ptr<TRelation>> FRList; // in catalogue order

    // The relation with that catalogue ID; nullptr when none.
    TRelation* RelationById(int id) const { return fRelationsById.value(id); }

private:
    void LoadRelations(TLoadBracket& bracket, const TTypeList& typeList);
    void LoadFields(TLoadBracket& bracket);
    void LoadModules(TLoadBracket& bracket);
    void LoadLogicRelations(TLoadBracket& bracket);
    void OrderFields();

    QHash<int, TRelation*> fRelationsById;
};
