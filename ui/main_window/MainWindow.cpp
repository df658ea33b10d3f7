// Construction, layout in the three window modes and the window's own title bar.
#include "ui/main_window/MainWindow.h"

#include "application/AppServices.h"
#include "core/AlbumTableModel.h"
#include "ui/kit/PictureRenderer.h"
#include "ui/kit/Theme.h"
#include "ui/photos/PhotoTileList.h"

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace lumiset::ui {

namespace {

// kDefaultSize is the whole window in default mode; kViewSize is the main view, the size the idle
// picture is drawn at and the width the lyric labels span.
constexpr QSize kDefaultSize(1189, 695);
constexpr QSize kViewSize(800, 450);
// Cell k sits at x = kCellsLeft + k*kCellStep, so the ninth cell starts at 14 + 8*128 = 1038 and
// ends at 1165, inside the 1189-wide default window.
constexpr int kCellCount = 9;
constexpr QSize kCellSize(127, 106);
constexpr QRect kCellPicture(5, 5, 118, 80);
constexpr int kCellStep = 128;
constexpr int kCellsLeft = 14;
constexpr int kCellsTop = 560;
constexpr int kPlayRowTop = 522;
constexpr int kContentTop = 58;
constexpr int kSideLeft = 8;
constexpr int kSideWidth = 168;
constexpr QSize kFunctionButton(86, 28);
// Two buttons plus a 6-pixel gap gives 2*86 + 6 = 178 pixels for the function column.
constexpr int kFunctionColumnWidth = 2 * kFunctionButton.width() + 6;

// These names are stored in the session's view settings; isLargeMode treats any stored name other
// than kModeDefault as a large mode.
const QString kModeDefault = QStringLiteral("moren_chuangkou");
const QString kModeEnlarged = QStringLiteral("fangda_chuangkou");
const QString kModeFullScreen = QStringLiteral("quanping_chuangkou");

// Scaled contents let each chrome picture stretch to whatever geometry layOut gives it.
QLabel* chromePicture(QWidget* parent, const char* name, ThemePicture picture) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setPixmap(Theme::picture(picture));
    label->setScaledContents(true);
    return label;
}

QLabel* titleBarText(QWidget* parent, const char* name, const QString& text, int pixelSize, bool bold) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    QFont font = label->font();
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colours::kTitleText);
    label->setPalette(palette);
    return label;
}

// The program's mark: a rose disc with a white note-and-frame sign, painted at the screen's pixel ratio.
QPixmap ProgramIcon(int size, qreal ratio) {
    // The pixmap holds size*ratio device pixels but paints in logical units from 0 to size; at
    // size 26 and ratio 2 it is 52 pixels wide.
    QPixmap icon(QSize(size, size) * ratio);
    icon.setDevicePixelRatio(ratio);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colours::kRose);
    painter.drawEllipse(QRectF(1, 1, size - 2, size - 2));
    // The stroke scales with the icon: 26/12, about 2.2 logical pixels, for the title-bar icon.
    painter.setPen(QPen(Qt::white, size / 12.0));
    painter.setBrush(Qt::NoBrush);
    const qreal s = size;
    painter.drawRoundedRect(QRectF(s * 0.24, s * 0.3, s * 0.52, s * 0.4), s * 0.05, s * 0.05);
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(s * 0.42, s * 0.56), s * 0.06, s * 0.05);
    painter.drawLine(QPointF(s * 0.47, s * 0.56), QPointF(s * 0.47, s * 0.38));
    painter.drawLine(QPointF(s * 0.47, s * 0.38), QPointF(s * 0.6, s * 0.43));
    return icon;
}

