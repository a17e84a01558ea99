/*
 * Picks the JSON or AAF reader or writer by a path's extension, and guards a save against losing
 * charts. Reading goes from the extension to the file's bytes under a size limit, then to a
 * parser, and fails when no chart comes out. Writing forms the whole text before the target is
 * touched. Readers report through Refuse and Note, which share one cap, and RemarksFor and
 * RemarksText turn those remarks into a message. WriteChartFile does not call
 * CheckChartSaveTarget, so a caller that wants the guard must call it first.
 */
#include "files/chart_file.h"

#include "chart/moment.h"
#include "files/chart_file_internal.h"
#include "platform/printable.h"
#include "platform/whole_file.h"

#include <cerrno>
#include <new>

namespace zv {
namespace chart_file {

namespace {
// Both lists count toward one cap: after 60 refusals and 40 notes, a further remark of either kind
// only raises RemarksLeftOut.
void Add(ChartFileContents& contents, std::vector<FileRemark>& list, int line, std::string text,
         int chart) {
    if (contents.Refused.size() + contents.Notes.size() >= kMaxRemarks) {
        ++contents.RemarksLeftOut;
        return;
    }
    list.push_back({line, std::move(text), chart});
}
}  // namespace

// A refused record has no entry in Charts, hence the index -1; RemarksFor passes refusals on
// whichever chart is asked for.
void Refuse(ChartFileContents& contents, int line, std::string reason) {
    Add(contents, contents.Refused, line, std::move(reason), -1);
}

// The chart must already be pushed when this is called: with three charts held, the note gets
// index 2.
void Note(ChartFileContents& contents, int line, std::string text) {
    Add(contents, contents.Notes, line, std::move(text),
        static_cast<int>(contents.Charts.size()) - 1);
}

bool IsCleanUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Where char is signed, a byte such as 0xC3 would be negative and pass the test for ASCII
        // below.
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if ((byte < 0x20 && byte != '\t') || byte == 0x7F) return false;
            ++i;
            continue;
        }
        std::uint32_t code = 0;
        const std::size_t length = Utf8CharacterAt(text, i, code);
        // Length 0 marks a malformed sequence; going on with it would also leave i where it is and
        // never end the loop.
        if (length == 0) return false;
        if (code >= 0x80 && code < 0xA0) return false;  // C1 control characters
        i += length;
    }
    return true;
}

}  // namespace chart_file

std::optional<ChartFileFormat> ChartFileFormatOf(std::string_view path) {
    const std::string extension = ExtensionOf(path);
    if (extension == "json") return ChartFileFormat::Json;
    if (extension == "aaf") return ChartFileFormat::Aaf;
    return std::nullopt;
}

namespace {

Problem NotAChartFileName(const std::string& path) {
    return Fail(Printable(path) + ": a chart file's name ends in .json or .aaf");
}

}  // namespace

Result<ChartFileContents> ReadChartFile(const std::string& path) {
    const std::optional<ChartFileFormat> format = ChartFileFormatOf(path);
    if (!format) return NotAChartFileName(path);
    // Out of memory is a reason like any other: the caller keeps what it has.
    std::optional<Result<ChartFileContents>> read;
    try {
        const Result<std::string> bytes = ReadWholeFile(path, kMaxChartFileBytes);
        // Passed on as it is, while a parser's reason gets the path added below, since a parser is
        // given only the text.
        if (!bytes) return bytes.Error();
        read.emplace(*format == ChartFileFormat::Json ? ParseJsonChartFile(*bytes)
                                                      : ParseAafChartFile(*bytes));
    } catch (const std::bad_alloc&) {
        return Fail(Printable(path) + ": there is not enough memory to read it", ENOMEM);
    }
    // Set whenever this line is reached: every other way out of the try block returns.
    Result<ChartFileContents>& contents = *read;
    if (!contents) return Fail(Printable(path) + ": " + contents.Reason());
    // A well-formed file with an empty chart list also ends here, then with no remarks to add.
    if (contents->Charts.empty()) {
        std::string reason = Printable(path) + ": no chart in it can be read";
        const std::string remarks = RemarksText(*contents);
        if (!remarks.empty()) reason += ":\n" + remarks;
        return Fail(reason);
    }
    // contents is a reference, so without the move all the charts would be copied.
    return std::move(contents);
}

Result<std::string> ChartFileBytes(const std::string& path, const std::vector<ChartEntry>& charts,
                                   const std::optional<ChartPair>& pair) {
    const std::optional<ChartFileFormat> format = ChartFileFormatOf(path);
    if (!format) return NotAChartFileName(path);
    // A pair goes into a JSON file; AAF has no place for it, and keeps the charts alone.
    if (*format == ChartFileFormat::Json) return JsonChartFileText(charts, pair);
    Result<std::string> text = AafChartFileText(charts);
    if (!text) return Fail(Printable(path) + ": " + text.Reason());
    return text;
}

