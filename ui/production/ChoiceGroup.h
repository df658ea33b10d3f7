// A group of radio buttons for one list of production choices (media/ProductionOptions.h): each button
// shows its choice's caption and carries its control name, so the windows of the output settings are
// written once from the table and tests find every button by that name.
#pragma once

#include "media/ProductionOptions.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>
#include <functional>

namespace lumiset::ui {

template <typename Value> class ChoiceGroup {
public:
    // A group box titled `title` in `parent`, calling `chosen` with the value of each button clicked.
    ChoiceGroup(const QString& title, const QList<OptionChoice<Value>>& choices, QWidget* parent,
                std::function<void(Value)> chosen, Qt::Orientation orientation = Qt::Vertical)
        : box_(new QGroupBox(title, parent)) {
        QBoxLayout* layout = orientation == Qt::Vertical ? static_cast<QBoxLayout*>(new QVBoxLayout(box_))
                                                         : static_cast<QBoxLayout*>(new QHBoxLayout(box_));
        auto* exclusive = new QButtonGroup(box_);
        for (const OptionChoice<Value>& choice : choices) {
            auto* button = new QRadioButton(choice.caption, box_);
            button->setObjectName(choice.control);
            exclusive->addButton(button);
            layout->addWidget(button);
            buttons_.append({choice.value, button});
            QObject::connect(button, &QRadioButton::clicked, box_,
                             [chosen, value = choice.value] { chosen(value); });
        }
        layout->addStretch();
    }

    QGroupBox* box() const { return box_; }
    // Checks the button of `value`.
    void show(Value value) {
        for (const auto& [buttonValue, button] : buttons_)
            button->setChecked(buttonValue == value);
    }

private:
    QGroupBox* box_;
    QList<std::pair<Value, QRadioButton*>> buttons_;
};

} // namespace lumiset::ui
