#pragma once

#include <QWidget>

#include <functional>

class QComboBox;

// "Par page" and a drop-down of 10, 20 and 50 rows per page.
class PageSizeSelector : public QWidget
{
    Q_OBJECT

public:
    static const QList<int> kChoices;

    PageSizeSelector(int pageSize, std::function<void(int)> onPageSizeChanged, QWidget *parent = nullptr);

    // The size on show: the current one when it is a choice, else 10.
    int shownSize() const;
    QComboBox *comboBox() const { return m_combo; }

private:
    QComboBox *m_combo;
};
