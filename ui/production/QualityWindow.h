// The picture quality window (TForm6, "画面质量"): the TV system ("制式": PAL, NTSC) and the picture
// quality ("画质": 标清, 高清, 超清). It edits the run's production choices, not the album: clicks change
// the window, and closing it ("确定" or the frame's close button) keeps them for the next productions.
#pragma once

#include "application/ProductionLaunch.h"
#include "ui/kit/FramedWindow.h"
#include "ui/production/ChoiceGroup.h"

#include <memory>

namespace lumiset::ui {

struct QualityValues {
    TvSystem tv = DefaultChoice(TvSystemChoices());
    PictureQuality quality = DefaultChoice(PictureQualityChoices());
    bool operator==(const QualityValues&) const = default;
};

class QualityWindow : public FramedWindow {
    Q_OBJECT
public:
    explicit QualityWindow(ProductionChoices& choices, QWidget* parent = nullptr);
    // Shows the window modally; the choices hold what it showed when it closed.
    static void open(QWidget* parent, ProductionChoices& choices);

    QualityValues values() const { return values_; }
    void setValues(const QualityValues& values);

private:
    void keepAndClose();

    ProductionChoices& choices_;
    QualityValues values_;
    std::unique_ptr<ChoiceGroup<TvSystem>> tv_;
    std::unique_ptr<ChoiceGroup<PictureQuality>> quality_;
};

} // namespace lumiset::ui
