/*
 * Computes many charts from one input and writes one JSON line for each chart or refusal, in input
 * order. A feeder thread cuts the input into items and puts them into a Pipeline in chunks; worker
 * threads turn each chunk into output text; the calling thread takes the chunks back by sequence
 * number and alone writes to out. The workers share one BatchContext, in which only the atlas is
 * filled in later, under a once_flag. A bad item becomes an error line and the run goes on, while
 * a failure to read or write is returned once the threads have ended.
 */
#include "cli/batch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "chart/chart.h"
#include "chart/chart_setup.h"
#include "chart/ephemeris_choice.h"
#include "cli/options.h"
#include "data/plain_number.h"
#include "files/chart_file.h"
#include "output/chart_text.h"
#include "places/atlas.h"
#include "platform/printable.h"

namespace zv {
namespace {

constexpr std::size_t kChunkItems = 64;  // items handed to a thread at once
constexpr int kMaxJobs = 1024;
constexpr std::size_t kMaxNotes = 100;  // notes told on standard error; the rest counted

// What every chart of a batch shares.
struct BatchContext {
    // These references are borrowed from RunBatch, which keeps their objects alive until the
    // workers are joined.
    const ReferenceData& Data;
    const Ephemerides& Charts;
    LocalClock Now;
    std::string StartZone;
    // Options put before those of each line; --json is already taken out, since WriteOptionsLine
    // adds it itself.
    std::vector<std::string> Given;
    std::optional<EphemerisChoice> Ephemeris;  // --ephemeris beside --batch
    // The atlas, loaded when the first line names a place.
    std::once_flag AtlasOnce;
    // Empty until the first load has been tried. The Result inside may hold a failure, which is
    // kept, so later lines are refused with the same reason and the load is not repeated.
    std::optional<Result<Atlas>> LoadedAtlas;
};

// Decides which parser a worker uses. Entry is a chart that Feed has already parsed from a whole
// JSON file, and Error is a refusal found while reading, sent along as an item so that it keeps
// its place in the output.
enum class ItemKind { JsonLine, AafRecord, Entry, Error };

struct Item {
    ItemKind Kind = ItemKind::JsonLine;
    std::size_t Line = 0;  // where it begins in the input, from 1
    std::string Text;      // the line, the record, or the error
    // Set only for ItemKind::Entry; Process dereferences it without a check.
    std::optional<ChartEntry> Entry;
};

struct Chunk {
    // Position among all chunks, from 0, by which Pipeline::Take restores the input order.
    std::size_t Sequence = 0;
    std::vector<Item> Items;
    std::string Out;    // the lines written for it
    std::string Notes;  // what is told on standard error
    std::size_t Charts = 0;
    std::size_t Refused = 0;
    std::size_t NoteCount = 0;
};

// Text that is not valid UTF-8 would make dump throw; the replace handler puts a replacement
// character in its place. The ordered type keeps "line" before "error".
std::string ErrorLine(std::size_t line, const std::string& why) {
    nlohmann::ordered_json error = {{"line", line}, {"error", why}};
    return error.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// A JSON text on one line: its line breaks and the indents after them taken out (a line
// break is never inside a JSON string, so both lie between its tokens).
void AppendOneLine(std::string& out, const std::string& json) {
    // For example, a brace, a line break, two spaces and "a": 1 become the brace followed directly
    // by "a": 1. Only spaces after a break are skipped, so spaces inside a line and inside strings
    // stay.
    std::size_t i = 0;
    while (i < json.size()) {
        const std::size_t brk = json.find('\n', i);
        if (brk == std::string::npos) {
            out.append(json, i, std::string::npos);
            break;
        }
        out.append(json, i, brk - i);
        i = json.find_first_not_of(' ', brk + 1);
        if (i == std::string::npos) break;
    }
    out += '\n';
}

// The chart of a document into the chunk, as --json prints it, on one line.
void WriteChart(Chunk& chunk, const BatchContext& context, const ChartDocument& document) {
    // Compute and ChartJson both run before anything is added to Out, so when one of them throws,
    // the chunk holds no half chart and Process can add an error line instead.
    Chart chart;
    context.Charts.Compute(document, chart);
    AppendOneLine(chunk.Out, ChartJson(document, chart, context.Data.Astro,
                                       ChartSetup(document, chart, context.Charts)));
    ++chunk.Charts;
}

// Returns nothing, which lets the void functions below end with "return Refuse(...)". Each call
// adds exactly one line and one to the count.
void Refuse(Chunk& chunk, std::size_t line, const std::string& why) {
    chunk.Out += ErrorLine(line, why);
    ++chunk.Refused;
}

void Tell(Chunk& chunk, std::size_t line, const std::string& note) {
    // The count goes on after the text stops, so a chunk holds at most 100 lines of notes while
    // RunBatch still learns how many there were.
    if (++chunk.NoteCount > kMaxNotes) return;
    chunk.Notes += "line " + std::to_string(line) + ": " + Printable(note) + "\n";
}

// The charts of a parsed chart file, and its refusals in line order among them; lines are
// the file's plus offset.
void WriteContents(Chunk& chunk, const BatchContext& context, const ChartFileContents& contents,
                   std::size_t offset) {
    std::size_t refusal = 0;
    const auto refuseUpTo = [&](std::size_t line) {
        for (; refusal < contents.Refused.size() &&
               static_cast<std::size_t>(contents.Refused[refusal].Line) + offset <= line;
             ++refusal) {
            const FileRemark& r = contents.Refused[refusal];
            Refuse(chunk, static_cast<std::size_t>(r.Line) + offset, r.Text);
        }
    };
    for (std::size_t k = 0; k < contents.Charts.size(); ++k) {
        const std::size_t line = static_cast<std::size_t>(contents.Lines[k]) + offset;
        refuseUpTo(line);
        ChartDocument document = contents.Charts[k].Document;
        // A chart stored without settings is drawn with the default display options, whatever its
        // parser left in the document.
        if (!contents.Charts[k].HasSettings) document.Options = DisplayOptions{};
        // An ephemeris given beside --batch overrides the one stored in the chart.
        if (context.Ephemeris) document.Ephemeris = *context.Ephemeris;
        WriteChart(chunk, context, document);
    }
    // The largest size_t lies beyond any line, so this writes the refusals that follow the last
    // chart.
    refuseUpTo(static_cast<std::size_t>(-1));
    for (const FileRemark& note : contents.Notes) {
        Tell(chunk, static_cast<std::size_t>(note.Line) + offset, note.Text);
    }
}

// A key added here must also be added to the list in the "unknown key" message, which is written
// out by hand.
const char* const kLineKeys[][2] = {
    {"date", "--date"}, {"time", "--time"}, {"zone", "--zone"},
    {"tz", "--tz"},     {"fold", "--fold"}, {"place", "--place"},
    {"lon", "--lon"},   {"lat", "--lat"},   {"ephemeris", "--ephemeris"}};

// A line of the options' texts, read as the same options on the command line.
void WriteOptionsLine(Chunk& chunk, BatchContext& context, std::size_t line,
                      const nlohmann::json& object) {
    // The line becomes an argument list: {"date": "1990-05-01"} adds --date and 1990-05-01 after
    // the shared options. The JSON object iterates in key order, so the options follow the
    // alphabet and not the order of the line.
    std::vector<std::string> args{"--json"};
    args.insert(args.end(), context.Given.begin(), context.Given.end());
    for (const auto& [key, value] : object.items()) {
        const char* option = nullptr;
        for (const auto& pair : kLineKeys) {
            if (key == pair[0]) option = pair[1];
        }
        if (!option) {
            return Refuse(chunk, line,
                          "unknown key \"" + Printable(key) +
                              "\" (date, time, zone, tz, fold, place, lon, lat, ephemeris)");
        }
        // Numbers are refused too: "lon" must be given as "13.4" in quotes, because the option
        // parser reads text.
        if (!value.is_string()) {
            return Refuse(chunk, line,
                          "\"" + key + "\" is not a text; give it as the option takes it");
        }
        args.push_back(option);
        args.push_back(value.get<std::string>());
    }
    const Result<CliOptions> options = ParseCliOptions(args);
    if (!options) return Refuse(chunk, line, options.Reason());
    const Atlas* atlas = nullptr;
    if (!options->PlaceQuery.empty()) {
        // The first worker that needs a place loads the atlas while others that need it wait here,
        // so its warnings are printed once. If the load throws, the flag stays unset and the next
        // such line tries again.
        std::call_once(context.AtlasOnce, [&context] {
            std::vector<std::string> remarks;
            context.LoadedAtlas.emplace(LoadAtlasWithOwnPlaces(remarks));
            for (const std::string& remark : remarks)
                std::fprintf(stderr, "zodivex-chart: warning: %s\n", remark.c_str());
        });
        // Past call_once the atlas is only read, so the workers use it without a lock.
        const Result<Atlas>& loaded = *context.LoadedAtlas;
        if (!loaded) return Refuse(chunk, line, loaded.Reason());
        atlas = &*loaded;
    }
    // The line's chart through the chart editor, from the start of now, as a single run's.
    ChartEditor editor(context.Charts, StartDocument(context.Now, context.StartZone));
    // The editor belongs to this line alone, so nothing from one line's edits carries over to the
    // next.
    if (const auto edited = EditChart(editor, *options, atlas); !edited)
        return Refuse(chunk, line, edited.Reason());
    WriteChart(chunk, context, editor.Document());
}

void WriteJsonLine(Chunk& chunk, BatchContext& context, const Item& item) {
    if (item.Text.find_first_not_of(" \t") == std::string::npos) return;  // a blank line
    // The last argument turns exceptions off; bad text gives a discarded value, which is tested
    // next.
    const nlohmann::json object = nlohmann::json::parse(item.Text, nullptr, false);
    if (object.is_discarded()) return Refuse(chunk, item.Line, "not JSON");
    if (!object.is_object()) return Refuse(chunk, item.Line, "not a JSON object");
    // Case matters: "Date" marks a stored chart, while "date" is a key of an options line. A bare
    // chart is wrapped in a file of its own, so that one parser serves both forms.
    if (object.contains("Format") || object.contains("Date")) {
        // A whole chart file, or one chart of one: of version 2 when it has its settings.
        const std::string file =
            object.contains("Format")
                ? item.Text
                : nlohmann::json{{"Format", "zodivex-chart-file"},
                                 {"Version", object.contains("Settings") ? 2 : 1},
                                 {"Charts", nlohmann::json::array({object})}}
                      .dump();
        const Result<ChartFileContents> contents = ParseJsonChartFile(file);
        if (!contents) return Refuse(chunk, item.Line, contents.Reason());
        // A line that yields just one refusal gives that as the reason, with no chart around it.
        if (contents->Charts.empty() && contents->Refused.size() == 1) {
            return Refuse(chunk, item.Line, contents->Refused.front().Text);
        }
        // Its remarks name the line of the batch, not one of the file made for it.
        ChartFileContents one = *contents;
        for (int& line : one.Lines) line = 1;
        for (FileRemark& r : one.Refused) r.Line = 1;
        for (FileRemark& r : one.Notes) r.Line = 1;
        return WriteContents(chunk, context, one, item.Line - 1);
    }
    WriteOptionsLine(chunk, context, item.Line, object);
}

// Runs on a worker thread, with no lock held. It writes only to its own chunk, and touches shared
// state only through the context.
void Process(Chunk& chunk, BatchContext& context) {
    for (const Item& item : chunk.Items) {
        // An exception leaving a thread's function would end the whole program. Catching inside
        // the loop limits the damage to one item, and the rest of the chunk is still computed.
        try {
            switch (item.Kind) {
                case ItemKind::Error:
                    Refuse(chunk, item.Line, item.Text);
                    break;
                case ItemKind::Entry: {
                    ChartDocument document = item.Entry->Document;
                    if (!item.Entry->HasSettings) document.Options = DisplayOptions{};
                    if (context.Ephemeris) document.Ephemeris = *context.Ephemeris;
                    WriteChart(chunk, context, document);
                    break;
                }
                case ItemKind::AafRecord: {
                    const Result<ChartFileContents> contents = ParseAafChartFile(item.Text);
                    if (!contents) {
                        Refuse(chunk, item.Line, contents.Reason());
                    } else {
                        WriteContents(chunk, context, *contents, item.Line - 1);
                    }
                    break;
                }
                case ItemKind::JsonLine:
                    WriteJsonLine(chunk, context, item);
                    break;
            }
        } catch (const std::bad_alloc&) {
            Refuse(chunk, item.Line, "out of memory");
        } catch (const std::exception& e) {
            Refuse(chunk, item.Line, e.what());
        }
    }
    // A finished chunk may wait a while for an earlier one, so its input is freed now. clear alone
    // would keep the memory.
    chunk.Items.clear();
    chunk.Items.shrink_to_fit();
}

// Lines of a file descriptor, each without its line end, a line longer than the cap cut to
// nothing and marked.
class LineReader {
  public:
    explicit LineReader(int fd) : fd_(fd) {}

    // The next line; false at the end. error is set when reading failed.
    bool Next(std::string& line, bool& tooLong) {
        line.clear();
        tooLong = false;
        while (true) {
            const std::size_t end = buffer_.find('\n', start_);
            if (end != std::string::npos) {
                Take(line, end, tooLong);
                start_ = end + 1;
                ++number_;
                return true;
            }
            // Reached only when the buffer holds no line end. Dropping the text here keeps the
            // buffer to about the cap plus one block, however long the line. tooLong stays set
            // until its end is found, so the whole line is reported once and counts as one.
            if (buffer_.size() - start_ > kMaxBatchLineBytes) {
                tooLong = true;
                start_ = buffer_.size();  // dropped; the rest of the line follows
            }
            // Lines already given are cut off only when more must be read, so the many short lines
            // of one block do not each shift the buffer.
            buffer_.erase(0, start_);
            start_ = 0;
            // The last line may lack its line end. It is given once here, and the emptied buffer
            // makes the next call return false. An overlong last line is still reported, although
            // nothing of it is left.
            if (eof_) {
                if (buffer_.empty() && !tooLong) return false;
                Take(line, buffer_.size(), tooLong);
                buffer_.clear();
                ++number_;
                return true;
            }
            Fill();
            // Both the end and an error return false, so callers must look at Error() after their
            // loop.
            if (!error_.empty()) return false;
        }
    }
    std::size_t Number() const { return number_; }  // of the last line given
    const std::string& Error() const { return error_; }

  private:
    // Leaves line empty when it is too long. The length is measured before a closing carriage
    // return is removed, so that files with CRLF line ends read like the others.
    void Take(std::string& line, std::size_t end, bool& tooLong) {
        if (tooLong || end - start_ > kMaxBatchLineBytes) {
            tooLong = true;
            return;
        }
        line.assign(buffer_, start_, end - start_);
        if (!line.empty() && line.back() == '\r') line.pop_back();
    }
    // Adds one block of at most 64 KiB, or sets eof_ or error_. Only an interrupted read is tried
    // again.
    void Fill() {
        char block[1 << 16];
        while (true) {
            const ssize_t n = ::read(fd_, block, sizeof block);
            if (n > 0) {
                buffer_.append(block, static_cast<std::size_t>(n));
                return;
            }
            if (n == 0) {
                eof_ = true;
                return;
            }
            if (errno != EINTR) {
                error_ = std::strerror(errno);
                return;
            }
        }
    }

    // Borrowed: the reader does not close it, RunBatch does.
    int fd_;
    std::string buffer_;
    std::size_t start_ = 0;
    std::size_t number_ = 0;
    bool eof_ = false;
    std::string error_;
};

// Hands the items to the threads in chunks, with at most `room` chunks in flight, and takes
// their outputs back in order.
class Pipeline {
  public:
    // The threads start in the constructor's body, when the mutex, the conditions and the queues
    // already exist.
    Pipeline(BatchContext& context, int jobs, std::size_t room) : context_(context), room_(room) {
        for (int t = 0; t < jobs; ++t) threads_.emplace_back([this] { Work(); });
    }
    ~Pipeline() { Finish(); }

    // A chunk to compute; waits while the room is full.
    void Put(std::vector<Item> items) {
        std::unique_lock lock(mutex_);
        // A chunk counts as in flight from here until Take hands it out, including the time it
        // waits in done_. One slow chunk therefore stops the feeder once the room is full, and
        // finished output cannot pile up without limit.
        roomFreed_.wait(lock, [this] { return inFlight_ < room_; });
        ++inFlight_;
        Chunk chunk;
        chunk.Sequence = nextIn_++;
        chunk.Items = std::move(items);
        todo_.push_back(std::move(chunk));
        work_.notify_one();
    }
    // No more chunks.
    void Close() {
        // Wakes idle workers so that they can end, and the taker, which may be waiting for a chunk
        // that will not come.
        std::lock_guard lock(mutex_);
        closed_ = true;
        work_.notify_all();
        doneReady_.notify_all();
    }
    // The next chunk in order; false when every chunk has been taken.
    bool Take(Chunk& chunk, std::chrono::milliseconds wait, bool& timedOut) {
        // False has two meanings: with timedOut set, the chunk is not ready and the caller should
        // ask again; without it, the batch is over. done_ may hold later chunks meanwhile, but
        // only number nextOut_ will do.
        std::unique_lock lock(mutex_);
        timedOut = false;
        const auto ready = [this] {
            return done_.count(nextOut_) > 0 || (closed_ && nextOut_ == nextIn_);
        };
        if (!doneReady_.wait_for(lock, wait, ready)) {
            timedOut = true;
            return false;
        }
        // The wait also ends when the pipeline is closed and every chunk that was put has been
        // taken; done_ then has nothing under nextOut_.
        if (closed_ && nextOut_ == nextIn_) return false;
        auto found = done_.find(nextOut_);
        chunk = std::move(found->second);
        done_.erase(found);
        ++nextOut_;
        --inFlight_;
        roomFreed_.notify_one();
        return true;
    }
    // May be called twice, as by RunBatch and then the destructor, since a joined thread is no
    // longer joinable. Workers never wait for room, so the joins end even if chunks are left
    // untaken.
    void Finish() {
        Close();
        for (std::thread& t : threads_) {
            if (t.joinable()) t.join();
        }
    }

  private:
    void Work() {
        while (true) {
            Chunk chunk;
            {
                std::unique_lock lock(mutex_);
                work_.wait(lock, [this] { return !todo_.empty() || closed_; });
                // Woken with an empty queue, which means closed. Chunks still queued at closing
                // are worked off before a thread leaves.
                if (todo_.empty()) return;
                chunk = std::move(todo_.front());
                todo_.pop_front();
            }
            // Computed outside the lock, so the workers run side by side; the mutex guards only
            // the queues and counters.
            Process(chunk, context_);
            std::lock_guard lock(mutex_);
            done_.emplace(chunk.Sequence, std::move(chunk));
            doneReady_.notify_all();
        }
    }

    BatchContext& context_;
    std::size_t room_;
    std::mutex mutex_;
    std::condition_variable work_, doneReady_, roomFreed_;
    std::deque<Chunk> todo_;
    std::map<std::size_t, Chunk> done_;
    std::size_t nextIn_ = 0, nextOut_ = 0, inFlight_ = 0;
    bool closed_ = false;
    std::vector<std::thread> threads_;
};

enum class InputKind { JsonLines, JsonFile, Aaf };

InputKind KindOf(const std::string& firstLine) {
    // The three bytes are the UTF-8 byte order mark, which some editors put at the start of a
    // file.
    const std::size_t start = firstLine.find_first_not_of(" \t\xEF\xBB\xBF");
    if (start == std::string::npos) return InputKind::JsonLines;
    if (firstLine[start] == '#') return InputKind::Aaf;
    // A first line that is a complete JSON value begins a list of lines. A lone "{" is not
    // complete, so the whole input is taken as one JSON file spread over many lines.
    if (firstLine[start] == '{' && !nlohmann::json::accept(firstLine)) return InputKind::JsonFile;
    return InputKind::JsonLines;
}

// Reads the input into items and hands them on; the reason when it cannot be read.
Result<void> Feed(LineReader& reader, Pipeline& pipeline) {
    std::vector<Item> items;
    // Called after each item is added, so a chunk has at most 64 items; true sends a smaller
    // remainder. A moved-from vector has no promised content, hence the clear before it is used
    // again.
    const auto hand = [&](bool all) {
        if (items.size() >= kChunkItems || (all && !items.empty())) {
            pipeline.Put(std::move(items));
            items.clear();
            items.reserve(kChunkItems);
        }
    };
    std::string line;
    bool tooLong = false;
    // The first text line tells the kind; blank lines before it are passed over.
    bool any = false;
    while ((any = reader.Next(line, tooLong)) && !tooLong &&
           line.find_first_not_of(" \t\r") == std::string::npos) {
    }
    if (!reader.Error().empty()) return Fail(reader.Error());
    if (!any) return {};
    // The text of an overlong line is gone, so its kind cannot be told; it is treated as a line
    // and refused as one.
    const InputKind kind = tooLong ? InputKind::JsonLines : KindOf(line);
    const std::string tooLongText =
        "longer than " + std::to_string(kMaxBatchLineBytes) + " bytes; not read";

    if (kind == InputKind::JsonFile) {
        // Whole, within a chart file's bounds.
        std::string text = line + "\n";
        // The size is checked as each line is added, so reading stops soon after the bound and not
        // at the end of a huge input.
        while (reader.Next(line, tooLong)) {
            if (tooLong)
                return Fail("line " + std::to_string(reader.Number()) + ": " + tooLongText);
            text += line + "\n";
            if (text.size() > kMaxChartFileBytes) {
                return Fail("a JSON chart file larger than " +
                            std::to_string(kMaxChartFileBytes >> 20) +
                            " MiB; give one chart a line instead");
            }
        }
        if (!reader.Error().empty()) return Fail(reader.Error());
        // The file is parsed here on the feeder thread, as a whole; only computing its charts is
        // shared among the workers.
        const Result<ChartFileContents> contents = ParseJsonChartFile(text);
        if (!contents) return Fail(contents.Reason());
        // Charts and refusals in the file's order.
        std::size_t refusal = 0;
        for (std::size_t k = 0; k <= contents->Charts.size(); ++k) {
            // The loop runs once more than there are charts. In that last round INT32_MAX lets
            // through all refusals left after the final chart, and the break below ends it.
            const int chartLine = k < contents->Charts.size() ? contents->Lines[k] : INT32_MAX;
            for (;
                 refusal < contents->Refused.size() && contents->Refused[refusal].Line <= chartLine;
                 ++refusal) {
                const FileRemark& r = contents->Refused[refusal];
                items.push_back({ItemKind::Error, static_cast<std::size_t>(r.Line), r.Text, {}});
                hand(false);
            }
            if (k == contents->Charts.size()) break;
            items.push_back({ItemKind::Entry,
                             static_cast<std::size_t>(contents->Lines[k]),
                             {},
                             contents->Charts[k]});
            hand(false);
        }
        hand(true);
        return {};
    }

    if (kind == InputKind::Aaf) {
        // Record by record: each from its #A93 line to the next one.
        Item record{ItemKind::AafRecord, reader.Number(), {}, {}};
        bool recordHasA93 = false;
        // The first line has already been read, so the body comes before the next read. In a do
        // loop, continue goes to the condition, so a skipped line still moves the reader on.
        do {
            if (tooLong) {
                items.push_back({ItemKind::Error, reader.Number(), tooLongText, {}});
                hand(false);
                continue;
            }
            const bool a93 = line.rfind("#A93", 0) == 0;
            // The first #A93 does not close the record, so lines before it, such as comments, stay
            // with the first chart.
            if (a93 && recordHasA93) {
                items.push_back(std::move(record));
                hand(false);
                record = Item{ItemKind::AafRecord, reader.Number(), {}, {}};
                recordHasA93 = false;
            }
            if (record.Text.size() + line.size() > kMaxBatchLineBytes) {
                items.push_back({ItemKind::Error,
                                 record.Line,
                                 "a record longer than " + std::to_string(kMaxBatchLineBytes) +
                                     " bytes; not read",
                                 {}});
                hand(false);
                // The line that went over the bound is dropped with its record, so the new one
                // starts at the following line.
                record = Item{ItemKind::AafRecord, reader.Number() + 1, {}, {}};
                recordHasA93 = false;
                continue;
            }
            // Sets the record's start to its first stored line, in case lines were skipped since
            // the record was made.
            if (record.Text.empty()) record.Line = reader.Number();
            recordHasA93 = recordHasA93 || a93;
            record.Text += line + "\n";
        } while (reader.Next(line, tooLong));
        if (!reader.Error().empty()) return Fail(reader.Error());
        if (!record.Text.empty()) items.push_back(std::move(record));
        hand(true);
        return {};
    }

    do {
        if (tooLong) {
            items.push_back({ItemKind::Error, reader.Number(), tooLongText, {}});
        } else {
            // Blank lines are sent too, and WriteJsonLine passes over them without output. Each
            // item carries its own line number, so they do not shift the numbers told.
            items.push_back({ItemKind::JsonLine, reader.Number(), line, {}});
        }
        hand(false);
    } while (reader.Next(line, tooLong));
    if (!reader.Error().empty()) return Fail(reader.Error());
    hand(true);
    return {};
}

}  // namespace

// Has three outcomes: a request, an empty optional when --batch is absent so that the arguments
// are read as a single run's, or a Fail.
Result<std::optional<BatchRequest>> ReadBatchRequest(const std::vector<std::string>& args) {
    BatchRequest request;
    bool batch = false;
    std::optional<std::string> jobs;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Splits "--jobs=4" into a name and a value at the first "=", so a file name may itself
        // contain one. Without "=", the next argument is the value.
        if (const std::size_t eq = name.find('=');
            name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        if (name == "--batch" || name == "--jobs") {
            if (!value) {
                if (i + 1 >= args.size()) return Fail(name + " needs a value");
                value = args[++i];
            }
            if (name == "--batch") {
                if (value->empty())
                    return Fail("--batch needs a file name, or - for standard input");
                request.Input = *value;
                batch = true;
            } else {
                jobs = *value;
            }
            continue;
        }
        // Kept whole, with any "=value" still attached, because ParseCliOptions will read it
        // later.
        request.Given.push_back(args[i]);
    }
    if (!batch) {
        if (jobs) return Fail("--jobs only applies with --batch FILE");
        return std::optional<BatchRequest>();
    }
    if (jobs) {
        // Everything but a whole number from 1 to 1024 is refused, so 0 cannot be typed to mean
        // the default.
        const auto whole = PlainWhole(*jobs);
        if (!whole || *whole < 1 || *whole > kMaxJobs) {
            return Fail("--jobs " + Printable(*jobs) + ": not a whole number from 1 to " +
                        std::to_string(kMaxJobs));
        }
        request.Jobs = static_cast<int>(*whole);
    }
    // What every chart can share: the ephemeris; --json is what a batch writes anyway.
    for (std::size_t i = 0; i < request.Given.size(); ++i) {
        const std::string& arg = request.Given[i];
        const std::string name = arg.substr(0, arg.find('='));
        if (name == "--json") continue;
        if (name == "--ephemeris") {
            // "--ephemeris model" is two arguments, so the value is stepped over;
            // "--ephemeris=model" is one.
            if (arg == name) ++i;
            continue;
        }
        return Fail(Printable(name) + " does not apply with --batch" +
                    (name.rfind("--", 0) == 0 && name.size() > 2
                         ? " (a line gives its own moment and place)"
                         : ""));
    }
    return std::optional<BatchRequest>(request);
}

Result<BatchCounts> RunBatch(const BatchRequest& request, const ReferenceData& data,
                             const LocalClock& now, const std::string& startZone, std::FILE* out,
                             std::FILE* err, bool progress) {
    // The options beside --batch, read as every line will read them.
    std::vector<std::string> given = request.Given;
    given.erase(std::remove(given.begin(), given.end(), "--json"), given.end());
    // Parsed once before the input is opened, so that a wrong shared option fails the batch at
    // once and not on every line.
    const Result<CliOptions> shared = ParseCliOptions(given);
    if (!shared) return Fail(shared.Reason());

    // Descriptor 0 is standard input, used when the name is "-".
    int fd = 0;
    if (request.Input != "-") {
        fd = ::open(request.Input.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return Fail(Printable(request.Input) + ": " + std::strerror(errno));
        struct stat info {};
        // A folder can be opened for reading and would fail only at the first read; this gives a
        // clearer reason.
        if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
            ::close(fd);
            return Fail(Printable(request.Input) + ": a folder, not a file");
        }
    }
    const Ephemerides ephemerides(data);
    // Filled by position, so the values must follow the order of the fields. It is declared before
    // the pipeline, whose threads hold a reference to it, and so outlives them.
    BatchContext context{data, ephemerides, now, startZone, given, {}, {}, {}};
    context.Ephemeris = shared->Ephemeris;

    // hardware_concurrency may return 0 when the number is not known, hence at least one thread.
    const int jobs = request.Jobs > 0
                         ? request.Jobs
                         : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    BatchCounts counts;
    std::string readError;
    std::string writeError;
    {
        // With 8 jobs there is room for 18 chunks, at most 18 * 64 = 1152 items at a time, so an
        // input of any length runs in limited memory.
        Pipeline pipeline(context, jobs, static_cast<std::size_t>(2 * jobs + 2));
        LineReader reader(fd);
        // Reading needs its own thread: Put blocks when the room is full, and only Take, called
        // below, frees room.
        std::thread feeder([&] {
            const Result<void> fed = Feed(reader, pipeline);
            if (!fed) readError = fed.Reason();
            // Closed after a failed read as well; without it the loop below would wait for ever.
            pipeline.Close();
        });
        const auto start = std::chrono::steady_clock::now();
        auto shown = start;
        std::size_t notes = 0;
        Chunk chunk;
        bool timedOut = false;
        while (true) {
            // The wait is limited so that the progress line is still renewed while a slow chunk is
            // being computed.
            const bool got = pipeline.Take(chunk, std::chrono::milliseconds(250), timedOut);
            if (got) {
                // After a failed write nothing more is written, but chunks are still taken, since
                // otherwise the feeder would stay blocked in Put and could not be joined.
                if (writeError.empty() &&
                    std::fwrite(chunk.Out.data(), 1, chunk.Out.size(), out) != chunk.Out.size()) {
                    writeError = std::strerror(errno);
                }
                counts.Charts += chunk.Charts;
                counts.Refused += chunk.Refused;
                if (notes < kMaxNotes && !chunk.Notes.empty()) {
                    std::fputs(chunk.Notes.c_str(), err);
                }
                notes += chunk.NoteCount;
            } else if (!timedOut) {
                break;
            }
            const auto time = std::chrono::steady_clock::now();
            if (progress && time - shown > std::chrono::milliseconds(250)) {
                shown = time;
                const double seconds = std::chrono::duration<double>(time - start).count();
                std::fprintf(err, "\rzodivex-chart: %zu charts, %zu refused, %.0f a second",
                             counts.Charts, counts.Refused,
                             seconds > 0 ? (counts.Charts + counts.Refused) / seconds : 0.0);
                std::fflush(err);
            }
        }
        // readError is written by the feeder and read only after this join, so it needs no lock.
        feeder.join();
        pipeline.Finish();
        if (progress) {
            // The 30 blanks cover what is left of the longer progress line, which ended in the
            // speed.
            std::fprintf(err, "\rzodivex-chart: %zu charts, %zu refused%30s\n", counts.Charts,
                         counts.Refused, "");
        }
        if (notes > kMaxNotes) {
            std::fprintf(err, "zodivex-chart: %zu more notes not shown\n", notes - kMaxNotes);
        }
    }
    // Standard input is left open, as it was not opened here.
    if (fd > 0) ::close(fd);
    // Buffered output may fail only when it is flushed, so the result is known only now.
    if (std::fflush(out) != 0 && writeError.empty()) writeError = std::strerror(errno);
    if (!writeError.empty()) return Fail("standard output: " + writeError);
    // Charts read before the failure have already been written by this point; the caller gets the
    // reason in place of the counts.
    if (!readError.empty()) {
        return Fail(
            (request.Input == "-" ? std::string("standard input") : Printable(request.Input)) +
            ": " + readError);
    }
    return counts;
}

}  // namespace zv
