#pragma once

#include <QPixmap>
#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;
class QVariantAnimation;

// The area below the top bar that holds the current page. A new page either replaces the old one at
// once (a reload of the same page) or fades in over it while the old one fades out (another page).
// The outgoing page is taken out at once and fades as a picture of itself, so nothing of it can react
// any more; it is deleted later, since the change may come from a click inside it.
class PageCrossfade : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kFadeMs = 180;

    explicit PageCrossfade(QWidget *parent = nullptr);

    QWidget *page() const { return m_page; }
    bool isFading() const;

    // Takes ownership of `page`.
    void setPage(QWidget *page, bool fade);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void setProgress(qreal progress);
    void finishFade();

    QPointer<QWidget> m_page;
    QPixmap m_outgoing;
    qreal m_progress = 1;
    QPointer<QGraphicsOpacityEffect> m_incomingOpacity;
    QVariantAnimation *m_fade;
};
