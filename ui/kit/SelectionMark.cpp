#include "ui/kit/SelectionMark.h"

#include <QStyle>
#include <QVariant>
#include <QWidget>

namespace lumiset::ui {

namespace {
const char* const kMarked = "marked";
}

void SetSelectionMark(QWidget* widget, bool marked) {
    if (HasSelectionMark(widget) == marked)
        return;
    widget->setProperty(kMarked, marked);
    // A style sheet reads properties when it polishes a widget: polish it again for the new look.
    widget->style()->unpolish(widget);
    widget->style()->polish(widget);
    widget->update();
}

bool HasSelectionMark(const QWidget* widget) {
    return widget->property(kMarked).toBool();
}

} // namespace lumiset::ui
