#pragma once

#include "widgets/panel.h"

class IconBadge;
class QLabel;
class QVBoxLayout;
class Spinner;
class ToggleSwitch;

// A setting of the profile page as one card row: an icon tile (green while the setting is on), the title
// and a description, a status line in bold that assistive technologies announce at each change, and the
// switch, or a spinner in its place while the setting is busy. What the setting means is the subclass's.
class SwitchSettingCard : public Panel
{
    Q_OBJECT

public:
    QLabel *statusLabel() const { return m_status; }
    ToggleSwitch *toggle() const { return m_switch; }
    Spinner *spinner() const { return m_spinner; }

Q_SIGNALS:
    // The status line changed; sent with an accessibility alert so screen readers say it.
    void statusAnnounced(const QString &text);
    // The merchant flipped the switch; it shows `checked` until showControl() says otherwise.
    void flipped(bool checked);

protected:
    SwitchSettingCard(const QString &icon, const QString &title, const QString &description,
                      QWidget *parent = nullptr);

    // The spinner while `busy`, otherwise the switch showing `on`, active when `active`.
    void showControl(bool busy, bool on, bool active);
    void showStatus(const QString &text, const QColor &color);
    // Puts `detail` under the status line (a choice that goes with the switch).
    void addDetail(QWidget *detail);

private:
    const QString m_icon;
    QWidget *m_tileHolder;
    IconBadge *m_tile = nullptr;
    QLabel *m_status;
    QVBoxLayout *m_texts;
    ToggleSwitch *m_switch;
    Spinner *m_spinner;
};
