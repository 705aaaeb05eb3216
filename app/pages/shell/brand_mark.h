#pragma once

#include <QWidget>

class QLabel;

// The brand at the top of the sidebar: the logo (48 × 48, rounded), and when expanded the name
// "Selvane" over "QUENORDIS". Announced as "Selvane par Quenordis".
class BrandMark : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kLogoSize = 48;
    static constexpr int kLogoRadius = 15;

    explicit BrandMark(bool expanded, QWidget *parent = nullptr);

    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded);

private:
    bool m_expanded;
    QWidget *m_logo;
    QWidget *m_names;
};
