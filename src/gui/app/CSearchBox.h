#pragma once

#include <QComboBox>

// The search text with its history: Enter puts the typed text at the top of the drop-down
// list, which keeps the most recent kMaxHistory texts.
class CSearchBox : public QComboBox {
    Q_OBJECT
public:
    static constexpr int kMaxHistory = 16;

    explicit CSearchBox(QWidget* parent = nullptr);

    // Puts `text` first; an earlier copy moves up instead of appearing twice, the oldest
    // entry falls off. Empty texts are not kept.
    void AddToHistory(const QString& text);
    QStringList History() const;
};
