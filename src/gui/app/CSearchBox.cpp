#include "app/CSearchBox.h"

#include <QLineEdit>

CSearchBox::CSearchBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    // The history is kept by AddToHistory; Qt's own insertion would append at the bottom.
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(kMaxHistory);
    connect(lineEdit(), &QLineEdit::returnPressed, this, [this] { AddToHistory(currentText()); });
}

void CSearchBox::AddToHistory(const QString& text)
{
    if (text.isEmpty())
        return;
    const QString kept = text; // `text` may be the current text, which the edits below change
    const int earlier = findText(kept, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (earlier == 0) {
        setEditText(kept);
        return;
    }
    if (earlier > 0)
        removeItem(earlier);
    insertItem(0, kept);
    while (count() > kMaxHistory)
        removeItem(count() - 1);
    setCurrentIndex(0);
    setEditText(kept);
}

QStringList CSearchBox::History() const
{
    QStringList items;
    for (int i = 0; i < count(); ++i)
        items << itemText(i);
    return items;
}
