#pragma once

#include <QLabel>

#include "theme/text_style.h"

// A one-line label that cuts its text with an ellipsis instead of growing; its accessible name keeps
// the whole text.
class ElidedLabel : public QLabel
{
    Q_OBJECT

public:
    ElidedLabel(const QString &text, const TextStyle &style, QWidget *parent = nullptr);

    const QString &fullText() const { return m_fullText; }
    void setFullText(const QString &text);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void elide();

    QString m_fullText;
};
