#pragma once

#include <QLineEdit>
#include <QString>
#include <QWidget>

// Finding controls the way a user does: by the text they show or the name they are announced with.

// The visible widget of type `Widget` under `root` that shows `text`, or null.
template <typename Widget> Widget *findByText(const QWidget *root, const QString &text)
{
    for (Widget *widget : root->findChildren<Widget *>()) {
        if (widget->text() == text && widget->isVisible())
            return widget;
    }
    return nullptr;
}

// The text field under `root` announced as `name`, or null.
inline QLineEdit *fieldNamed(const QWidget *root, const QString &name)
{
    for (QLineEdit *field : root->findChildren<QLineEdit *>()) {
        if (field->accessibleName() == name)
            return field;
    }
    return nullptr;
}
