/*
 * Builds the introduction window. AboutText fills in the version and a list of keyboard shortcuts
 * gathered from the command table. The constructor puts that rich text in a borderless browser
 * that does not follow links, above a centred 确定 button in the framed window's body. The close
 * button, Escape and 确定 all accept the dialog, and open runs a stack instance modally.
 */
#include "ui/dialogs/AboutWindow.h"

#include "application/CommandTable.h"
#include "ui/kit/StandardShortcuts.h"
#include "ui/kit/Theme.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QTextBrowser>

namespace lumiset::ui {

namespace {

// The keys of the commands that have one, as the menus show them.
QString KeysText() {
    QStringList keys;
    for (const CommandInfo& info : CommandTable()) {
        // Only commands whose shortcut yields at least one key sequence are listed, each with its
        // first sequence in the platform's native spelling, so a command with several sequences
        // shows just one.
        const QList<QKeySequence> sequences = StandardShortcuts(info.shortcut);
        if (!sequences.isEmpty())
            keys << QStringLiteral("%1&nbsp;<b>%2</b>")
                        .arg(info.caption(), sequences.first().toString(QKeySequence::NativeText));
    }
    // Entries are separated by a wide and a plain space so they stay apart in the flowing
    // paragraph.
    return keys.join(QStringLiteral("　 "));
}

} // namespace

QString AboutText() {
    // QStringLiteral needs LUMISET_VERSION to expand to a string literal; it fills %1 and the
    // shortcut list fills %2.
    return QStringLiteral(
               "<h1>Lumiset %1</h1>"
               "<p>Lumiset 把您的照片做成音乐相册：照片放进动画模板，配上音乐和歌词，加上文字与画面特效，"
               "最后制作成 VCD、SVCD、DVD、AVI 等格式的视频。</p>"
               "<ol><li>点“添加照片”导入照片，程序自动为照片选配模板；</li>"
               "<li>点“添加音乐”和“添加歌词”为相册配乐；</li>"
               "<li>用“模板管理”“照片剪裁”“文字特效”“背景图片”等功能调整效果；</li>"
               "<li>在主界面预览，满意后点“VCD”“DVD”“AVI”等按钮制作相册。</li></ol>"
               "<p>相册可以用“保存文件”存为 .lumiset 文件，以后用“打开文件”继续编辑。</p>"
               "<p>快捷键：%2</p>"
               "<p>Lumiset 是自由软件，按 GNU 通用公共许可证发布。</p>")
        .arg(QStringLiteral(LUMISET_VERSION), KeysText());
}

AboutWindow::AboutWindow(QWidget* parent) : FramedWindow(parent) {
    setObjectName(QStringLiteral("AboutWindow"));
    setWindowTitle(QStringLiteral("软件简介"));
    resize(620, heightForBody(340));

    auto* text = new QTextBrowser;
    text->setObjectName(QStringLiteral("TextBrowser_jianjie"));
    text->setFrameShape(QFrame::NoFrame);
    text->setOpenLinks(false);
    text->document()->setDocumentMargin(4);
    // Set before setHtml below, because the default style sheet applies to HTML set after it.
    text->document()->setDefaultStyleSheet(
        QStringLiteral("h1 { color: %1; font-size: 22px; } li { margin-top: 4px; } p { margin-top: 8px; }")
            .arg(colours::kNavy.name()));
    text->setHtml(AboutText());
    text->setStyleSheet(QStringLiteral("QTextBrowser { background: transparent; border: none; }"));

    auto* ok = new QPushButton(QStringLiteral("确定"));
    ok->setObjectName(QStringLiteral("Button2"));
    ok->setDefault(true);
    ok->setMinimumWidth(88);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addStretch(1);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(24, 16, 24, 14);
    layout->setSpacing(12);
    layout->addWidget(text, 1);
    layout->addLayout(buttons);
    // Replaces the frame's default close action, which rejects, so the close button and Escape end
    // the dialog just as 确定 does.
    setCloseAction([this] { accept(); });
}

void AboutWindow::open(QWidget* parent) {
    // exec blocks until the window is accepted, and the window is destroyed when open returns.
    AboutWindow window(parent);
    window.exec();
}

} // namespace lumiset::ui
