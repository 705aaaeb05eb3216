#pragma once

#include <QPointer>
#include <QWidget>

class ShadowUnderlay;

// The white card that frames almost every block of content: `child` inside `spacing` on the four
// sides, a 1-pixel border, corners of radius 20 and one soft shadow below (painted outside the card,
// so it needs no margin in the layout).
class Panel : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kRadius = 20;
    static constexpr int kDefaultSpacing = 22;

    explicit Panel(QWidget *child, int spacing = kDefaultSpacing, QWidget *parent = nullptr);
    ~Panel() override;

    QWidget *child() const { return m_child; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_child;
    QPointer<ShadowUnderlay> m_shadow;
};
