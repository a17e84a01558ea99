#include "files/chart_file.h"

#include "files/chart_file_internal.h"
#include "platform/whole_file.h"

namespace zv {
namespace chart_file {

namespace {
void Add(ChartFileContents& contents, std::vector<FileRemark>& list, int line, std::string text) {
    if (contents.Refused.size() + contents.Notes.size() >= kMaxRemarks) {
        ++contents.RemarksLeftOut;
        return;
    }
    list.push_back({line, std::move(text)});
}
}  // namespace

void Refuse(ChartFileContents& contents, int line, std::string reason) {
    Add(contents, contents.Refused, line, std::move(reason));
}

void Note(ChartFileContents& contents, int line, std::string text) {
    Add(contents, contents.Notes, line, std::move(text));
}

bool IsCleanUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x80) {
            if ((byte < 0x20 && byte != '\t') || byte == 0x7F) return false;
            ++i;
            continue;
        }
        int length = 0;
        std::uint32_t code = 0;
        if ((byte & 0xE0) == 0xC0) {
            length = 2;
            code = byte & 0x1F;
        } else if ((byte & 0xF0) == 0xE0) {
            length = 3;
            code = byte & 0x0F;
        } else if ((byte & 0xF8) == 0xF0) {
            length = 4;
            code = byte & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size()) return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = code << 6 | (next & 0x3F);
        }
        const std::uint32_t least = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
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
    return Fail(path + ": a chart file's name ends in .json or .aaf");
}

}  // namespace

Result<ChartFileContents> ReadChartFile(const std::string& path) {
    const std::optional<ChartFileFormat> format = ChartFileFormatOf(path);
    if (!format) return NotAChartFileName(path);
    Result<std::string> bytes = ReadWholeFile(path, kMaxChartFileBytes);
    if (!bytes) return bytes.Error();
    Result<ChartFileContents> contents =
        *format == ChartFileFormat::Json ? ParseJsonChartFile(*bytes) : ParseAafChartFile(*bytes);
    if (!contents) return Fail(path + ": " + contents.Reason());
    if (contents->Charts.empty()) {
        std::string reason = path + ": no chart in it can be read";
        const std::string remarks = RemarksText(*contents);
        if (!remarks.empty()) reason += ":\n" + remarks;
        return Fail(reason);
    }
    return contents;
}

Result<void> WriteChartFile(const std::string& path, const std::vector<ChartEntry>& charts,
                            const std::optional<ChartPair>& pair) {
    const std::optional<ChartFileFormat> format = ChartFileFormatOf(path);
    if (!format) return NotAChartFileName(path);
    if (*format == ChartFileFormat::Json)
        return WriteWholeFile(path, JsonChartFileText(charts, pair));
    const Result<std::string> text = AafChartFileText(charts);
    if (!text) return Fail(path + ": " + text.Reason());
    return WriteWholeFile(path, *text);
}

Result<void> CheckChartSaveTarget(const std::string& path) {
    if (!ChartFileFormatOf(path)) return NotAChartFileName(path);
    const Result<std::string> bytes = ReadWholeFile(path, kMaxChartFileBytes);
    if (!bytes) return {};  // nothing there to lose, or the write will say why
    const std::optional<ChartFileFormat> format = ChartFileFormatOf(path);
    const Result<ChartFileContents> contents =
        *format == ChartFileFormat::Json ? ParseJsonChartFile(*bytes) : ParseAafChartFile(*bytes);
    if (!contents) return {};  // not a chart file: replacing it loses no chart
    const bool onePair = contents->Pair && contents->Charts.size() == 2;
    if (contents->Charts.size() > 1 && !onePair) {
        return Fail(path + " holds " + std::to_string(contents->Charts.size()) +
                    " charts; saving one chart there would drop the others. Choose another file.");
    }
    if (!contents->Refused.empty() || contents->RemarksLeftOut > 0) {
        return Fail(path +
                    " holds records that this program cannot read; saving a chart there "
                    "would drop them. Choose another file.");
    }
    return {};
}

std::string ChartNameForFile(const std::string& name, const std::string& path) {
    if (!name.empty()) return name;
    std::string base = path.substr(path.rfind('/') == std::string::npos ? 0 : path.rfind('/') + 1);
    if (const std::size_t dot = base.rfind('.'); dot != std::string::npos && dot > 0)
        base.erase(dot);
    return base;
}

std::string RemarksText(const ChartFileContents& contents) {
    std::string text;
    const auto add = [&text](const FileRemark& remark) {
        if (!text.empty()) text += '\n';
        if (remark.Line > 0) text += "line " + std::to_string(remark.Line) + ": ";
        text += remark.Text;
    };
    for (const FileRemark& remark : contents.Refused) add(remark);
    for (const FileRemark& remark : contents.Notes) add(remark);
    if (contents.RemarksLeftOut > 0) {
        text += "\n(and " + std::to_string(contents.RemarksLeftOut) + " more)";
    }
    return text;
}

}  // namespace zv
