// zodivex-chart: the chart of one moment and place, for scripts and people without a display.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "chart/chart.h"
#include "chart/chart_setup.h"
#include "chart/ephemeris_choice.h"
#include "chart/zone_history.h"
#include "cli/batch.h"
#include "cli/options.h"
#include "data/reference.h"
#include "files/chart_file.h"
#include "output/animation.h"
#include "output/chart_scene.h"
#include "output/chart_text.h"
#include "output/event_text.h"
#include "output/licence.h"
#include "output/vector_picture.h"
#include "places/atlas.h"
#include "places/civil_time.h"
#include "platform/font_face.h"
#include "platform/output_file.h"
#include "platform/png.h"
#include "platform/printable.h"
#include "platform/program_folder.h"
#include "platform/whole_file.h"
#include "precise/precise_ephemeris.h"

namespace {

// Each message is one line: whatever stands in it from outside was escaped where it came
// in, and the line's own end is the only line feed.
int Refuse(const std::string& why) {
    std::fprintf(stderr, "zodivex-chart: %s\n", zv::Printable(why, std::string::npos).c_str());
    return 2;
}

// A file could not be written: the run failed, but the input was fine.
int Failed(const std::string& why) {
    std::fprintf(stderr, "zodivex-chart: %s\n", zv::Printable(why, std::string::npos).c_str());
    return 1;
}

// What --help and --version print; a text that cannot be written fails the run.
int Answer(const std::string& text) {
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        std::fprintf(stderr, "zodivex-chart: standard output: %s\n", std::strerror(errno));
        return 1;
    }
    return 0;
}

std::uint32_t ClockSeed() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return static_cast<std::uint32_t>(now.tv_sec) ^ static_cast<std::uint32_t>(now.tv_nsec);
}

// The reference data, or its loading error told on standard error.
bool LoadData(zv::ReferenceData& data) {
    using namespace zv;
    const std::vector<std::string> folders = ProgramFoldersLookedIn();
    SetFoldersLookedIn(folders);
    if (const Loaded loaded = LoadReferenceData(folders.back(), data); !loaded) {
        // The folder's name and the file's items come from outside: no control bytes.
        LoadError error = loaded.Error();
        error.Folder = Printable(error.Folder);
        error.Reason = Printable(error.Reason);
        std::fprintf(stderr, "%s\n", LoadErrorMessage(error).c_str());
        return false;
    }
    return true;
}

// --batch: 0 when every chart was written, 3 when some lines were refused.
int Batch(const zv::BatchRequest& request) {
    using namespace zv;
    ReferenceData data;
    if (!LoadData(data)) return 2;
    const Result<BatchCounts> counts = RunBatch(request, data, CurrentLocalClock(),
                                                SystemZoneName(), stdout, stderr, ::isatty(2) == 1);
    if (!counts) {
        return counts.Reason().rfind("standard output:", 0) == 0 ? Failed(counts.Reason())
                                                                 : Refuse(counts.Reason());
    }
    if (counts->Refused > 0) {
        std::fprintf(stderr, "zodivex-chart: %zu of %zu charts refused; their lines say why\n",
                     counts->Refused, counts->Refused + counts->Charts);
        return 3;
    }
    return 0;
}

