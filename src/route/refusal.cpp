#include "route/refusal.h"

#include "format/terminal_text.h"

namespace route {

std::string refusal_line(std::string_view program, const Refusal& r) {
    std::string where = r.file;
    if (!where.empty() && r.line > 0) {
        where += ':' + std::to_string(r.line);
        if (r.column > 0) where += ':' + std::to_string(r.column);
    }
    std::string line(program);
    line += ": ";
    if (!where.empty()) line += where + ": ";
    return format::terminal_safe(line + r.message);
}

}  // namespace route
