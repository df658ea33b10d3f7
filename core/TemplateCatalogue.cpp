/*
 * Builds the template catalogue from the data folder in five dependent steps. scan lists the
 * parameter and animation packages and gives each parameter package a number (its scan position)
 * and an id. load decodes each parameter package into one catalogue row, and classify sorts those
 * rows by their slot orientations into the landscape, portrait and advanced lists. count fills in
 * each list row's photo counts, and publish turns the three lists into the template list. Each
 * step reads what the one before it wrote, so they must run in the order build uses.
 */
#include "core/TemplateCatalogue.h"

#include "core/Columns.h"
#include "core/Error.h"
#include "core/Folders.h"
#include "core/IniFile.h"
#include "core/Package.h"
#include "core/TextHelpers.h"
#include "core/Words.h"

#include <QDir>

namespace lumiset {

namespace {

// Serves as both section and key of the marker entry checked in load, and as the section holding
// the template name.
const QString kNameSection = QStringLiteral("l_x_k_r_v_t_w_j_s_y");

} // namespace

// A single token that is one of the three orientation words is returned as the class. Otherwise, a
// mix of landscape and portrait, or more than one of either, gives the advanced class. Traced:
// {landscape} gives landscape, {landscape, portrait} and {portrait, portrait} give advanced, and
// {landscape, either} gives empty.
QString ClassifySlots(const QStringList& tokens) {
    if (tokens.isEmpty())
        return {};
    if (tokens.size() == 1 &&
        (tokens[0] == kLandscapeWord || tokens[0] == kPortraitWord || tokens[0] == kEitherWord))
        return tokens[0];
    const auto h = tokens.count(kLandscapeWord);
    const auto s = tokens.count(kPortraitWord);
    if ((h >= 1 && s >= 1) || h > 1 || s > 1)
        return Words::AdvancedClass;
    return {};
}

bool IsPhotoPlaceholder(const QString& pictureName) {
    // Exactly one underscore: "a_b" is a photo slot, while "ab" and "a_b_c" are not.
    return pictureName.count(u'_') == 1;
}

SlotCounts CountPhotoSlots(const QStringList& orientations, const QStringList& pictureNames,
                           bool inPortraitList) {
    SlotCounts counts;
    // Pictures and orientations pair by index. Given orientations {landscape, either, portrait}
    // and names {"a_b", "c", "d_e"}, index 1 is skipped as no slot, giving landscape 1 and
    // portrait 1. Names beyond the end of the orientation list are never counted.
    for (int i = 0; i < pictureNames.size(); ++i) {
        if (!IsPhotoPlaceholder(pictureNames[i]) || i >= orientations.size())
            continue;
        const QString& o = orientations[i];
        // An "either" slot is counted as landscape everywhere except in the portrait list.
        if (o == kLandscapeWord || (o == kEitherWord && !inPortraitList))
            ++counts.landscape;
        else if (o == kPortraitWord || (o == kEitherWord && inPortraitList))
            ++counts.portrait;
    }
    return counts;
}

// Each table is given its list name and column count; all three class lists share the ClassListCol
// layout.
TemplateCatalogue::TemplateCatalogue()
    : catalogue_(QStringLiteral("ListView_mobancanshu"), CatalogueCol::Count),
      landscape_(QStringLiteral("ListView_hengzhaopian"), ClassListCol::Count),
      portrait_(QStringLiteral("ListView_shuzhaopian"), ClassListCol::Count),
      advanced_(QStringLiteral("ListView_gaojimoban"), ClassListCol::Count),
      templateList_(QStringLiteral("ListView_moban"), TemplateListCol::Count) {}

// classify reads the catalogue's orientations, count reads the class lists, and publish reads the
// counts, so the order matters. Any step's Error propagates and no catalogue is returned.
TemplateCatalogue TemplateCatalogue::build(const DataPaths& paths, const Progress& progress) {
    TemplateCatalogue catalogue;
    catalogue.scan(paths);
    catalogue.load(progress);
    catalogue.classify();
    catalogue.count();
    catalogue.publish();
    return catalogue;
}

void TemplateCatalogue::scan(const DataPaths& paths) {
    parameterPackages_ = ScanPackages(paths.templateParameterTree());
    animationPackages_ = ScanPackages(paths.templateAnimationTree());
    // The trailing '/' is included so the id has no leading separator, such as
    // "01_langman/01_huayu.rar" rather than "/01_langman/…".
    const QString tree = paths.templateParameterTree() + u'/';
    templateIds_.clear();
    numberOfId_.clear();
    for (const QString& package : parameterPackages_) {
        const QString id = package.startsWith(tree) ? package.mid(tree.size()) : package;
        // An id's number is its index in templateIds_ and parameterPackages_, so templateId(n) and
        // parameterPackages_[n] name the same package. If two packages gave the same id, insert
        // would keep the later number.
        numberOfId_.insert(id, static_cast<int>(templateIds_.size()));
        templateIds_.append(id);
    }
    if (parameterPackages_.isEmpty() || animationPackages_.isEmpty())
        throw Error(QStringLiteral("没有找到模板文件, 软件无法运行! 请检查数据文件夹: %1")
                        .arg(QDir::toNativeSeparators(paths.dataFolder())));
    // Templates pair by position; a missing animation would only fail later, when the template plays.
    if (parameterPackages_.size() != animationPackages_.size())
        throw Error(
            QStringLiteral("模板参数文件 (%1 个) 与模板动画文件 (%2 个) 数量不一致, 请检查数据文件夹: %3")
                .arg(parameterPackages_.size())
                .arg(animationPackages_.size())
                .arg(QDir::toNativeSeparators(paths.dataFolder())));
}

namespace {

// A template's length must be a whole number of frames the album can play: a negative or absurd count
// would show as a nonsense clock and break every time sum of the album.
void checkFrameCount(const QString& text, const QString& package, const QString& name) {
    if (!WholeNumberIn(text, 1, kMaxTemplateFrames))
        throw Error(QStringLiteral("模板参数文件 %1 中模板“%2”的总帧数 mbdx “%3”无效 (应为 1 到 %4 的整数)")
                        .arg(QDir::toNativeSeparators(package), name, text)
                        .arg(kMaxTemplateFrames));
}

} // namespace

void TemplateCatalogue::load(const Progress& progress) {
    catalogue_.clear();
    QStringList badMarkers;
    // k is both the progress position and the template number written into the Number column, so a
    // skipped package leaves a gap in the numbers.
    const int total = static_cast<int>(parameterPackages_.size());
    for (int k = 0; k < total; ++k) {
        // Reported before decoding, 1-based: for 40 packages the calls run from (1, 40) to (40,
        // 40).
        if (progress)
            progress(k + 1, total);
        const QString& package = parameterPackages_[k];
        const QByteArray payload = DecodePackageToMemory(package, PackageLayers::TemplateParameters);
        // A package without payload is a template without parameters: no row, the position still counts.
        if (payload.isEmpty())
            continue;
        const IniFile ini = IniFile::fromBytes(payload);
        // A wrong marker is collected rather than thrown, so one message lists every foreign
        // package. A bad frame count still throws at once, on the first such package.
        if (ini.value(kNameSection, kNameSection) != kTemplateMarker)
            badMarkers.append(QDir::toNativeSeparators(package));
        const auto one = [&](const char* key) { return ini.value(QStringLiteral("1"), QLatin1String(key)); };
        checkFrameCount(one("mbdx"), package,
                        ini.value(kNameSection, QStringLiteral("l_x_k_r_v_t_w_j_s_y_m_c")));
        // The animation path is taken from the same index k, which relies on scan having checked
        // that both lists have the same size. Class is left empty here and filled by classify.
        catalogue_.appendRow({one("mblx"), one("mbfl"), one("xpsl"), one("xpkd"), one("xpgd"), one("szhz"),
                              one("xpjpgmc"), animationPackages_.value(k), QString(), QString::number(k),
                              one("mbdx"), ini.value(kNameSection, QStringLiteral("l_x_k_r_v_t_w_j_s_y_m_c")),
                              ini.value(QStringLiteral("0"), QStringLiteral("sl")), one("wxcs01"),
                              one("wxcs02"), one("wxcs03"), one("wxcs04")});
    }
    if (!badMarkers.isEmpty())
        throw Error(
            QStringLiteral("模板参数文件不是本软件的文件, 软件无法运行!\n%1").arg(badMarkers.join(u'\n')));
}

void TemplateCatalogue::classify() {
    landscape_.clear();
    portrait_.clear();
    advanced_.clear();
    for (int r = 0; r < catalogue_.rowCount(); ++r) {
        // The class is written back into the catalogue row before the list row is built, so the
        // list row copies it too.
        const QString cls = ClassifySlots(SplitBarList(catalogue_.cell(r, CatalogueCol::Orientations)));
        catalogue_.setCell(r, CatalogueCol::Class, cls);
        const QStringList& c = catalogue_.row(r);
        // The two "0" entries are the landscape and portrait counts; count overwrites them unless
        // the orientations are empty.
        const QStringList listRow{c[CatalogueCol::Type],         c[CatalogueCol::Category],
                                  c[CatalogueCol::PhotoCount],   c[CatalogueCol::Widths],
                                  c[CatalogueCol::Heights],      c[CatalogueCol::Orientations],
                                  c[CatalogueCol::PictureNames], c[CatalogueCol::AnimationPath],
                                  c[CatalogueCol::Class],        c[CatalogueCol::Number],
                                  QStringLiteral("0"),           QStringLiteral("0"),
                                  c[CatalogueCol::FrameCount],   c[CatalogueCol::Name]};
        // An "either" template goes into both the landscape and portrait lists. A template with an
        // empty class goes into no list and so never reaches the template list.
        if (cls == kLandscapeWord || cls == kEitherWord)
            landscape_.appendRow(listRow);
        if (cls == kPortraitWord || cls == kEitherWord)
            portrait_.appendRow(listRow);
        if (cls == Words::AdvancedClass)
            advanced_.appendRow(listRow);
    }
}

void TemplateCatalogue::count() {
    for (Table* list : {&landscape_, &portrait_, &advanced_}) {
        // The only thing that differs between lists is how "either" slots are counted: the same
        // template can count 2 landscape in the landscape list and 2 portrait in the portrait
        // list.
        const bool inPortraitList = list == &portrait_;
        for (int r = 0; r < list->rowCount(); ++r) {
            const QStringList orientations = SplitBarList(list->cell(r, ClassListCol::Orientations));
            if (orientations.isEmpty())
                continue;
            const SlotCounts counts = CountPhotoSlots(
                orientations, SplitBarList(list->cell(r, ClassListCol::PictureNames)), inPortraitList);
            list->setCell(r, ClassListCol::LandscapeCount, QString::number(counts.landscape));
            list->setCell(r, ClassListCol::PortraitCount, QString::number(counts.portrait));
        }
    }
}

void TemplateCatalogue::publish() {
    // Built in a local table named like templateList_, so a ParseNumber failure partway through
    // leaves the previous list untouched.
    Table published(templateList_.name(), TemplateListCol::Count);
    const struct {
        const Table& list;
        const QString& kind;
        const QString& category;
    } groups[] = {{advanced_, Words::AdvancedKind, Words::AdvancedCategory},
                  {landscape_, Words::SingleKind, Words::LandscapeCategory},
                  {portrait_, Words::SingleKind, Words::PortraitCategory}};
    // The published order is advanced, then landscape, then portrait. An "either" template
    // therefore appears twice, once in each single-orientation group.
    for (const auto& group : groups) {
        for (const QStringList& row : group.list.rows()) {
            const qint64 frames =
                ParseNumber(row[ClassListCol::FrameCount],
                            QStringLiteral("模板“%1”的总帧数 mbdx").arg(row[ClassListCol::Name]));
            published.appendRow({row[ClassListCol::Number], row[ClassListCol::Name], group.kind,
                                 row[ClassListCol::LandscapeCount], row[ClassListCol::PortraitCount],
                                 FramesToClock(frames), group.category});
        }
    }
    // Only a complete list replaces the old one.
    templateList_ = std::move(published);
}

std::optional<int> TemplateCatalogue::rowOfTemplate(int templateNumber) const {
    // Column 9 equals the row index unless a package had no payload; try the fast path first.
    if (templateNumber >= 0 && templateNumber < catalogue_.rowCount() &&
        catalogue_.cell(templateNumber, CatalogueCol::Number) == QString::number(templateNumber))
        return templateNumber;
    // Fallback for numbers shifted by skipped packages. If package 3 had no payload, number 5 sits
    // at row 4: the fast check at row 5 fails, and the scan finds it.
    const QString wanted = QString::number(templateNumber);
    for (int r = 0; r < catalogue_.rowCount(); ++r)
        if (catalogue_.cell(r, CatalogueCol::Number) == wanted)
            return r;
    return std::nullopt;
}

std::optional<int> TemplateCatalogue::numberOfTemplateId(const QString& id) const {
    const auto found = numberOfId_.constFind(id);
    return found == numberOfId_.cend() ? std::nullopt : std::optional<int>(*found);
}

// Every matching row is returned, since two templates may share a name.
QList<int> TemplateCatalogue::rowsNamed(const QString& name) const {
    QList<int> rows;
    for (int r = 0; r < catalogue_.rowCount(); ++r)
        if (catalogue_.cell(r, CatalogueCol::Name) == name)
            rows.append(r);
    return rows;
}

} // namespace lumiset
