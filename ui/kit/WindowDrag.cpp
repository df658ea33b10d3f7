/*
 * Moves a window by its drag area. A left press first asks the window system to move it; if that
 * is refused, the press point and the window's position are recorded, and each later move shifts
 * the window by the mouse's travel until the left button is released.
 */
#include "ui/kit/WindowDrag.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace lumiset::ui {

bool WindowDrag::handle(QWidget* window, QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        if (QWindow* handle = window->windowHandle(); handle && handle->startSystemMove())
            return true;
        dragging_ = true;
        startMouse_ = mouse->globalPosition().toPoint();
        startWindow_ = window->pos();
        return true;
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!dragging_ || !(mouse->buttons() & Qt::LeftButton))
            return false;
        // For example, a press at (500,300) with the window at (100,50), followed by the mouse at
        // (520,310), puts the window at (120,60).
        window->move(startWindow_ + mouse->globalPosition().toPoint() - startMouse_);
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!dragging_ || static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false;
        dragging_ = false;
        return true;
    default:
        return false;
    }
}

} // namespace lumiset::ui
