#pragma once

#include "widgets/item_list_layout.h"

#include <functional>

// A main block and a side block: side by side with their tops aligned from `sideBySideFrom` wide (`gap`
// apart, the side block as wide as `sideWidth` says for the width the two share), stacked at full width
// below it (`gap` apart).
class SideColumnLayout : public ItemListLayout
{
public:
    using SideWidth = std::function<int(int sharedWidth)>;

    SideColumnLayout(QWidget *main, QWidget *side, int sideBySideFrom, SideWidth sideWidth, int gap,
                     QWidget *parent = nullptr);

    bool isSideBySide(int width) const { return width >= m_sideBySideFrom; }

    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    int arrange(const QRect &rect, bool apply) const;

    int m_sideBySideFrom;
    SideWidth m_sideWidth;
    int m_gap;
};
