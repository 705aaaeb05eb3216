#pragma once

#include <QWidget>

class IconLabel;
class QLabel;
class QLineEdit;

// A themed text input with an optional icon in front, an optional control at its end (e.g. a
// password visibility button) and a validation message under it. The end control is not a child of
// the input, so it stays usable while the input is disabled. A message also turns the outline red.
class TextField : public QWidget
{
    Q_OBJECT

public:
    explicit TextField(QWidget *parent = nullptr);

    QLineEdit *lineEdit() const { return m_lineEdit; }

    void setLeadingIcon(const QString &name);
    void setTrailingWidget(QWidget *widget);

    // Shows `text` under the input (also as the input's accessible description); empty hides it.
    void setErrorText(const QString &text);
    QString errorText() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeDecorations();
    void updateTextMargins();

    QWidget *m_box;
    QLineEdit *m_lineEdit;
    IconLabel *m_leadingIcon = nullptr;
    QWidget *m_trailing = nullptr;
    QLabel *m_error;
};
