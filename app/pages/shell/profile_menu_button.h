#pragma once

#include "data/selvane_account.h"
#include "widgets/painted_button.h"

class ProfileAvatar;

// The face of the profile menu: the round avatar with the initials and, when not compact, the display
// name over "Partenaire" and a downward chevron. Announced as "Menu du profil".
class ProfileMenuButton : public PaintedButton
{
    Q_OBJECT

public:
    static constexpr int kAvatarRadius = 21;

    ProfileMenuButton(const SelvaneProfile &profile, bool compact, QWidget *parent = nullptr);

    ProfileAvatar *avatar() const { return m_avatar; }
    // The name and role column with the chevron; hidden when compact.
    QWidget *details() const { return m_details; }

    void setCompact(bool compact);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ProfileAvatar *m_avatar;
    QWidget *m_details;
};
