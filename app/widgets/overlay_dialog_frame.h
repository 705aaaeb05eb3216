#pragma once

#include <QWidget>

// The rounded white box of an OverlayDialog; announced to accessibility tools as a dialog.
class OverlayDialogFrame : public QWidget
{
    Q_OBJECT

public:
    OverlayDialogFrame(int radius, QWidget *parent);

    // `content` is best made with this frame as its parent: moving built widgets to another parent
    // has the style sheet worked out again for every one of them.
    void setContent(QWidget *content);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_radius;
};
