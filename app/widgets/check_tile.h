#pragma once

#include <QCheckBox>

// A check box in front of a title and a smaller grey subtitle; the whole tile toggles it. It is
// announced as a check box named by the title and described by the subtitle.
class CheckTile : public QCheckBox
{
    Q_OBJECT

public:
    CheckTile(const QString &title, const QString &subtitle, QWidget *parent = nullptr);

    QString subtitle() const { return m_subtitle; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

protected:
    bool hitButton(const QPoint &pos) const override;
    void paintEvent(QPaintEvent *event) override;

private:
    QFont titleFont() const;
    QFont subtitleFont() const;
    int textLeft() const;
    QRect subtitleRect(int width) const;

    QString m_subtitle;
};
