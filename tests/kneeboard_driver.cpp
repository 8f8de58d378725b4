// Writes the sample kneeboard page to a file, for a look at it by eye (a
// PDF viewer, or pdftoppm for a picture):
//
//   kneeboard_driver FILE [a5|half-letter|a4|letter]
#include <cstdio>
#include <ctime>
#include <string>

#include "output/kneeboard.h"
#include "support/kneeboard_sample.h"

int main(int argc, char** argv) {
    Paper paper = Paper::a5;
    if (argc < 2 || argc > 3 || (argc == 3 && !paper_by_name(argv[2], paper))) {
        std::fprintf(stderr, "usage: kneeboard_driver FILE [a5|half-letter|a4|letter]\n");
        return 2;
    }
    const KneeboardWrite w = write_kneeboard(eight_legs(), paper, argv[1], std::time(nullptr));
    if (w == KneeboardWrite::ok) return 0;
    std::fprintf(stderr, "kneeboard_driver: %s not written\n", argv[1]);
    return 1;
}
