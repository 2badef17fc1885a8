#pragma once

// The project file (.plovera): everything a campaign model holds, as the bytes of a file, and
// back. The format is JSON, described field by field in docs/project-format.md:
//
//   - the top is an object with "format": "plovera-project" and "version": "MAJOR.MINOR";
//   - a file of a newer major version is refused, saying so; a newer minor version opens, and
//     the members this version does not know are kept in the model and written again on save;
//   - a member that is missing takes the window's start value;
//   - a text is a JSON string, or {"base64": "..."} when its bytes are not UTF-8 (the command
//     line passes keyword and ads files through as bytes, and a project keeps them exactly);
//   - the keyword lines are one string, lines joined by "\n", at the end of the file.
//
// The core only turns a model into bytes and bytes into a model; writing the file atomically
// and reading it are the front ends' business. The calls touch nothing but what they are given
// and may run on any thread.

#include "core/campaign/CampaignModel.h"
#include "core/generate/ListBuilders.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plovera {

inline constexpr std::string_view kProjectFormatName = "plovera-project";
inline constexpr int kProjectMajorVersion = 1;
inline constexpr int kProjectMinorVersion = 0;

// The project as the bytes of a .plovera file: UTF-8 JSON, two spaces of indent, LF line ends,
// a final LF.
std::string writeProject(const CampaignModel& model);

// How many bytes writeProject gathers before handing them to a sink. Saving the largest
// campaign took the same time with 256 KiB, 1 MiB and 4 MiB; the smallest stays in the cache.
inline constexpr std::size_t kProjectStreamBuffer = std::size_t { 256 } * 1024;

// The same bytes handed to sink in pieces (never an empty one), the keyword text escaped
// straight into one reused buffer of bufferSize bytes rather than into a string of the file's
// size: the window streams a project into its file this way. When the sink throws, the pieces
// already written stay written and the rest never comes.
void writeProject(
    const CampaignModel& model, ListSink& sink, std::size_t bufferSize = kProjectStreamBuffer);

struct ProjectReadError {
    enum class Kind {
        // Not JSON, or cut short: line and column say where it breaks.
        Damaged,
        // JSON, but not a project.
        NotAProject,
        // A project of a newer major version, or a version that is not one.
        NewerVersion,
        BadVersion,
        // A known member of the wrong type or value: the message names it.
        BadField,
    };
    Kind kind;
    // One or more sentences for the person.
    std::string message;
    // Where a damaged file breaks, counted from 1 (the column in characters); 0 when unknown.
    std::int64_t line = 0;
    std::int64_t column = 0;
};

// Reads a project into model, which is replaced only when the whole file was read; the model
// is then unmodified. On a refusal model stays as it was.
std::optional<ProjectReadError> readProject(std::string_view bytes, CampaignModel& model);

} // namespace plovera
