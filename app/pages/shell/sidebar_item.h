#pragma once

#include "pages/shell/nav_item.h"
#include "widgets/painted_button.h"

#include <QColor>

class QPainter;
class QVariantAnimation;

// One navigation entry of the sidebar: a band 52 high with rounded corners, navy when selected.
// Expanded it shows the icon and the label; compact, the icon alone with the label as tooltip. A count
// badge and the item's shortcut (in its tooltip) may be added.
// Clicking it always reports a tap, also on the entry already selected; the selection itself is set
// by the shell. Announced as a button named by the label, with its selected state.
class SidebarItem : public PaintedButton
{
    Q_OBJECT
    // Read by assistive technologies, which tell the entry as selectable and selected.
    Q_PROPERTY(bool selected READ isSelected)

public:
    static constexpr int kHeight = 52;
    static constexpr int kRadius = 14;
    static constexpr int kSelectionFadeMs = 200;

    SidebarItem(const NavItem &item, bool expanded, bool selected, QWidget *parent = nullptr);

    const NavItem &item() const { return m_item; }
    bool isExpanded() const { return m_expanded; }
    bool isSelected() const { return m_selected; }

    void setExpanded(bool expanded);
    void setSelected(bool selected);

    // A number in an orange badge (orders waiting for validation); 0 shows none. Told to assistive tools
    // as the item's description.
    int badgeCount() const { return m_badgeCount; }
    void setBadgeCount(int count, const QString &description = {});
    // The key sequence that selects the item, added to its tooltip.
    void setShortcutText(const QString &shortcut);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor targetBackground() const;
    void updateToolTip();
    // Gives the badge's width.
    qreal paintBadge(QPainter &painter, const QRectF &iconRect, qreal labelRight);

    NavItem m_item;
    bool m_expanded;
    bool m_selected;
    int m_badgeCount = 0;
    QString m_shortcut;
    QColor m_background;
    QVariantAnimation *m_backgroundFade;
};
