// The album file reader: JSON of tables, template ids and settings. An album it accepts must save and
// open again; finding its templates in a small catalogue either refuses it or leaves every used template
// at a template of its name, and finding them again changes nothing.
#include "core/AlbumFile.h"
#include "core/AlbumReferences.h"
#include "core/Columns.h"
#include "core/Error.h"
#include "core/IniFile.h"
#include "core/Package.h"
#include "fuzz/FuzzSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

constexpr int kCatalogueSize = 40;

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
}

// Three templates in the layout of the shipped data folder, made once.
const lumiset::TemplateCatalogue& smallCatalogue() {
    static const lumiset::TemplateCatalogue catalogue = [] {
        static const QTemporaryDir folder;
        const lumiset::DataPaths paths(folder.path(), folder.path());
        const char* templates[][2] = {{"01_langman/01_huayu", "浪漫花语"},
                                      {"01_langman/02_xinxin", "心心相印"},
                                      {"01_langman/03_tianmi", "甜蜜时刻"}};
        for (const auto& [stem, name] : templates) {
            const QString parameters =
                QStringLiteral(
                    "[1]\r\nmblx=t\r\nmbfl=f\r\nxpsl=1\r\nxpkd=|640|\r\nxpgd=|360|\r\nszhz=|heng|\r\n"
                    "xpjpgmc=|zp_1|\r\nmbdx=250\r\n[0]\r\nsl=|zp_1|\r\n[l_x_k_r_v_t_w_j_s_y]\r\n"
                    "l_x_k_r_v_t_w_j_s_y_m_c=%1\r\nl_x_k_r_v_t_w_j_s_y=%2\r\n")
                    .arg(QString::fromUtf8(name), lumiset::kTemplateMarker);
            const QString package = QString::fromLatin1(stem) + QStringLiteral(".rar");
            writeFile(paths.templateParameterTree() + u'/' + package,
                      lumiset::EncodePackage(lumiset::EncodeGbk(parameters),
                                             lumiset::PackageLayers::TemplateParameters));
            writeFile(paths.templateAnimationTree() + u'/' + package,
                      lumiset::EncodePackage("{}", lumiset::PackageLayers::TemplateAnimation));
        }
        return lumiset::TemplateCatalogue::build(paths);
    }();
    return catalogue;
}

void checkTemplatesFound(const lumiset::Album& album) {
    const lumiset::TemplateCatalogue& catalogue = smallCatalogue();
    lumiset::Album found = album;
    try {
        lumiset::UpdateTemplateReferences(found, catalogue);
    } catch (const lumiset::Error&) {
        return; // a template the catalogue does not have
    }
    for (int r = 0; r < found.usedTemplates.rowCount(); ++r) {
        const int row = lumiset::FindUsedTemplate(found, catalogue, r);
        const QStringList& used = found.usedTemplates.row(r);
        if (catalogue.catalogue().cell(row, lumiset::CatalogueCol::Number) !=
                used[lumiset::UsedTemplateCol::TemplateNumber] ||
            catalogue.templateId(used[lumiset::UsedTemplateCol::TemplateNumber].toInt()) !=
                used[lumiset::UsedTemplateCol::TemplateId])
            std::abort(); // the number and the id name different templates
    }
    lumiset::Album again = found;
    lumiset::UpdateTemplateReferences(again, catalogue);
    const lumiset::Album reopened = lumiset::AlbumFromJson(lumiset::AlbumToJson(found), catalogue);
    for (const lumiset::Album* other : std::initializer_list<const lumiset::Album*>{&again, &reopened})
        if (other->usedTemplates != found.usedTemplates || other->templateSlots != found.templateSlots)
            std::abort(); // finding the templates again, or after a save, moved them
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lumiset::Album album;
    try {
        album = lumiset::AlbumFromJson(lumiset::fuzz::InputBytes(data, size), kCatalogueSize);
    } catch (const lumiset::Error&) {
        return 0;
    }
    try {
        (void)lumiset::AlbumFromJson(lumiset::AlbumToJson(album), kCatalogueSize);
    } catch (const lumiset::Error&) {
        std::abort(); // an album we accepted would not open again after a save
    }
    checkTemplatesFound(album);
    return 0;
}
