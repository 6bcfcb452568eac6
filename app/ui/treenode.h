#pragma once

#include <QTreeWidgetItem>

#include <cstdint>

enum TNodeKind : std::uint8_t {
    nkEnterprise = 0,
    nkPage = 1,
    nkWorkGroups = 2,
    nkWorkGroup = 3,
    nkDeviations = 4
};

// A node of the main window's trees: what it is and the key its page is registered under
// (TPageRegistry); a node without a registered page opens nothing.
class TNodeItem : public QTreeWidgetItem {
public:
    TNodeItem(const QString& caption, TNodeKind kind, QString pageKey, int id = 0)
        : QTreeWidgetItem(QStringList{caption}), ID(id), Kind(kind), PageKey(std::move(pageKey)) {}

    // The WG_ID of a work-group node, 0 otherwise.
    int ID;
    TNodeKind Kind;
    QString PageKey;
};
