#pragma once

#include <QProxyStyle>

class QStyleOptionComboBox;

// The parts of the look a style sheet cannot express: the tooltip delay, rounded tooltips and menus,
// the check box indicator, the drop-downs and the focus outline. Built on Fusion so every platform
// draws the same.
class AppStyle : public QProxyStyle
{
    Q_OBJECT

public:
    static constexpr int kToolTipDelayMs = 450;

    AppStyle();

    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
                  QStyleHintReturn *returnData = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
                    const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                            const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                         const QWidget *widget = nullptr) const override;
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget = nullptr) const override;
    void polish(QWidget *widget) override;
    using QProxyStyle::polish;

private:
    void drawCheckIndicator(const QStyleOption *option, QPainter *painter) const;
    void drawFocusOutline(const QStyleOption *option, QPainter *painter) const;
    void drawComboBoxFrame(const QStyleOptionComboBox *option, QPainter *painter) const;
};
