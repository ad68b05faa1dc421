#pragma once
// A combo box whose items carry their own look: bold, italic or fixed-pitch text, greyed or
// not selectable, headings drawn as their text followed by a rule, and a secondary text shown
// in a second column or on a second line in a lighter colour. Each item is measured to its
// texts and drawn flicker-free through NxMemDC; the drop-down list can be widened to the
// widest item.
//
// Items added through AddItem, InsertItem or AddHeading carry a record; items added through
// QComboBox's own calls have none (their value reads -1).

#include <QComboBox>
#include <QMetaType>
#include <QString>
#include <QStyle>

#include <optional>

struct NxComboItemRecord {
    int32_t value = 0;
    int32_t enabled = 1;
    int32_t heading = 0;
    int32_t bold = 0;
    int32_t italic = 0;
    int32_t grey = 0;
    int32_t fixedPitch = 0;
    QString secondary;
    QSize whole{0, 0};
    QSize main{0, 0};
    QSize second{0, 0};
};
Q_DECLARE_METATYPE(NxComboItemRecord)

class NxComboBoxEx : public QComboBox {
public:
    explicit NxComboBoxEx(QWidget* parent = nullptr);

    // Returns the index, or a negative value when the item could not be added.
    int AddItem(const QString& text, int32_t value, const QString* secondary = nullptr);
    int InsertItem(int index, const QString& text, const QString* secondary = nullptr);
    // A heading: bold and not enabled.
    int AddHeading(const QString& text);
    // Empties the list; the drop-down width goes back to the minimum.
    void ResetContent();

    void SetItemValue(int index, int32_t value);
    // -1 when the item has no record.
    int32_t GetItemValue(int index) const;
    // Selects the first item with the value; its index or -1.
    int SelectByValue(int32_t value);
    // Mode 0 also clears bold and greys a disabled item; mode 1 makes an enabled item bold and
    // clears grey.
    void SetItemEnabled(int index, bool enabled, int mode);
    bool IsItemEnabled(int index) const;
    void SetItemBold(int index, bool bold);
    void SetItemItalic(int index, bool italic);
    void SetItemFixedFont(int index, bool fixed);
    // The text colour of a disabled combo box: 0 window text, 1 grey text, 2 button face.
    void SetDisabledTextMode(int mode);

    void SetItemFontsInEdit(bool on) { m_bItemFontsInEdit = on ? 1 : 0; }
    void SetRuleUnderItems(bool on) { m_bRuleUnderItems = on ? 1 : 0; }
    void SetSecondaryInColumn(bool on) { m_bSecondaryInColumn = on ? 1 : 0; }
    void SetSecondaryInEdit(bool on) { m_bSecondaryInEdit = on ? 1 : 0; }

    // The drop-down width from the items' measurements.
    void FitDropWidth();
    int GetDroppedWidth() const;
    void SetDroppedWidth(int width);
    int GetMinDropWidth() const { return m_nMinDropWidth; }
    // Where the second column starts (column mode, after FitDropWidth).
    int GetSecondColumnLeft() const { return m_nSecondColumnLeft; }

    // The record of an item (none for an item without one).
    std::optional<NxComboItemRecord> GetRecord(int index) const;
    // The height the item was measured to (-1: the edit part's).
    int MeasureItem(int index) const;

    // Draws an item into the rectangle: the list's rows and the edit part come here.
    virtual void DrawItem(QPainter& painter, const QRect& rect, int index, QStyle::State state,
                          bool editPart);

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QFont ItemFont(const NxComboItemRecord& record) const;
    void Remeasure(int index);
    void SetRecord(int index, const NxComboItemRecord& record);
    int AttachRecord(int index, const QString* secondary);

    int32_t m_bItemFontsInEdit = 1;
    int32_t m_bRuleUnderItems = 0;
    int32_t m_bSecondaryInColumn = 0;
    int32_t m_bSecondaryInEdit = 0;
    int32_t m_nDisabledTextMode = 1;
    int32_t m_nMinDropWidth = -1;
    int m_nDroppedWidth = -1;
    int m_nSecondColumnLeft = 0;
};
