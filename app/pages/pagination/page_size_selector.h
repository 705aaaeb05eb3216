#pragma once

#include <QWidget>

class QComboBox;

// "Par page" and a drop-down of 10, 20 and 50 rows per page.
class PageSizeSelector : public QWidget
{
    Q_OBJECT

public:
    static const QList<int> kChoices;

    explicit PageSizeSelector(int pageSize, QWidget *parent = nullptr);

    // The size on show: the current one when it is a choice, else 10.
    int shownSize() const;
    QComboBox *comboBox() const { return m_combo; }

Q_SIGNALS:
    // A size was chosen, the one on show included.
    void pageSizeChanged(int pageSize);

private:
    QComboBox *m_combo;
};
