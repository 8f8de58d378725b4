#pragma once
// A PDF as the real tools read it (poppler's pdfinfo, pdffonts, pdftotext
// and qpdf): what a test of the kneeboard asks of the page, whoever wrote it.
#include <sys/wait.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

struct ToolRun {
    int status = -1;  // the exit status, -1 when the tool did not run or end
    std::string out;  // standard output and standard error
};

// `command` through the shell; the path is quoted by the caller's helpers.
inline ToolRun run_tool(const std::string& command) {
    ToolRun run;
    std::FILE* p = popen((command + " 2>&1").c_str(), "r");
    if (!p) return run;
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) run.out.append(buf, n);
    const int st = pclose(p);
    run.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return run;
}

inline std::string quoted(const std::string& path) {
    std::string q = "'";
    for (char c : path) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// pdfinfo's "Field:   value" lines.
struct PdfInfo {
    int pages = 0;
    double width = 0, height = 0;  // of the first page, in points
    std::string creation;          // CreationDate as pdfinfo prints it (in UTC with -isodates)
    std::string raw;
};

inline PdfInfo pdf_info(const std::string& path) {
    PdfInfo info;
    const ToolRun run = run_tool("TZ=UTC pdfinfo -isodates " + quoted(path));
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
    const ToolRun run = run_tool("pdffonts " + quoted(path));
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
    const ToolRun run = run_tool("pdftotext -layout " + quoted(path) + " -");
    std::vector<std::string> lines;
    std::istringstream in(run.out);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// qpdf's verdict on the file's structure: 0 and no warning when clean.
inline ToolRun qpdf_check(const std::string& path) {
    return run_tool("qpdf --check " + quoted(path));
}
