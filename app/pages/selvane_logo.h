#pragma once

#include <QPixmap>
#include <QWidget>

// The product's logo block: the Quenordis tile (54 × 54, rounded) and beside it "Selvane" over
// "QUENORDIS". `onDark` picks the tile and text colours for a navy background. Announced to
// accessibility tools as one element, "Selvane par Quenordis".
class SelvaneLogo : public QWidget
{
    Q_OBJECT

public:
    explicit SelvaneLogo(bool onDark, QWidget *parent = nullptr);

    bool isOnDark() const { return m_onDark; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont nameFont() const;
    QFont brandFont() const;

    bool m_onDark;
    QPixmap m_tile;
};