// What the main view shows while no photo is selected and nothing plays: the program's start picture.
QPixmap IdlePicture(QSize size, qreal ratio) {
    QPixmap picture(size * ratio);
    picture.setDevicePixelRatio(ratio);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, size.width(), size.height());
    sky.setColorAt(0, colours::kNavyDark);
    sky.setColorAt(0.6, colours::kNavy);
    sky.setColorAt(1, colours::kRoseDark);
    painter.fillRect(QRect(QPoint(0, 0), size), sky);
    // A loose row of photo frames, as on a table.
    painter.setPen(QPen(QColor(255, 255, 255, 70), 2));
    // Five frames from x = 150 to 650, every second one 18 pixels lower, tilted -8, -4, 0, 4 and 8
    // degrees, with alpha rising from 18 to 42.
    for (int i = 0; i < 5; ++i) {
        // save and restore undo each frame's translate and rotate, so the next frame starts from
        // the unrotated origin.
        painter.save();
        painter.translate(150 + i * 125, 300 + (i % 2) * 18);
        painter.rotate(-8 + i * 4);
        painter.setBrush(QColor(255, 255, 255, 18 + i * 6));
        painter.drawRoundedRect(QRectF(-48, -36, 96, 72), 4, 4);
        painter.restore();
    }
    QFont name = painter.font();
    name.setPixelSize(64);
    name.setBold(true);
    painter.setFont(name);
    painter.setPen(colours::kTitleText);
    painter.drawText(QRect(0, 90, size.width(), 90), Qt::AlignCenter, QStringLiteral("Lumiset"));
    QFont line = painter.font();
    line.setPixelSize(20);
    line.setBold(false);
    painter.setFont(line);
    painter.setPen(colours::kRosePale);
    painter.drawText(QRect(0, 180, size.width(), 40), Qt::AlignCenter,
                     QStringLiteral("添加照片，配上音乐与歌词，做成您的音乐相册"));
    return picture;
}

} // namespace

// Two renderers share the thumbnail service but report separately: one fills the cells by cell
// index, the other fills the main view.
MainWindow::MainWindow(AppServices& workspace, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), workspace_(workspace),
      cellRenderer_(new PictureRenderer(workspace.thumbnails, this)),
      viewRenderer_(new PictureRenderer(workspace.thumbnails, this)) {
    // The style sheet's #TForm2 selector matches this object name, so renaming the window drops
    // the narrow-button style; the > combinator limits it to direct child buttons.
    setObjectName(QStringLiteral("TForm2"));
    // With delete-on-close turned off, a close does not destroy the window or its children.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // The window's own buttons have fixed places, some of them narrow; dialogs over it keep the theme's.
    setStyleSheet(QStringLiteral("QWidget#TForm2 > QPushButton { min-width: 0px; padding: 2px 4px; }"
                                 "QWidget#TForm2 > QPushButton:pressed { padding: 3px 4px 1px 4px; }"));
    // buildButtons dereferences the action that command() returns for every id, so the commands
    // must exist before it runs; buildCells must also run before layOut touches photoList_.
    buildChrome();
    buildMainView();
    buildCells();
    buildSideLists();
    buildCommands();
    buildButtons();

    connect(cellRenderer_, &PictureRenderer::rendered, this,
            [this](int cell, const QImage& picture, const QString&) { cellRendered(cell, picture); });
    // Re-enables the action held in drawingCommand_ once the cell batch ends, then forgets it, so
    // a repeated batchFinished does nothing.
    connect(cellRenderer_, &PictureRenderer::batchFinished, this, [this] {
        if (drawingCommand_)
            drawingCommand_->setEnabled(true);
        drawingCommand_ = nullptr;
    });
    connect(viewRenderer_, &PictureRenderer::rendered, this,
            [this](int, const QImage& picture, const QString&) { viewPictureRendered(picture); });

    AlbumDocument& document = workspace_.document;
    connect(&document, &AlbumDocument::tablesChanged, this, &MainWindow::albumTablesChanged);
    connect(&document, &AlbumDocument::modifiedChanged, this, &MainWindow::updateTitle);
    connect(&document, &AlbumDocument::filePathChanged, this, &MainWindow::updateTitle);
    connect(&workspace_.session, &Session::selectionChanged, this, [this] {
        markSelectedCell();
        resetDisplaySize();
        showSelectedPhoto();
    });

    // Sets the start state: the title and total time come from the document, the view shows the
    // idle picture, and applyWindowMode sets the geometry and runs layOut; cells are drawn only if
    // the album already has photos.
    updateTitle();
    updateTotalClock();
    showIdlePicture();
    applyWindowMode(kModeDefault);
    if (photoCount() > 0)
        drawPage();
}