Result<void> WriteChartFile(const std::string& path, const std::vector<ChartEntry>& charts,
                            const std::optional<ChartPair>& pair) {
    // Formed in full first, so charts the format refuses leave the existing file untouched.
    const Result<std::string> bytes = ChartFileBytes(path, charts, pair);
    if (!bytes) return bytes.Error();
    return WriteWholeFile(path, *bytes);
}

Result<void> CheckChartSaveTarget(const std::string& path) {
    if (!ChartFileFormatOf(path)) return NotAChartFileName(path);
    const Result<std::string> bytes = ReadWholeFile(path, kMaxChartFileBytes);
    if (!bytes) return {};  // nothing there to lose, or the write will say why
    const std::optional<ChartFileFormat> format = ChartFileFormatOf(path);
    const Result<ChartFileContents> contents =
        *format == ChartFileFormat::Json ? ParseJsonChartFile(*bytes) : ParseAafChartFile(*bytes);
    if (!contents) {
        // Another program's file loses no chart. One of ours that cannot be read whole (a
        // zero byte, text after its end, a damaged record) may hold more than was seen.
        const bool ours = *format == ChartFileFormat::Json
                              ? bytes->find("\"zodivex-chart-file\"") != std::string::npos
                              : bytes->find("#A93:") != std::string::npos;
        if (!ours) return {};
        return Fail(Printable(path) + " is a chart file that cannot be read whole (" +
                    contents.Reason() +
                    "); saving a chart there would lose what it holds. Choose another file.");
    }
    // The pair must be all the file holds: a bi-wheel plus a third chart counts three and is
    // refused below.
    const bool onePair = contents->Pair && contents->Charts.size() == 2;
    if (contents->Charts.size() > 1 && !onePair) {
        return Fail(Printable(path) + " holds " + std::to_string(contents->Charts.size()) +
                    " charts; saving one chart there would drop the others. Choose another file.");
    }
    // The count matters by itself: if 100 notes came first, a later refusal is only counted and
    // Refused stays empty. Notes alone do not block, as their charts were read.
    if (!contents->Refused.empty() || contents->RemarksLeftOut > 0) {
        return Fail(Printable(path) +
                    " holds records that this program cannot read; saving a chart there "
                    "would drop them. Choose another file.");
    }
    return {};
}

std::string AbbreviationToSave(const ChartDocument& document, const ChartEntry* read) {
    // Offset and zone name must both match: "CET" read with 3600 is not kept once the offset is
    // 7200.
    if (read && !read->ZoneAbbreviation.empty() &&
        read->Document.OffsetSeconds == document.OffsetSeconds &&
        read->Document.ZoneName == document.ZoneName) {
        return read->ZoneAbbreviation;
    }
    if (const std::optional<ZoneReading> reading = ZoneReadingOf(document)) {
        return reading->Abbreviation;
    }
    return {};
}

std::string ChartNameForFile(const std::string& name, const std::string& path) {
    if (!name.empty()) return name;
    std::string base = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    // Only the last extension goes, so "my.chart.aaf" gives "my.chart"; a leading dot is no
    // extension, so ".json" stays whole.
    if (const std::size_t dot = base.rfind('.'); dot != std::string::npos && dot > 0)
        base.erase(dot);
    return base;
}

std::string RemarkLine(const FileRemark& remark) {
    return (remark.Line > 0 ? "line " + std::to_string(remark.Line) + ": " : std::string()) +
           remark.Text;
}

// Charts stays empty in the result, which only carries remarks. RemarksLeftOut is copied whole
// because remarks past the cap kept no chart index.
ChartFileContents RemarksFor(const ChartFileContents& contents, std::size_t chart) {
    ChartFileContents remarks;
    remarks.Refused = contents.Refused;
    remarks.RemarksLeftOut = contents.RemarksLeftOut;
    for (const FileRemark& note : contents.Notes) {
        if (note.Chart == static_cast<int>(chart)) remarks.Notes.push_back(note);
    }
    return remarks;
}

std::string RemarksText(const ChartFileContents& contents) {
    std::string text;
    const auto add = [&text](const FileRemark& remark) {
        // The break goes before every remark but the first, so the text does not end in one.
        if (!text.empty()) text += '\n';
        text += RemarkLine(remark);
    };
    for (const FileRemark& remark : contents.Refused) add(remark);
    for (const FileRemark& remark : contents.Notes) add(remark);
    if (contents.RemarksLeftOut > 0) {
        text += "\n(and " + std::to_string(contents.RemarksLeftOut) + " more)";
    }
    return text;
}

}  // namespace zv
