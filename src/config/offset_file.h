#pragma once
// The tool and fixture offset file (INI form) and the import of the older single-list form.
// The file dialogs that choose the name belong to the operator interface.
#include <string>

#include "config/config_parts.h"
#include "config/offset_tables.h"
#include "report/result_code.h"

namespace moltrane {

inline constexpr const char* kOffsetFileHeaderLine =
    ";Tool and Fixture offset file for Moltrane v4.0a";
// First line of the older form, compared ignoring case and surrounding blanks.
inline constexpr const char* kOldOffsetMarker = "{qorvex3.0}";
constexpr int kOldFormatTools = 20;

// Writes both tables to `file_name`. Ok, or Problem with the message in ProblemText.
ResultCode SaveOffsetFile(const std::string& file_name, ConfigParts& parts,
                          const ToolTable& tools, const FixtureTable& fixtures);

// Loads `file_name` (not empty: the caller asks for a name first). Ok; Warning (loaded with a
// remark in ProblemText); Problem with the reason, leaving both tables as they were. The
// working tool directory and extension follow the file loaded; the program position is
// recomputed (the caller refreshes the status display).
ResultCode OpenOffsetFile(const std::string& file_name, ConfigParts& parts, ToolTable& tools,
                          FixtureTable& fixtures);

}  // namespace moltrane