MainWindow::~MainWindow() = default;

void MainWindow::buildChrome() {
    // Of the title pieces, only titleLeft_, titleMiddle_ and icon_ are filtered into titleBarEvent
    // for dragging and double-clicks; titleRight_ lies under close_.
    titleLeft_ = chromePicture(this, "Image_zuo1", ThemePicture::TitleLeft);
    titleMiddle_ = chromePicture(this, "Image_zhong1", ThemePicture::TitleMiddle);
    titleRight_ = chromePicture(this, "Image_you1", ThemePicture::TitleRight);
    bottomEdge_ = chromePicture(this, "Image_xia", ThemePicture::BottomEdge);
    titleLeft_->installEventFilter(this);
    titleMiddle_->installEventFilter(this);

    icon_ = new QLabel(this);
    icon_->setObjectName(QStringLiteral("Image_ico"));
    // 26 logical pixels, matching the 26-pixel box that layOut gives the icon.
    icon_->setPixmap(ProgramIcon(26, devicePixelRatioF()));
    icon_->installEventFilter(this);

    title_ = titleBarText(this, "Label_biaoti", {}, Theme::kMessagePixelSize, true);
    // Transparent to the mouse, so presses on the title text fall through to the title pictures
    // beneath and drag the window.
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
    version_ = titleBarText(this, "Label_banben",
                            QStringLiteral("Lumiset %1").arg(QStringLiteral(LUMISET_VERSION)), 12, false);
    version_->setAttribute(Qt::WA_TransparentForMouseEvents);

    windowMenuLabel_ = titleBarText(this, "Label_chuangkou_suofang", QStringLiteral("窗口 ▾"), 13, false);
    windowMenuLabel_->setToolTip(QStringLiteral("窗口缩放"));
    functionMenuLabel_ = titleBarText(this, "Label_gongneng_caidan", QStringLiteral("功能 ▾"), 13, false);
    functionMenuLabel_->setToolTip(QStringLiteral("功能菜单"));
    // These labels act as buttons: on a left press, eventFilter pops the matching menu up under
    // them.
    for (QLabel* label : {windowMenuLabel_, functionMenuLabel_}) {
        label->setAlignment(Qt::AlignCenter);
        label->setCursor(Qt::PointingHandCursor);
        label->installEventFilter(this);
    }

    // layOut gives close_ the same geometry as titleRight_ and raises it; its events go to
    // closeButton_ together with titleRight_, and the callback calls requestQuit.
    close_ = new QLabel(this);
    close_->setObjectName(QStringLiteral("Label_guanbi"));
    close_->setToolTip(QStringLiteral("关闭软件"));
    close_->installEventFilter(this);
}

