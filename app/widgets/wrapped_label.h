#pragma once

#include <QHash>
#include <QLabel>

struct TextStyle;

// A word-wrapped label that remembers its height at the widths it has been asked about. One layout pass
// asks a label its height for the same width many times over, and QLabel lays its whole text out again
// for every answer (a dialog of a few such labels spent milliseconds on it). The answers are forgotten
// when the text, font, style or margins change; set alignment, indent and format before it is measured.
class WrappedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit WrappedLabel(QWidget *parent = nullptr);
    explicit WrappedLabel(const QString &text, QWidget *parent = nullptr);

    // `text` as plain text (outside text is never read as markup), in `style`.
    static WrappedLabel *plain(const QString &text, const TextStyle &style, QWidget *parent);

    int heightForWidth(int width) const override;

protected:
    void changeEvent(QEvent *event) override;

private:
    mutable QString m_measuredText;
    mutable QHash<int, int> m_heightAtWidth;
};
