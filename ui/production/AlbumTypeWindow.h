// The album type window (TForm24, "选择相册类型"): the frame size from the type's list (its launch size
// selected, "默认" back to 1280 × 720), the album's name, "开始制作" and "取消". The name is checked on
// "开始制作"; a name that cannot name the video is told and the window stays open.
#pragma once

#include "application/ProductionLaunch.h"
#include "ui/kit/FramedWindow.h"

#include <QList>
#include <QSize>
#include <optional>

class QComboBox;
class QLineEdit;

namespace lumiset::ui {

class AlbumTypeWindow : public FramedWindow {
    Q_OBJECT
public:
    explicit AlbumTypeWindow(AlbumType type, QWidget* parent = nullptr);
    // Shows the window modally: the size and name after "开始制作", nothing after a cancel.
    static std::optional<AlbumTypeAnswer> ask(QWidget* parent, AlbumType type);

    int sizeIndex() const;
    QSize size() const;
    QString name() const;
    // Set after "开始制作" closed the window.
    std::optional<AlbumTypeAnswer> answer() const { return answer_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void selectSize(int index);
    void start();
    void cancel();

    AlbumType type_;
    QList<QSize> sizes_;
    QComboBox* sizeList_;
    QLineEdit* sizeText_;
    QLineEdit* typeText_;
    QLineEdit* name_;
    std::optional<AlbumTypeAnswer> answer_;
};

} // namespace lumiset::ui