void MainWindow::buildMainView() {
    view_ = new QWidget(this);
    view_->setObjectName(QStringLiteral("ScrollBox_zhujiemian"));
    view_->setAutoFillBackground(true);
    QPalette palette = view_->palette();
    palette.setColor(QPalette::Window, Qt::black);
    view_->setPalette(palette);
    view_->resize(kViewSize);

    viewPicture_ = new QLabel(view_);
    viewPicture_->setObjectName(QStringLiteral("Image_zhujiemian"));
    viewPicture_->installEventFilter(this);
    // Drawn once at the view's size and pixel ratio, then kept for showing the idle picture.
    idlePicture_ = IdlePicture(kViewSize, devicePixelRatioF());

    auto makeLyric = [this](const char* name, int top) {
        auto* label = new QLabel(view_);
        label->setObjectName(QLatin1String(name));
        label->setAlignment(Qt::AlignCenter);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont font = label->font();
        font.setPixelSize(20);
        font.setBold(true);
        label->setFont(font);
        QPalette lyricPalette = label->palette();
        lyricPalette.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(lyricPalette);
        label->setGeometry(0, top, kViewSize.width(), 28);
        return label;
    };
    // The two lyric lines sit 64 and 34 pixels above the view's bottom, at y = 386 and 416, each
    // 28 pixels high across the full 800-pixel width.
    lyric_ = makeLyric("Label_LRC", kViewSize.height() - 64);
    lyric2_ = makeLyric("Label_LRC_2", kViewSize.height() - 34);
}

void MainWindow::buildCells() {
    for (int k = 0; k < kCellCount; ++k) {
        auto* cell = new QFrame(this);
        // Names count from 1 and captions pad to three digits, so cell 0 has Image1 and
        // Label_mingcheng_001.
        cell->setObjectName(QStringLiteral("Panel_zhaopian_%1").arg(k + 1));
        cell->setFrameShape(QFrame::StyledPanel);
        cell->resize(kCellSize);
        auto* picture = new QLabel(cell);
        picture->setObjectName(QStringLiteral("Image%1").arg(k + 1));
        picture->setGeometry(kCellPicture);
        picture->setAlignment(Qt::AlignCenter);
        // PreventContextMenu makes right-button presses and releases reach the picture as plain
        // mouse events, which the event filter passes to cellEvent.
        picture->setContextMenuPolicy(Qt::PreventContextMenu);
        picture->installEventFilter(this);
        auto* caption = new QLabel(cell);
        caption->setObjectName(QStringLiteral("Label_mingcheng_%1").arg(k + 1, 3, 10, QLatin1Char('0')));
        // QRect::bottom() is top + height - 1, which is 84, so the caption starts at y = 87, just
        // under the picture.
        caption->setGeometry(5, kCellPicture.bottom() + 3, kCellPicture.width(), 16);
        caption->setAlignment(Qt::AlignCenter);
        cells_ << cell;
        cellPictures_ << picture;
        cellCaptions_ << caption;
    }
    // The large modes show the photos as a thumbnail list where the default mode has its cells.
    photoList_ = new PhotoTileList(workspace_, this);
    photoList_->hide();
    connect(photoList_, &PhotoTileList::photoClicked, this, &MainWindow::selectPhoto);
    connect(photoList_, &PhotoTileList::photoDoubleClicked, this, &MainWindow::openPreviewAndSelect);
    connect(photoList_, &QWidget::customContextMenuRequested, this, &MainWindow::showPhotoListMenu);
}

void MainWindow::buildSideLists() {
    // Captions and views are appended in table order, so layOut can pair sideCaptions_[i],
    // sideLists_[i] and listHeights[i].
    const struct {
        const char* name;
        QString caption;
        TableId table;
        int column;
    } lists[] = {
        {"ListView_daoru_moban", QStringLiteral("使用模板"), TableId::UsedTemplates, UsedTemplateCol::Name},
        {"ListView_daoru_yinyue", QStringLiteral("音乐文件"), TableId::Music, MusicCol::Name},
        {"ListView_daoru_geci", QStringLiteral("歌词文件"), TableId::Lyrics, LyricCol::Name},
    };
    for (const auto& list : lists) {
        auto* caption = new QLabel(list.caption, this);
        sideCaptions_ << caption;
        auto* view = new QListView(this);
        view->setObjectName(QLatin1String(list.name));
        // The model is parented to its view and goes away with it.
        view->setModel(new AlbumTableModel(workspace_.document, list.table, view));
        view->setModelColumn(list.column);
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        sideLists_ << view;
    }
}

