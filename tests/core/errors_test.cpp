/*
 * Checks the texts that errors produce, both the bare message and the full line with its kind,
 * name and value. A table of throwing functions covers the project's own error types, each caught
 * through the common base and formatted directly as well as through an exception pointer.
 * Exceptions from elsewhere are formatted separately, down to a thrown value that is no exception
 * object.
 */
#include "core/errors.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace zentrik {
namespace {

// The full line is kept in text and the bare reason in message, so a row shows what formatting
// adds: "must be at least 1" becomes "Invalid argument (song.endBar): must be at least 1: 0".
struct ErrorTextCase {
    const char *label;
    std::function<void()> raise;
    const char *text;
    const char *message;
};

TEST(ErrorTextTest, EveryKindReadsAsSpecified) {
    const ErrorTextCase cases[] = {
        {"named with int value", [] { throw InvalidArgumentError(0, "song.endBar", "must be at least 1"); },
         "Invalid argument (song.endBar): must be at least 1: 0", "must be at least 1"},
        {"no value", [] { throw InvalidArgumentError(std::nullopt, "Song.title", "must not be empty"); },
         "Invalid argument (Song.title): must not be empty", "must not be empty"},
        {"no name", [] { throw InvalidArgumentError(std::int64_t{4294967416}, std::nullopt, "too large"); },
         "Invalid argument: too large: 4294967416", "too large"},
        {"message only", [] { throw InvalidArgumentError("No enum value with that name"); },
         "Invalid argument: No enum value with that name", "No enum value with that name"},
        {"string value quoted",
         [] { throw InvalidArgumentError("Tock", "name", "No enum value with that name"); },
         "Invalid argument (name): No enum value with that name: \"Tock\"", "No enum value with that name"},
        {"double value", [] { throw InvalidArgumentError(120.0, "bpm", "too fast"); },
         "Invalid argument (bpm): too fast: 120.0", "too fast"},
        {"fractional double", [] { throw InvalidArgumentError(0.25, "bpm", "too slow"); },
         "Invalid argument (bpm): too slow: 0.25", "too slow"},
        {"state", [] { throw StateError("Song not found: abc"); }, "Bad state: Song not found: abc",
         "Song not found: abc"},
        {"format", [] { throw FormatError("Invalid JSON for key \"accents\""); },
         "Format error: Invalid JSON for key \"accents\"", "Invalid JSON for key \"accents\""},
        {"unsupported", [] { throw UnsupportedError("no click loader"); },
         "Unsupported operation: no click loader", "no click loader"},
        {"unimplemented", [] { throw UnimplementedError("mobile only"); }, "Not implemented: mobile only",
         "mobile only"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        try {
            c.raise();
            // FAIL returns from the test, so the remaining rows do not run once one of them throws
            // nothing.
            FAIL() << "nothing was thrown";
        } catch (const Error &e) {
            EXPECT_EQ(errorText(e), c.text);
            // Still inside the handler, so the current exception is the one just caught and both
            // ways of formatting must give the same line.
            EXPECT_EQ(errorText(std::current_exception()), c.text);
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

TEST(ErrorTextTest, OtherExceptionsShowTheirWhat) {
    EXPECT_EQ(errorText(std::runtime_error("disk full")), "disk full");
    EXPECT_EQ(errorText(std::make_exception_ptr(std::runtime_error("disk full"))), "disk full");
    // A thrown int has no what() to show, so a fixed text stands in for it.
    EXPECT_EQ(errorText(std::make_exception_ptr(42)), "Unknown error");
}

TEST(ErrorTextTest, InvalidArgumentKeepsItsParts) {
    // Verbatim text appears as given, without the quotes that a plain string value such as "Tock"
    // gets in the table above.
    const InvalidArgumentError error(ErrorValue::verbatim("[1, 2]"), "configSequence", "must not be empty");
    EXPECT_EQ(error.valueText(), "[1, 2]");
    EXPECT_EQ(error.name(), "configSequence");
    // what() carries the full line, not just the message; the std::string makes this a comparison
    // of contents instead of pointers.
    EXPECT_EQ(std::string(error.what()), "Invalid argument (configSequence): must not be empty: [1, 2]");
}

}  // namespace
}  // namespace zentrik
