/*
 * Builds and runs the modal album-type dialog. The type's size list fills the combo box, and each
 * index change, plus one forced call at the end of construction, copies the chosen size's text
 * into the read-only size field. "开始制作" (the button, or Enter in the name field) checks the name;
 * only when it passes does it store the size and name in answer_ and accept. "取消" and the frame's
 * close button clear answer_ and reject. ask() wraps construction, exec() and reading answer_, so
 * callers get a filled optional only after a successful start.
 */
#include "ui/production/AlbumTypeWindow.h"

#include "ui/dialogs/MessageBox.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumiset::ui {

namespace {

// "默认" selects this entry for every type.
constexpr int kDefaultSizeIndex = 4;

// These fields are display-only: read-only and unfocusable, so Tab moves only between the combo
// box, the name and the buttons.
QLineEdit* ReadOnlyEdit(const char* name, QWidget* parent) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QLatin1String(name));
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

} // namespace

AlbumTypeWindow::AlbumTypeWindow(AlbumType type, QWidget* parent)
    : FramedWindow(parent), type_(type), sizes_(OutputSizes(type)) {
    setObjectName(QStringLiteral("TForm24"));
    setWindowTitle(QStringLiteral("选择相册类型"));
    resize(430, heightForBody(250));

    sizeList_ = new QComboBox(body());
    sizeList_->setObjectName(QStringLiteral("ComboBox_xuanze_shuchu_chicun"));
    for (const QSize size : sizes_)
        sizeList_->addItem(SizeText(size));
    sizeText_ = ReadOnlyEdit("Edit_shuchu_chicun", body());
    typeText_ = ReadOnlyEdit("Edit_shuchu_leixing", body());
    name_ = new QLineEdit(body());
    name_->setObjectName(QStringLiteral("Edit_xiangce_mingcheng"));

    auto* defaults = new QPushButton(QStringLiteral("默认"), body());
    defaults->setObjectName(QStringLiteral("Button5"));
    defaults->setAutoDefault(false);
    auto* startButton = new QPushButton(QStringLiteral("开始制作"), body());
    startButton->setObjectName(QStringLiteral("Button2"));
    startButton->setDefault(true);
    auto* cancelButton = new QPushButton(QStringLiteral("取消"), body());
    cancelButton->setObjectName(QStringLiteral("Button4"));
    cancelButton->setAutoDefault(false);

    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(22, 14, 22, 14);
    auto* form = new QFormLayout;
    form->setVerticalSpacing(10);
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(sizeList_, 1);
    sizeRow->addWidget(defaults);
    form->addRow(QStringLiteral("选择相册输出尺寸"), sizeRow);
    form->addRow(QStringLiteral("当前输出相册尺寸"), sizeText_);
    form->addRow(QStringLiteral("输出电子相册类型"), typeText_);
    form->addRow(QStringLiteral("输入相册名称"), name_);
    layout->addLayout(form);
    layout->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(startButton);
    buttons->addWidget(cancelButton);
    layout->addLayout(buttons);

    connect(sizeList_, &QComboBox::currentIndexChanged, this, &AlbumTypeWindow::selectSize);
    // Setting a different index emits currentIndexChanged, so selectSize refreshes the size field
    // without a direct call.
    connect(defaults, &QPushButton::clicked, this, [this] { sizeList_->setCurrentIndex(kDefaultSizeIndex); });
    connect(startButton, &QPushButton::clicked, this, &AlbumTypeWindow::start);
    connect(cancelButton, &QPushButton::clicked, this, &AlbumTypeWindow::cancel);
    connect(name_, &QLineEdit::returnPressed, this, &AlbumTypeWindow::start);
    setCloseAction([this] { cancel(); });

    typeText_->setText(AlbumTypeWord(type));
    sizeList_->setCurrentIndex(LaunchSizeIndex(type));
    // The first addItem already made index 0 current, so when the launch index is also 0,
    // setCurrentIndex emits nothing; this call fills the fields in every case.
    selectSize(sizeList_->currentIndex());
}

int AlbumTypeWindow::sizeIndex() const {
    return sizeList_->currentIndex();
}

QSize AlbumTypeWindow::size() const {
    // QList::value gives an empty QSize instead of reading out of range when the index is -1, as
    // with an empty size list.
    return sizes_.value(sizeIndex());
}

QString AlbumTypeWindow::name() const {
    return name_->text();
}

void AlbumTypeWindow::showEvent(QShowEvent* event) {
    FramedWindow::showEvent(event);
    // Focus is set after the base show so that typing goes into the name field as soon as the
    // window appears.
    name_->setFocus();
}

void AlbumTypeWindow::selectSize(int index) {
    sizeText_->setText(sizeList_->itemText(index));
    typeText_->setText(AlbumTypeWord(type_));
}

void AlbumTypeWindow::start() {
    // An invalid name shows its message and returns with the window still open and answer_
    // untouched.
    if (const auto problem = AlbumNameProblem(name())) {
        ShowMessage(this, *problem);
        name_->setFocus();
        return;
    }
    // answer_ must be set before accept(), because ask() reads it only after exec() returns.
    answer_ = AlbumTypeAnswer{size(), name()};
    accept();
}

void AlbumTypeWindow::cancel() {
    answer_.reset();
    reject();
}

std::optional<AlbumTypeAnswer> AlbumTypeWindow::ask(QWidget* parent, AlbumType type) {
    AlbumTypeWindow window(type, parent);
    window.exec();
    return window.answer();
}

} // namespace lumiset::ui
