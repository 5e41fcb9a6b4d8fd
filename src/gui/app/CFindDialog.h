#pragma once

#include <QDialog>

#include <optional>

class CSearchBox;
class QCheckBox;
class QPushButton;
class QRadioButton;

// The modeless "Search for Text" dialog shared by the list views. It only collects the
// request: the owner view searches its own rows and reports a miss itself.
class CFindDialog : public QDialog {
    Q_OBJECT
public:
    // What the person asked for, as carried by findRequest.
    enum Request { Created = 1, FindFromStart = 2, FindNext = 3, FindFromCursor = 4 };

    // Created is announced once the owner has had the chance to connect, from the event loop.
    explicit CFindDialog(QWidget* owner);

    QString SearchText() const;
    QString UpperSearchText() const;
    bool IgnoreCase() const;
    bool FromCursor() const;
    bool Forward() const;

    // Where `searchText` first occurs in `text`, or nothing. With `ignoreCase` both are
    // compared as upper-cased copies, and the position is the one in those copies.
    static std::optional<qsizetype> FindText(const QString& text, const QString& searchText, bool ignoreCase);

    CSearchBox* searchBox() const { return m_text; }
    QPushButton* findButton() const { return m_find; }
    QPushButton* findNextButton() const { return m_findNext; }
    QCheckBox* ignoreCaseBox() const { return m_ignoreCase; }
    QCheckBox* fromCursorBox() const { return m_fromCursor; }
    QRadioButton* backwardButton() const { return m_backward; }

signals:
    void findRequest(int request, CFindDialog* dialog);

private:
    void onFind();
    void onFindNext();
    void updateButtons();

    CSearchBox* m_text = nullptr;
    QCheckBox* m_ignoreCase = nullptr;
    QCheckBox* m_fromCursor = nullptr;
    QRadioButton* m_forward = nullptr;
    QRadioButton* m_backward = nullptr;
    QPushButton* m_find = nullptr;
    QPushButton* m_findNext = nullptr;
    bool m_searched = false;
};
