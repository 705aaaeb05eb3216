#pragma once

#include <QLayout>
#include <QList>

// The two finance lists: side by side with their tops aligned from `sideBySideFrom` wide, the first
// taking 3 parts of the width and the second 2, `gap` apart; below that width, the first above the
// second.
class FinanceListsLayout : public QLayout
{
public:
    FinanceListsLayout(QWidget *first, QWidget *second, int sideBySideFrom, int gap,
                       QWidget *parent = nullptr);
    ~FinanceListsLayout() override;

    bool isSideBySide(int width) const { return width >= m_sideBySideFrom; }

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items; // first, second
    int m_sideBySideFrom;
    int m_gap;
};
