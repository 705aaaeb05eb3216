#pragma once

#include <QColor>

// The portal's palette. Pages take their colours from here instead of writing them again.
namespace AppColors {

inline const QColor kNavy = QColor::fromRgba(0xFF082F63);
inline const QColor kOrange = QColor::fromRgba(0xFFF46A0A);
inline const QColor kInk = QColor::fromRgba(0xFF0A1D3D);
inline const QColor kGrey = QColor::fromRgba(0xFF5E6D84);
inline const QColor kBorder = QColor::fromRgba(0xFFDCE5F0);
inline const QColor kPageBackground = QColor::fromRgba(0xFFF4F7FB);
inline const QColor kRed = QColor::fromRgba(0xFFC53B32);
inline const QColor kGreen = QColor::fromRgba(0xFF17734B);
inline const QColor kWhite = QColor::fromRgba(0xFFFFFFFF);

// Quiet surfaces (field fill, table headers) and the tints that carry a meaning.
inline const QColor kQuietSurface = QColor::fromRgba(0xFFF8FAFD);
inline const QColor kOrangeTint = QColor::fromRgba(0xFFFFF2E8); // needs attention
inline const QColor kNavyTint = QColor::fromRgba(0xFFEAF3FF);   // active item
inline const QColor kGreenTint = QColor::fromRgba(0xFFEAF8F1);  // success
inline const QColor kRedTint = QColor::fromRgba(0xFFFFEEEC);    // failure
inline const QColor kLightBlue = QColor::fromRgba(0xFFD7E7FB);  // text on navy

inline const QColor kTooltip = QColor::fromRgba(0xFF061A3A);
inline const QColor kFocusHighlight = QColor::fromRgba(0x2EF46A0A); // orange at 18 %
inline const QColor kHoverHighlight = QColor::fromRgba(0x0F082F63); // navy at 6 %
inline const QColor kPanelShadow = QColor::fromRgba(0x0A082F63);
inline const QColor kDialogBarrier = QColor::fromRgba(0x8A051633);

// `color` with its alpha replaced by `alpha` (0 to 255).
inline QColor withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

} // namespace AppColors
