/*
 * Edits the TV system and the picture quality in a modal dialog. Each radio click copies values_,
 * changes one field and passes the copy to setValues, which re-checks both groups. Only
 * keepAndClose, reached by "确定" or the frame's close button, writes values_ into the shared
 * ProductionChoices.
 */
#include "ui/production/QualityWindow.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiset::ui {

QualityWindow::QualityWindow(ProductionChoices& choices, QWidget* parent)
    : FramedWindow(parent), choices_(choices) {
    setObjectName(QStringLiteral("TForm6"));
    setWindowTitle(QStringLiteral("画面质量"));
    resize(420, heightForBody(232));

    tv_ = std::make_unique<ChoiceGroup<TvSystem>>(QStringLiteral("制式"), TvSystemChoices(), body(),
                                                  [this](TvSystem tv) {
                                                      // Copying values_ keeps the other group's choice
                                                      // while this one changes.
                                                      QualityValues next = values_;
                                                      next.tv = tv;
                                                      setValues(next);
                                                  });
    quality_ = std::make_unique<ChoiceGroup<PictureQuality>>(QStringLiteral("画质"), PictureQualityChoices(),
                                                             body(), [this](PictureQuality quality) {
                                                                 QualityValues next = values_;
                                                                 next.quality = quality;
                                                                 setValues(next);
                                                             });
    auto* close = new QPushButton(QStringLiteral("确  定"), body());
    close->setObjectName(QStringLiteral("Button1"));
    close->setDefault(true);

    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(22, 14, 22, 14);
    auto* groups = new QHBoxLayout;
    groups->addWidget(tv_->box());
    groups->addWidget(quality_->box(), 1);
    layout->addLayout(groups, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    layout->addLayout(buttons);

    connect(close, &QPushButton::clicked, this, &QualityWindow::keepAndClose);
    setCloseAction([this] { keepAndClose(); });
    // This is called last, after both groups exist, so setValues can check their buttons; it
    // starts from the run's current choices.
    setValues({choices.tv, choices.quality});
}

void QualityWindow::setValues(const QualityValues& values) {
    values_ = values;
    tv_->show(values.tv);
    quality_->show(values.quality);
}

void QualityWindow::keepAndClose() {
    // The shared choices change only here, so later productions use what the window showed when it
    // closed.
    choices_.tv = values_.tv;
    choices_.quality = values_.quality;
    accept();
}

void QualityWindow::open(QWidget* parent, ProductionChoices& choices) {
    QualityWindow window(choices, parent);
    // The choices are held by reference, so the caller sees them updated after exec() returns.
    window.exec();
}

} // namespace lumiset::ui
