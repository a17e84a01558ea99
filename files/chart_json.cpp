// The program's own chart file: one JSON object, UTF-8 (CHART_FILES.md).

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <nlohmann/json.hpp>

#include "chart/vocabulary.h"
#include "ephemeris/vocabulary.h"
#include "files/aspect_json.h"
#include "files/bounded_json.h"
#include "files/chart_file.h"
#include "files/chart_file_internal.h"
#include "files/chart_zone_fields.h"
#include "platform/printable.h"

namespace zv {
namespace {

// Read and written in the order of the file format's fields. Only what the format has a place
// for is kept (at most a dozen keys an object, a chart's settings within their bounds), so
// that the objects' search of their keys one by one stays short.
using Json = nlohmann::ordered_json;
using OrderedJson = nlohmann::ordered_json;

constexpr const char* kFormatName = "zodivex-chart-file";
// Version 2 added each chart's "Settings"; a file of version 1 is read with the default ones.
// Version 3 added "BiWheel", a birth chart and a second chart kept together; only a file that
// holds one is written as version 3, so that other files stay readable where version 2 is.
constexpr int kVersion = 3;
constexpr int kVersionWithoutPair = 2;
constexpr int kLongestOffset = kLongestKeptOffsetSeconds;
constexpr int kMaxJsonDepth = 16;

// The fields of a chart and of its options, in the order they are written.
constexpr const char* kChartFields[] = {"Name",     "Date",         "Time",      "OffsetSeconds",
                                        "TimeZone", "Abbreviation", "Place",     "Longitude",
                                        "Latitude", "Options",      "Ephemeris", "Settings"};
constexpr int kOptionsField = 9;
constexpr int kSettingsField = 11;  // from version 2 on

// A chart's settings: an aspect set within them nests four levels; more keys or values than
// any aspect set has are no settings.
constexpr JsonBounds kSettingsBounds{4, 64, 1024};

// The file's version, as the reader takes it, or why it cannot.
Result<long long> VersionNumber(const Json& version) {
    if (version.is_number_unsigned() &&
        version.get<std::uint64_t>() > static_cast<std::uint64_t>(kVersion)) {
        return Fail("written by a later version of Zodivex (file version " + version.dump() +
                    "; this one reads version " + std::to_string(kVersion) + ")");
    }
    if (!version.is_number_integer() || version.get<long long>() < 1) {
        return Fail("the chart file has no \"Version\" of 1 or more");
    }
    if (version.get<long long>() > kVersion) {
        return Fail("written by a later version of Zodivex (file version " + version.dump() +
                    "; this one reads version " + std::to_string(kVersion) + ")");
    }
    return version.get<long long>();
}
constexpr const char* kFileFields[] = {"Format", "Version", "Charts", "BiWheel"};
constexpr int kBiWheelField = 3;  // from version 3 on

// {"Birth": N, "Outer": M, "Ring": "transits"}.
constexpr JsonBounds kBiWheelBounds{1, 8, 16};

template <std::size_t N>
int FieldIndex(const char* const (&fields)[N], const std::string& key) {
    for (std::size_t i = 0; i < N; ++i) {
        if (key == fields[i]) return static_cast<int>(i);
    }
    return -1;
}

// The options of a chart by the wheel's one table of them.
int OptionIndex(const std::string& key) {
    for (std::size_t i = 0; i < kDisplayOptionNames.size(); ++i) {
        if (key == kDisplayOptionNames[i].Key) return static_cast<int>(i);
    }
    return -1;
}

std::string OptionKey(int index) {
    return std::string(kDisplayOptionNames[static_cast<std::size_t>(index)].Key);
}

std::string Quoted(std::string_view name) {
    return "\"" + Printable(name, 64) + "\"";
}

// The text's characters one after another, counting the lines passed, so that a chart's
// line is known when the parser meets its first brace.
class LineCountingIterator {
  public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    LineCountingIterator() = default;
    LineCountingIterator(const char* at, int* line) : at_(at), line_(line) {}
    reference operator*() const { return *at_; }
    LineCountingIterator& operator++() {
        if (*at_ == '\n') ++*line_;
        ++at_;
        return *this;
    }
    LineCountingIterator operator++(int) {
        LineCountingIterator before = *this;
        ++*this;
        return before;
    }
    friend bool operator==(const LineCountingIterator& a, const LineCountingIterator& b) {
        return a.at_ == b.at_;
    }
    friend bool operator!=(const LineCountingIterator& a, const LineCountingIterator& b) {
        return a.at_ != b.at_;
    }

