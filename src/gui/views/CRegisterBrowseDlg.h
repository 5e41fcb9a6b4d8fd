#pragma once

#include <QDialog>

#include <cstdint>

class QLabel;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace velquist {
class CParam;
class DataItemCatalogue;
class Ui;
} // namespace velquist

// "Select Data Item": the catalogue's data items by group, with the element ("Offset:") and,
// when the caller works per arm, the arm. Returns the item and its reference key.
class CRegisterBrowseDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr const char* kNotFoundText = "Text Not Found";

    // armCount 0 hides the "Arm:" field; numericOnly leaves the text items out.
    CRegisterBrowseDlg(const velquist::DataItemCatalogue& catalogue, velquist::Ui& ui, int armCount = 0,
                       bool numericOnly = false, QWidget* parent = nullptr);

    // Whether the tree offers a group, and an item of it.
    static bool ShowsGroup(int group);
    static bool ShowsItem(const velquist::CParam& item, bool numericOnly);
    // "Digital I/O #", "Arm #", ...: what an element of a group's items counts.
    static QString OffsetName(int group);
    // type << 24 | group << 16 | ordinal << 8 | element (0 without elements, at least 1 with
    // them), plus (arm - 1) << 28 when arms are asked for (armCount > 0).
    static std::uint32_t KeyFor(const velquist::CParam& item, int element, int arm, int armCount);

    // Selects the item, filling the offset and arm fields as it asks.
    void SelectItem(const velquist::CParam* item);
    // The next item, after the current one and around, whose name holds the text (any case);
    // false after "Text Not Found".
    bool Search(const QString& text);

    QTreeWidget* tree() const { return m_tree; }
    QSpinBox* offsetField() const { return m_offset; }
    QSpinBox* armField() const { return m_arm; }
    QLabel* offsetLabel() const { return m_offsetLabel; }

    const velquist::CParam* Item() const { return m_item; }
    // The key of the chosen item with the fields' element and arm (0 without an item).
    std::uint32_t Key() const;

public slots:
    void accept() override;

private:
    void fill(bool numericOnly);
    void onCurrentChanged(QTreeWidgetItem* current);
    void onSearch();

    const velquist::DataItemCatalogue& m_catalogue;
    velquist::Ui& m_ui;
    int m_armCount;
    const velquist::CParam* m_item = nullptr;
    QTreeWidget* m_tree = nullptr;
    QLabel* m_offsetLabel = nullptr;
    QSpinBox* m_offset = nullptr;
    QLabel* m_armLabel = nullptr;
    QSpinBox* m_arm = nullptr;
};
