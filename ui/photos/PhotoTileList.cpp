/*
 * Shows the album's photo table as an icon list whose tiles are painted lazily. The Model reads
 * captions and paths straight from the document and asks the list for each decoration. The list
 * answers from a pixel-bounded QCache, or with a blank placeholder. A short single-shot timer
 * collects the uncached rows in view and in the next screenful and sends them to a PictureRenderer
 * as one batch. Scrolling, resizing, showing, model resets and tile size changes each restart it.
 * renderingRows_ maps the renderer's request indexes back to rows; each result is painted into a
 * tile, cached, and announced through dataChanged.
 */
#include "ui/photos/PhotoTileList.h"

#include "application/AppServices.h"
#include "core/Columns.h"
#include "photos/PhotoFit.h"
#include "ui/kit/PictureRenderer.h"
#include "ui/kit/Theme.h"

#include <QAbstractListModel>
#include <QFileInfo>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace lumiset::ui {

namespace {

// Tiles are kept by their pixels: all small tiles of a large album, or a few screens of large ones.
constexpr int kKeptPixels = 16 * 1024 * 1024;

// The size comes from the table's width and height cells; a cell that is not a number gives 0 for
// that side.
QSize PhotoSizeOf(const Table& photos, int row) {
    return {photos.cell(row, PhotoCol::Width).toInt(), photos.cell(row, PhotoCol::Height).toInt()};
}

// The tile box with the white frame in it, transparent around the frame; `picture` the rendered frame.
QPixmap PaintTile(QSize tile, const QRect& frame, const QImage& picture) {
    // With a null picture the frame is filled white, which is how the placeholder is made. Either
    // way the border is drawn inside the frame: the rect is shrunk by one because drawRect reaches
    // one pixel past it.
    QPixmap pixmap(tile);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    if (picture.isNull())
        painter.fillRect(frame, Qt::white);
    else
        painter.drawImage(frame.topLeft(), picture);
    painter.setPen(colours::kBorder);
    painter.drawRect(frame.adjusted(0, 0, -1, -1));
    return pixmap;
}

// The selected tile shows its photo as it is: the frame around it marks it, not a tint over the photo.
class UntintedTiles : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    // The tile is also registered as the icon's Selected pixmap, so the style draws the selected
    // item from the tile as it is instead of a tinted version.
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const QPixmap tile = index.data(Qt::DecorationRole).value<QPixmap>();
        if (!tile.isNull())
            option->icon.addPixmap(tile, QIcon::Selected);
    }
};

} // namespace

// The photo table as list items: caption the file name, tool tip the full path, decoration the tile.
class PhotoTileList::Model : public QAbstractListModel {
public:
    Model(PhotoTileList& list, const AlbumDocument& document)
        : QAbstractListModel(&list), list_(list), document_(document) {
        // Any document change that touches the photo table resets the model, since row count and
        // contents may both differ; changes to other tables leave the list alone.
        connect(&document, &AlbumDocument::tablesChanged, this, [this](TableSet tables) {
            if (tables.contains(TableId::Photos)) {
                beginResetModel();
                endResetModel();
            }
        });
    }

    int rowCount(const QModelIndex& parent) const override {
        // A flat list: only the invisible root has rows.
        return parent.isValid() ? 0 : document_.album().photos.rowCount();
    }

    QVariant data(const QModelIndex& index, int role) const override {
        const Table& photos = document_.album().photos;
        // An index past the table's end yields no data, whatever the role.
        if (!index.isValid() || index.row() >= photos.rowCount())
            return {};
        const QString path = photos.cell(index.row(), PhotoCol::Path);
        switch (role) {
        case Qt::DisplayRole:
            return QFileInfo(path).fileName();
        case Qt::ToolTipRole:
        case Qt::UserRole:
            return path;
        case Qt::DecorationRole:
            // Asking for a decoration never starts rendering; it returns the cached tile or the
            // placeholder, and the timer does the rendering.
            return list_.tileOf(index.row());
        default:
            return {};
        }
    }

