#pragma once

#include <QString>
#include <QWidget>

// A few lines of plain status text in a box of fixed size. A new text only repaints the box:
// nothing is laid out again, so a transfer can change it many times a second at no cost to
// the window around it. Lines too long for the box are cut at its edge.
class CStatusLines : public QWidget {
    Q_OBJECT
public:
    CStatusLines(int lines, QWidget* parent = nullptr);

    void setText(const QString& text);
    const QString& text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};
