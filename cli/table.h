// The results of a list as a table on standard output: tab-separated lines,
// CSV with a header, or one JSON object a line.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace dscalc::cli {

enum class Format { Tabs, Csv, Json };

// Thrown by TableWriter::Row when the output stream has failed (its reader
// is gone: a closed pipe with SIGPIPE ignored, a full disk), so that a
// list of any length stops at once rather than working on for nobody.
struct OutputClosed {};

class TableWriter {
public:
    // The CSV header is written here, before any row.
    TableWriter(std::ostream& out, Format format, std::vector<std::string> columns);
    // One row, a cell for each column. The cells are written as they are
    // given: the texts a window shows. OutputClosed when the stream has
    // failed, this row or before.
    void Row(const std::vector<std::string>& cells);

private:
    std::ostream& out_;
    Format format_;
    std::vector<std::string> columns_;
    std::string line_;
};

// A JSON string: quotes, backslashes and control characters escaped, and
// each byte that is not part of a well-formed UTF-8 sequence written as
// \ufffd, so that the output is always valid JSON.
void AppendJsonString(std::string& to, const std::string& text);

}  // namespace dscalc::cli