int Run(const std::vector<std::string>& args) {
    using namespace zv;
    // Before anything is read, the clock and its zone files included.
    switch (QuickAnswer(args)) {
        case CliAnswer::Help:
            return Answer(CliUsage());
        case CliAnswer::Version:
            return Answer(std::string("zodivex-chart ") + ZODIVEX_VERSION + "\n" + LicenceText());
        case CliAnswer::None:
            break;
    }
    if (const std::string guarded = GuardClockZone(); !guarded.empty()) {
        std::fprintf(stderr, "zodivex-chart: warning: %s\n", Printable(guarded).c_str());
    }
    // Before any thread starts (--batch has many): SE_EPHE_PATH's folders that hold a FIFO or
    // a device are not given to the Swiss Ephemeris.
    if (const std::string guarded = GuardEphemerisPath(); !guarded.empty()) {
        std::fprintf(stderr, "zodivex-chart: warning: %s\n", Printable(guarded).c_str());
    }
    const Result<std::optional<BatchRequest>> batch = ReadBatchRequest(args);
    if (!batch) return Refuse(batch.Reason());
    if (*batch) return Batch(**batch);
    Result<CliOptions> parse = ParseCliOptions(args);
    if (!parse) return Refuse(parse.Reason());
    const CliOptions& options = *parse;
    if (!options.ZoneHistory.empty()) {
        const Result<std::string> history = ZoneHistoryText(options.ZoneHistory);
        if (!history) return Refuse(history.Reason());
        return Answer(*history);
    }
    Result<Atlas> atlas = Fail("not needed");
    if (!options.PlacesQuery.empty() || !options.PlaceQuery.empty()) {
        std::vector<std::string> remarks;
        atlas = LoadAtlasWithOwnPlaces(remarks);
        for (const std::string& remark : remarks) {
            std::fprintf(stderr, "zodivex-chart: warning: %s\n", remark.c_str());
        }
        if (!atlas) return Refuse(atlas.Reason());
        if (!options.PlacesQuery.empty()) {
            const Result<std::string> listing = PlacesListing(*atlas, options.PlacesQuery);
            if (!listing) return Refuse(listing.Reason());
            std::fputs(listing->c_str(), stdout);
            return std::fflush(stdout) == 0 ? 0 : 1;
        }
    }
    ReferenceData data;
    if (!LoadData(data)) return 2;

    // The chart of now in the system's zone, as the options change it.
    ChartEditor editor(data, StartDocument(CurrentLocalClock(), SystemZoneName()));
    ChartEntry read;
    const Result<std::vector<std::string>> notes =
        EditChart(editor, options, atlas ? &*atlas : nullptr, &read);
    // Out of memory is no fault of the input.
    if (!notes)
        return notes.Error().Number == ENOMEM ? Failed(notes.Reason()) : Refuse(notes.Reason());
    // What reading the chart file noted or refused: the chart read is the one asked for.
    for (const std::string& note : *notes) {
        std::fprintf(stderr, "zodivex-chart: %s\n", Printable(note).c_str());
    }
    const ChartDocument& document = editor.Document();
    const Ephemerides& ephemerides = editor.Sources();
    const Chart& chart = editor.CurrentChart();
    // With a birth chart inside, the outer ring and the birth chart, and what stands between.
    const Chart& outer = editor.OuterChart();
    const NatalReport natal = NatalReportOf(editor);
    const Chart* const rings[] = {&outer, natal.Birth};
    const std::span<const Chart* const> drawn(rings, natal.Birth ? 2 : 1);

    // Every output is checked before the first is written: a refusal leaves no file.
    if (!options.AnimatePath.empty()) {
        if (const auto frames = FrameDocuments(document, options.Animation); !frames) {
            return Refuse("--animate " + Printable(options.AnimatePath) + ": " + frames.Reason());
        }
    }
    std::string saveBytes;
    if (!options.SavePath.empty()) {
        const ChartEntry entry{
            ChartNameForFile(editor.Name(), options.SavePath), document,
            AbbreviationToSave(document, options.ChartPath.empty() ? nullptr : &read), true};
        if (const Result<void> target = CheckChartSaveTarget(options.SavePath); !target) {
            return Failed(Printable(target.Reason()));
        }
        // With a birth chart, the two together: the birth chart first.
        std::vector<ChartEntry> charts = {entry};
        std::optional<ChartPair> pair;
        if (editor.Birth()) {
            charts.insert(charts.begin(),
                          ChartEntry{editor.Birth()->Name, editor.Birth()->Document, {}, true});
            pair = ChartPair{0, 1, editor.Ring()};
        }
        Result<std::string> bytes = ChartFileBytes(options.SavePath, charts, pair);
        if (!bytes) return Failed(Printable(bytes.Reason()));
        saveBytes = std::move(*bytes);
    }
    for (const std::string* path : {&options.SheetPath, &options.PngPath, &options.SvgPath,
                                    &options.PdfPath, &options.AnimatePath, &options.SavePath}) {
        if (path->empty()) continue;
        if (const Result<void> writable = CheckOutputFile(*path); !writable) {
            return Failed(Printable(writable.Reason()));
        }
    }
    // The pictures first: when one cannot be written nothing is printed.
    if (!options.SheetPath.empty()) {
        if (const Result<void> written = WriteGlyphSheetPng(data, options.SheetPath); !written) {
            return Failed(written.Reason());
        }
    }
    if (!options.PngPath.empty()) {
        ChartScene scene(data, options.Seed ? *options.Seed : ClockSeed());
        scene.Draw(drawn, document.Options, natal.Contacts);
        const std::string caption =
            options.Caption ? CaptionLine(document, editor.Name()) : std::string();
        if (const Result<void> written = WritePng(scene.Compose(caption), options.PngPath);
            !written) {
            return Failed(written.Reason());
        }
    }

    if (!options.SvgPath.empty()) {
        VectorSetup setup;
        setup.Title = editor.Name();
        setup.Caption = options.Caption;
        if (const Result<void> written = WriteSvgPicture(options.SvgPath, document, outer, data,
                                                         WithBirthChart(setup, editor));
            !written) {
            return Failed(Printable(written.Reason()));
        }
    }
    if (!options.PdfPath.empty()) {
        VectorSetup setup;
        setup.Title = editor.Name();
        setup.Caption = options.Caption;
        setup.Paper = options.Paper;
        if (const Result<void> written = WritePdfChart(options.PdfPath, document, outer, data,
                                                       WithBirthChart(setup, editor));
            !written) {
            return Failed(Printable(written.Reason()));
        }
    }

    if (!options.AnimatePath.empty()) {
        // A progress line for a person watching; none into a file or a pipe.
        const bool terminal = ::isatty(2) == 1;
        const AnimationProgress progress = [terminal](int done, int total) {
            if (terminal && (done == total || done % 5 == 0)) {
                std::fprintf(stderr, "\rzodivex-chart: frame %d of %d", done, total);
                if (done == total) std::fputc('\n', stderr);
            }
            return true;
        };
        const Result<void> written =
            WriteAnimation(options.AnimatePath, document, options.Animation, ephemerides, data,
                           options.Seed ? *options.Seed : ClockSeed(), progress, editor.Name(),
                           AnimationRings{editor.BirthChartShown(), editor.Ring()});
        if (!written) {
            if (terminal) std::fputc('\n', stderr);
            return Failed(Printable(written.Reason()));
        }
    }
    if (!options.SavePath.empty()) {
        if (const Result<void> saved = WriteWholeFile(options.SavePath, saveBytes); !saved) {
            return Failed(Printable(saved.Reason()));
        }
    }

    // A face a picture needed and could not get: the picture has what could be drawn.
    if (!options.PngPath.empty() || !options.SheetPath.empty() || !options.AnimatePath.empty() ||
        !options.SvgPath.empty() || !options.PdfPath.empty()) {
        for (const FontProblem& problem : FontProblems()) {
            std::fprintf(stderr, "zodivex-chart: warning: %s\n",
                         Printable(problem.Message).c_str());
        }
    }

    if (options.Events) {
        const Result<EventSpan> span = EventSpanOf(options, document);
        if (!span) return Refuse(span.Reason());
        EventQuery query;
        query.Kinds = *options.Events;
        if (options.EventBodies) query.Bodies = *options.EventBodies;
        // Against the birth chart: its points; with --progressed, the progression's events.
        if (natal.Birth) {
            NatalPoints points;
            for (int i = 1; i <= kBodyCount; ++i)
                points.Longitude[i] = natal.Birth->Result.Bodies[i].Longitude;
            query.Natal = points;
        }
        const AspectSet& aspects = ephemerides.AspectsOf(document);
        const bool progressed = options.Progressed && natal.Birth;
        const std::vector<Event> events =
            progressed
                ? FindProgressedEvents(ephemerides.Of(document.Ephemeris), chart.Input, aspects,
                                       query, natal.Birth->Input.JulianDayUT, span->From, span->To)
                : FindEvents(ephemerides.Of(document.Ephemeris), chart.Input, aspects, query,
                             span->From, span->To);
        std::string listing;
        if (options.Json) {
            const EventClock clock(document);
            for (const Event& event : events)
                listing += EventJsonLine(event, clock, aspects, progressed);
        } else {
            listing = EventsTable(document, events, data.Astro, aspects, span->From, span->To,
                                  progressed);
        }
        if (std::fwrite(listing.data(), 1, listing.size(), stdout) != listing.size() ||
            std::fflush(stdout) != 0) {
            std::perror("zodivex-chart: standard output");
            return 1;
        }
        return 0;
    }

    const NatalReport* report = natal.Birth ? &natal : nullptr;
    const std::string text =
        options.Json
            ? ChartJson(document, outer, data.Astro, ChartSetup(document, outer, ephemerides),
                        report)
            : ChartText(document, outer, data.Astro, ChartSetup(document, outer, ephemerides),
                        FallbackNotes(outer, ephemerides, data.Astro), report);
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        std::perror("zodivex-chart: standard output");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // Out of memory anywhere is one line and a failed run, not an abort.
    try {
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::bad_alloc&) {
        static const char kLine[] = "zodivex-chart: out of memory: the system gave no more\n";
        (void)!::write(2, kLine, sizeof kLine - 1);
        return 1;
    }
}