    void tilesChanged(int first, int last) {
        // Only the decoration role is reported, so views repaint the icons without rereading
        // captions.
        emit dataChanged(index(first), index(last), {Qt::DecorationRole});
    }

private:
    PhotoTileList& list_;
    const AlbumDocument& document_;
};

PhotoTileList::PhotoTileList(AppServices& workspace, QWidget* parent)
    : QListView(parent), workspace_(workspace), model_(new Model(*this, workspace.document)),
      renderer_(new PictureRenderer(workspace.thumbnails, this)), tiles_(kKeptPixels) {
    setObjectName(QStringLiteral("ListView1"));
    setToolTip(QStringLiteral("单机鼠标右键弹出操作菜单"));
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setMovement(QListView::Static);
    // Every item shares the grid size, so uniform sizes let the view skip measuring each one.
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTextElideMode(Qt::ElideMiddle);
    // Right clicks only emit customContextMenuRequested; the owner shows its own menu.
    setContextMenuPolicy(Qt::CustomContextMenu);
    setModel(model_);
    setItemDelegate(new UntintedTiles(this));
    // Besides sizing the icons, this paints the placeholder and schedules the first render.
    setTileSize(kSmallTile);

    renderSoon_.setSingleShot(true);
    renderSoon_.setInterval(15); // scrolling moves many times a frame: render once it rests
    connect(&renderSoon_, &QTimer::timeout, this, &PhotoTileList::renderTilesInView);
    connect(renderer_, &PictureRenderer::rendered, this,
            [this](int index, const QImage& picture) { tileRendered(index, picture); });
    // When a batch ends, rows may still lack tiles, for example after scrolling or cache eviction,
    // so another pass is scheduled. tilesShown fires only when nothing is left.
    connect(renderer_, &PictureRenderer::batchFinished, this, [this] {
        renderingRows_.clear();
        if (rowsToRender().isEmpty())
            emit tilesShown();
        else
            renderSoon_.start();
    });
    // A reset makes the running batch's row numbers meaningless. The batch is cancelled and its
    // row map cleared, so a late result falls outside renderingRows_ and is dropped instead of
    // landing on a wrong row.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        renderer_->cancel();
        renderingRows_.clear();
        followSelection();
        renderSoon_.start();
    });
    connect(this, &QListView::clicked, this,
            [this](const QModelIndex& index) { emit photoClicked(index.row()); });
    connect(this, &QListView::doubleClicked, this,
            [this](const QModelIndex& index) { emit photoDoubleClicked(index.row()); });
    connect(&workspace_.session, &Session::selectionChanged, this, &PhotoTileList::followSelection);
    followSelection();
}

PhotoTileList::~PhotoTileList() = default;

void PhotoTileList::setTileSize(QSize tile) {
    tile_ = tile;
    setIconSize(tile);
    // The grid adds 20 pixels across and 40 down for spacing and the caption: the 125 x 80 small
    // tile gets a 145 x 120 cell.
    setGridSize(tile + QSize(20, 40));
    // The placeholder is laid out for an empty photo size, so one pixmap serves every row until
    // its tile arrives.
    placeholder_ = PaintTile(tile, LayOutPhotoTile({}, tile).frame, {});
    reload();
}

// Cancelling comes before clearing, so no late result of the old batch refills the cache.
// dataChanged over every row then makes the views show the placeholder until new tiles arrive.
void PhotoTileList::reload() {
    renderer_->cancel();
    renderingRows_.clear();
    tiles_.clear();
    if (model_->rowCount({}) > 0)
        model_->tilesChanged(0, model_->rowCount({}) - 1);
    renderSoon_.start();
}

// The key joins the path and the tile size, for example "/p/a.jpg|125x80". Tiles of both sizes can
// then share the cache, and a cached tile still fits its photo after the row number changes.
QString PhotoTileList::tileKey(int row) const {
    return QStringLiteral("%1|%2x%3")
        .arg(workspace_.document.album().photos.cell(row, PhotoCol::Path))
        .arg(tile_.width())
        .arg(tile_.height());
}

QPixmap PhotoTileList::tileOf(int row) const {
    const QPixmap* tile = tiles_.object(tileKey(row));
    return tile ? *tile : placeholder_;
}

