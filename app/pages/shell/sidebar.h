#pragma once

#include "pages/shell/nav_item.h"

#include <QList>
#include <QWidget>

class BrandMark;
class QVBoxLayout;
class QVariantAnimation;
class SidebarItem;

// The white navigation column at the left edge: the brand mark, then one item per entry. Expanded it is
// 250 wide with labels; compact, 84 wide with icons only. A change of width animates. It keeps no
// state of its own: the shell sets the mode and the selection, and hears of taps through `pageSelected`.
class Sidebar : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kExpandedWidth = 250;
    static constexpr int kCompactWidth = 84;
    static constexpr int kResizeMs = 180;

    Sidebar(bool expanded, const QList<NavItem> &items, int selectedIndex, QWidget *parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    // The width the column is heading to (its current width may still be animating).
    int targetWidth() const { return m_expanded ? kExpandedWidth : kCompactWidth; }
    void setExpanded(bool expanded);

    int selectedIndex() const { return m_selectedIndex; }
    // An index that matches no entry (the profile page) highlights none.
    void setSelectedIndex(int index);

    const QList<SidebarItem *> &items() const { return m_items; }

Q_SIGNALS:
    // The entry `index` was tapped.
    void pageSelected(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void applyMargins();

    bool m_expanded;
    int m_selectedIndex;
    QVBoxLayout *m_column;
    BrandMark *m_brand;
    QList<SidebarItem *> m_items;
    QVariantAnimation *m_resize;
};
