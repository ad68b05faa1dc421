#pragma once
// The module and point tree of a module-based I/O unit: one top-level row per module position,
// its channels as children, eight columns. Each row carries its record (NxModPtNodeData), a
// picture of the strip NxModPtPictures, a grey (unavailable) state and its column texts, which
// are taken when the row is made or refreshed. Rows are built from the unit copy the dialog
// holds; points, serial channels and partner units are looked up in the strategy database.

#include "core/NxTypeMask.h"

#include <QAbstractItemModel>
#include <QIcon>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <vector>

class NxIoUnit;
class NxLumenItem;

// What a row stands for: a module position (module flag 1, id the module's definition id, -1
// an empty position, -2 a position taken by a partner unit's module) or a channel (module flag
// 0, id the definition id of the item on it, -1 an empty channel). The mask is the slot's.
struct NxModPtNodeData {
    int m_bModule = 0;
    int m_nId = -1;
    int m_nPosition = 0;
    NxTypeMask m_Mask;
};

class NxModPtTreeModel : public QAbstractItemModel {
public:
    static constexpr int kColumnCount = 8;
    // The definition ids the tree treats apart: the power-monitoring module (one child row), the
    // mixed-I/O module and the module whose points take even channels only.
    static constexpr int kPowerModuleId = 0x6000002A;
    static constexpr int kMixedModuleId = static_cast<int>(0xF000002Bu);
    static constexpr int kEvenChannelModuleId = 605;
    // The single child of a power-monitoring module whose point has no description.
    static constexpr const char* kConfigureText = "Double-click To Configure";

    // Every text the second column shows for a module: its kind ("Analog Output"...).
    static QStringList ModuleKindTexts();

    explicit NxModPtTreeModel(QObject* parent = nullptr);
    ~NxModPtTreeModel() override;

    // The unit the rows are made from (the dialog's copy; it must outlive the rows or be set
    // again after a reload).
    void SetUnit(const NxIoUnit* unit) { m_pUnit = unit; }
    const NxIoUnit* GetUnit() const { return m_pUnit; }
    // When off, BuildTree gives empty channels no rows.
    void SetShowEmptyChannels(bool show) { m_bShowEmptyChannels = show; }

    // Fills the tree from the unit: every module position with its channels.
    void BuildTree();
    // Rewrites a module row from its slot and rebuilds its children; an empty slot reads "Not
    // Used" without the partner test.
    void RefreshModuleNode(int position);
    // Rewrites a channel row from its slot. With an item the row's record becomes the item's;
    // without one the record stays as set (SetRecord) and the row reads "Not Used".
    void RefreshChannelNode(int channel);
    void RefreshAllModules();

    QModelIndex FindModuleNode(int position) const;
    QModelIndex FindChannelNode(int channel) const;
    // The record of a row; null for an invalid index.
    const NxModPtNodeData* GetRecord(const QModelIndex& index) const;
    void SetRecord(const QModelIndex& index, const NxModPtNodeData& record);
    // Column 0 of a row, its picture index in the strip and its grey state.
    QString GetText(const QModelIndex& index) const;
    void SetText(const QModelIndex& index, const QString& text);
    int GetPicture(const QModelIndex& index) const;
    bool IsGrey(const QModelIndex& index) const;
    // The text of the single child of a power-monitoring module at the position: the
    // description of the analog point on its second channel, else kConfigureText.
    QString PowerModuleChildText(int position) const;

    // The newer family (its modules come from the channel-type module list).
    bool IsNewerFamily() const;
    // A copy of the point or serial channel with the id, looked up by the slot mask's kind;
    // null for an empty mask or a missing item.
    static std::unique_ptr<NxLumenItem> FindSlotItem(const NxTypeMask& mask, int id);

    // QAbstractItemModel
    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    struct Node {
        NxModPtNodeData record;
        std::array<QString, kColumnCount> texts;
        int picture = -1;
        bool grey = false;
        std::vector<Node> children;
    };
    // A module row for the position and the number of channels to list; refresh leaves out the
    // partner test and takes the refresh pictures.
    bool MakeModuleNode(int position, bool refresh, Node& node, int& channelCount) const;
    void MakeEmptyModuleNode(int position, bool partnerTest, Node& node) const;
    // A channel row for the channel; false when it gets none.
    bool MakeChannelNode(int channel, bool showEmpty, Node& node) const;
    void AddChannelNodes(int position, int channelCount, Node& module) const;
    // The partner unit's text for the position, empty when no partner holds it.
    QString PartnerPositionText(int position) const;
    void FillChannelColumns(const NxLumenItem& item, const NxTypeMask& slotMask, Node& node) const;
    Node* NodeOf(const QModelIndex& index);
    const Node* NodeOf(const QModelIndex& index) const;
    void RowChanged(const QModelIndex& index);

    const NxIoUnit* m_pUnit = nullptr;
    bool m_bShowEmptyChannels = true;
    std::vector<Node> m_Modules;
    std::vector<QIcon> m_Pictures;
};
