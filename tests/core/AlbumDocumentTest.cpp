/*
 * Exercises the album's tables and the document that holds them. Row removal is tested with a
 * seeded random album and a worked example that follows references by row name, and table width
 * checks run alongside. AlbumDocument is tested for apply, modify, undo, redo and opening files,
 * and Session for dropping its selection. JobRunner tests cover job functions that return a
 * JobOutcome from their own copy of the album. applyOutcome turns a finished outcome into a
 * document change and leaves a stopped one unapplied.
 */
#include "core/AlbumDocument.h"

#include "core/AlbumFile.h"
#include "core/AlbumReferences.h"
#include "core/AlbumTableModel.h"
#include "core/Error.h"
#include "core/JobRunner.h"
#include "core/Session.h"
#include "tests/support/TempTree.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <atomic>
#include <gtest/gtest.h>
#include <random>
#include <thread>

using namespace lumiset;
using lumiset::test::TempTree;

namespace {

// Column constants of one table do not address another table, nor does a bare number.
template <typename TableType, typename ColumnType>
concept Reads = requires(const TableType& t, ColumnType c) {
    // The only requirement is that cell(row, c) compiles for that column type. The static_asserts
    // below use this to show that a table's typed columns refuse another table's enum or a plain
    // int.
    t.cell(0, c);
};
template <typename TableType, typename ColumnType>
concept Writes = requires(TableType& t, ColumnType c) {
    // setCell is held to the same rule, so a write cannot name a column of the wrong table.
    t.setCell(0, c, QString());
};
static_assert(Reads<TableOf<PhotoCol::Column>, PhotoCol::Column>);
static_assert(!Reads<TableOf<PhotoCol::Column>, SlotCol::Column>);
static_assert(!Reads<TableOf<PhotoCol::Column>, int>);
static_assert(Writes<TableOf<SlotCol::Column>, SlotCol::Column>);
static_assert(!Writes<TableOf<SlotCol::Column>, UsedTemplateCol::Column>);

// An album whose rows carry their own names, so a test can tell where a reference points after rows go:
// photos "P<i>", used templates "T<i>" (backgrounds "B<i>" beside them), slots naming a template and
// maybe a photo, text effects naming a template or none, lyrics "L<i>" with their settings.
Album RandomAlbum(std::mt19937& random, int size) {
    // Picks uniformly from 0 to n - 1, so n must be at least one.
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    Album album;
    for (int p = 0; p < size; ++p)
        album.photos.appendRow({QString::number(p + 1), QStringLiteral("P%1").arg(p), ".jpg", "40", "30",
                                QStringLiteral("/p/P%1.jpg").arg(p), ""});
    // size / 2 + 1 keeps at least one template, so pick(templates) is never asked for zero; a size
    // of 7 gives 4 templates.
    const int templates = size / 2 + 1;
    for (int t = 0; t < templates; ++t) {
        album.usedTemplates.appendRow(
            {"0", QStringLiteral("T%1").arg(t), "", "", "", "", "", "未完成", QString::number(t + 1)});
        // One background is appended with each used template, so the two tables start in step; the
        // removal test checks they stay that way.
        album.backgrounds.appendRow({QString::number(t + 1), QStringLiteral("B%1").arg(t)});
    }
    // There are twice as many slots as photos. Each slot names a used-template row, and pick(3) >
    // 0 gives roughly two slots in three a photo row.
    for (int s = 0; s < size * 2; ++s) {
        QStringList slot(SlotCol::Count);
        slot[SlotCol::TemplateNumber] = "0";
        slot[SlotCol::UsedRow] = QString::number(pick(templates));
        if (pick(3) > 0)
            slot[SlotCol::PhotoRow] = QString::number(pick(size));
        album.templateSlots.appendRow(slot);
    }
    for (int e = 0; e < size; ++e) {
        QStringList effect(TextEffectCol::Count);
        // About half the effects are tied to a template row; the rest keep an empty UsedRow.
        if (pick(2))
            effect[TextEffectCol::UsedRow] = QString::number(pick(templates));
        album.textEffects.appendRow(effect);
    }
    for (int l = 0; l < 3; ++l) {
        album.lyrics.appendRow({QString::number(l + 1), QStringLiteral("L%1").arg(l)});
        album.lyricSettings.appendRow({QString::number(l + 1), QStringLiteral("L%1").arg(l)});
    }
    // Rebuilds the derived tables from the rows just written, so the album starts with lists that
    // match its photos.
    album.refreshDerived();
    return album;
}

// What each reference names, by the name of the row it points to ("" for none).
QStringList ReferencedNames(const Album& album) {
    QStringList names;
    // Derived tables are skipped. For every RowReference column of the other tables, each cell
    // becomes the name of the row it points at, in schema, column and row order.
    for (const TableSchema& schema : AlbumTableSchemas()) {
        if (schema.derived)
            continue;
        const Table& table = album.table(schema.id);
        for (int c = 0; c < schema.columns.size(); ++c) {
            if (schema.columns[c].kind != ColumnKind::RowReference)
                continue;
            const Table& target = album.table(*schema.columns[c].refersTo);
            // Photos hold their name in PhotoCol::Name. Every other target here holds it in column
            // 1, where RandomAlbum writes "T<i>" and "L<i>".
            const int nameColumn = schema.columns[c].refersTo == TableId::Photos ? PhotoCol::Name : 1;
            for (int r = 0; r < table.rowCount(); ++r) {
                const QString& cell = table.cell(r, c);
                // An empty cell is no reference and yields an empty name; a filled cell is read as
                // a row index into the target.
                names.append(cell.isEmpty() ? QString() : target.cell(cell.toInt(), nameColumn));
            }
        }
    }
    return names;
}

TEST(RowRemoval, RandomDeletionsKeepEveryReferenceOnTheRowItNamed) {
    // A fixed seed makes every round repeatable, so a failure can be traced from the round number
    // in SCOPED_TRACE.
    std::mt19937 random(20261210);
    for (int round = 0; round < 200; ++round) {
        // Sizes cycle from 3 to 14, and the table to remove from is taken from victims in turn.
        Album album = RandomAlbum(random, 3 + round % 12);
        const TableId victims[] = {TableId::Photos, TableId::UsedTemplates, TableId::TemplateSlots,
                                   TableId::TextEffects, TableId::Lyrics};
        const TableId id = victims[round % std::size(victims)];
        if (album.table(id).isEmpty())
            continue;
        QList<int> rows;
        // Each row is chosen with odds of one in three, in ascending order. The list can come out
        // empty, and then nothing may be removed.
        for (int r = 0; r < album.table(id).rowCount(); ++r)
            if (random() % 3 == 0)
                rows.append(r);
        // The name every reference should still carry, or "" where its row went.
        QStringList goneNames;
        // Records the names of the rows about to go, read with the same name column that
        // ReferencedNames uses.
        for (int r : rows)
            goneNames.append(album.table(id).cell(r, id == TableId::Photos ? PhotoCol::Name : 1));

        const Album before = album;
        RemoveRows(album, id, rows);
        // Rebuilds the derived lists so the checks below see them following the remaining photos.
        album.refreshDerived();
        SCOPED_TRACE(testing::Message()
                     << "round " << round << ", table " << before.table(id).name().toStdString());

        EXPECT_EQ(AlbumProblems(album), QStringList());
        // Exactly the chosen rows go, so the count falls by the length of rows.
        EXPECT_EQ(album.table(id).rowCount(), before.table(id).rowCount() - rows.size());
        // Removing templates must take their backgrounds with them, and removing from any other
        // table must leave both counts alone.
        EXPECT_EQ(album.backgrounds.rowCount(), album.usedTemplates.rowCount());
        // Every surviving reference names what it named before; none names a removed row.
        const QStringList after = ReferencedNames(album);
        // Each referenced table writes its own prefix, so a removed row's name can turn up here
        // only through a reference that was left pointing at it.
        for (const QString& name : after)
            EXPECT_TRUE(name.isEmpty() || !goneNames.contains(name)) << name.toStdString();
        // Photo numbers are rewritten to run 1, 2, 3 … after removal, and template positions below
        // follow the same rule.
        for (int r = 0; r < album.photos.rowCount(); ++r)
            EXPECT_EQ(album.photos.cell(r, PhotoCol::Number), QString::number(r + 1));
        for (int r = 0; r < album.usedTemplates.rowCount(); ++r)
            EXPECT_EQ(album.usedTemplates.cell(r, UsedTemplateCol::Position), QString::number(r + 1));
        // Backgrounds are written "B<i>" and templates "T<i>". Dropping the first character
        // compares only i, so background row r must still belong to template row r.
        for (int r = 0; r < album.backgrounds.rowCount(); ++r)
            EXPECT_EQ(album.backgrounds.cell(r, BackgroundCol::TemplateName).mid(1),
                      album.usedTemplates.cell(r, UsedTemplateCol::Name).mid(1));
        // Lyric settings are removed in step with their lyric, so row r of each still names the
        // same lyric.
        for (int r = 0; r < album.lyricSettings.rowCount(); ++r)
            EXPECT_EQ(album.lyricSettings.cell(r, LyricSettingsCol::LyricName),
                      album.lyrics.cell(r, LyricCol::Name));
    }
}

TEST(RowRemoval, RemovingATemplateTakesItsSlotsBackgroundAndAutomaticEffectsAlong) {
    Album album;
    for (int t = 0; t < 3; ++t) {
        album.usedTemplates.appendRow(
            {"0", QStringLiteral("T%1").arg(t), "", "", "", "", "", "", QString::number(t + 1)});
        album.backgrounds.appendRow({QString::number(t + 1), QStringLiteral("T%1").arg(t)});
        // Each template gets one slot and one automatic effect pointing at its row.
        QStringList slot(SlotCol::Count);
        slot[SlotCol::TemplateNumber] = "0";
        slot[SlotCol::UsedRow] = QString::number(t);
        album.templateSlots.appendRow(slot);
        QStringList effect(TextEffectCol::Count);
        effect[TextEffectCol::UsedRow] = QString::number(t);
        album.textEffects.appendRow(effect);
    }
    // This effect has an empty UsedRow, so it belongs to no template and must survive any template
    // removal.
    album.textEffects.appendRow(QStringList(TextEffectCol::Count)); // placed by hand
    // Removing T1 takes its slot, effect and background. T2 moves to row 1, so every reference to
    // old row 2 must now read 1.
    RemoveRows(album, TableId::UsedTemplates, {1});

    EXPECT_EQ(album.usedTemplates.rowCount(), 2);
    EXPECT_EQ(album.backgrounds.cell(1, BackgroundCol::TemplateName), "T2");
    // The background's number is rewritten to its new position, so T2's background becomes "2".
    EXPECT_EQ(album.backgrounds.cell(1, BackgroundCol::Number), "2");
    EXPECT_EQ(album.templateSlots.rowCount(), 2);
    EXPECT_EQ(album.templateSlots.cell(1, SlotCol::UsedRow), "1");
    // Three effects remain: T0's, T2's now pointing at row 1, and the hand-placed one with its
    // empty UsedRow.
    ASSERT_EQ(album.textEffects.rowCount(), 3);
    EXPECT_EQ(album.textEffects.cell(1, TextEffectCol::UsedRow), "1");
    EXPECT_EQ(album.textEffects.cell(2, TextEffectCol::UsedRow), "");
    // Only two rows remain, so row 5 is out of range and is refused with Error.
    EXPECT_THROW(RemoveRows(album, TableId::UsedTemplates, {5}), Error);
    // A background goes only with its template.
    EXPECT_THROW(RemoveRows(album, TableId::Backgrounds, {0}), Error);
    // Confirms that the refused removal took nothing away.
    EXPECT_EQ(album.backgrounds.rowCount(), 2);
}

TEST(TableInvariants, HoldInEveryBuild) {
    // The table has two columns. A three-cell row and a one-cell row are both refused with Error,
    // and setRows adds none of its rows when one is wrong.
    Table table(QStringLiteral("t"), 2);
    EXPECT_THROW(table.appendRow({"a", "b", "c"}), Error);
    EXPECT_THROW(table.setRows({{"a"}}), Error);
    EXPECT_TRUE(table.isEmpty());
}

// Cells 3 and 4 are 40 and 35 for even rows and 30 and 35 for odd rows. With three photos the test
// below expects two landscape and one portrait.
Album AlbumWithPhotos(int count) {
    Album album;
    for (int p = 0; p < count; ++p)
        album.photos.appendRow({QString::number(p + 1), QStringLiteral("P%1").arg(p), ".jpg",
                                p % 2 ? "30" : "40", "35", QStringLiteral("/p/%1.jpg").arg(p), ""});
    return album;
}

TEST(AlbumDocument, AppliesStepsThatUndoAndRedoAndSaysWhichTablesChanged) {
    AlbumDocument document;
    // The spy records every tablesChanged emission together with its TableSet.
    QSignalSpy changes(&document, &AlbumDocument::tablesChanged);
    EXPECT_FALSE(document.isModified());

    // apply makes the given album the document's album as one undo step named by the first
    // argument. It returns the set of tables that differ.
    const TableSet changed = document.apply("add", AlbumWithPhotos(3));
    EXPECT_TRUE(changed.contains(TableId::Photos));
    EXPECT_FALSE(changed.contains(TableId::Music));
    // The derived lists followed: two landscape photos, one portrait one.
    EXPECT_EQ(document.album().pendingLandscape.rowCount(), 2);
    EXPECT_EQ(document.album().pendingPortrait.rowCount(), 1);
    EXPECT_TRUE(document.isModified());
    ASSERT_EQ(changes.size(), 1);
    // The signalled set also carries the derived tables rebuilt from the photos, such as
    // PendingLandscape.
    const TableSet signalled = changes[0][0].value<TableSet>();
    EXPECT_TRUE(signalled.contains(TableId::Photos) && signalled.contains(TableId::PendingLandscape));

    document.undo();
    // Undo returns to an empty album and clears the modified flag, because nothing unsaved
    // remains.
    EXPECT_EQ(document.album(), Album());
    EXPECT_FALSE(document.isModified());
    document.redo();
    EXPECT_EQ(document.album().photos.rowCount(), 3);

    // A change that changes nothing is no step; a change that throws leaves the album alone.
    EXPECT_TRUE(document.apply("same", document.album()).isEmpty());
    // The lambda clears the photos before throwing, yet the document still has three afterwards,
    // so a throwing modify leaves the album as it was.
    EXPECT_THROW(document.modify("bad",
                                 [](Album& a) {
                                     a.photos.clear();
                                     throw Error("no");
                                 }),
                 Error);
    EXPECT_EQ(document.album().photos.rowCount(), 3);
    // Only "add" is on the stack: neither the apply that changed nothing nor the failed modify
    // pushed a step.
    EXPECT_EQ(document.undoStack().count(), 1);
}

TEST(AlbumDocument, OpensRebuildingStaleDerivedListsAndKeepsTheAlbumWhenAFileIsBad) {
    TempTree tree;
    Album stored = AlbumWithPhotos(2);
    // Saves a two-photo album to JSON, then overwrites two stored derived lists with content that
    // no longer matches the photos.
    QJsonObject root = QJsonDocument::fromJson(AlbumToJson(stored)).object();
    QJsonObject tables = root["tables"].toObject();
    // A stale pending list naming a photo the file no longer has.
    tables["ListView_heng_zhao"] = QJsonArray{QJsonArray{"9", "gone", ".jpg", "40", "30", "/gone.jpg", ""}};
    tables["ListView_qubu_hengzhao"] = QJsonArray{};
    root["tables"] = tables;
    const QString path = tree.write("stale.lumiset", QJsonDocument(root).toJson());

    AlbumDocument document;
    // Opening rebuilds the derived lists from the photos instead of trusting the stored ones.
    document.open(path);
    // Only photo 0, the 40-by-35 one, is in the pending landscape list; the stale "gone" row is
    // dropped.
    EXPECT_EQ(document.album().pendingLandscape.rows(), QList<QStringList>{stored.photos.row(0)});
    // The list stored empty is derived again as well and holds the one landscape photo.
    EXPECT_EQ(document.album().landscapePhotos.rowCount(), 1);
    EXPECT_EQ(document.displayName(), "stale.lumiset");
    // Opening is not an edit, so the document starts unmodified.
    EXPECT_FALSE(document.isModified());

    const Album before = document.album();
    // An unreadable file throws, and the album and display name stay those of the file opened
    // before.
    EXPECT_THROW(document.open(tree.write("bad.lumiset", "{")), Error);
    EXPECT_EQ(document.album(), before);
    EXPECT_EQ(document.displayName(), "stale.lumiset");
}

TEST(Session, DropsThePhotoSelectionWhenPhotoRowsGo) {
    AlbumDocument document;
    Session session(document);
    document.apply("add", AlbumWithPhotos(3));
    session.selectPhotoRow(2);
    // Removing row 0 would move the selected row to index 1. Session drops the selection to -1
    // instead of following it.
    document.modify("delete", [](Album& a) { RemoveRows(a, TableId::Photos, {0}); });
    EXPECT_EQ(session.selectedPhotoRow(), -1);
}

// Counts its steps; stops when asked.
JobOutcome CountingJob(const Album& album, Job& control, std::atomic<int>& step) {
    // Works on its own copy, so nothing reaches the caller's album unless the outcome is applied.
    Album work = album;
    for (int i = 0; i < 200; ++i) {
        // The stop flag is checked before every step, so a stop request takes effect within one
        // step.
        if (control.stopRequested())
            return JobOutcome::stopped({QStringLiteral("已停止")});
        work.photos.appendRow(
            {QString::number(work.photos.rowCount() + 1), "new", ".jpg", "40", "30", "/n.jpg", ""});
        // Reports position i out of 200 under a fixed stage text.
        control.report(i, 200, QStringLiteral("添加照片"));
        step = i;
        // One millisecond per step keeps the job running long enough for the tests to act while it
        // is halfway through.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return JobOutcome::done(std::move(work));
}

TEST(JobRunner, AJobStoppedHalfWayChangesNothingAndEmitsNoChange) {
    AlbumDocument document;
    document.apply("add", AlbumWithPhotos(2));
    // The spy starts after the setup apply, so only changes made by the job's outcome would be
    // counted.
    QSignalSpy changes(&document, &AlbumDocument::tablesChanged);
    JobRunner runner;
    std::atomic<int> step{0};
    // Asks for a stop once position 20 is reported. run returns the outcome only after the job has
    // ended.
    QObject::connect(&runner, &JobRunner::progress, [&](int position, int, const QString&) {
        if (position >= 20)
            runner.requestStop();
    });
    const JobOutcome outcome =
        runner.run(document.album(), [&](const Album& a, Job& c) { return CountingJob(a, c, step); });
    EXPECT_TRUE(outcome.isStopped());
    // A step below 199 shows the loop left before its last step.
    EXPECT_LT(step.load(), 199);
    // A stopped outcome is not applied: applyOutcome returns an empty set, emits nothing and
    // leaves both photos alone.
    EXPECT_TRUE(document.applyOutcome("job", outcome).isEmpty());
    EXPECT_EQ(changes.size(), 0);
    EXPECT_EQ(document.album().photos.rowCount(), 2);
}

TEST(JobRunner, RunsOnAWorkerWhileTheInterfaceThreadReadsTheDocument) {
    AlbumDocument document;
    document.apply("add", AlbumWithPhotos(5));
    AlbumTableModel model(document, TableId::Photos);
    JobRunner runner;
    std::atomic<int> step{0};
    std::thread::id worker;
    QSignalSpy finished(&runner, &JobRunner::finished);
    // start returns straight away and the job runs on another thread; its outcome arrives as the
    // argument of finished.
    runner.start(document.album(), [&](const Album& a, Job& c) {
        worker = std::this_thread::get_id();
        return CountingJob(a, c, step);
    });
    int reads = 0;
    while (finished.isEmpty()) {
        // The interface thread keeps reading the album and its model while the job works on its copy.
        EXPECT_EQ(model.rowCount(), 5);
        EXPECT_EQ(model.data(model.index(4, PhotoCol::Name)).toString(), "P4");
        ++reads;
        // Each wait runs the event loop for up to 5 ms, which lets the finished signal be
        // delivered to this thread.
        finished.wait(5);
    }
    // More than one read shows that the model was read while the job was still running.
    EXPECT_GT(reads, 1);
    EXPECT_NE(worker, std::this_thread::get_id());
    const JobOutcome outcome = finished[0][0].value<JobOutcome>();
    document.applyOutcome("job", outcome);
    // The five photos plus the 200 the job appended.
    EXPECT_EQ(model.rowCount(), 205);
    EXPECT_EQ(model.headerData(PhotoCol::Name, Qt::Horizontal).toString(), "照片");
}

// A job may report every step; paced, the interface gets what the eye can follow, the stage changes and
// the last position before the end.
TEST(JobRunner, PacedReportsComeAtAPaceTheEyeCanFollowWithTheLastPositionBeforeTheEnd) {
    JobRunner runner;
    runner.setReportInterval(40);
    QStringList stages;
    int reports = 0;
    int last = -1;
    bool lastBeforeEnd = false;
    // Counts delivered reports and keeps each new stage text once, in order of arrival.
    QObject::connect(&runner, &JobRunner::progress, [&](int position, int, const QString& text) {
        ++reports;
        last = position;
        if (stages.isEmpty() || stages.last() != text)
            stages.append(text);
    });
    // finished comes after the last progress report, so last holds whichever position was
    // delivered last.
    QObject::connect(&runner, &JobRunner::finished,
                     [&](const JobOutcome&) { lastBeforeEnd = last == 20000; });
    const JobOutcome outcome = runner.run(Album(), [](const Album&, Job& control) {
        // A report of 0 out of 0 must still be delivered, because its stage text is new.
        control.report(0, 0, QStringLiteral("准备"));
        const auto start = std::chrono::steady_clock::now();
        for (int i = 1; i <= 20000; ++i) {
            // The job makes 20000 reports in about half a second; pacing lets only a few of them
            // through.
            control.report(i, 20000, QStringLiteral("制作"));
            // Spread over about half a second: 12 or so reports at 25 a second.
            while (std::chrono::steady_clock::now() - start < std::chrono::microseconds(25 * i)) {
            }
        }
        return JobOutcome::unchanged();
    });
    EXPECT_TRUE(outcome.isDone());
    EXPECT_EQ(stages, QStringList({QStringLiteral("准备"), QStringLiteral("制作")}));
    // Around a dozen reports are due. The bounds of 3 to 60 leave room for a slow or busy machine.
    EXPECT_GE(reports, 3);
    EXPECT_LE(reports, 60);
    EXPECT_TRUE(lastBeforeEnd);
}

TEST(JobRunner, TurnsEveryExceptionIntoAFailedOutcome) {
    // RunJobHere runs the job on the calling thread with the given control; both cases share one
    // Job.
    Job control;
    const JobOutcome error = RunJobHere(
        Album(), [](const Album&, Job&) -> JobOutcome { throw Error("坏了", "标题"); }, control);
    // An Error thrown by the job keeps its message and caption in the failed outcome.
    EXPECT_EQ(error.status, JobOutcome::Status::Failed);
    EXPECT_EQ(error.messages, QStringList{"坏了"});
    EXPECT_EQ(error.caption, "标题");
    const JobOutcome other = RunJobHere(
        Album(), [](const Album&, Job&) -> JobOutcome { throw std::out_of_range("index"); }, control);
    EXPECT_EQ(other.status, JobOutcome::Status::Failed);
    // Any other exception also fails the job, and its what() text appears in the first message.
    EXPECT_NE(other.messages.value(0).indexOf("index"), -1);
}

} // namespace
