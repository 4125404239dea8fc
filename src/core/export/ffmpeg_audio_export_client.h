#pragma once

// Running ffmpeg for the export: commands as argument lists, the three
// outcomes of a run, and the texts the export shows for them.

#include "core/export/export_cancellation.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zentrik {

struct FfmpegTranscodeSuccess {
    bool operator==(const FfmpegTranscodeSuccess &) const = default;
};

// The run was cancelled (the export's cancellation stopped it).
struct FfmpegTranscodeCancelled {
    bool operator==(const FfmpegTranscodeCancelled &) const = default;
};

// Any other end. `output` holds what ffmpeg printed or the client's own
// message; `failStackTrace` a trace reported by an in-process library.
struct FfmpegTranscodeFailure {
    std::optional<std::string> output{};
    std::optional<std::string> failStackTrace{};
    bool operator==(const FfmpegTranscodeFailure &) const = default;
};

// Callers tell the outcomes apart by their type.
using FfmpegTranscodeResult =
    std::variant<FfmpegTranscodeSuccess, FfmpegTranscodeCancelled, FfmpegTranscodeFailure>;

// One argument of an ffmpeg command; paths are marked so that the command's
// text for the logs can quote them.
struct FfmpegArgument {
    std::string text;
    bool isPath = false;
};

inline FfmpegArgument ffmpegPathArgument(std::string path) {
    return {std::move(path), true};
}

// The arguments of one ffmpeg run, without the program. They reach ffmpeg as
// a list, so a path with blanks or quotes stays one argument.
class FfmpegCommand {
public:
    explicit FfmpegCommand(std::vector<FfmpegArgument> arguments) : _arguments(std::move(arguments)) {}

    std::vector<std::string> arguments() const;
    // For log lines: the arguments joined by blanks, paths quoted by
    // ffmpegQuotedPath.
    std::string text() const;

private:
    std::vector<FfmpegArgument> _arguments;
};

// Runs ffmpeg commands. UI thread; runs are independent of one another.
class FfmpegAudioExportClient {
public:
    // The amount of media processed so far.
    using StatisticsCallback = std::function<void(std::chrono::milliseconds processed)>;

    virtual ~FfmpegAudioExportClient() = default;

    // Expected failures come back as FfmpegTranscodeFailure, not as errors. A
    // run under way when `cancellation` is cancelled is stopped and answers
    // FfmpegTranscodeCancelled, as does a run asked for after it.
    virtual QCoro::Task<FfmpegTranscodeResult> execute(FfmpegCommand command, StatisticsCallback onStatistics,
                                                       ExportCancellation cancellation) const = 0;
};

// The path between double quotes, each double quote inside it escaped with a
// backslash.
std::string ffmpegQuotedPath(const std::string &path);

// "<operation> failed: <output> | <trace>" with the pieces that are not blank
// (trimmed), or "<operation> failed." without any.
std::string ffmpegFailureMessage(const FfmpegTranscodeFailure &failure, const std::string &operationName);

}  // namespace zentrik
