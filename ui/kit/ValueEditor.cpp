/*
 * Connects a slider's press, value changes and release to three callbacks, with tracking on so
 * values arrive during the drag; valueChanged also fires for keyboard and programmatic changes,
 * without a press.
 */
#include "ui/kit/ValueEditor.h"

#include <QSlider>

namespace lumiset::ui {

void BindSliderDrag(QSlider* slider, std::function<void()> begin, std::function<void(int value)> moved,
                    std::function<void()> end) {
    slider->setTracking(true);
    QObject::connect(slider, &QSlider::sliderPressed, slider, std::move(begin));
    QObject::connect(slider, &QSlider::valueChanged, slider, std::move(moved));
    QObject::connect(slider, &QSlider::sliderReleased, slider, std::move(end));
}

} // namespace lumiset::ui
