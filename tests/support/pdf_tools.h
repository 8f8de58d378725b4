#pragma once
// A PDF as the real tools read it (poppler's pdfinfo, pdffonts, pdftotext
// and qpdf): what a test of the kneeboard asks of the page, whoever wrote it.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/run_program.h"

// pdfinfo's "Field:   value" lines.
struct PdfInfo {
    int pages = 0;
    double width = 0, height = 0;  // of the first page, in points
    std::string creation;          // CreationDate as pdfinfo prints it (in UTC with -isodates)
    std::string raw;
};

inline PdfInfo pdf_info(const std::string& path) {
    PdfInfo info;
    const ProgramRun run = run_program({"env", "TZ=UTC", "pdfinfo", "-isodates", path}, "", true);
    info.raw = run.out;
    if (run.status != 0) return info;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string key = line.substr(0, colon);
        std::string value = line.substr(colon + 1);
        value.erase(0, value.find_first_not_of(' '));
        if (key == "Pages") info.pages = std::stoi(value);
        if (key == "Page size") std::sscanf(value.c_str(), "%lf x %lf", &info.width, &info.height);
        if (key == "CreationDate") info.creation = value;
    }
    return info;
}

// pdffonts' table: one font a row, its name and whether it is embedded.
struct PdfFont {
    std::string name;
    bool embedded = false;
};

inline std::vector<PdfFont> pdf_fonts(const std::string& path) {
    std::vector<PdfFont> fonts;
    const ProgramRun run = run_program({"pdffonts", path}, "", true);
    if (run.status != 0) return fonts;
    std::istringstream in(run.out);
    std::string line;
    std::getline(in, line);  // the heading
    std::getline(in, line);  // and its rule
    // name, type (of one or more words), encoding, emb, sub, uni, object ID
    // (two numbers): the embedded flag is the fifth word from the end.
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.size() < 7) continue;
        fonts.push_back({w.front(), w[w.size() - 5] == "yes"});
    }
    return fonts;
}

// The page's text laid out as on paper, one string a line.
inline std::vector<std::string> pdf_text_lines(const std::string& path) {
    const ProgramRun run = run_program({"pdftotext", "-layout", path, "-"}, "", true);
    std::vector<std::string> lines;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// qpdf's verdict on the file's structure: 0 and no warning when clean.
inline ProgramRun qpdf_check(const std::string& path) {
    return run_program({"qpdf", "--check", path}, "", true);
}

// The index of the first of `lines` that holds `words` (empty ones aside) in
// this order, or -1.
inline int line_with(const std::vector<std::string>& lines, const std::vector<std::string>& words) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::size_t at = 0;
        bool all = true;
        for (const std::string& w : words) {
            if (w.empty()) continue;
            const std::size_t found = lines[i].find(w, at);
            if (found == std::string::npos) {
                all = false;
                break;
            }
            at = found + w.size();
        }
        if (all) return static_cast<int>(i);
    }
    return -1;
}
