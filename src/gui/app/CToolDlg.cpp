/*
 * Builds the toolbar configuration dialog as three titled group boxes in a row above OK and
 * Cancel, sets the controls from the Settings passed in, and lets CurrentSettings read them back
 * as a Settings value. Group moves each pair of controls into a box of its own, and that is what
 * keeps the radio pairs apart.
 */
#include "app/CToolDlg.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// A group box holding two widgets one above the other.
QGroupBox* Group(const QString& title, QWidget* first, QWidget* second, QWidget* parent)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    // The widgets are created without a parent, so they join the box here. A radio button's
    // automatic exclusivity covers only its sibling buttons, so this step decides which radios
    // switch each other off.
    first->setParent(box);
    second->setParent(box);
    layout->addWidget(first);
    layout->addWidget(second);
    layout->addStretch();
    return box;
}

} // namespace

CToolDlg::CToolDlg(const Settings& settings, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(kWindowTitle);

    m_main = new QCheckBox("&Main");
    m_edit = new QCheckBox("&Edit");
    m_showTips = new QRadioButton("&Show");
    m_hideTips = new QRadioButton("&Hide");
    m_color = new QRadioButton("&Color");
    // "B&W" is the label, not a mnemonic: the ampersand is doubled to be shown.
    m_monochrome = new QRadioButton("B&&W");

    // Each group box keeps its own pair of radio buttons exclusive.
    auto* groups = new QHBoxLayout;
    groups->addWidget(Group("Toolbars", m_main, m_edit, this));
    groups->addWidget(Group("ToolTips", m_showTips, m_hideTips, this));
    groups->addWidget(Group("Buttons", m_color, m_monochrome, this));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addWidget(buttons);
    // The fixed size constraint sizes the dialog to its contents and keeps it from being resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_main->setChecked(settings.mainBar);
    m_edit->setChecked(settings.editBar);
    (settings.toolTips ? m_showTips : m_hideTips)->setChecked(true);
    (settings.color ? m_color : m_monochrome)->setChecked(true);
}

CToolDlg::Settings CToolDlg::CurrentSettings() const
{
    // Only the Show and Color radios are read, in the field order of Settings; a checked Hide or
    // B&W reads back as false.
    return {m_main->isChecked(), m_edit->isChecked(), m_showTips->isChecked(), m_color->isChecked()};
}
