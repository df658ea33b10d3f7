/*
 * Gives a label push-button behaviour for the title bar's close picture. handle records whether a
 * left press began on the label and switches the picture between its normal, hovered and pressed
 * looks. It runs the action only when that press is released over the label.
 */
#include "ui/kit/CloseButton.h"

#include "ui/kit/Theme.h"

#include <QLabel>
#include <QMouseEvent>

namespace lumiset::ui {

namespace {

enum class Look { Normal, Hovered, Pressed };

void Show(QLabel* picture, Look look) {
    // Ordered like Look's enumerators, because the look indexes this array.
    const ThemePicture pictures[] = {ThemePicture::TitleRight, ThemePicture::TitleRightHovered,
                                     ThemePicture::TitleRightPressed};
    picture->setPixmap(Theme::picture(pictures[static_cast<int>(look)]));
}

} // namespace

bool CloseButton::handle(QEvent* event, QLabel* button, QLabel* picture,
                         const std::function<void()>& action) {
    const auto show = [picture](Look look) { Show(picture, look); };
    switch (event->type()) {
    case QEvent::Enter:
        // Re-entering while the button is still held shows pressed again, as a push button does.
        show(pressed_ ? Look::Pressed : Look::Hovered);
        return false;
    case QEvent::Leave:
        show(Look::Normal);
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        pressed_ = true;
        show(Look::Pressed);
        return true;
    case QEvent::MouseMove:
        if (pressed_) {
            const bool over = button->rect().contains(static_cast<QMouseEvent*>(event)->position().toPoint());
            show(over ? Look::Pressed : Look::Normal);
        }
        // Moves are claimed only while a press is held.
        return pressed_;
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton || !pressed_)
            return false;
        pressed_ = false;
        // A release away from the label cancels: the picture returns to normal and no action runs.
        const bool over = button->rect().contains(mouse->position().toPoint());
        show(over ? Look::Hovered : Look::Normal);
        if (over && action)
            action();
        return true;
    }
    default:
        return false;
    }
}

} // namespace lumiset::ui
