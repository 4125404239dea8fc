/*
 * Builds an ffmpeg command as separate arguments or as one line of text, and turns a failed run
 * into a message; only the text form quotes paths, since there a space separates the arguments.
 */
#include "core/export/ffmpeg_audio_export_client.h"

#include "core/domain/whitespace.h"

namespace zentrik {

std::vector<std::string> FfmpegCommand::arguments() const {
    std::vector<std::string> arguments;
    arguments.reserve(_arguments.size());
    for (const auto &argument : _arguments) arguments.push_back(argument.text);
    return arguments;
}

std::string FfmpegCommand::text() const {
    std::string text;
    for (const auto &argument : _arguments) {
        if (!text.empty()) text += ' ';
        text += argument.isPath ? ffmpegQuotedPath(argument.text) : argument.text;
    }
    return text;
}

std::string ffmpegQuotedPath(const std::string &path) {
    std::string quoted = "\"";
    for (const char c : path) {
        // A bare quote inside the path would end the quoted text early: a"b becomes "a\"b".
        if (c == '"') quoted += '\\';
        quoted += c;
    }
    return quoted + '"';
}

std::string ffmpegFailureMessage(const FfmpegTranscodeFailure &failure, const std::string &operationName) {
    std::string pieces;
    for (const auto &text : {failure.output, failure.failStackTrace}) {
        // Absent and blank parts are skipped, so no stray separator appears: operation "Mix" with
        // just the output "bad input" gives "Mix failed: bad input".
        if (!text || isBlank(*text)) continue;
        if (!pieces.empty()) pieces += " | ";
        pieces += trimWhitespace(*text);
    }
    return pieces.empty() ? operationName + " failed." : operationName + " failed: " + pieces;
}

}  // namespace zentrik