  private:
    const char* at_ = nullptr;
    int* line_ = nullptr;
};

Result<std::string> ReadChart(const Json& chart, ChartEntry& entry, long long version);

// The file object's "Format" and "Version", wherever they stand in it; every other value is
// passed over.
class FileFieldScanner final : public nlohmann::json_sax<Json> {
  public:
    const Json& Format() const { return format_; }
    const Json& Version() const { return version_; }

    bool null() override { return Value(Json(nullptr)); }
    bool boolean(bool value) override { return Value(Json(value)); }
    bool number_integer(number_integer_t value) override { return Value(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return Value(Json(value)); }
    bool number_float(number_float_t value, const string_t&) override { return Value(Json(value)); }
    bool string(string_t& value) override { return Value(Json(std::move(value))); }
    bool binary(binary_t&) override { return Value(Json(nullptr)); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_object() override { return --depth_, true; }
    bool end_array() override { return --depth_, true; }
    bool key(string_t& key) override {
        if (depth_ == 1) key_ = key == "Format" ? 1 : key == "Version" ? 2 : 0;
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

  private:
    bool Value(Json value) {
        if (depth_ == 1 && key_ == 1 && format_.is_null()) format_ = std::move(value);
        if (depth_ == 1 && key_ == 2 && version_.is_null()) version_ = std::move(value);
        return true;
    }
    bool Open(Json container) {
        Value(std::move(container));  // an object or array is no Format or Version
        ++depth_;
        return true;
    }

    int depth_ = 0;
    int key_ = 0;
    Json format_;
    Json version_;
};

// The file read as the parser meets it, in time and memory bounded by the text's size: what
// the format has no place for is refused where it stands (an unknown field, a field given
// twice, nesting deeper than kMaxJsonDepth) and never kept; each chart is read into its entry
// as soon as its object closes, so that only the entries and the chart being read are held;
// charts past kMaxChartsPerFile are passed over and counted.
class ChartFileReader final : public nlohmann::json_sax<Json> {
  public:
    // format and version: the file's, where a scan of it found them first (its "Charts"
    // came before them); null otherwise.
    ChartFileReader(const int& line, Json format, Json version)
        : line_(line), format_(std::move(format)), version_(std::move(version)) {}

    // Whether the charts came before the file's "Format" and "Version", so that the file must
    // be scanned for them first (ScanFileFields) and read again.
    bool NeedsFileFields() const { return needsFileFields_; }

    // Why the whole file was refused; empty while it was not.
    const std::string& Failure() const { return failure_; }
    // Whether the file's object has been read whole.
    bool Complete() const { return complete_; }
    const Json& Format() const { return format_; }
    const Json& Version() const { return version_; }
    bool HasCharts() const { return hasCharts_; }
    const Json& BiWheel() const { return biWheel_; }
    std::size_t ChartsInFile() const { return chartCount_; }
    // Where the file's chart number (from 0) stands among the charts read, if it was read.
    std::optional<std::size_t> ReadAs(std::size_t fileIndex) const {
        const auto at = std::lower_bound(fileIndex_.begin(), fileIndex_.end(), fileIndex);
        if (at == fileIndex_.end() || *at != fileIndex) return std::nullopt;
        return static_cast<std::size_t>(at - fileIndex_.begin());
    }
    ChartFileContents& Contents() { return contents_; }

    // A chart's settings go to a builder of their own, in its bounds.
    bool null() override {
        if (Settings()) return Forward([](auto& b) { return b.null(); });
        return Value(Json(nullptr));
    }
    bool boolean(bool value) override {
        if (Settings()) return Forward([value](auto& b) { return b.boolean(value); });
        return Value(Json(value));
    }
    bool number_integer(number_integer_t value) override {
        if (Settings()) return Forward([value](auto& b) { return b.number_integer(value); });
        return Value(Json(value));
    }
    bool number_unsigned(number_unsigned_t value) override {
        if (Settings()) return Forward([value](auto& b) { return b.number_unsigned(value); });
        return Value(Json(value));
    }
    bool number_float(number_float_t value, const string_t& text) override {
        if (Settings()) return Forward([&](auto& b) { return b.number_float(value, text); });
        return Value(Json(value));
    }
    bool string(string_t& value) override {
        if (Settings()) return Forward([&](auto& b) { return b.string(value); });
        return Value(Json(std::move(value)));
    }
    bool binary(binary_t& value) override {
        if (Settings()) return Forward([&](auto& b) { return b.binary(value); });
        return Value(Json(nullptr));
    }

    bool start_object(std::size_t n) override {
        if (Settings()) return Forward([n](auto& b) { return b.start_object(n); });
        return Open(true);
    }
    bool start_array(std::size_t n) override {
        if (Settings()) return Forward([n](auto& b) { return b.start_array(n); });
        return Open(false);
    }
    bool end_object() override {
        if (settings_) return Forward([](auto& b) { return b.end_object(); });
        return Close();
    }
    bool end_array() override {
        if (settings_) return Forward([](auto& b) { return b.end_array(); });
        return Close();
    }

    bool key(string_t& key) override {
        if (settings_) return Forward([&](auto& b) { return b.key(key); });
        Level& top = levels_.back();
        switch (top.What) {
            case Kind::File: {
                const int field = FieldIndex(kFileFields, key);
                if (field < 0) {
                    return Refuse(format_.is_null()
                                      ? NotOurs()
                                      : "unknown field " + Quoted(key) + " in the chart file");
                }
                if (top.Seen & (1u << field)) {
                    return Refuse("the field " + Quoted(key) + " is given twice in the chart file");
                }
                top.Seen |= 1u << field;
                top.Field = field;
                biWheelNext_ = field == kBiWheelField;
                return true;
            }
            case Kind::Chart:
            case Kind::Options: {
                if (chartRefused_) return true;
                const bool options = top.What == Kind::Options;
                int field = options ? OptionIndex(key) : FieldIndex(kChartFields, key);
                if (!options && field == kSettingsField && version_.get<long long>() < 2) {
                    field = -1;  // settings came with version 2
                }
                const char* what = options ? "option " : "field ";
                if (field < 0) {
                    RefuseChart(RemarksFull() ? std::string()
                                              : std::string("unknown ") + what + Quoted(key));
                } else if (top.Seen & (1u << field)) {
                    RefuseChart(RemarksFull()
                                    ? std::string()
                                    : std::string("the ") + what + Quoted(key) + " is given twice");
                }
                top.Seen |= field >= 0 ? 1u << field : 0;
                top.Field = field;
                settingsNext_ = !options && field == kSettingsField && !chartRefused_;
                return true;
            }
            case Kind::Charts:
            case Kind::Skip:
                return true;
        }
        return true;
    }

    bool parse_error(std::size_t byte, const std::string&,
                     const nlohmann::detail::exception& error) override {
        errorByte_ = byte;
        std::string what = error.what();
        if (error.id >= 400) {
            // "[json.exception.out_of_range.406] number overflow parsing '1e999'"
            if (const std::size_t bracket = what.find("] "); bracket != std::string::npos)
                what = what.substr(bracket + 2);
            failure_ = "not JSON that can be read (" + Printable(what, 200) + ")";
        } else {
            // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax
            // error ..." (the line is told by the caller)
            if (const std::size_t colon = what.find(": "); colon != std::string::npos)
                what = what.substr(colon + 2);
            failure_ = "not JSON (" + Printable(what, 200) + ")";
            syntax_ = true;
        }
        return false;
    }

    // Where the parser stopped on a syntax error; 0 when it did not.
    std::size_t ErrorByte() const { return syntax_ ? errorByte_ : 0; }
    bool SyntaxError() const { return syntax_; }

  private:
    enum class Kind { File, Charts, Chart, Options, Skip };
    struct Level {
        Kind What;
        unsigned Seen = 0;  // the fields met, one bit each
        int Field = -1;     // the field whose value comes next; -1 unknown
    };

    std::string NotOurs() const {
        return "not a Zodivex chart file (no \"Format\": \"" + std::string(kFormatName) + "\")";
    }

    bool Refuse(std::string reason) {
        failure_ = std::move(reason);
        return false;
    }

    bool RemarksFull() const {
        return contents_.Refused.size() + contents_.Notes.size() >= kMaxRemarks;
    }

    // Past the remarks' cap a refusal is only counted, and no text is formed: a file of
    // millions of refusals allocates nothing for them.
    void RefuseChart(std::string_view reason) {
        if (chartRefused_) return;
        chartRefused_ = true;
        if (RemarksFull()) {
            ++contents_.RemarksLeftOut;
            return;
        }
        chart_file::Refuse(contents_, chartLine_,
                           "chart " + std::to_string(chartCount_) + ": " + std::string(reason));
    }

    // A chart that is not an object, or an object the file cannot take any more.
    void ChartElement(bool object) {
        ++chartCount_;
        chartLine_ = line_;
        chartRefused_ = false;
        if (contents_.Charts.size() == kMaxChartsPerFile) {
            if (firstNotRead_ == 0) {
                firstNotRead_ = chartCount_;
                firstNotReadLine_ = line_;
            }
            chartRefused_ = true;
            return;
        }
        if (!object) RefuseChart("a chart is a JSON object {...}");
    }

    bool Open(bool object) {
        if (levels_.size() >= static_cast<std::size_t>(kMaxJsonDepth)) {
            return Refuse("line " + std::to_string(line_) + ": nested deeper than " +
                          std::to_string(kMaxJsonDepth) + " levels");
        }
        if (levels_.empty()) {
            // Any other value is no chart file; it is still read for its nesting.
            levels_.push_back({object ? Kind::File : Kind::Skip});
            return true;
        }
        Level& top = levels_.back();
        Kind next = Kind::Skip;
        switch (top.What) {
            case Kind::File:
                if (top.Field == 2 && !object) {
                    // The charts are read as they come, by the rules of the file's version:
                    // what the file is must be known before them.
                    if (format_.is_null() || version_.is_null()) {
                        needsFileFields_ = true;  // JSON keeps no order: they may come after
                        return false;
                    }
                    if (!format_.is_string() || format_ != kFormatName) return Refuse(NotOurs());
                    if (const Result<long long> version = VersionNumber(version_); !version)
                        return Refuse(version.Reason());
                    hasCharts_ = true;
                    next = Kind::Charts;
                } else {
                    (top.Field == 0 ? format_ : version_) = object ? Json::object() : Json::array();
                }
                break;
            case Kind::Charts:
                ChartElement(object);
                if (object && !chartRefused_) {
                    chart_ = Json::object();
                    next = Kind::Chart;
                } else if (object) {
                    next = Kind::Chart;  // refused: its keys are passed over
                }
                break;
            case Kind::Chart:
                if (!chartRefused_ && top.Field >= 0) {
                    if (top.Field == kOptionsField && object) {
                        chart_["Options"] = Json::object();
                        next = Kind::Options;
                    } else {
                        // Not a value the field takes: its reading says so.
                        chart_[kChartFields[top.Field]] = object ? Json::object() : Json::array();
                    }
                }
                break;
            case Kind::Options:
                if (!chartRefused_ && top.Field >= 0)
                    chart_["Options"][OptionKey(top.Field)] =
                        object ? Json::object() : Json::array();
                break;
            case Kind::Skip:
                break;
        }
        levels_.push_back({next});
        return true;
    }

    bool Close() {
        const Kind closed = levels_.back().What;
        levels_.pop_back();
        if (levels_.empty()) {
            complete_ = true;
        } else if (closed == Kind::Chart) {
            FinishChart();
        } else if (closed == Kind::Charts && firstNotRead_ > 0) {
            chart_file::Refuse(contents_, firstNotReadLine_,
                               "charts " + std::to_string(firstNotRead_) + " to " +
                                   std::to_string(chartCount_) +
                                   " are not read: a file holds at most " +
                                   std::to_string(kMaxChartsPerFile) + " charts");
        }
        return true;
    }

    void FinishChart() {
        if (chartRefused_) return;
        ChartEntry entry;
        const Result<std::string> read = ReadChart(chart_, entry, version_.get<long long>());
        chart_ = Json();
        const std::string which = "chart " + std::to_string(chartCount_);
        if (!read) {
            chart_file::Refuse(contents_, chartLine_, which + ": " + read.Reason());
            return;
        }
        contents_.Charts.push_back(std::move(entry));
        contents_.Lines.push_back(chartLine_);
        fileIndex_.push_back(chartCount_ - 1);
        if (!read->empty()) chart_file::Note(contents_, chartLine_, which + ": " + *read);
    }

    bool Value(Json value) {
        Level& top = levels_.empty() ? root_ : levels_.back();
        switch (top.What) {
            case Kind::File:
                if (&top == &root_) return true;  // a file of one value: no chart file
                if (top.Field == 0) format_ = std::move(value);
                if (top.Field == 1) version_ = std::move(value);
                break;
            case Kind::Charts:
                ChartElement(false);
                break;
            case Kind::Chart:
                if (!chartRefused_ && top.Field >= 0)
                    chart_[kChartFields[top.Field]] = std::move(value);
                break;
            case Kind::Options:
                if (!chartRefused_ && top.Field >= 0)
                    chart_["Options"][OptionKey(top.Field)] = std::move(value);
                break;
            case Kind::Skip:
                break;
        }
        return true;
    }

    // Whether the next value is a chart's settings or the file's bi-wheel: then it goes to
    // settings_, a small document of its own.
    bool Settings() {
        if (settingsNext_ || biWheelNext_) {
            capturingBiWheel_ = biWheelNext_;
            settings_.emplace(biWheelNext_ ? kBiWheelBounds : kSettingsBounds);
            settingsNext_ = biWheelNext_ = false;
        }
        return settings_.has_value();
    }

    template <class Event>
    bool Forward(Event event) {
        event(*settings_);
        if (settings_->Done() && capturingBiWheel_) {
            if (!settings_->Failure().empty()) {
                failure_ = "\"BiWheel\": " + settings_->Failure();
                settings_.reset();
                return false;
            }
            biWheel_ = std::move(settings_->Value());
            settings_.reset();
            return true;
        }
        if (settings_->Done()) {
            if (!settings_->Failure().empty()) {
                RefuseChart(contents_.Refused.size() + contents_.Notes.size() >= kMaxRemarks
                                ? std::string()
                                : "\"Settings\": " + settings_->Failure());
            } else if (!chartRefused_) {
                chart_[kChartFields[kSettingsField]] = std::move(settings_->Value());
            }
            settings_.reset();
        }
        return true;
    }

    const int& line_;
    bool needsFileFields_ = false;
    std::vector<Level> levels_;
    std::optional<BoundedJsonBuilder> settings_;  // the settings being read
    bool settingsNext_ = false;
    bool biWheelNext_ = false;
    bool capturingBiWheel_ = false;
    Json biWheel_;                        // the file's "BiWheel"; null: none
    std::vector<std::size_t> fileIndex_;  // the file's chart number (from 0) of each chart read
    Level root_{Kind::File};              // stands for the place of the file's one value
    Json format_;
    Json version_;
    bool hasCharts_ = false;
    Json chart_;  // the chart being read
    bool chartRefused_ = false;
    std::size_t chartCount_ = 0;  // charts met, read or not
    int chartLine_ = 0;
    std::size_t firstNotRead_ = 0;
    int firstNotReadLine_ = 0;
    ChartFileContents contents_;
    std::string failure_;
    bool complete_ = false;
    bool syntax_ = false;
    std::size_t errorByte_ = 0;
};

int LineAt(std::string_view text, std::size_t byte) {
    int line = 1;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) line += text[i] == '\n';
    return line;
}

// A chart's "Settings": {"HouseSystem": "koch", "Zodiac": "tropical", "Points": [],
// "Aspects": null or an aspect set}.
Result<void> ReadSettings(const Json& value, ChartSettings& settings) {
    if (!value.is_object()) return Fail("\"Settings\" is an object");
    static const char* const kFields[] = {"HouseSystem", "Zodiac", "Points", "Aspects"};
    for (const auto& [key, item] : value.items()) {
        bool known = false;
        for (const char* field : kFields) known |= key == field;
        if (!known) return Fail("unknown field " + Quoted(key) + " in \"Settings\"");
    }
    for (const char* field : kFields) {
        if (!value.contains(field)) return Fail("the setting " + Quoted(field) + " is missing");
    }
    const auto name = [&value](const char* field) -> Result<std::string> {
        const Json& item = value.at(field);
        if (!item.is_string() || item.get_ref<const std::string&>().size() > 64) {
            return Fail(Quoted(field) + " is a name");
        }
        return item.get<std::string>();
    };
    const Result<std::string> houses = name("HouseSystem");
    if (!houses) return houses.Error();
    const Result<HouseSystem> system = ReadHouseSystemKey(*houses);
    if (!system) return Fail("\"HouseSystem\": " + system.Reason());
    const Result<std::string> zodiacName = name("Zodiac");
    if (!zodiacName) return zodiacName.Error();
    const Result<Zodiac> zodiac = ReadZodiacName(*zodiacName);
    if (!zodiac) return Fail("\"Zodiac\": " + zodiac.Reason());
    const Json& points = value.at("Points");
    if (!points.is_array() || points.size() > kPointCount) {
        return Fail("\"Points\" is a list of at most " + std::to_string(kPointCount) + " names");
    }
    PointSet set = 0;
    for (const Json& point : points) {
        if (!point.is_string()) return Fail("\"Points\" is a list of names");
        const Result<PointSet> one = ReadPointList(point.get_ref<const std::string&>());
        if (!one || *one == 0) {
            return Fail("\"Points\": " +
                        (one ? std::string("\"none\" is not a point") : one.Reason()));
        }
        set |= *one;
    }
    std::optional<AspectSet> aspects;
    if (!value.at("Aspects").is_null()) {
        Result<AspectSet> read = aspect_json::Read(value.at("Aspects"), {}, false);
        if (!read) return Fail("\"Aspects\": " + read.Reason());
        aspects = std::move(*read);
    }
    settings.Houses = *system;
    settings.ZodiacKind = *zodiac;
    settings.Points = set;
    settings.Aspects = std::move(aspects);
    return {};
}

Json SettingsObject(const ChartSettings& settings) {
    Json points = Json::array();
    for (const Term<ChartPoint>& term : PointTerms()) {
        if (HasPoint(settings.Points, term.Value)) points.push_back(std::string(term.Key));
    }
    Json object;
    object["HouseSystem"] = std::string(HouseSystemKey(settings.Houses));
    object["Zodiac"] = std::string(ZodiacName(settings.ZodiacKind));
    object["Points"] = points;
    object["Aspects"] = settings.Aspects ? aspect_json::Write(*settings.Aspects) : Json(nullptr);
    return object;
}

// Every field of a chart, its reading, and what it becomes in the entry. A file of version
// 1 has no "Settings".
Result<std::string> ReadChart(const Json& chart, ChartEntry& entry, long long version) {
    if (!chart.is_object()) return Fail("a chart is a JSON object {...}");
    static const char* const kFields[] = {"Name",     "Date",         "Time",      "OffsetSeconds",
                                          "TimeZone", "Abbreviation", "Place",     "Longitude",
                                          "Latitude", "Options",      "Ephemeris", "Settings"};
    const std::size_t fieldCount = version >= 2 ? std::size(kFields) : std::size(kFields) - 1;
    for (const auto& [key, value] : chart.items()) {
        bool known = false;
        for (std::size_t f = 0; f < fieldCount; ++f) known |= key == kFields[f];
        if (!known) return Fail("unknown field " + Quoted(key));
    }
    for (std::size_t f = 0; f < fieldCount; ++f) {
        if (!chart.contains(kFields[f]))
            return Fail("the field " + Quoted(kFields[f]) + " is missing");
    }
    if (version >= 2) {
        if (const Result<void> settings =
                ReadSettings(chart.at("Settings"), entry.Document.Settings);
            !settings) {
            return settings.Error();
        }
    }
    const auto text = [&chart](const char* field, std::size_t longest, bool nullable,
                               std::optional<std::string>& out) -> Result<void> {
        const Json& value = chart.at(field);
        if (value.is_null() && nullable) {
            out.reset();
            return {};
        }
        if (!value.is_string()) {
            return Fail(Quoted(field) + (nullable ? " is a text or null" : " is a text"));
        }
        const std::string& s = value.get_ref<const std::string&>();
        if (s.size() > longest) {
            return Fail(Quoted(field) + " is longer than " + std::to_string(longest) + " bytes");
        }
        if (!chart_file::IsCleanUtf8(s)) return Fail(Quoted(field) + " holds a control character");
        out = s;
        return {};
    };

    std::optional<std::string> name, date, time, zone, abbreviation, place, ephemeris;
    if (auto r = text("Name", kMaxChartNameBytes, false, name); !r) return r.Error();
    if (auto r = text("Date", 10, false, date); !r) return r.Error();
    if (auto r = text("Time", 5, false, time); !r) return r.Error();
    if (auto r = text("TimeZone", 64, true, zone); !r) return r.Error();
    if (auto r = text("Abbreviation", 16, true, abbreviation); !r) return r.Error();
    if (auto r = text("Place", kMaxChartNameBytes, true, place); !r) return r.Error();
    if (auto r = text("Ephemeris", 16, false, ephemeris); !r) return r.Error();

    ChartDocument& document = entry.Document;
    entry.Name = *name;
    entry.ZoneAbbreviation = abbreviation.value_or("");

    // "YYYY-MM-DD" and "HH:MM", digits where digits belong.
    const auto digits = [](const std::string& s, std::initializer_list<int> at) {
        for (const int i : at) {
            if (s[i] < '0' || s[i] > '9') return false;
        }
        return true;
    };
    if (date->size() != 10 || (*date)[4] != '-' || (*date)[7] != '-' ||
        !digits(*date, {0, 1, 2, 3, 5, 6, 8, 9})) {
        return Fail("\"Date\" " + Quoted(*date) + " is not of the form YYYY-MM-DD");
    }
    if (time->size() != 5 || (*time)[2] != ':' || !digits(*time, {0, 1, 3, 4})) {
        return Fail("\"Time\" " + Quoted(*time) + " is not of the form HH:MM");
    }
    document.Local.Year = std::stoi(date->substr(0, 4));
    document.Local.Month = std::stoi(date->substr(5, 2));
    document.Local.Day = std::stoi(date->substr(8, 2));
    document.Local.Hour = std::stoi(time->substr(0, 2));
    document.Local.Minute = std::stoi(time->substr(3, 2));
    if (const Result<void> exists = CheckDateTime(document.Local); !exists) {
        return Fail(*date + " " + *time + ": " + exists.Reason());
    }

    const Json& offset = chart.at("OffsetSeconds");
    if (!offset.is_number_integer()) return Fail("\"OffsetSeconds\" is a whole number");
    // The number as the file writes it, however large.
    const bool inRange = offset.is_number_unsigned()
                             ? offset.get<std::uint64_t>() <= std::uint64_t{kLongestOffset}
                             : std::llabs(offset.get<long long>()) <= kLongestOffset;
    if (!inRange) {
        return Fail("\"OffsetSeconds\" " + offset.dump() +
                    " is not an offset (-86399 to 86399, less than a day)");
    }
    document.OffsetSeconds = static_cast<std::int32_t>(offset.get<long long>());

    const auto degrees = [&chart](const char* field, double limit, double& out) -> Result<void> {
        const Json& value = chart.at(field);
        if (!value.is_number()) return Fail(Quoted(field) + " is a number of degrees");
        const double v = value.get<double>();
        if (!std::isfinite(v) || std::fabs(v) > limit) {
            char reason[120];
            std::snprintf(reason, sizeof reason, "\"%s\" %.17g lies beyond %g degrees", field, v,
                          limit);
            return Fail(reason);
        }
        out = v;
        return {};
    };
    if (auto r = degrees("Longitude", 180, document.LongitudeDegrees); !r) return r.Error();
    if (auto r = degrees("Latitude", 90, document.LatitudeDegrees); !r) return r.Error();

    const Json& options = chart.at("Options");
    if (!options.is_object()) return Fail("\"Options\" is an object of true and false values");
    for (const DisplayOptionName& option : kDisplayOptionNames) {
        const std::string key(option.Key);
        if (!options.contains(key) || !options.at(key).is_boolean()) {
            return Fail("the option " + Quoted(key) + " is true or false");
        }
        SetOn(document.Options, option.Option, options.at(key).get<bool>());
    }

    const Result<EphemerisChoice> choice = ReadEphemerisName(*ephemeris);
    if (!choice) {
        std::string names;
        for (const auto& known : kEphemerisNames)
            names += (names.empty() ? "\"" : " or \"") + std::string(known.Name) + "\"";
        return Fail("\"Ephemeris\" " + Quoted(*ephemeris) + " is " + names);
    }
    document.Ephemeris = *choice;
    return TakeZoneAndPlace(ZoneAndPlace{zone, place}, document);
}

OrderedJson ChartObject(const ChartEntry& entry) {
    const ChartDocument& d = entry.Document;
    const ZoneAndPlace names = ZoneAndPlaceOf(d);
    char date[16];
    char time[8];
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", d.Local.Year, d.Local.Month, d.Local.Day);
    std::snprintf(time, sizeof time, "%02d:%02d", d.Local.Hour, d.Local.Minute);
    const auto orNull = [](const std::optional<std::string>& s) {
        return s ? OrderedJson(*s) : OrderedJson(nullptr);
    };
    OrderedJson chart;
    chart["Name"] = entry.Name;
    chart["Date"] = date;
    chart["Time"] = time;
    chart["OffsetSeconds"] = d.OffsetSeconds;
    chart["TimeZone"] = orNull(names.TimeZone);
    chart["Abbreviation"] =
        entry.ZoneAbbreviation.empty() ? OrderedJson(nullptr) : OrderedJson(entry.ZoneAbbreviation);
    chart["Place"] = orNull(names.Place);
    chart["Longitude"] = d.LongitudeDegrees;
    chart["Latitude"] = d.LatitudeDegrees;
    Json options = Json::object();
    for (const DisplayOptionName& option : kDisplayOptionNames)
        options[std::string(option.Key)] = IsOn(d.Options, option.Option);
    chart["Options"] = std::move(options);
    chart["Ephemeris"] = std::string(EphemerisName(d.Ephemeris));
    chart["Settings"] = SettingsObject(d.Settings);
    return chart;
}

}  // namespace

Result<ChartFileContents> ParseJsonChartFile(std::string_view text) {
    // The parser would take a zero byte for the text's end and leave the rest unread.
    if (const std::size_t nul = text.find('\0'); nul != std::string_view::npos) {
        return Fail("line " + std::to_string(LineAt(text, nul)) + ": a zero byte (at byte " +
                    std::to_string(nul) + "): a chart file is text");
    }
    int line = 1;
    std::optional<ChartFileReader> reading;
    reading.emplace(line, Json(), Json());
    const LineCountingIterator first(text.data(), &line);
    const LineCountingIterator last(text.data() + text.size(), &line);
    Json::sax_parse(first, last, &*reading);
    if (reading->NeedsFileFields()) {
        // The charts came first: what the file is, then its charts by its version's rules.
        FileFieldScanner scan;
        Json::sax_parse(text.begin(), text.end(), &scan);
        line = 1;
        reading.emplace(line, scan.Format(), scan.Version());
        Json::sax_parse(first, last, &*reading);
    }
    ChartFileReader& reader = *reading;
    if (reader.SyntaxError()) {
        return Fail("line " + std::to_string(LineAt(text, reader.ErrorByte())) + ": " +
                    reader.Failure());
    }
    if (!reader.Failure().empty()) return Fail(reader.Failure());
    if (!reader.Format().is_string() || reader.Format() != kFormatName) {
        return Fail("not a Zodivex chart file (no \"Format\": \"" + std::string(kFormatName) +
                    "\")");
    }
    const Result<long long> version = VersionNumber(reader.Version());
    if (!version) return version.Error();
    if (!reader.HasCharts()) return Fail("the chart file has no \"Charts\" array");
    ChartFileContents& contents = reader.Contents();
    // The pair: {"Birth": N, "Outer": M, "Ring": "transits"}, charts counted from 1.
    if (const Json& pair = reader.BiWheel(); !pair.is_null()) {
        if (*version < 3) return Fail("unknown field \"BiWheel\" in the chart file");
        if (!pair.is_object()) return Fail("\"BiWheel\" is an object");
        for (const auto& [key, value] : pair.items()) {
            if (key != "Birth" && key != "Outer" && key != "Ring")
                return Fail("unknown field " + Quoted(key) + " in \"BiWheel\"");
        }
        const std::size_t count = reader.ChartsInFile();
        const auto index = [&](const char* field) -> Result<std::size_t> {
            if (!pair.contains(field) || !pair.at(field).is_number_unsigned())
                return Fail("\"BiWheel\" has no \"" + std::string(field) + "\" chart number");
            const auto n = pair.at(field).get<std::uint64_t>();
            if (n < 1 || n > count) {
                return Fail("\"BiWheel\" \"" + std::string(field) + "\" " + std::to_string(n) +
                            " is not a chart of the file (1 to " + std::to_string(count) + ")");
            }
            return static_cast<std::size_t>(n - 1);
        };
        const Result<std::size_t> birth = index("Birth");
        if (!birth) return birth.Error();
        const Result<std::size_t> outer = index("Outer");
        if (!outer) return outer.Error();
        if (*birth == *outer) return Fail("\"BiWheel\" takes two charts, not one twice");
        if (!pair.contains("Ring") || !pair.at("Ring").is_string())
            return Fail("\"BiWheel\" has no \"Ring\"");
        const Result<OuterRing> ring = ReadOuterRingName(pair.at("Ring").get<std::string>());
        if (!ring) return Fail("\"BiWheel\" \"Ring\": " + ring.Reason());
        const std::optional<std::size_t> birthRead = reader.ReadAs(*birth);
        const std::optional<std::size_t> outerRead = reader.ReadAs(*outer);
        if (birthRead && outerRead) {
            contents.Pair = ChartPair{*birthRead, *outerRead, *ring};
        } else {
            chart_file::Refuse(contents, 0,
                               "the birth chart and the second chart are not kept together: one "
                               "of them could not be read");
        }
    }
    return std::move(contents);
}

std::string JsonChartFileText(const std::vector<ChartEntry>& charts,
                              const std::optional<ChartPair>& pair) {
    const bool paired = pair && pair->Birth < charts.size() && pair->Outer < charts.size() &&
                        pair->Birth != pair->Outer;
    Json root;
    root["Format"] = kFormatName;
    root["Version"] = paired ? kVersion : kVersionWithoutPair;
    root["Charts"] = Json::array();
    for (const ChartEntry& entry : charts) root["Charts"].push_back(ChartObject(entry));
    if (paired) {
        Json biWheel;
        biWheel["Birth"] = pair->Birth + 1;
        biWheel["Outer"] = pair->Outer + 1;
        biWheel["Ring"] = std::string(OuterRingName(pair->Ring));
        root["BiWheel"] = std::move(biWheel);
    }
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

}  // namespace zv