void MainWindow::bindButton(QAbstractButton* button, QAction* action) {
    connect(button, &QAbstractButton::clicked, action, &QAction::trigger);
    button->setProperty("commandId", action->data()); // which command it runs, for readers and tests
    // Tooltip priority: the action's tooltip while disabled; otherwise the button's "hint"
    // property; otherwise the caption with its shortcut; otherwise nothing. It runs once now and
    // again on every change of the action.
    auto follow = [button, action] {
        button->setEnabled(action->isEnabled());
        // A disabled button says why; an enabled one keeps its own hint.
        if (!action->isEnabled())
            button->setToolTip(action->toolTip());
        else if (button->property("hint").isValid())
            button->setToolTip(button->property("hint").toString());
        else if (!action->shortcut().isEmpty()) // a command with a key says which
            button->setToolTip(
                QStringLiteral("%1 (%2)").arg(InfoOf(CommandId(action->data().toInt())).caption(),
                                              action->shortcut().toString(QKeySequence::NativeText)));
        else
            button->setToolTip({});
    };
    // The button is the context object, so this connection ends when the button is destroyed.
    connect(action, &QAction::changed, button, follow);
    follow();
}

QAbstractButton* MainWindow::addButton(CommandId id, const char* objectName, const QString& text) {
    // An empty text falls back to the command's own caption.
    auto* button = new QPushButton(text.isEmpty() ? InfoOf(id).caption() : text, this);
    button->setObjectName(QLatin1String(objectName));
    // Without focus, a click leaves the keyboard focus where it was.
    button->setFocusPolicy(Qt::NoFocus);
    bindButton(button, command(id));
    return button;
}

void MainWindow::buildButtons() {
    using C = CommandId;
    const struct {
        CommandId id;
        const char* name;
    } functions[] = {
        {C::AddPhotos, "Button_tianjia_zhaopian"},
        {C::AddMusic, "Button_tianjia_yinyue"},
        {C::AddLyrics, "Button_tianjia_geci"},
        {C::CropPhotos, "Button_zhaopian_jiancai"},
        {C::PictureQuality, "Button_huamian_zhiliang"},
        {C::Sync, "Button_tongbu_xiaoguo"},
        {C::ManageTemplates, "Button_moban_guanli"},
        {C::InsertVideo, "Button_charu_shipin"},
        {C::TextEffects, "Button_wenzi_texiao"},
        {C::Backgrounds, "Button_beijing_tupian"},
        {C::Settings, "Button_xitong_shezhi"},
        {C::About, "Button_ruanjian_jianjie"},
        {C::ProduceVcd, "Button_VCD"},
        {C::ProduceSvcd, "Button_SVCD"},
        {C::ProduceDvd, "Button_DVD"},
        {C::ProduceAvi, "Button_AVI"},
        {C::ZoomIn, "Button_fangda"},
        {C::ZoomOut, "Button_suoxiao"},
        {C::ZoomDefault, "Button_moren"},
        {C::FullScreenWindow, "Button_quanping_chuangkou"},
    };
    // layOut puts entry i in column i%2 and row i/2, so these 20 entries fill ten rows of two,
    // from y = 58 down to 392.
    for (const auto& function : functions)
        functionButtons_ << addButton(function.id, function.name);

    const struct {
        CommandId id;
        const char* name;
    } pages[] = {{C::FirstPage, "Button_diyiye"},
                 {C::PreviousPage, "Button_shangyiye"},
                 {C::NextPage, "Button_xiayiye"},
                 {C::LastPage, "Button_moyiye"}};
    // The order matters: layOut places page button i at 70*i inside a 280-pixel block at the
    // background's right end.
    for (const auto& page : pages)
        pageButtons_ << addButton(page.id, page.name);

    // The arrows run the same actions as the previous and next page buttons, so both pairs enable,
    // disable and run together.
    previousArrow_ = addButton(C::PreviousPage, "Button_zuo_jiantou", QStringLiteral("←"));
    nextArrow_ = addButton(C::NextPage, "Button_you_jiantou", QStringLiteral("→"));

    play_ = addButton(C::Play, "Button_bofang", QStringLiteral(" 播放"));
    stop_ = addButton(C::Stop, "Button_tingzhi", QStringLiteral(" 停止"));

    elapsedClock_ = new QLabel(QStringLiteral("00:00:00"), this);
    elapsedClock_->setObjectName(QStringLiteral("Label_danqianshijian"));
    elapsedClock_->setToolTip(QStringLiteral("已播放时间"));
    totalClock_ = new QLabel(QStringLiteral("00:00:00"), this);
    totalClock_->setObjectName(QStringLiteral("Label_zongshijian"));
    totalClock_->setToolTip(QStringLiteral("相册总时间"));

    photoFilesButton_ = new QPushButton(QStringLiteral("⋯"), this);
    photoFilesButton_->setObjectName(QStringLiteral("SpeedButton_zhaopian_wenjian"));
    // Read by the tooltip logic in bindButton while the action is enabled.
    photoFilesButton_->setProperty("hint", QStringLiteral("照片在大窗口显示"));
    photoFilesButton_->setFocusPolicy(Qt::NoFocus);
    // Its own padding lets the button shrink to the 25x15 box that layOut gives it.
    photoFilesButton_->setStyleSheet(QStringLiteral("padding: 0px; min-height: 0px;"));
    bindButton(photoFilesButton_, command(C::PhotoFiles));
}

