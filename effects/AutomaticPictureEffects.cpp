/*
 * Fills an album's picture-effect table with effect combinations drawn at random from one effect
 * group until their lengths cover the album's complete templates. place filters out combinations
 * whose first effect the library lacks, then draws until the covered length reaches the album
 * length, allowing a small overrun. It then lays the chosen combinations end to end and adds one
 * row per effect. Work happens on a copy of the effect table that replaces the album's only when
 * the run completes. runManual picks the group by index, while runHidden uses the first group and
 * also marks the album as done.
 */
#include "effects/AutomaticPictureEffects.h"

#include "core/AlbumTime.h"
#include "core/Columns.h"
#include "core/Error.h"
#include "core/TextHelpers.h"
#include "core/Words.h"

#include <algorithm>

namespace lumiset {

namespace {

const QString kProgressText = QStringLiteral("自动添加画面特效");
// The activity bar has no real end, so the covering loop cycles it through 1…100 and then 0.
constexpr int kActivityMaximum = 100; // ProgressBar_zidong_jiaru_huamiantexiao
// A combination may overrun the album by this many frames and still be placed.
constexpr qint64 kOverrunFrames = 30;

// A combination that can be placed: its length is the frame count of its first effect.
struct Placeable {
    const PictureEffectCombination* combination = nullptr;
    int length = 0;
};

// Identical notes are kept once, so a missing effect shared by many drawn combinations is reported
// a single time.
void addNote(AutomaticRunResult& result, const QString& note) {
    if (!result.notes.contains(note))
        result.notes.append(note);
}

} // namespace

const QList<PictureEffectGroup>& PictureEffectGroups() {
    // Built once on first call. The wedding group holds the two basic combinations plus two of its
    // own (four in all), and the other four groups share the two basic ones. Offsets are in
    // seconds per effect, converted in place().
    static const QList<PictureEffectGroup> groups = [] {
        const QList<PictureEffectCombination> basic{
            {QStringLiteral("|1|5|5|5|"), QStringLiteral("|0|0|1|2|")},
            {QStringLiteral("|2|5|6|"), QStringLiteral("|0|0|0|")}};
        QList<PictureEffectCombination> wedding = basic;
        wedding.append({QStringLiteral("|3|5|5|6|"), QStringLiteral("|0|0|1|0|")});
        wedding.append({QStringLiteral("|1|3|5|"), QStringLiteral("|0|0|0|")});
        return QList<PictureEffectGroup>{{QStringLiteral("婚纱特效组合"), QStringLiteral("hunsha"), wedding},
                                         {QStringLiteral("卡通特效组合"), QStringLiteral("katong"), basic},
                                         {QStringLiteral("花草特效组合"), QStringLiteral("huacao"), basic},
                                         {QStringLiteral("粒子特效组合"), QStringLiteral("lizi"), basic},
                                         {QStringLiteral("滤镜特效组合"), QStringLiteral("lujing"), basic}};
    }();
    return groups;
}

AutomaticPictureEffects::AutomaticPictureEffects(const TemplateCatalogue& catalogue,
                                                 const EffectLibrary& library, RandomSource& random)
    : catalogue_(catalogue), library_(library), random_(random) {}

AutomaticRunResult AutomaticPictureEffects::runManual(Album& album, int groupIndex, const Job* job) const {
    const QList<PictureEffectGroup>& groups = PictureEffectGroups();
    // Out-of-range indices are clamped rather than rejected: -1 picks the first group and 9 picks
    // the last.
    AutomaticRunResult result =
        place(album, groups.at(std::clamp<int>(groupIndex, 0, groups.size() - 1)), job);
    result.addEndMessage(kAutomaticPictureDone);
    return result;
}

AutomaticRunResult AutomaticPictureEffects::runHidden(Album& album, const Job* job) const {
    AutomaticRunResult result = place(album, PictureEffectGroups().first(), job);
    // The finished word is set whatever the run's outcome, including a stop or a failure.
    album.facts.Edit_zidongtianjia_huamiantexiao_wancheng = kAutomaticPictureFinishedWord;
    return result;
}

AutomaticRunResult AutomaticPictureEffects::place(Album& album, const PictureEffectGroup& group,
                                                  const Job* job) const {
    AutomaticRunResult result;
    result.started = true;
    try {
        // The album length T (Edit_mobanzongzhen_he_sum) over the J complete templates.
        const QList<TemplateSpan> spans = TemplateSpans(album, catalogue_);
        const qint64 total = PassFrames(spans);
        const int complete = static_cast<int>(spans.size());

        // A combination whose first effect is missing has no length and is never drawn: with a length of 0
        // the covering loop below could not end.
        QList<Placeable> placeable;
        for (const PictureEffectCombination& combination : group.combinations) {
            const int first = SplitBarList(combination.effects).value(0).toInt();
            const std::optional<EffectParameters> parameters = library_.pictureEffect(first);
            if (!parameters) {
                addNote(result, QStringLiteral("特效组合 %1 的第一个画面特效 %2 没有找到, 此组合不使用")
                                    .arg(combination.effects)
                                    .arg(first));
                continue;
            }
            placeable.append({&combination, parameters->frames()});
        }
        // With a total of 0 the covering loop never runs, so an empty combination list only counts
        // as a failure when there is length to cover.
        if (total > 0 && placeable.isEmpty()) {
            result.failure = kNoPictureEffectCombination;
            return result;
        }

        // Draw combinations until the covered length A reaches T.
        QList<Placeable> chosen;
        qint64 covered = 0;
        int activity = 0;
        while (covered < total) {
            if (job && job->stopRequested()) {
                result.stopped = true;
                return result;
            }
            activity = (activity + 1) % (kActivityMaximum + 1);
            if (job)
                job->report(activity, kActivityMaximum, kProgressText);
            // Picks point into the group's static combination list, so the pointers stay valid
            // after this call.
            const Placeable& pick = placeable.at(random_.uniform(0, static_cast<int>(placeable.size()) - 1));
            // Covered grows even when a pick is dropped, which is what ends the loop. With a total
            // of 300 and lengths 250 and 100, drawing 250 then 100 keeps 250, covers 350 > 330,
            // drops 100, and stops with only 250 placed. A single complete template keeps every
            // pick.
            covered += pick.length;
            if (covered <= total + kOverrunFrames || complete == 1)
                chosen.append(pick);
        }

        // Lay the chosen combinations end to end from the start of the album.
        auto effects = album.pictureEffects;
        qint64 begin = 0;
        for (qsizetype c = 0; c < chosen.size(); ++c) {
            // Each combination starts where the previous one's first effect ends. With lengths 100
            // and 120, the third combination begins at frame 220.
            if (c > 0)
                begin += chosen[c - 1].length;
            const QStringList numbers = SplitBarList(chosen[c].combination->effects);
            const QStringList offsets = SplitBarList(chosen[c].combination->offsets);
            for (qsizetype k = 0; k < numbers.size(); ++k) {
                const int number = numbers[k].toInt();
                const std::optional<EffectParameters> parameters = library_.pictureEffect(number);
                if (!parameters) {
                    addNote(result,
                            QStringLiteral("画面特效 %1 没有找到, 特效组合中的此特效未添加").arg(number));
                    continue;
                }
                // An offset of 2 in the second combination of the example starts that effect at
                // 100 + 2 × kFramesPerSecond.
                const qint64 start = begin + kFramesPerSecond * offsets.value(k).toLongLong();
                // The effect number is stored minus one in its row.
                effects.appendRow({QString::number(parameters->frames()), FramesToClock(start), Words::NoEnd,
                                   Words::Stopped, parameters->name, QString::number(number - 1),
                                   Words::AddedAutomatically, Words::None});
                ++result.effectsAdded;
            }
        }
        if (job)
            job->report(kActivityMaximum, kActivityMaximum, kProgressText);
        // Only reached without a stop or an Error, so an aborted run leaves the album's effects
        // unchanged.
        album.pictureEffects = std::move(effects);
    } catch (const Error& e) {
        result.failure = e.message();
        // Rows counted before the Error were only added to the discarded copy, so the count is
        // reset to match.
        result.effectsAdded = 0;
        return result;
    }
    result.completed = true;
    return result;
}

} // namespace lumiset
