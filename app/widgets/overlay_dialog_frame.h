#pragma once

#include <QWidget>

// The rounded white box of an OverlayDialog; announced to accessibility tools as a dialog.
class OverlayDialogFrame : public QWidget
{
    Q_OBJECT

public:
    OverlayDialogFrame(QWidget *content, int radius, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_radius;
};