QMenu* MainWindow::makeMenu(const QList<std::optional<CommandId>>& items) {
    auto* menu = new QMenu(this);
    menu->setToolTipsVisible(true);
    for (const std::optional<CommandId>& item : items) {
        // An empty item becomes a separator.
        if (!item)
            menu->addSeparator();
        else
            menu->addAction(command(*item));
    }
    return menu;
}

QAction* MainWindow::command(CommandId id) const {
    // Returns null for an id that has no action.
    return commands_.value(id, nullptr);
}

QAction* MainWindow::command(const QString& caption) const {
    const std::optional<CommandId> id = CommandOfCaption(caption);
    // A caption that names no command gives null.
    return id ? command(*id) : nullptr;
}

QWidget* MainWindow::mainView() const {
    return view_;
}

bool MainWindow::isLargeMode() const {
    return workspace_.session.view.windowMode != kModeDefault;
}

// From just above the cell row to 24 pixels above the window's bottom; at 1189x695 this is (12,
// 558, 1169, 113), and smaller windows clamp width and height at 0.
QRect MainWindow::photoListArea() const {
    const int top = kCellsTop - 2;
    return {12, top, qMax(0, width() - 20), qMax(0, height() - 24 - top)};
}

void MainWindow::applyWindowMode(const QString& mode) {
    // Falls back from the window's screen to the primary screen and, with neither, to a
    // default-sized rectangle at the origin.
    QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    const QRect whole = screen ? screen->geometry() : QRect(QPoint(0, 0), kDefaultSize);
    const QRect available = screen ? screen->availableGeometry() : whole;
    workspace_.session.view.windowMode = mode;
    QRect frame;
    if (mode == kModeFullScreen) {
        frame = whole;
    } else if (mode == kModeEnlarged) {
        // The screen less a twentieth of its width and a tenth of its height, centred on the whole
        // screen: 1920x1080 gives 1824x972.
        frame = QRect(0, 0, whole.width() - whole.width() / 20, whole.height() - whole.height() / 10);
        frame.moveCenter(whole.center());
    } else {
        // Any unknown name is stored as kModeDefault, so isLargeMode is true only in the two large
        // modes.
        workspace_.session.view.windowMode = kModeDefault;
        frame = QRect(QPoint(0, 0), kDefaultSize);
        // Only the default mode centres on the available geometry; the other two use the whole
        // screen.
        frame.moveCenter(available.center());
    }
    setGeometry(frame);
    // Called directly because setGeometry sends no resize event when the size stays the same, yet
    // the visibility of the cells and the list depends on the mode.
    layOut();
    // The tiles are made afresh on every entry into a large mode, as the files may have changed meanwhile.
    if (isLargeMode())
        photoList_->reload();
}

