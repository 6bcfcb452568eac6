#pragma once

#include <QTreeWidgetItem>

#include <cstdint>
#include <functional>

class QWidget;
class TFbStatement;

// How a page plugs into a navigation tree of the main window: every node carries one record,
// freed with the node. Any handler may be absent.
struct TreeNodeHandlers {
    // Handed to every handler: the WG_ID of a work-group node, 0 otherwise.
    int ID = 0;
    // Builds and shows the page in the area; false = could not open.
    std::function<bool(int id, QWidget* area, TFbStatement& statement)> Open;
    std::function<void(int id, QTreeWidgetItem* node)> Delete;
    // Closes the page; false = the page refuses and stays.
    std::function<bool(int id)> Close;
    std::function<void(int id, QTreeWidgetItem* node)> Properties;
    std::function<void(int id, const QString& newText, QTreeWidgetItem* node)> Rename;
    // Re-reads the page; false = its data no longer exist.
    std::function<bool(int id)> Refresh;
    // 0 enterprise, 1 page, 2 work-groups folder, 3 work group, 4 deviations.
    std::uint8_t Kind = 1;
};

enum TNodeKind : std::uint8_t { nkEnterprise = 0, nkPage = 1, nkWorkGroups = 2, nkWorkGroup = 3, nkDeviations = 4 };

// A tree node with its handler record.
class TNodeItem : public QTreeWidgetItem {
public:
    TNodeItem(const QString& caption, TreeNodeHandlers handlers)
        : QTreeWidgetItem(QStringList{caption}), Handlers(std::move(handlers)) {}

    TreeNodeHandlers Handlers;
};