int PhotoTileList::rowAt(const QPoint& point) const {
    const QModelIndex index = indexAt(point);
    return index.isValid() ? index.row() : -1;
}

// The rows in view without a tile, then those of the next screenful: what the user sees comes first.
QList<int> PhotoTileList::rowsToRender() const {
    QList<int> rows;
    // A hidden list asks for nothing, which is why showEvent schedules a pass.
    if (!isVisible())
        return rows;
    const int count = model_->rowCount({});
    const QRect view = viewport()->rect();
    // The look-ahead area is the viewport shifted down by one full height.
    const QRect ahead = view.translated(0, view.height());
    QList<int> later;
    // Every row's visual rect is tested, so this pass costs time in proportion to the album, not
    // the view.
    for (int row = 0; row < count; ++row) {
        const QRect item = visualRect(model_->index(row));
        const bool inView = item.intersects(view);
        if (!inView && !item.intersects(ahead))
            continue;
        if (tiles_.contains(tileKey(row)))
            continue;
        (inView ? rows : later) << row;
    }
    // In-view rows come first, so their requests lead the batch.
    return rows + later;
}

int PhotoTileList::pendingTiles() const {
    return static_cast<int>(rowsToRender().size());
}

void PhotoTileList::renderTilesInView() {
    const QList<int> rows = rowsToRender();
    // A batch already under way for the same rows goes on; a new one replaces it.
    if (rows == renderingRows_ && renderer_->pending() > 0)
        return;
    // renderingRows_ must follow the request order exactly, since results come back by request
    // index.
    renderingRows_ = rows;
    // With nothing left to render, any older batch is cancelled and tilesShown is emitted at once.
    if (rows.isEmpty()) {
        renderer_->cancel();
        emit tilesShown();
        return;
    }
    const Table& photos = workspace_.document.album().photos;
    QList<PictureRequest> requests;
    for (int row : rows) {
        // Each request carries the frame size and the picture's place in it, 3 pixels in from the
        // frame's corner, which leaves the white border.
        const PhotoTile tile = LayOutPhotoTile(PhotoSizeOf(photos, row), tile_);
        requests.append(
            {photos.cell(row, PhotoCol::Path), tile.frame.size(), QRect(QPoint(3, 3), tile.picture.size())});
    }
    renderer_->render(requests);
}

// Results are mapped back through renderingRows_. An index outside it, as after a cancel cleared
// it, or a row beyond the table is dropped.
void PhotoTileList::tileRendered(int index, const QImage& picture) {
    if (index < 0 || index >= renderingRows_.size())
        return;
    const int row = renderingRows_[index];
    if (row >= model_->rowCount({}))
        return;
    const PhotoTile tile = LayOutPhotoTile(PhotoSizeOf(workspace_.document.album().photos, row), tile_);
    // The cost is the tile's pixel count. With 16 Mi pixels the cache holds about 1677 small tiles
    // (10000 pixels each) or 186 large ones (90000 pixels each).
    tiles_.insert(tileKey(row), new QPixmap(PaintTile(tile_, tile.frame, picture)),
                  qMax(1, tile_.width() * tile_.height()));
    model_->tilesChanged(row, row);
}

// Mirrors the session's row; -1 or a row out of range clears the view's selection. setCurrentIndex
// does not emit clicked, so following the session never comes back as photoClicked.
void PhotoTileList::followSelection() {
    const int row = workspace_.session.selectedPhotoRow();
    if (row >= 0 && row < model_->rowCount({})) {
        setCurrentIndex(model_->index(row));
        scrollTo(model_->index(row));
    } else {
        clearSelection();
    }
}

void PhotoTileList::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // A new size can bring new rows into view.
    renderSoon_.start();
}

void PhotoTileList::scrollContentsBy(int dx, int dy) {
    QListView::scrollContentsBy(dx, dy);
    // Each step restarts the 15 ms timer, so a burst of scroll steps leads to one render after the
    // last.
    renderSoon_.start();
}

void PhotoTileList::showEvent(QShowEvent* event) {
    QListView::showEvent(event);
    // While hidden, rowsToRender returns nothing, so becoming visible needs a fresh pass.
    renderSoon_.start();
}

} // namespace lumiset::ui