void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layOut();
}

void MainWindow::layOut() {
    const int w = width();
    const int h = height();
    const int bar = Theme::kTitleBarHeight;
    // The left and right pictures have fixed widths, and the middle one fills the gap between
    // them, never going below zero.
    titleLeft_->setGeometry(0, 0, Theme::kTitleLeftWidth, bar);
    titleRight_->setGeometry(w - Theme::kTitleRightWidth, 0, Theme::kTitleRightWidth, bar);
    titleMiddle_->setGeometry(Theme::kTitleLeftWidth, 0, qMax(0, titleRight_->x() - Theme::kTitleLeftWidth),
                              bar);
    close_->setGeometry(titleRight_->geometry());
    bottomEdge_->setGeometry(0, h - Theme::kBottomEdgeHeight, w, Theme::kBottomEdgeHeight);
    icon_->setGeometry(7, (bar - 26) / 2, 26, 26);
    // Working leftwards from titleRight_: the function menu is 70 pixels before it, the window
    // menu 66 before that, the version 16 before that at its natural width, and the title takes
    // what remains from x = 40.
    functionMenuLabel_->setGeometry(titleRight_->x() - 70, 6, 62, bar - 12);
    windowMenuLabel_->setGeometry(functionMenuLabel_->x() - 66, 6, 62, bar - 12);
    const int versionWidth = version_->sizeHint().width();
    version_->setGeometry(windowMenuLabel_->x() - versionWidth - 16, 0, versionWidth, bar);
    title_->setGeometry(40, 0, qMax(0, version_->x() - 48), bar);
    // Re-elides the title to its new width.
    updateTitle();

    const bool large = isLargeMode();
    // Left: the side lists; right: the function buttons; between them the play background with the view.
    int top = kContentTop;
    // Heights follow the order of buildSideLists; each block is an 18-pixel caption, the list and
    // a 4-pixel gap, so the lists start at y = 76, 248 and 388.
    const int listHeights[] = {150, 118, 118};
    for (int i = 0; i < sideLists_.size(); ++i) {
        sideCaptions_[i]->setGeometry(kSideLeft, top, kSideWidth, 18);
        sideLists_[i]->setGeometry(kSideLeft, top + 18, kSideWidth, listHeights[i]);
        top += 18 + listHeights[i] + 4;
    }
    // In the default window this is 1189 - 178 - 8 = 1003.
    const int functionLeft = w - kFunctionColumnWidth - 8;
    for (int i = 0; i < functionButtons_.size(); ++i)
        functionButtons_[i]->setGeometry(functionLeft + (i % 2) * (kFunctionButton.width() + 6),
                                         kContentTop + (i / 2) * (kFunctionButton.height() + 6),
                                         kFunctionButton.width(), kFunctionButton.height());

    // Large modes centre the 808x462 play background; the default mode pins it at x = 182, just
    // right of the side lists, which end at 176.
    const int backgroundLeft = large ? (w - 808) / 2 : 182;
    playBackground_ = QRect(backgroundLeft, kContentTop, 808, 462);
    view_->setGeometry(backgroundLeft + 4, kContentTop + 4, kViewSize.width(), kViewSize.height());

    play_->setGeometry(backgroundLeft + 1, kPlayRowTop, 75, 22);
    stop_->setGeometry(backgroundLeft + 79, kPlayRowTop, 75, 22);
    elapsedClock_->setGeometry(backgroundLeft + 166, kPlayRowTop, 70, 22);
    totalClock_->setGeometry(backgroundLeft + 240, kPlayRowTop, 70, 22);
    for (int i = 0; i < pageButtons_.size(); ++i) {
        // The first page button sits at backgroundLeft + 528; each is 66 pixels wide with 4-pixel
        // gaps, ending at the background's right edge.
        pageButtons_[i]->setGeometry(backgroundLeft + 808 - 4 * 70 + i * 70, kPlayRowTop, 66, 22);
        pageButtons_[i]->setVisible(!large);
    }
    previousArrow_->setGeometry(kSideLeft + 60, kPlayRowTop, 36, 22);
    nextArrow_->setGeometry(kSideLeft + 100, kPlayRowTop, 36, 22);
    previousArrow_->setVisible(!large);
    nextArrow_->setVisible(!large);
    photoFilesButton_->setGeometry(w - 25 - 10, 538, 25, 15);

    for (int k = 0; k < cells_.size(); ++k) {
        cells_[k]->move(kCellsLeft + k * kCellStep, kCellsTop);
        // Large modes hide the cells and show photoList_ in the same area instead.
        cells_[k]->setVisible(!large);
    }
    if (photoList_) {
        photoList_->setGeometry(photoListArea());
        photoList_->setVisible(large);
    }
    // Raised so close_ stays above titleRight_, which shares its geometry.
    close_->raise();
    // A repaint is needed because paintEvent draws the playBackground_ rectangle just computed.
    update();
}

