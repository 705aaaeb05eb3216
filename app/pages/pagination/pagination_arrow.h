#pragma once

#include "pages/pagination/pagination_button.h"

// A pager arrow: an icon button leading to the previous or next page (its pager disables it where there is
// none). The tooltip text is also its accessible name. Shared with the finance lists' small pager.
class PaginationArrow : public PaginationButton
{
    Q_OBJECT

public:
    PaginationArrow(const QString &tooltip, const QString &icon, QWidget *parent = nullptr);

    QString iconName() const { return m_icon; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_icon;
};
