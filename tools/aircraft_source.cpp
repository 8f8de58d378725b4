#include "aircraft_source.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/trunc.h"

namespace acmodel {

namespace {

using Tokens = std::vector<std::string>;

// A '#' starts a comment at the line start or after blanks, so that '#' inside
// a source address stays part of it.
std::string strip_comment(const std::string& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t'))
            return line.substr(0, i);
    }
    return line;
}

Tokens split(const std::string& text) {
    Tokens t;
    std::istringstream in(text);
    std::string word;
    while (in >> word) t.push_back(word);
    return t;
}

std::string join(const Tokens& t, std::size_t from) {
    std::string s;
    for (std::size_t i = from; i < t.size(); ++i) {
        if (!s.empty()) s += ' ';
        s += t[i];
    }
    return s;
}

bool number(const std::string& s, double* out) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(s.c_str(), &end);
    if (errno != 0 || end != s.c_str() + s.size() || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// "-" means the source gives no figure.
bool optional_number(const std::string& s, double* out) {
    if (s == "-") {
        *out = -1;
        return true;
    }
    return number(s, out) && *out > 0;
}

class Parser {
   public:
    Parser(const std::string& path, std::vector<Aircraft>* fleet, std::string* error)
        : path_(path), fleet_(fleet), error_(error) {}

    bool run() {
        std::ifstream in(path_);
        if (!in) {
            *error_ = path_ + ": cannot open";
            return false;
        }
        std::string line;
        while (std::getline(in, line)) {
            ++line_no_;
            const Tokens t = split(strip_comment(line));
            if (t.empty()) continue;
            if (!statement(t)) return false;
        }
        if (fleet_->empty()) return bad("no aircraft");
        for (const auto& [key, used_on] : used_) {
            if (key != "est" && defined_.count(key) == 0) {
                line_no_ = used_on;
                return bad("source " + key + " is not listed");
            }
        }
        for (Aircraft& ac : *fleet_) {
            for (const std::string& file : ac.files) {
                if (file.empty() || file.find('/') != std::string::npos) {
                    *error_ = ac.name + ": files <N> <A> <B> <D> missing or not bare names";
                    return false;
                }
            }
            if (!fit(ac, error_)) return false;
        }
        return true;
    }

   private:
    bool bad(const std::string& what) {
        *error_ = path_ + ":" + std::to_string(line_no_) + ": " + what;
        return false;
    }

    bool figure(const Tokens& t, Figure* f) {
        if (t.size() != 3 || !number(t[1], &f->value)) return bad(t[0] + " <value> <source>");
        f->source = cite(t[2]);
        return true;
    }

    // A figure's source: "est" or source keys joined by commas ("S1,S4").
    const std::string& cite(const std::string& keys) {
        std::size_t start = 0;
        while (start <= keys.size()) {
            std::size_t end = keys.find(',', start);
            if (end == std::string::npos) end = keys.size();
            used_.emplace(keys.substr(start, end - start), line_no_);
            start = end + 1;
        }
        return keys;
    }

    bool statement(const Tokens& t) {
        const std::string& key = t[0];
        if (key.front() == '[') {
            const std::string name = join(t, 0);
            if (name.size() < 3 || name.back() != ']') return bad("section header");
            fleet_->emplace_back();
            fleet_->back().name = name.substr(1, name.size() - 2);
            return true;
        }
        if (key == "source") {
            if (t.size() < 3) return bad("source <key> <text>");
            defined_.insert(t[1]);
            return true;
        }
        if (fleet_->empty()) return bad("statement before the first [aircraft]");
        Aircraft& ac = fleet_->back();
        if (key == "files") {
            if (t.size() != 5) return bad("files <N> <A> <B> <D>");
            for (int i = 0; i < 4; ++i) ac.files[i] = t[static_cast<std::size_t>(i) + 1];
            return true;
        }
        if (key == "manifold") {
            if (t.size() != 2 || (t[1] != "none" && t[1] != "required"))
                return bad("manifold none|required");
            ac.uses_mp = t[1] == "required";
            return true;
        }
        if (key == "engine") {
            ac.engine = join(t, 1);
            return true;
        }
        if (key == "engines") {
            double n = 0;
            if (t.size() != 2 || !number(t[1], &n) || (n != 1 && n != 2)) return bad("engines 1|2");
            ac.engines = corvalo::trunc16(n);
            return true;
        }
        if (key == "hp") return figure(t, &ac.rated_hp);
        if (key == "rpm") return figure(t, &ac.rated_rpm);
        if (key == "induction") {
            if (t.size() == 2 && t[1] == "normal") {
                ac.turbo = false;
                return true;
            }
            if (t.size() == 5 && t[1] == "turbo" && number(t[2], &ac.max_mp) &&
                number(t[3], &ac.critical_alt)) {
                ac.turbo = true;
                ac.turbo_source = cite(t[4]);
                return true;
            }
            return bad("induction normal | induction turbo <max mp> <critical alt> <source>");
        }
        if (key == "intake_loss") {
            if (t.size() != 2 || !number(t[1], &ac.intake_loss)) return bad("intake_loss <inHg>");
            return true;
        }
        if (key == "propeller") {
            if (t.size() != 2 || (t[1] != "fixed" && t[1] != "constant"))
                return bad("propeller fixed|constant");
            ac.fixed_pitch = t[1] == "fixed";
            return true;
        }
        if (key == "prop_law") {
            if (t.size() != 2 || !number(t[1], &ac.prop_law)) return bad("prop_law <exponent>");
            return true;
        }
        if (key == "rpm75") {
            if (t.size() != 4 || !number(t[1], &ac.rpm75_sl) || !number(t[2], &ac.rpm75_slope))
                return bad("rpm75 <rpm at sea level> <rpm per 1000 ft> <source>");
            ac.rpm75_given = true;
            ac.rpm75_source = cite(t[3]);
            return true;
        }
        if (key == "rpm75_slope") {
            if (t.size() != 3 || !number(t[1], &ac.rpm75_slope))
                return bad("rpm75_slope <rpm per 1000 ft> <source>");
            ac.rpm75_source = cite(t[2]);
            return true;
        }
        if (key == "induced") {
            if (t.size() == 2 && t[1] == "fit") {
                ac.fit_induced = true;
                return true;
            }
            if (t.size() != 2 || !number(t[1], &ac.induced_share))
                return bad("induced <share>|fit");
            return true;
        }
        if (key == "fuel_est") {
            if (t.size() != 3 || !number(t[1], &ac.fuel_est75) || t[2] != "est")
                return bad("fuel_est <gph at 75 %> est");
            return true;
        }
        if (key == "roc") return figure(t, &ac.roc_sl);
        if (key == "ceiling") return figure(t, &ac.ceiling);
        if (key == "vy") return figure(t, &ac.vy);
        if (key == "cruise_rpm") {
            double r = 0;
            if (t.size() != 2 || !number(t[1], &r)) return bad("cruise_rpm <rpm>");
            ac.cruise_rpm = corvalo::trunc16(r);
            return true;
        }
        if (key == "cruise") {
            Point p;
            p.kind = Point::Kind::cruise;
            if (t.size() != 7 || !number(t[1], &p.alt) || !number(t[2], &p.dev) ||
                !number(t[3], &p.power) || p.power <= 0 || !optional_number(t[4], &p.ktas) ||
                !optional_number(t[5], &p.gph))
                return bad("cruise <alt> <dev> <power %> <ktas|-> <gph|-> <source>");
            p.source = cite(t[6]);
            ac.points.push_back(p);
            return true;
        }
        if (key == "setting") {
            Point p;
            p.kind = Point::Kind::setting;
            if (t.size() != 9 || !number(t[1], &p.alt) || !number(t[2], &p.dev) ||
                !number(t[3], &p.rpm) || !number(t[4], &p.mp) || !optional_number(t[5], &p.power) ||
                !optional_number(t[6], &p.ktas) || !optional_number(t[7], &p.gph))
                return bad("setting <alt> <dev> <rpm> <mp> <power|-> <ktas|-> <gph|-> <source>");
            p.source = cite(t[8]);
            ac.points.push_back(p);
            return true;
        }
        return bad("unknown key '" + key + "'");
    }

    std::string path_;
    std::vector<Aircraft>* fleet_;
    std::string* error_;
    int line_no_ = 0;
    std::set<std::string> defined_;
    std::map<std::string, int> used_;  // source key -> first line citing it
};

}  // namespace

bool load_aircraft(const std::string& path, std::vector<Aircraft>* fleet, std::string* error) {
    fleet->clear();
    return Parser(path, fleet, error).run();
}

}  // namespace acmodel