void MainWindow::updateTitle() {
    const AlbumDocument& document = workspace_.document;
    QString text = QStringLiteral("Lumiset - %1").arg(document.displayName());
    if (document.isModified())
        text += QStringLiteral(" *");
    setWindowTitle(text);
    // The full title goes into the tooltip only when the shown text had to be elided.
    title_->setText(title_->fontMetrics().elidedText(text, Qt::ElideRight, title_->width()));
    title_->setToolTip(title_->text() == text ? QString() : text);
}

void MainWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), colours::kWindow);
    // The side lines run from under the title bar to just above the bottom edge.
    painter.fillRect(playBackground_, colours::kNavyDark);
    painter.setPen(colours::kNavy);
    const int top = Theme::kTitleBarHeight;
    const int bottom = height() - Theme::kBottomEdgeHeight - 1;
    painter.drawLine(0, top, 0, bottom);
    painter.drawLine(width() - 1, top, width() - 1, bottom);
}

void MainWindow::popUpBelow(QMenu* menu, QWidget* label) {
    // The menu opens at the label's bottom-left corner, in screen coordinates.
    menu->popup(label->mapToGlobal(QPoint(0, label->height())));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event) {
    // close_ is tested first, then the title pieces, menu labels, view picture and cell pictures;
    // anything else goes to the base filter.
    if (watched == close_)
        return closeButton_.handle(event, close_, titleRight_, [this] { requestQuit(); });
    if (watched == titleLeft_ || watched == titleMiddle_ || watched == icon_)
        return titleBarEvent(watched, event);
    if (watched == windowMenuLabel_ || watched == functionMenuLabel_) {
        if (event->type() == QEvent::MouseButtonPress &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            popUpBelow(watched == windowMenuLabel_ ? windowMenu_ : functionMenu_,
                       static_cast<QWidget*>(watched));
            return true;
        }
        return false;
    }
    if (watched == viewPicture_)
        return viewPictureEvent(event);
    // indexOf compares pointers only and returns -1 for any object that is not a cell picture.
    const int cell = cellPictures_.indexOf(static_cast<QLabel*>(watched));
    if (cell >= 0)
        return cellEvent(cell, event);
    return QWidget::eventFilter(watched, event);
}

// A double click switches between the default window and full screen; a press drags the window.
bool MainWindow::titleBarEvent(QObject*, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        // From either large mode this returns to the default window; from the default window it
        // goes to full screen.
        applyWindowMode(isLargeMode() ? kModeDefault : kModeFullScreen);
        return true;
    }
    // Any other title-bar event goes to drag_, which moves this whole window.
    return drag_.handle(this, event);
}

} // namespace lumiset::ui
